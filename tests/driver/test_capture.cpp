// Image capture: plain colour and depth images read row by row, region images kept on the board,
// and what becomes of the result for every format.
#include <thread>

#include "test_images_support.h"

namespace {

using CaptureTest = DriverTest;

// Both corners belong to the rectangle and y grows upwards: columns 5 to 7 and rows 10 to 11,
// hence 7 - 5 + 1 by 11 - 10 + 1.
const HT_DCI_Point upper_left{5, 11, 0}, lower_right{7, 10, 0};  // 3 x 2

// A capture action with a requested format and the image it must leave behind.
struct Format_Case {
    const char* what;
    Capture_Action action;
    HT_Image_Format format;
    HT_Image_Format made;  // 0: the result is null
    int row_bytes;
};

// Colour takes four bytes a pixel, 3 * 4 = 12 a row. A format the action cannot deliver gives
// null, not a substitute.
const Format_Case plain_cases[] = {
    {"colour, whichever suits", HI_Get_Image, HT_IMAGE_FORMAT_ANY, HT_IMAGE_FORMAT_RGB32, 12},
    {"colour", HI_Get_Image, HT_IMAGE_FORMAT_RGB32, HT_IMAGE_FORMAT_RGB32, 12},
    {"colour as region", HI_Get_Image, HT_IMAGE_FORMAT_REGION, HT_Image_Format(0), 0},
    {"colour as depth", HI_Get_Image, HT_IMAGE_FORMAT_DEPTH16, HT_Image_Format(0), 0},
    // 6 bytes of depth per row, rounded up to a multiple of 4
    {"depth, whichever suits", HI_Get_Depth_Image, HT_IMAGE_FORMAT_ANY, HT_IMAGE_FORMAT_DEPTH16, 8},
    {"depth", HI_Get_Depth_Image, HT_IMAGE_FORMAT_DEPTH16, HT_IMAGE_FORMAT_DEPTH16, 8},
    {"depth as region", HI_Get_Depth_Image, HT_IMAGE_FORMAT_REGION, HT_Image_Format(0), 0},
    {"depth as colour", HI_Get_Depth_Image, HT_IMAGE_FORMAT_RGB32, HT_Image_Format(0), 0},
};

TEST_F(CaptureTest, WithoutBufferRegionsEachFormatGivesAPlainImageOrNull) {
    // The table holds for a board without regions; with them HT_IMAGE_FORMAT_ANY would give a
    // region image instead.
    ASSERT_FALSE(ogl->has_buffer_region);
    for (const Format_Case& c : plain_cases) {
        SCOPED_TRACE(c.what);
        // a result that already holds an image gives it up either way
        HT_Shared_Image result = HI_Make_RGB32_Image(1, 1, nullptr);
        // Kept for comparing addresses, not for reading: the capture may have released the record.
        const HT_Image_Data* old = result.data;
        c.action(device, &rendition, &upper_left, &lower_right, c.format, &result);
        if (c.made == 0) {
            // Null and not the old image, so a caller cannot take stale pixels for a new capture.
            EXPECT_EQ(result.data, nullptr);
            continue;
        }
        ASSERT_NE(result.data, nullptr);
        EXPECT_NE(result.data, old);
        EXPECT_EQ(result->format, c.made);
        EXPECT_EQ(result->width, 3);
        EXPECT_EQ(result->height, 2);
        EXPECT_EQ(result->row_bytes, c.row_bytes);
        EXPECT_EQ(result->reference_count, 1) << "the result holds the only reference";
    }
    EXPECT_EQ(HI_Journal().size(), 0u) << "the host's own capture is never called";
}

TEST_F(CaptureTest, RowsAreReadTopFirstFromTheUpperLeftColumn) {
    // The read member is the tail of the expected call after position and width; its leading 1 is
    // the height, as the rows are fetched singly.
    const struct {
        Capture_Action action;
        HT_Image_Format format;
        const char* read;
    } cases[] = {{HI_Get_Image, HT_IMAGE_FORMAT_RGB32, "1, GL_RGBA, GL_UNSIGNED_BYTE, ptr)"},
                 {HI_Get_Depth_Image, HT_IMAGE_FORMAT_DEPTH16,
                  "1, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, ptr)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        HT_Shared_Image result;
        zp::Trace trace;
        c.action(device, &rendition, &upper_left, &lower_right, c.format, &result);
        const auto reads = trace.named("glReadPixels");
        // One read for each of the two rows.
        ASSERT_EQ(reads.size(), 2u);
        // Row 11 is the upper one and comes first, so the image runs top down although GL counts
        // rows from the bottom.
        EXPECT_EQ(reads[0].text, std::string("glReadPixels(5, 11, 3, ") + c.read);
        EXPECT_EQ(reads[1].text, std::string("glReadPixels(5, 10, 3, ") + c.read);
        ASSERT_NE(result.data, nullptr);
        // The seventh argument is the destination: GL writes straight into the image, and the
        // second row starts row_bytes after the first, so any padding is skipped.
        EXPECT_EQ(reads[0].raw[6], reinterpret_cast<uintptr_t>(result->rows[0]));
        EXPECT_EQ(reads[1].raw[6],
                  reinterpret_cast<uintptr_t>(result->rows[0] + result->row_bytes));
    }
}

TEST_F(CaptureTest, CapturesSwitchTheScissorTestOff) {
    HI_Clear_Depth(device, &rendition);
    // Clearing the depth leaves the scissor test on; were it off already, the check after the
    // capture would prove nothing.
    ASSERT_TRUE(ogl->scissor_test_on);
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_RGB32);
    // The driver's record and GL's own state are checked separately, because if they drifted apart
    // a later switch could be skipped wrongly.
    EXPECT_FALSE(ogl->scissor_test_on);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

class CaptureWithAlphaTest : public DriverTest {
  protected:
    void SetUp() override {
        // Has to precede the base SetUp, which opens the device on the formats offered at that
        // point.
        use_formats({make_pfd(board_flags, 32, 24, 8, 8)});
        DriverTest::SetUp();
    }
};

TEST_F(CaptureWithAlphaTest, RedAndBlueBytesAreExchanged) {
    // Four different byte values, so any exchange of channels shows.
    glClearColor(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, {0, 0, 0}, {1, 0, 0}, HT_IMAGE_FORMAT_RGB32);
    ASSERT_NE(result.data, nullptr);
    const unsigned char* p = result->rows[0];
    // GL delivers red, green, blue, alpha as 1, 2, 3, 4; the image holds blue first, so 3, 2, 1, 4
    // for each of the two pixels.
    EXPECT_EQ(std::vector<int>(p, p + 8), (std::vector<int>{3, 2, 1, 4, 3, 2, 1, 4}));
}

TEST_F(CaptureTest, DepthRowsHoldTheDepthBufferIn16Bits) {
    HI_Clear_Depth(device, &rendition);
    // Half of the driver's depth scale, so the expected value does not depend on how many bits the
    // depth buffer has.
    HT_DCI_Point dot{6, 10, int(ogl->depth_scale * 0.5)};
    const HT_RGB32 red = rgb32(255, 0, 0);
    HI_Draw_DCI_Dot(device, &rendition, &dot, &red);
    HT_Shared_Image result = capture(HI_Get_Depth_Image, device, rendition, upper_left, lower_right,
                                     HT_IMAGE_FORMAT_DEPTH16);
    ASSERT_NE(result.data, nullptr);
    // The first row of the image is y = 11, the second y = 10, where the dot lies.
    const auto* top = reinterpret_cast<const uint16_t*>(result->rows[0]);
    const auto* bottom = reinterpret_cast<const uint16_t*>(result->rows[0] + result->row_bytes);
    // Untouched pixels keep the cleared depth, the far end of the range, which is all ones in 16
    // bits.
    EXPECT_EQ(top[0], 0xFFFF);
    EXPECT_EQ(bottom[0], 0xFFFF);
    // Column 6 - 5 = 1 of the bottom row. The tolerance of 2 takes up rounding between the
    // buffer's depth and 16 bits.
    EXPECT_NEAR(bottom[1], 0x8000, 2) << "the dot at (6, 10), half way into the depth range";
}

using RegionCaptureTest = RegionTest;

TEST_F(RegionCaptureTest, SameRectangleReusesTheRegionImageAndAnotherSizeMakesANewOne) {
    HT_Shared_Image result;
    zp::Trace trace;
    HI_Get_Image(device, &rendition, &upper_left, &lower_right, HT_IMAGE_FORMAT_REGION, &result);
    ASSERT_NE(result.data, nullptr);
    const HT_Image_Data* first = result.data;
    EXPECT_EQ(result->format, HT_IMAGE_FORMAT_REGION);
    EXPECT_EQ(result->width, 3);
    EXPECT_EQ(result->height, 2);
    // With a fitting region image already in the result, even HT_IMAGE_FORMAT_ANY keeps it and
    // refreshes its contents.
    HI_Get_Image(device, &rendition, &upper_left, &lower_right, HT_IMAGE_FORMAT_ANY, &result);
    EXPECT_EQ(result.data, first);
    EXPECT_EQ(result->reference_count, 1);
    // Two captures so far and a single region made.
    ASSERT_EQ(trace.count("glNewBufferRegion"), 1u);
    const std::string region = trace.named("glNewBufferRegion")[0].text;
    EXPECT_EQ(region, "glNewBufferRegion(1)") << "the back buffer is drawn to";
    const auto reads = trace.named("glReadBufferRegion");
    // The region is filled at both captures; reusing it without a second read would keep the old
    // picture.
    ASSERT_EQ(reads.size(), 2u);
    // The handle is compared with itself, so it may have any value; position and size are what is
    // checked.
    EXPECT_EQ(reads[1].args, (std::vector<std::string>{reads[1].args[0], "5", "10", "3", "2"}))
        << "the lower-left corner and the size";
    EXPECT_EQ(trace.count("glReadPixels"), 0u);

    // Columns 5 to 9, so five wide: the 3 x 2 region no longer fits.
    const HT_DCI_Point wider{9, 10, 0};
    HI_Get_Image(device, &rendition, &upper_left, &wider, HT_IMAGE_FORMAT_REGION, &result);
    EXPECT_EQ(trace.count("glNewBufferRegion"), 2u);
    ASSERT_EQ(trace.count("glDeleteBufferRegion"), 1u);
    EXPECT_EQ(trace.named("glDeleteBufferRegion")[0].args[0], reads[0].args[0])
        << "the old region goes with its image";
    EXPECT_EQ(result->width, 5);
}

TEST_F(RegionCaptureTest, RegionTypeFollowsTheDrawBufferAndTheAction) {
    zp::Trace trace;
    HT_Shared_Image depth = capture(HI_Get_Depth_Image, device, rendition, upper_left, lower_right,
                                    HT_IMAGE_FORMAT_ANY);
    glDrawBuffer(GL_FRONT);
    // Changed together with GL's draw buffer, since the driver goes by its own record when it
    // picks the region type.
    ogl->back_buffer_selected = false;
    HT_Shared_Image front =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    std::vector<std::string> made;
    for (const zp::GLCall& call : trace.named("glNewBufferRegion")) made.push_back(call.text);
    // In the order of the captures: 2 for depth, then 0 for the front buffer. The back buffer's 1
    // is covered by the test before.
    EXPECT_EQ(made, (std::vector<std::string>{"glNewBufferRegion(2)", "glNewBufferRegion(0)"}));
    EXPECT_EQ(depth->format, HT_IMAGE_FORMAT_REGION);
    EXPECT_EQ(HI_Journal().size(), 0u);
}

TEST_F(RegionCaptureTest, NoMemoryForTheRegionImageLeavesTheResultNullAndReadsNothing) {
    HT_Shared_Image result = HI_Make_RGB32_Image(1, 1, nullptr);
    zp::Trace trace;
    // Armed after the old image is made, otherwise that allocation would be the one to fail.
    HI_Fail_Next_Allocation();
    HI_Get_Image(device, &rendition, &upper_left, &lower_right, HT_IMAGE_FORMAT_REGION, &result);
    // The old image is given up although no new one could be made.
    EXPECT_EQ(result.data, nullptr);
    // The image is allocated before the region, so a failure leaves no region behind that nobody
    // would delete.
    EXPECT_EQ(trace.count("glNewBufferRegion"), 0u);
    EXPECT_EQ(trace.count("glReadBufferRegion"), 0u);
}

TEST_F(RegionCaptureTest, RegionImagesCannotBeCopied) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    // A second holder: changing the image through either handle would now need a copy of its own.
    HT_Shared_Image shared = result;
    EXPECT_EQ(shared.modify(), nullptr) << "its pixels are only on the board";
    // The failed modify() leaves the handle on the shared image.
    EXPECT_EQ(shared.data, result.data);
}

TEST_F(RegionCaptureTest, LastReleaseOutsideAPictureBorrowsTheContext) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    // Ends the picture by hand and records it, so that no context is current when the image goes.
    end_picture();
    picture_open = false;
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    zp::Trace trace;
    // Assigning an empty handle drops the last reference, and the region has to be deleted in a
    // context this thread does not have at the moment.
    result = HT_Shared_Image();
    EXPECT_EQ(trace.count("glDeleteBufferRegion"), 1u);
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the borrowed context is given back";
}

