// The action table: the journal of the standard routines, dispatch through the
// slots, and the loader of driver libraries.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that a call to a standard routine leaves a journal entry with its name and raw arguments,
// that the HI_Draw_* calls choose between a slot's routine and the standard one, and that
// HI_Load_Device yields a working device or null. driver_polyline plays the driver's part and
// stores its arguments in the file-wide received, so a test can tell from received and the journal
// which side ran. Both outlive a test, so the fixture empties them before its tests. The loader
// tests need no fixture.
struct Received {
    const HT_Renderer_Data* renderer = nullptr;
    const HT_Rendition* rendition = nullptr;
    int count = -1;
    const HT_Point* points = nullptr;
    int calls = 0;
};

Received received;

void driver_polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, int count,
                     const HT_Point* points) {
    // The braced list is evaluated before the assignment, so received.calls + 1 still reads the
    // old count: the first call after SetUp stores 1, the second 2.
    received = {renderer, rendition, count, points, received.calls + 1};
}

uintptr_t address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

class ActionTable : public testing::Test {
  protected:
    void SetUp() override {
        HI_Clear_Journal();
        received = Received();
    }
    // gtest builds a new fixture object for each test, so slots changed with set_action in one
    // test do not reach the next one.
    HT_Device_Data device;
    HT_Rendition rendition = HI_Make_Rendition(32, 32);
    HT_Point points[2] = {{1, 2, 0}, {3, 4, 0}};
};

TEST_F(ActionTable, AStandardRoutineRecordsItsCallAndEveryArgument) {
    const HT_RGB32 colors[2] = {1, 2};
    HD_Standard_Draw_2D_Colorized_Polyline(&device, &rendition, 2, points, colors, true);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    // ASSERT rather than EXPECT, because journal[0] below would read past the end of an empty
    // vector.
    ASSERT_EQ(journal.size(), 1u);
    const HI_Journal_Entry& e = journal[0];
    EXPECT_EQ(e.routine, "HD_Standard_Draw_2D_Colorized_Polyline");
    // Raw arguments stand in parameter order as pointer-sized integers: pointers as addresses, the
    // count as 2, the bool as 1. The args strings hold the same values in readable form, so the
    // same bool reads "true" there.
    const std::vector<uintptr_t> expected = {address(&device), address(&rendition), 2,
                                             address(points),  address(colors),     1};
    EXPECT_EQ(e.raw, expected);
    ASSERT_EQ(e.args.size(), 6u);
    EXPECT_EQ(e.args[2], "2");
    EXPECT_EQ(e.args[5], "true");

    HI_Clear_Journal();
    EXPECT_TRUE(HI_Journal().empty());
}

// A long run of fallbacks keeps the last calls whole and only counts the rest.
TEST_F(ActionTable, TheJournalKeepsTheLastCallsAndCountsEveryCall) {
    const std::size_t limit = HI_Journal_Limit();
    HI_Set_Journal_Limit(8);
    for (int i = 0; i < 1000; ++i) HD_Standard_Draw_2D_Polyline(&device, &rendition, i, points);
    HD_Standard_Clear_Depth(&device, &rendition);
    // These reports go to the error list and not to the journal, whose newest entry stays the
    // HD_Standard_Clear_Depth call. Twenty of them overrun the limit of 8.
    for (int i = 0; i < 20; ++i) HI_Report_Error("HD_Standard_Draw_3D_Tristrip", "refused");
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    const size_t errors = HI_Errors().size();
    // The limit outlives the test, so it is put back before the first ASSERT. A failing ASSERT
    // returns at once and would leave a limit of 8 for later tests.
    HI_Set_Journal_Limit(limit);
    EXPECT_EQ(errors, 8u) << "the error path keeps as many as the journal";

    ASSERT_EQ(journal.size(), 8u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(journal[k].routine, "HD_Standard_Draw_2D_Polyline");
        // There were 1001 calls in all, the polylines with counts 0 to 999 and then one
        // Clear_Depth. The last eight are therefore counts 993 to 999 at k = 0 to 6, with
        // Clear_Depth at index 7.
        EXPECT_EQ(journal[k].raw[2], uintptr_t(993 + k)) << "entry " << k;
    }
    EXPECT_EQ(journal[7].routine, "HD_Standard_Clear_Depth");
    EXPECT_EQ(HI_Journal_Count("HD_Standard_Draw_2D_Polyline"), 1000);
    EXPECT_EQ(HI_Journal_Count("HD_Standard_Clear_Depth"), 1);
    EXPECT_EQ(HI_Journal_Count("HD_Standard_Draw_DC_Dot"), 0);

    HI_Clear_Journal();
    // Clearing resets the per-routine totals as well as the entries, so totals run from the last
    // clear.
    EXPECT_EQ(HI_Journal_Count("HD_Standard_Draw_2D_Polyline"), 0);
}

