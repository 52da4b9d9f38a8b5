// The device object: construction, options, the action table, scratch buffers.
#include "fixture.h"

#include "core/scratch_buffer.h"

namespace {

using DeviceTest = ManualDriverTest;

// The allocation failure is armed before the load, so the device constructor meets it. The load
// must then return null and leave the live object count unchanged, which shows that a half-built
// device does not stay registered.
TEST_F(DeviceTest, FailedAllocationReturnsNullAndRegistersNothing) {
    HI_Fail_Next_Allocation();
    const long before = HI_Live_Objects();
    EXPECT_EQ(HI_Load_Device(driver_path().c_str()), nullptr);
    EXPECT_EQ(HI_Live_Objects(), before);
}

// The tables are compared by index, so the order in which the constructor registers its options is
// part of what is pinned.
TEST_F(DeviceTest, ConstructionRegistersTheSevenOptionsInBothTables) {
    // The desktop size is set before the load because the constructor copies it into the renderer
    // options, where it is expected back as the window size.
    zp::set_desktop_size(1280, 1024);
    device = HI_Load_Device(driver_path().c_str());
    ASSERT_NE(device, nullptr);
    struct Expected {
        const char* name;
        bool value;
    };
    // Entry 4 holds a callback pointer instead of a bool, so its false here is never compared.
    const Expected expected[] = {{"Disable 3d", false},         {"Disable Normalize", false},
                                 {"Local Viewpoint", false},    {"Stereo Requested", true},
                                 {"Valid Backing Store", false}, {"Fast Buffer Copy", false},
                                 {"Software Emulation", false}};
    for (HT_Option_Table* table : {&device->registered_options, &device->options}) {
        ASSERT_EQ(table->count(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_STREQ(table->at(i)->name_text(), expected[i].name);
            if (i == 4)
                EXPECT_NE(table->at(i)->pointer_value(), nullptr) << "the backing-store callback";
            else
                EXPECT_EQ(table->at(i)->bool_value(), expected[i].value) << expected[i].name;
        }
    }
    const HT_Renderer_Options& r = device->renderer_options;
    EXPECT_EQ(r.window_size().x, 1280);
    EXPECT_EQ(r.window_size().y, 1024);
    EXPECT_EQ(r.window_origin().x, 0);
    EXPECT_EQ(r.window_origin().y, 0);
    EXPECT_EQ(r.buffer_depth(), 32);
    EXPECT_FLOAT_EQ(r.pixel_aspect(), 1.0f);
    EXPECT_EQ(int(r.color_system()), 1);
    EXPECT_FALSE(r.backing_store());
    EXPECT_TRUE(r.double_buffer());
    EXPECT_TRUE(r.supports_complex_clip());
    EXPECT_EQ(device->default_renderer_options(), &device->renderer_options);
}

TEST_F(DeviceTest, ConstructionFillsTheDeviceCoordinateSlotsAndLeavesThe3DSlots) {
    // A default-built HT_Renderer_Data gives the reference values for the 3D slots, which
    // construction must leave as they were.
    HT_Renderer_Data host;
    device = HI_Load_Device(driver_path().c_str());
    ASSERT_NE(device, nullptr);
    for (int slot : {HT_ACTION_2D_DOT, HT_ACTION_DCI_DOT, HT_ACTION_CLEAR_WINDOW,
                     HT_ACTION_CLEAR_DEPTH}) {
        EXPECT_EQ(device->actions[slot].enabled, 1) << slot;
        EXPECT_EQ(device->actions[slot].owner, device) << slot;
    }
    // The loop relies on the 3D action numbers being contiguous from the tristrip to the polygon.
    for (int slot = HT_ACTION_3D_TRISTRIP; slot <= HT_ACTION_3D_POLYGON; ++slot) {
        EXPECT_EQ(device->actions[slot].enabled, host.actions[slot].enabled) << slot;
        EXPECT_EQ(device->actions[slot].routine, host.actions[slot].routine) << slot;
    }
}

TEST(ScratchBuffer, GrowsToTheLargerOfDoubleAndTheRoundedRequest) {
    struct Case {
        int capacity, index, grown;
    };
    // Index 100 needs 101 elements; doubling 64 gives 128, which is enough. Index 300 needs 301,
    // more than 256, so the request rounded up to 304 wins. Index 63 is the last that fits in 64,
    // so nothing grows.
    const Case cases[] = {{64, 100, 128}, {128, 300, 304}, {64, 63, 64}, {64, 0, 64}};
    for (const Case& c : cases) {
        OGL_Scratch_Buffer buffer(c.capacity);
        for (int i = 0; i < c.capacity; ++i) *buffer.at(i) = i * 7;
        // The old pointer is only compared, never read through, because growth may have freed that
        // memory.
        int32_t* old = buffer.elements;
        buffer.at(c.index);
        EXPECT_EQ(buffer.capacity, c.grown) << c.capacity << " asked for " << c.index;
        if (c.grown == c.capacity) {
            EXPECT_EQ(buffer.elements, old) << "no reallocation";
        }
        for (int i = 0; i < c.capacity; ++i) ASSERT_EQ(buffer.elements[i], i * 7) << "kept";
    }
}

TEST(ScratchBuffer, ElementWiseCopyKeepsTheElements) {
    OGL_Scratch_Buffer buffer(64);
    // The flag is set before the growing access, so that growth has to copy under it. Index 200
    // needs 201 elements, more than the doubled 128, and rounds up to 208.
    buffer.element_wise_copy = true;
    for (int i = 0; i < 64; ++i) *buffer.at(i) = -i;
    buffer.at(200);
    EXPECT_EQ(buffer.capacity, 208);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(buffer.elements[i], -i);
}

}  // namespace
