// The emulated "GL_KTX_buffer_region": offered only to windows that ask for it and list it, saving
// and restoring real colour and depth pixels, traced like every GL call.
#include "platform_test.h"
#include "zeva_gl_ext.h"

using namespace platform_test;

namespace {

// Unequal sides make a mix-up of columns and rows show, and every expected row below is worked out
// from H because destinations count from the top while probes count from the bottom.
constexpr int W = 16, H = 12;
const Rgba background{0, 0, 255, 255}, saved{255, 0, 0, 255}, cleared{0, 255, 0, 255};

int board_format() {
    // The double buffer is needed by the tests that tell front from back, and 24 depth bits by the
    // exact depth test. SetUp treats a result of 0 as no such format.
    return default_format_where([](const PIXELFORMATDESCRIPTOR& p) {
        return has(p, PFD_DOUBLEBUFFER) && !has(p, PFD_STEREO) && !has(p, PFD_GENERIC_FORMAT) &&
               p.cColorBits == 32 && p.cDepthBits >= 24;
    });
}

// The scissor box limits glClear to the rectangle in the current draw buffer. It is switched off
// again because later whole-window clears would otherwise be cut to it.
void clear_rect(int x, int y, int w, int h, Rgba c) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    clear_color(c);
    glDisable(GL_SCISSOR_TEST);
}

class BufferRegion : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(board_format(), 0);
        ASSERT_TRUE(w.ok());
        // Both steps have to come before the lookups below: the extension string must list the
        // name and the window must ask for the emulation, or wglGetProcAddress returns null.
        zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_KTX_buffer_region"});
        zp::emulate_board_extensions(w.window(), true);
        enabled = get<PFN_GLBUFFERREGIONENABLEDPROC>("glBufferRegionEnabled");
        create = get<PFN_GLNEWBUFFERREGIONPROC>("glNewBufferRegion");
        destroy = get<PFN_GLDELETEBUFFERREGIONPROC>("glDeleteBufferRegion");
        read = get<PFN_GLREADBUFFERREGIONPROC>("glReadBufferRegion");
        draw = get<PFN_GLDRAWBUFFERREGIONPROC>("glDrawBufferRegion");
        ASSERT_TRUE(enabled && create && destroy && read && draw);
    }
    // Runs before the fixture's members are destroyed, so w is still alive during the reset.
    void TearDown() override { zp::reset_for_tests(); }
    template <typename F>
    F get(const char* name) {
        return zeva_function_cast<F>(wglGetProcAddress(name));
    }

    // the back buffer: background with the saved colour in the 4 x 3 rectangle at (2, 1)
    void paint_back() {
        glDrawBuffer(GL_BACK);
        clear_color(background);
        clear_rect(2, 1, 4, 3, saved);
    }
    // what a buffer holds before anything is drawn: black, opaque unless it has alpha bits
    Rgba untouched() const { return {0, 0, 0, w.pfd().cAlphaBits ? 0 : 255}; }

    // Built with the fixture, before SetUp runs, so SetUp can merely check afterwards that the
    // format and the window turned out usable.
    GLWindow w{W, H, board_format()};
    PFN_GLBUFFERREGIONENABLEDPROC enabled = nullptr;
    PFN_GLNEWBUFFERREGIONPROC create = nullptr;
    PFN_GLDELETEBUFFERREGIONPROC destroy = nullptr;
    PFN_GLREADBUFFERREGIONPROC read = nullptr;
    PFN_GLDRAWBUFFERREGIONPROC draw = nullptr;
};

