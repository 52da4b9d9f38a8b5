// Options, their shared values, option tables and the renderer options.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

namespace {

// Checks option tables, the typed options of a device, and the calls a host makes on a device
// through its base class. An option joins a counted name to a counted value record, and a table
// keeps its options in the order added, one for each name. A device holds renderer_options for
// itself and current_options for the picture, and optimize_current_options cuts the second back to
// the first. callback only lends its address as a value to store.
int callback(int value) {
    return value + 1;
}

TEST(OptionTable, FindReturnsTheOptionOfAnAddedName) {
    HT_Option_Table table;
    table.add(HT_Option(HT_String("Disable 3d"), 0, false));
    table.add(HT_Option(HT_String("Stereo Requested"), 0, true));
    table.add(HT_Option(HT_String("Valid Backing Store"), 0, &callback));

    ASSERT_EQ(table.count(), 3);
    EXPECT_STREQ(table.at(0)->name_text(), "Disable 3d");
    EXPECT_STREQ(table.at(2)->name_text(), "Valid Backing Store");

    HT_Option* stereo = table.find(HT_String("Stereo Requested"));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo, table.at(1));
    // data is untyped, so the reader must know the stored type and cast to it. Nothing here would
    // catch a wrong cast.
    EXPECT_TRUE(*static_cast<bool*>(stereo->value->data)) << "data points at the bool";
    EXPECT_FALSE(table.find("Disable 3d")->bool_value());

    HT_Option* backing = table.find("Valid Backing Store");
    ASSERT_NE(backing, nullptr);
    // A function pointer converts implicitly to bool, so without its own handling the option would
    // hold just true. data points at the stored address, hence one more dereference than for the
    // function itself.
    EXPECT_EQ(*static_cast<const void* const*>(backing->value->data),
              reinterpret_cast<const void*>(&callback))
        << "a function is stored as its address, not as a bool";

    EXPECT_EQ(table.find("Fast Buffer Copy"), nullptr);
    EXPECT_EQ(table.find(HT_String("stereo requested")), nullptr) << "names compare exactly";
}

TEST(OptionTable, AddingANamePresentReplacesItsValueInPlace) {
    HT_Option_Table table;
    table.add(HT_Option(HT_String("Local Viewpoint"), 0, false));
    table.add(HT_Option(HT_String("Disable Normalize"), 0, false));
    table.add(HT_Option(HT_String("Local Viewpoint"), 0, true));
    // Three adds leave two options. The repeated name keeps position 0 and takes the later value,
    // so positions stay valid when a value is replaced.
    ASSERT_EQ(table.count(), 2);
    EXPECT_STREQ(table.at(0)->name_text(), "Local Viewpoint");
    EXPECT_TRUE(table.at(0)->bool_value());
}

TEST(OptionTable, HoldsItsOwnReferencesToNameAndValue) {
    HT_Option_Table table;
    HT_String name("Fast Buffer Copy");
    {
        HT_Option temporary(name, 0, false);
        table.add(temporary);
        // The two holders are temporary and the table's own option. When the block ends only the
        // table's reference is left, which is the 1 checked below.
        EXPECT_EQ(temporary.value->reference_count, 2);
    }
    HT_Option* stored = table.find(name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->value->reference_count, 1);
    // The local name and the stored option hold it; the lookup in between leaves no reference
    // behind.
    EXPECT_EQ(name.data->reference_count, 2);
}

TEST(OptionValue, CopyOnWriteLeavesTheOtherHolderAlone) {
    HT_Option_Table table;
    table.add(HT_Option(HT_String("Software Emulation"), 0, false));
    HT_Option* option = table.find("Software Emulation");
    HT_Option reader(*option);  // a second holder of the same value record
    HT_Option_Value* shared = option->value;

    // HT_Modify is given the table option's own pointer and redirects it to the copy, so the new
    // value is visible through the table. Passing a local copy of the pointer would leave the
    // option on the old record.
    HT_Option_Value* value = HT_Modify(option->value);
    *static_cast<bool*>(value->data) = true;

    EXPECT_NE(value, shared);
    // The record points into itself. A plain member by member copy would leave data aimed at the
    // old record's storage, and the write above would change the value reader sees.
    EXPECT_EQ(value->data, &value->storage) << "the copy's data points at its own value";
    EXPECT_TRUE(table.find("Software Emulation")->bool_value());
    EXPECT_FALSE(reader.bool_value());
}

