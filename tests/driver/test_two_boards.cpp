// Two devices on windows of different boards: each keeps the extension entry points of its own
// context, whatever the other one's establish finds on its board.
#include "test_images_support.h"

namespace {

// A second window and device beside the fixture's, established with these extensions listed.
class Other_Device {
  public:
    Other_Device(std::vector<PIXELFORMATDESCRIPTOR> formats, const std::string& extensions)
        : window_(zp::create_window(16, 16, std::move(formats))), dc_(GetDC(window_)) {
        // The extension string has to be in place before establish() below, which decides
        // has_buffer_region and has_swap_hint. The two nullopt entries give no replacement for the
        // other strings.
        zp::set_gl_strings(window_, {std::nullopt, std::nullopt, extensions});
        device_ = HI_Load_Device(driver_path().c_str());
        HI_Attach_Window(device_, window_, dc_, 16, 16);
        device_->establish();
    }
    ~Other_Device() {
        // The device goes first, while its window and DC still exist; the DC is released before
        // its window is destroyed.
        HI_Destroy_Device(device_);
        ReleaseDC(window_, dc_);
        zp::destroy_window(window_);
    }
    // A copy would destroy the same device and window a second time.
    Other_Device(const Other_Device&) = delete;
    Other_Device& operator=(const Other_Device&) = delete;
    OGL_Device& ogl() const { return *static_cast<OGL_Device*>(device_); }

  private:
    // Must stay declared before dc_: members are initialised in declaration order, and dc_ is
    // obtained from window_.
    HWND window_;
    HDC dc_;
    HT_Device_Data* device_ = nullptr;
};

const PIXELFORMATDESCRIPTOR swap_copy = make_pfd(board_flags | PFD_SWAP_COPY, 32, 24, 8);
const PIXELFORMATDESCRIPTOR swap_exchange = make_pfd(board_flags | PFD_SWAP_EXCHANGE, 32, 24, 8);

// The board of the second device: it lists the buffer-region extension, and either has no entry
// points for it or has entry points of its own (another implementation, not the first board's).
struct Board_Case {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char* name;
    bool own_entry_points;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Board_Case.
void PrintTo(const Board_Case& c, std::ostream* os) {
    *os << c.name;
}

class TwoBoardsRegionTest : public RegionTest, public testing::WithParamInterface<Board_Case> {};

TEST_P(TwoBoardsRegionTest, ASavedRegionComesBackAfterTheOtherBoardsEstablish) {
    const RGBA black{0, 0, 0, 255}, red{255, 0, 0, 255};
    paint(device, {10, 19, 20, 29}, rgb32(255, 0, 0));
    HT_Shared_Image saved =
        capture(HI_Get_Image, device, rendition, {10, 29, 0}, {19, 20, 0}, HT_IMAGE_FORMAT_REGION);
    ASSERT_NE(saved.data, nullptr);
    // With the whole window black, red can come back only from the saved region.
    paint(device, {0, width - 1, 0, height - 1}, rgb32(0, 0, 0));
    end_picture();
    picture_open = false;

    // Set before other is constructed, because its constructor already runs establish().
    zp::offer_recording_entry_points(GetParam().own_entry_points);
    zp::set_entry_point_result("glBufferRegionEnabled", 1);
    Other_Device other({swap_copy}, "GL_KTX_buffer_region");
    // Both cases list the extension; the flag follows whether entry points are offered as well.
    EXPECT_EQ(other.ogl().has_buffer_region, GetParam().own_entry_points);

    begin_picture();
    picture_open = true;
    // The same upper left corner as in the capture, so the 10 by 10 square returns to columns 10
    // to 19 and rows 20 to 29.
    const HT_DCI_Point at{10, 29, 0};
    HI_Draw_DCI_Image(device, &rendition, &at, &saved);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(10, 20, 10, 10, red));
    EXPECT_TRUE(probe_rect_rgba(0, 0, 10, height, black));
    EXPECT_TRUE(probe_rect_rgba(20, 0, width - 20, height, black));
}

INSTANTIATE_TEST_SUITE_P(Boards, TwoBoardsRegionTest,
                         testing::Values(Board_Case{"without_entry_points", false},
                                         Board_Case{"with_entry_points_of_its_own", true}),
                         [](const testing::TestParamInfo<Board_Case>& info) {
                             return std::string(info.param.name);
                         });

using TwoBoardsTest = ManualDriverTest;

TEST_F(TwoBoardsTest, ASwapCopyDeviceKeepsItsSwapHintAfterAnExchangeDevicesEstablish) {
    use_formats({swap_copy});
    create_device();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, "GL_WIN_swap_hint"});
    // Offered before either device is established and left on, so the devices differ in their swap
    // format and not in extensions or entry points.
    zp::offer_recording_entry_points(true);
    establish();
    ASSERT_TRUE(ogl->has_swap_hint);

    Other_Device other({swap_exchange}, "GL_WIN_swap_hint");
    EXPECT_FALSE(other.ogl().has_swap_hint);
    zp::Trace trace;
    other.ogl().update(HT_Int_Rectangle{0, 9, 0, 9});
    EXPECT_EQ(trace.count("glAddSwapHintRectWIN"), 0u);
    // Drops the second device's calls, so the exact comparison below sees the first device's
    // update alone.
    trace.clear();
    device->update(HT_Int_Rectangle{10, 19, 5, 9});
    // The rectangle's bounds are inclusive, left, right, bottom, top, while the hint takes origin
    // and size: {10, 19, 5, 9} gives x 10, y 5, width 19 - 10 + 1 = 10 and height 9 - 5 + 1 = 5.
    EXPECT_EQ(trace.texts(),
              (std::vector<std::string>{"glAddSwapHintRectWIN(10, 5, 10, 5)", "glFlush()"}));
    EXPECT_TRUE(device->current_options.backing_store());
}

}  // namespace