TEST_F(BufferRegion, OfferedOnlyToWindowsThatAskAndListIt) {
    EXPECT_EQ(enabled(), 1u);
    zp::set_gl_strings(w.window(), {});
    EXPECT_EQ(wglGetProcAddress("glNewBufferRegion"), nullptr) << "Mesa's strings never list it";
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_KTX_buffer_region_more"});
    EXPECT_EQ(wglGetProcAddress("glNewBufferRegion"), nullptr) << "a longer token is not it";
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_KTX_buffer_region"});
    zp::emulate_board_extensions(w.window(), false);
    EXPECT_EQ(wglGetProcAddress("glNewBufferRegion"), nullptr) << "the window did not ask";
    // Recordings make the lookup succeed without the emulation, so the returned value tells the
    // two apart: 0 from a recording, 1 from the emulation.
    zp::offer_recording_entry_points(true);
    EXPECT_EQ(get<PFN_GLBUFFERREGIONENABLEDPROC>("glBufferRegionEnabled")(), 0u)
        << "without the emulation a test's recording answers";
    zp::emulate_board_extensions(w.window(), true);
    EXPECT_EQ(get<PFN_GLBUFFERREGIONENABLEDPROC>("glBufferRegionEnabled")(), 1u)
        << "the emulation comes before recordings";
    EXPECT_EQ(wglGetProcAddress("glFacetNormal3fv"), nullptr) << "only the listed extension";
}

TEST_F(BufferRegion, ColourComesBackWithItsUpperLeftCornerAtTheDestinationFromTheTop) {
    paint_back();
    const GLuint region = create(GL_KTX_BACK_REGION);
    ASSERT_NE(region, 0u);
    read(region, 2, 1, 4, 3);
    // Wipes the whole back buffer, so any saved colour found afterwards must have come out of the
    // region.
    clear_color(cleared);
    // upper-left corner 2 rows below the top: window rows H - 3 down to H - 5, from x = 9
    draw(region, 0, 0, 4, 3, 9, 2);
    const zp::Image back = w.read(zp::Buffer::back_left);
    // A destination of 2 from the top with height 3 covers rows 9 down to 7 of 12, hence the lower
    // edge H - 5 = 7.
    EXPECT_TRUE(probe_rect_rgba(back, 9, H - 5, 4, 3, saved, 0));
    EXPECT_TRUE(probe_rect_rgba(back, 2, 1, 4, 3, cleared, 0)) << "the source is not touched";
    EXPECT_TRUE(probe_rect_rgba(back, 13, 0, 3, H, cleared, 0));
    EXPECT_TRUE(probe_rect_rgba(back, 9, 0, 4, H - 5, cleared, 0));
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::front_left), 0, 0, W, H, untouched(), 0))
        << "a back region stays in the back buffer";
    destroy(region);
}

TEST_F(BufferRegion, PartsAreCountedFromTheRegionsLowerLeftCorner) {
    paint_back();
    clear_rect(2, 1, 1, 1, cleared);  // the region's own lower-left pixel
    const GLuint region = create(GL_KTX_BACK_REGION);
    read(region, 2, 1, 4, 3);
    clear_color(background);
    // H - 1 = 11 rows below the top is window row 0. Were parts counted from the region's top,
    // this would bring the saved colour instead of the marked pixel.
    draw(region, 0, 0, 1, 1, 0, H - 1);  // that pixel alone, to the window's lower-left corner
    // Starting at column 1 skips the marked pixel, so the 3 x 3 block is all saved colour; it
    // lands on columns 5 to 7, rows 11 down to 9.
    draw(region, 1, 0, 3, 3, 5, 0);
    const zp::Image back = w.read(zp::Buffer::back_left);
    EXPECT_TRUE(probe_rect_rgba(back, 0, 0, 1, 1, cleared, 0));
    EXPECT_TRUE(probe_rect_rgba(back, 5, H - 3, 3, 3, saved, 0));
    EXPECT_TRUE(probe_rect_rgba(back, 8, 0, W - 8, H, background, 0));
}