TEST_F(ActionTable, ReferenceArgumentsAreRecordedByValue) {
    const HT_DCI_Point corners[2] = {{5, 11, 0}, {7, 10, 0}};
    const HT_Image_Format format = HT_IMAGE_FORMAT_ANY;
    HT_Shared_Image result;
    HD_Standard_Get_Depth_Image(&device, &rendition, &corners[0], &corners[1], format, &result);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].routine, "HD_Standard_Get_Depth_Image");
    ASSERT_EQ(journal[0].raw.size(), 6u);
    // The format is recorded as its numeric value, 7, and not as the address of the local
    // constant. The result argument next to it is a pointer and is recorded as an address.
    EXPECT_EQ(journal[0].raw[4], 7u);
    EXPECT_EQ(journal[0].raw[5], address(&result));
}

TEST_F(ActionTable, EverySlotStartsWithItsStandardRoutineDisabled) {
    const HT_Action_Slot& slot = device.actions[HT_ACTION_3D_TRISTRIP];
    // Slots hold routines of different signatures as one type, HT_Routine, so an expected function
    // needs the same cast before the two can be compared. Calling through a slot requires casting
    // back to the true signature.
    EXPECT_EQ(slot.routine, reinterpret_cast<HT_Routine>(&HD_Standard_Draw_3D_Tristrip));
    EXPECT_EQ(slot.enabled, 0);
    EXPECT_EQ(slot.owner, nullptr);
    EXPECT_EQ(device.actions[HT_ACTION_CLEAR_DEPTH].routine,
              reinterpret_cast<HT_Routine>(&HD_Standard_Clear_Depth));
    EXPECT_EQ(device.actions[HT_ACTION_2D_PHONG_POLYTRIANGLE].routine, nullptr)
        << "a host slot no driver replaces";
}

TEST_F(ActionTable, DispatchCallsAnEnabledSlotWithItsOwner) {
    // A second device serves as owner so that the renderer argument shows which one was passed on:
    // the routine must get the slot's owner, not the device the draw was made on.
    HT_Device_Data owner;
    device.set_action(HT_ACTION_DC_POLYLINE, &owner,
                      reinterpret_cast<HT_Routine>(&driver_polyline));
    HI_Draw_DC_Polyline(&device, &rendition, 2, points);
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.renderer, &owner);
    EXPECT_EQ(received.rendition, &rendition);
    EXPECT_EQ(received.count, 2);
    EXPECT_EQ(received.points, points);
    EXPECT_TRUE(HI_Journal().empty()) << "the standard routine must not run as well";
}

TEST_F(ActionTable, DispatchCallsTheStandardRoutineOtherwise) {
    HI_Draw_2D_Polyline(&device, &rendition, 2, points);  // never set
    device.set_action(HT_ACTION_DC_POLYLINE, &device,
                      reinterpret_cast<HT_Routine>(&driver_polyline));
    // The routine stays in the slot after this call, as the last check shows. A non-null routine
    // therefore does not mean the slot is in use; enabled has to be consulted.
    device.set_action(HT_ACTION_DC_POLYLINE, &device, nullptr);  // a null routine disables
    HI_Draw_DC_Polyline(&device, &rendition, 2, points);
    EXPECT_EQ(received.calls, 0);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].routine, "HD_Standard_Draw_2D_Polyline");
    EXPECT_EQ(journal[1].routine, "HD_Standard_Draw_DC_Polyline");
    EXPECT_EQ(journal[1].raw[0], address(&device));
    EXPECT_EQ(device.actions[HT_ACTION_DC_POLYLINE].routine,
              reinterpret_cast<HT_Routine>(&driver_polyline))
        << "disabling keeps the routine";
}

TEST(Loader, FailsCleanlyOnAMissingLibrary) {
    EXPECT_EQ(HI_Load_Device("/nonexistent/ZEVA.hdi"), nullptr);
    EXPECT_EQ(HI_Load_Device(nullptr), nullptr);
}

TEST(Loader, FailsCleanlyOnALibraryWithoutTheEntryPoint) {
    EXPECT_EQ(HI_Load_Device(HOST_LIBRARY_PATH), nullptr);
}

TEST(Loader, CallsTheDriversEntryPointAndDestroysItsDevice) {
    // The total is taken before the load and compared after the destroy, so an object left behind
    // by loading, establishing or destroying shows up as a difference.
    const long before = HI_Live_Objects();
    HT_Device_Data* device = HI_Load_Device(TEST_DRIVER_PATH);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->establish(), 7) << "the driver's virtual operations are in place";
    EXPECT_EQ(device->actions[HT_ACTION_DC_POLYLINE].enabled, 1);
    // The driver's slot names the loaded device itself as owner, so a draw on this device hands
    // the driver its own object.
    EXPECT_EQ(device->actions[HT_ACTION_DC_POLYLINE].owner, device);
    ASSERT_NE(device->registered_options.find("Test Driver"), nullptr);
    HI_Destroy_Device(device);
    EXPECT_EQ(HI_Live_Objects(), before);
}

}  // namespace