TEST_F(RegionCaptureTest, LastReleaseUnderAnotherContextDeletesInTheDevicesOwn) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    end_picture();
    picture_open = false;
    // another program's context on a window of its own, current on this thread
    HWND other = zp::create_window(8, 8);
    HDC other_dc = GetDC(other);
    PIXELFORMATDESCRIPTOR pfd{};
    // Fills pfd from the system's first format. A window's format must be set before a context can
    // be created on it.
    DescribePixelFormat(other_dc, 1, sizeof pfd, &pfd);
    SetPixelFormat(other_dc, 1, &pfd);
    HGLRC other_context = wglCreateContext(other_dc);
    ASSERT_TRUE(wglMakeCurrent(other_dc, other_context));
    int deletes = 0;
    // The hook runs while the call is being made, the one moment at which the borrowed context can
    // be seen; a trace read afterwards would come too late.
    zp::set_trace_hook([&](const zp::GLCall& call) {
        if (call.name != "glDeleteBufferRegion") return;
        ++deletes;
        EXPECT_EQ(wglGetCurrentContext(), ogl->gl_context) << "deleted in the device's context";
    });
    result = HT_Shared_Image();
    // Taken out before deletes goes out of scope, since the hook holds a reference to it.
    zp::set_trace_hook(nullptr);
    EXPECT_EQ(deletes, 1);
    // Context and device context both have to come back, or the other program would go on drawing
    // in the wrong window.
    EXPECT_EQ(wglGetCurrentContext(), other_context) << "the other context is current again";
    EXPECT_EQ(wglGetCurrentDC(), other_dc);
    // Cleaned up in reverse order: the context is released, then deleted, then its device context
    // and window go.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(other_context);
    ReleaseDC(other, other_dc);
    zp::destroy_window(other);
}