TEST_F(BufferRegion, FrontRegionsReadTheFrontWhateverTheDrawBuffer) {
    glDrawBuffer(GL_FRONT);
    clear_color(saved);
    glDrawBuffer(GL_BACK);
    clear_color(background);
    const GLuint region = create(GL_KTX_FRONT_REGION);
    // The draw buffer is still the back one here, so a read that followed it would save the
    // background instead.
    read(region, 0, 0, W, H);
    glDrawBuffer(GL_FRONT);
    clear_color(cleared);
    draw(region, 0, 0, W, H, 0, 0);
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::front_left), 0, 0, W, H, saved, 0));
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_left), 0, 0, W, H, background, 0));
}

TEST_F(BufferRegion, DepthComesBackExactly) {
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(2, 1, 4, 3);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const GLuint region = create(GL_KTX_Z_REGION);
    read(region, 2, 1, 4, 3);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw(region, 0, 0, 4, 3, 8, 0);  // rows H - 1 down to H - 3
    const std::vector<float> depth = zp::read_depth(w.window());
    ASSERT_EQ(depth.size(), size_t(W * H));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= 8 && x < 12 && y >= H - 3;
            // The tolerance admits the rounding of a 24-bit depth buffer, about 1.5e-8 at 0.25,
            // but not that of a 16-bit one, about 3.8e-6.
            EXPECT_NEAR(depth[size_t(y) * W + x], inside ? 0.25f : 1.0f, 1e-6)
                << "depth at (" << x << "," << y << ")";
        }
    }
}

TEST_F(BufferRegion, WindowPartsOutsideStayClearAndOtherContextsCannotUseTheRegion) {
    paint_back();
    const GLuint region = create(GL_KTX_BACK_REGION);
    // Covers columns -2 to 1 and rows -1 to 0, so region columns 2 and 3 of the upper row hold
    // real pixels, which are background.
    read(region, -2, -1, 4, 2);  // only its upper-right 2 x 1 lies in the window
    clear_color(cleared);
    draw(region, 0, 0, 4, 2, 0, 0);
    const zp::Image back = w.read(zp::Buffer::back_left);
    // The parts read from outside overwrite the green with the untouched colour; they are not
    // skipped.
    EXPECT_TRUE(probe_rect_rgba(back, 0, H - 2, 4, 1, untouched(), 0));
    EXPECT_TRUE(probe_rect_rgba(back, 0, H - 1, 2, 1, untouched(), 0));
    EXPECT_TRUE(probe_rect_rgba(back, 2, H - 1, 2, 1, background, 0));

    GLWindow other(W, H, board_format());
    ASSERT_TRUE(other.ok());
    glDrawBuffer(GL_BACK);
    clear_color(cleared);
    // The handle belongs to the first window's context, so this draw must leave the second window
    // green.
    draw(region, 0, 0, 4, 2, 0, 0);
    EXPECT_TRUE(probe_rect_rgba(other.read(zp::Buffer::back_left), 0, 0, W, H, cleared, 0));
    EXPECT_EQ(create(GL_KTX_STENCIL_REGION), 0u) << "stencil regions are not emulated";
}

TEST_F(BufferRegion, CallsAreTracedAndDeletedRegionsDoNothing) {
    paint_back();
    // Started after paint_back, so its clears stay out of the exact list compared below.
    zp::Trace trace;
    const GLuint region = create(GL_KTX_Z_REGION);
    read(region, 1, 2, 3, 4);
    destroy(region);
    // The handle is already deleted, yet the call must still appear in the trace.
    draw(region, 0, 0, 3, 4, 5, 6);
    const std::string id = std::to_string(region);
    EXPECT_EQ(trace.texts(),
              (std::vector<std::string>{"glNewBufferRegion(2)",
                                        "glReadBufferRegion(" + id + ", 1, 2, 3, 4)",
                                        "glDeleteBufferRegion(" + id + ")",
                                        "glDrawBufferRegion(" + id + ", 0, 0, 3, 4, 5, 6)"}))
        << "and no call the emulation makes itself";
    EXPECT_NE(create(GL_KTX_Z_REGION), region) << "handles are not reused";
}

}  // namespace