TEST(RendererOptions, EverySetterReachesItsGetter) {
    HT_Renderer_Options options;
    options.set_window_size({1920, 1080});
    options.set_window_origin({3, 4});
    options.set_buffer_depth(24);
    options.set_pixel_aspect(1.25f);
    options.set_color_system(HT_COLOR_SYSTEM_DIRECT);
    options.set_backing_store(true);
    options.set_double_buffer(true);
    options.set_supports_complex_clip(true);
    EXPECT_EQ(options.window_size().x, 1920);
    EXPECT_EQ(options.window_size().y, 1080);
    EXPECT_EQ(options.window_origin().x, 3);
    EXPECT_EQ(options.window_origin().y, 4);
    EXPECT_EQ(options.buffer_depth(), 24);
    // 1.25 is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(options.pixel_aspect(), 1.25f);
    EXPECT_EQ(options.color_system(), 1);
    EXPECT_TRUE(options.backing_store());
    EXPECT_TRUE(options.double_buffer());
    EXPECT_TRUE(options.supports_complex_clip());
}

TEST(DeviceData, OptimizingCutsTheCurrentOptionsBackToTheDevice) {
    HT_Device_Data device;
    device.renderer_options.set_window_size({640, 480});
    device.renderer_options.set_buffer_depth(24);
    device.renderer_options.set_double_buffer(false);
    // The current options ask for more than the device has: depth 32 against 24, and double
    // buffering against none. Both come down to the device's values.
    device.current_options.set_buffer_depth(32);
    device.current_options.set_double_buffer(true);
    // renderer_options never sets this one, so the false expected below rests on its default.
    device.current_options.set_supports_complex_clip(true);

    device.optimize_current_options();

    EXPECT_EQ(device.current_options.window_size().x, 640);
    EXPECT_EQ(device.current_options.window_size().y, 480);
    EXPECT_EQ(device.current_options.buffer_depth(), 24);
    EXPECT_FALSE(device.current_options.double_buffer());
    EXPECT_FALSE(device.current_options.supports_complex_clip());
    EXPECT_EQ(device.default_renderer_options(), &device.renderer_options);
    EXPECT_EQ(device.option_table(), &device.own_options);
}

TEST(DeviceData, AttachingAWindowSetsWhatEstablishReads) {
    HT_Device_Data device;
    // The handle values are invented and only compared, never passed to Windows. That works
    // because the test does not call establish on this device.
    HWND window = reinterpret_cast<HWND>(0x1234);
    HDC dc = reinterpret_cast<HDC>(0x5678);
    HI_Attach_Window(&device, window, dc, 320, 240);
    EXPECT_EQ(device.device_options.window_id(), window);
    EXPECT_EQ(device.device_options.context_id(), dc);
    EXPECT_EQ(device.current_options.window_size().x, 320);
    EXPECT_EQ(device.current_options.window_size().y, 240);
    // Depth 32 and double buffering are not among the arguments; attaching a window sets them
    // itself.
    EXPECT_EQ(device.current_options.buffer_depth(), 32);
    EXPECT_TRUE(device.current_options.double_buffer());
}

// counts what reaches the device's own operations
class Counting_Device : public HT_Device_Data {
  public:
    int establish() override {
        ++establishes;
        return 5;
    }
    // Stores the pointer and not a copy, so the test can show that the very same object came
    // through. The caller's info must outlive the reads, and the same goes for the area in update.
    void begin_picture(HT_Document_Info* info) override { begun = info; }
    void end_picture() override { ++ends; }
    void update(const HT_Int_Rectangle& area) override { updated = &area; }
    int establishes = 0, ends = 0;
    HT_Document_Info* begun = nullptr;
    const HT_Int_Rectangle* updated = nullptr;
};

TEST(DeviceData, TheAllOperationsReachTheDevicesOwn) {
    Counting_Device device;
    HT_Document_Info info{"page", 1};
    const HT_Int_Rectangle area{0, 9, 0, 9};
    // The calls go through the base type, as a host makes them, so they reach Counting_Device only
    // by virtual dispatch.
    HT_Renderer_Data& host = device;
    EXPECT_EQ(host.establish_all(), 5);
    host.begin_picture_all(&info);
    host.end_picture_all();
    host.update_all(area);
    host.idle();
    EXPECT_EQ(device.establishes, 1);
    EXPECT_EQ(device.begun, &info);
    EXPECT_EQ(device.ends, 1);
    EXPECT_EQ(device.updated, &area);
    // Counting_Device does not override this query, so 0 is the answer it inherits.
    EXPECT_EQ(host.query_features(), 0);
}

}  // namespace
