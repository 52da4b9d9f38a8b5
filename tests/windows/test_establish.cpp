// Establish on the system's own pixel formats (Wine's list on llvmpipe: hundreds of formats, none
// stereo or swap-copy): which format the driver sets, and the colour and depth bits it records.
#include <gtest/gtest.h>

#include <reviv/reviv.h>

#include <vector>

#include "core/ogl_device.h"
#include "render_target.h"

namespace {

std::vector<PIXELFORMATDESCRIPTOR> formats_of(HDC dc) {
    std::vector<PIXELFORMATDESCRIPTOR> formats(
        size_t(DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr)));
    for (size_t i = 0; i < formats.size(); ++i)
        DescribePixelFormat(dc, int(i + 1), sizeof(PIXELFORMATDESCRIPTOR), &formats[i]);
    return formats;
}

// The format the driver should pick: among the double-buffered RGBA window formats with at least
// 15 colour and depth bits and a stencil (generic ones with 32 depth bits left out), the first
// with the most of: no alpha (2), no reserved bits (4), main plane (8), swap copy (16), not
// generic (32) or generic accelerated (+32).
int expected_format(const std::vector<PIXELFORMATDESCRIPTOR>& formats) {
    int best = 1, best_score = -32;
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    for (size_t i = 0; i < formats.size(); ++i) {
        const PIXELFORMATDESCRIPTOR& f = formats[i];
        const bool generic = f.dwFlags & PFD_GENERIC_FORMAT;
        if ((f.dwFlags & needed) != needed || f.iPixelType != PFD_TYPE_RGBA || f.cColorBits < 15 ||
            f.cDepthBits < 15 || !f.cStencilBits || (generic && f.cDepthBits >= 32))
            continue;
        const int score = (f.cAlphaBits ? 0 : 2) + (f.bReserved ? 0 : 4) +
                          (f.iLayerType == PFD_MAIN_PLANE ? 8 : 0) +
                          (f.dwFlags & PFD_SWAP_COPY ? 16 : 0) + (generic ? -32 : 0) +
                          (f.dwFlags & PFD_GENERIC_ACCELERATED ? 32 : 0);
        if (score > best_score) {
            best = int(i + 1);
            best_score = score;
        }
    }
    return best;
}

struct EstablishCase {
    bool stereo_requested;
};

class WindowsEstablish : public testing::TestWithParam<EstablishCase> {
  protected:
    void SetUp() override {
        target = open_target(64, 48, false);
        ASSERT_NE(target, nullptr);
        device = HI_Load_Device("ZEVA.hdi");
        ASSERT_NE(device, nullptr);
        HI_Attach_Window(device, target_window(target), target_dc(target), 64, 48);
        HT_Option_Value* value = HT_Modify(device->options.find("Stereo Requested")->value);
        *static_cast<bool*>(value->data) = GetParam().stereo_requested;
    }
    void TearDown() override {
        if (device) HI_Destroy_Device(device);
        if (target) close_target(target);
    }
    Render_Target* target = nullptr;
    HT_Device_Data* device = nullptr;
};

TEST_P(WindowsEstablish, SetsTheBestFormatOfTheSystemsListAndRecordsItsBits) {
    const std::vector<PIXELFORMATDESCRIPTOR> formats = formats_of(target_dc(target));
    ASSERT_GT(formats.size(), 0u);
    for (const PIXELFORMATDESCRIPTOR& f : formats) ASSERT_FALSE(f.dwFlags & PFD_STEREO);
    const int expected = expected_format(formats);
    const PIXELFORMATDESCRIPTOR& chosen = formats[size_t(expected - 1)];

    EXPECT_EQ(device->establish(), 0);
    const auto* ogl = static_cast<const OGL_Device*>(device);
    EXPECT_EQ(GetPixelFormat(target_dc(target)), expected);
    EXPECT_EQ(ogl->color_bits, chosen.cColorBits);
    EXPECT_FALSE(ogl->swap_copies);
    // 32 bits asked for by the host; the window has what its format has
    const int depth = std::min(32, int(chosen.cDepthBits));
    EXPECT_EQ(ogl->depth_bits, depth);
    EXPECT_EQ(device->renderer_options.buffer_depth(), depth);
    EXPECT_DOUBLE_EQ(ogl->depth_scale, depth >= 32 ? 4294967295.0 : double((1ull << depth) - 1));
    EXPECT_NE(ogl->gl_context, nullptr);
    EXPECT_FALSE(ogl->stereo_on) << "no format of the list is stereo";
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "establish leaves no context current";
}

// Asked for stereo on a system without it, the device still draws: mono, into the back buffer.
TEST_P(WindowsEstablish, DrawsMonoIntoTheBackBuffer) {
    device->establish();
    device->begin_picture(nullptr);
    HT_Rendition rendition = HI_Make_Rendition(64, 48);
    HI_Modify_Colors(rendition)->window_color = 0xFF20C040;
    HI_Clear_Window(device, &rendition);
    GLint draw_buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    EXPECT_EQ(draw_buffer, GL_BACK);
    glReadBuffer(GL_BACK);
    unsigned char pixel[4] = {};
    glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    device->end_picture();
    EXPECT_EQ(pixel[0], 0x20);
    EXPECT_EQ(pixel[1], 0xC0);
    EXPECT_EQ(pixel[2], 0x40);
}

INSTANTIATE_TEST_SUITE_P(StereoAskedOrNot, WindowsEstablish,
                         testing::Values(EstablishCase{false}, EstablishCase{true}),
                         [](const testing::TestParamInfo<EstablishCase>& info) {
                             return info.param.stereo_requested ? "StereoRequested" : "Mono";
                         });

}  // namespace