// This thread joins the other while its own picture is open, so a release that waited for the
// device lock would hang the test. The deletion is put off instead.
TEST_F(RegionCaptureTest, LastReleaseOnAnotherThreadDuringAPictureDoesNotWaitForIt) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    zp::Trace trace;
    // the picture holds the device lock; the other thread holds the host's reference lock
    std::thread([image = result.data] { HT_Release_Record(image); }).join();
    // The thread gave up this handle's reference; without the reset the destructor would release
    // it a second time.
    result.data = nullptr;
    // Nothing may be sent from the other thread, so the region waits for the device.
    EXPECT_EQ(trace.count("glDeleteBufferRegion"), 0u);
    HT_Shared_Image next = capture(HI_Get_Depth_Image, device, rendition, upper_left, lower_right,
                                   HT_IMAGE_FORMAT_REGION);
    EXPECT_EQ(trace.count("glDeleteBufferRegion"), 1u) << "the device's next region action";
    // The waiting region goes before the new capture sends anything of its own.
    EXPECT_EQ(trace.calls().front().name, "glDeleteBufferRegion");
}

// The region went with the device's context: the image is inert, and its release safe.
TEST_F(RegionCaptureTest, AnImageReleasedAfterItsDeviceSendsNothing) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    ASSERT_NE(result.data, nullptr);
    // Closes the device while the image is still held, so the image outlives the context its
    // region lived in.
    close_device();
    zp::Trace trace;
    result = HT_Shared_Image();
    // Not even a deletion: the handle means nothing any more, and in another context it could name
    // someone else's region.
    EXPECT_EQ(trace.calls().size(), 0u);
}

TEST_F(RegionCaptureTest, RegionsDeferredByABusyDeviceGoWithIt) {
    HT_Shared_Image result =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    // Leaves a deletion waiting on the busy device, which is then closed without another region
    // action to carry it out.
    std::thread([image = result.data] { HT_Release_Record(image); }).join();
    result.data = nullptr;
    close_device();
    // a device that may well live where the old one did
    SetUp();
    // Started after SetUp, so it shows what the new device does at its first region capture, the
    // point where waiting regions are deleted.
    zp::Trace trace;
    HT_Shared_Image next =
        capture(HI_Get_Image, device, rendition, upper_left, lower_right, HT_IMAGE_FORMAT_REGION);
    EXPECT_EQ(trace.count("glDeleteBufferRegion"), 0u) << "nothing of the old device is left";
    // The new device makes a region of its own instead of taking over one of the old.
    EXPECT_EQ(trace.count("glNewBufferRegion"), 1u);
}

}  // namespace
