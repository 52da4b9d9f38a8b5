// Establish: pixel format, the one context, depth, options and extensions.
#include "fixture.h"

#include <cmath>

namespace {

using EstablishTest = ManualDriverTest;

PIXELFORMATDESCRIPTOR described(HDC dc, int format) {
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc, format, sizeof(pfd), &pfd);
    return pfd;
}

// The chosen number counts from 1, as Windows numbers pixel formats, so the matching entry in the
// vector is at chosen - 1.
struct Format_Case {
    const char* what;
    std::vector<PIXELFORMATDESCRIPTOR> formats;
    int chosen;
};

// Each list isolates one rule of the scoring. Where no format qualifies, the expected answer is
// format 1, so that number can mean either a winner or the fallback.
std::vector<Format_Case> format_cases() {
    const DWORD generic = PFD_GENERIC_FORMAT;
    // This format is generic, has alpha and carries reserved and layer values, which together pull
    // its score down. It is placed second, behind a format without stencil, to show that even then
    // format 1 is kept.
    PIXELFORMATDESCRIPTOR overlay = make_pfd(board_flags | generic, 32, 24, 8, 8);
    overlay.bReserved = 1;
    overlay.iLayerType = 1;
    return {
        {"swap copy beats exchange",
         {make_pfd(board_flags | PFD_SWAP_EXCHANGE, 32, 24, 8),
          make_pfd(board_flags | PFD_SWAP_COPY, 32, 24, 8)},
         2},
        {"generic with 32 depth bits is skipped, generic accelerated wins",
         {make_pfd(board_flags | generic | PFD_SWAP_COPY, 32, 32, 8),
          make_pfd(board_flags | generic, 32, 24, 8),
          make_pfd(board_flags | generic | PFD_GENERIC_ACCELERATED, 32, 24, 8)},
         3},
        {"no alpha is preferred; ties keep the lower number",
         {make_pfd(board_flags, 32, 24, 8, 8), make_pfd(board_flags, 32, 24, 8),
          make_pfd(board_flags, 32, 24, 8)},
         2},
        {"nothing qualifies: no stencil, single buffered, too few depth bits",
         {make_pfd(board_flags, 32, 24, 0),
          make_pfd(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 32, 24, 8),
          make_pfd(board_flags, 32, 8, 8)},
         1},
        {"a format scoring -32 never replaces format 1", {make_pfd(board_flags, 32, 24, 0), overlay},
         1},
    };
}

// The format list must be in place before the device opens, because the choice is made while
// opening. Each case therefore opens and closes a device of its own.
TEST_F(EstablishTest, ChoosesThePixelFormatByScore) {
    for (const Format_Case& c : format_cases()) {
        SCOPED_TRACE(c.what);
        use_formats(c.formats);
        open_device();
        EXPECT_EQ(GetPixelFormat(dc), c.chosen);
        EXPECT_EQ(ogl->color_bits, c.formats[c.chosen - 1].cColorBits);
        close_device();
    }
}

// No list is installed here, so this pins what the fixture offers by default. Other tests that
// need a swap copy format without asking for one depend on it.
TEST_F(EstablishTest, DefaultListGivesASwapCopyFormatWithStencil) {
    open_device();
    const PIXELFORMATDESCRIPTOR pfd = described(dc, GetPixelFormat(dc));
    EXPECT_TRUE(pfd.dwFlags & PFD_SWAP_COPY);
    EXPECT_FALSE(pfd.dwFlags & PFD_GENERIC_FORMAT);
    EXPECT_EQ(pfd.cStencilBits, 8);
    EXPECT_TRUE(ogl->swap_copies);
    EXPECT_EQ(ogl->color_bits, 32);
}

TEST_F(EstablishTest, DepthBitsFollowTheBufferWhenItHasFewer) {
    struct Case {
        int format_depth, requested, bits;
        double scale;
    };
    // The depth used is the smaller of the format's bits and the requested bits, and the scale is
    // the largest value they hold: 24 bits give 2^24 - 1 = 16777215, 16 bits give 65535.
    const Case cases[] = {{24, 32, 24, 16777215.0}, {16, 32, 16, 65535.0}, {24, 16, 16, 65535.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format_depth);
        use_formats({make_pfd(board_flags | PFD_SWAP_COPY, 32, c.format_depth, 8)});
        create_device();
        // The request has to be set between creation and establish, since establish is where it is
        // weighed against the format.
        device->current_options.set_buffer_depth(c.requested);
        establish();
        EXPECT_EQ(ogl->depth_bits, c.bits);
        EXPECT_DOUBLE_EQ(ogl->depth_scale, c.scale);
        // Only the first two cases ask for more than they get, and there the renderer options must
        // report the real depth. In the third, 16 bits are requested and 16 are used.
        if (c.bits < c.requested) {
            EXPECT_EQ(device->renderer_options.buffer_depth(), c.bits);
        }
        close_device();
    }
}

TEST_F(EstablishTest, SecondEstablishReusesTheContextAndRereadsOptionsAndExtensions) {
    open_device();
    HGLRC first = ogl->gl_context;
    set_option(device, "Local Viewpoint", true);
    // The trace starts after the first establish, so the counts below cover the second one alone.
    // The option was changed in between to prove that it is read again.
    zp::Trace trace;
    device->establish();
    EXPECT_EQ(ogl->gl_context, first);
    EXPECT_EQ(trace.count("glClearStencil"), 0u) << "no initial state the second time";
    EXPECT_EQ(trace.count("glPolygonStipple"), 0u);
    EXPECT_EQ(trace.named("glGetString").size() >= 1, true) << "extensions are read again";
    bool local_viewer = false;
    for (const std::string& t : trace.texts())
        if (t == "glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1)") local_viewer = true;
    EXPECT_TRUE(local_viewer) << "options are read again";
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "establish leaves no context current";
}

// Creation and establish are separate steps here so that the trace catches every call of the first
// establish.
TEST_F(EstablishTest, FirstEstablishSendsTheInitialState) {
    create_device();
    zp::Trace trace;
    establish();
    EXPECT_EQ(trace.count("glPolygonStipple"), 1u);
    EXPECT_EQ(trace.count("glScissor"), 0u) << "the box stays the whole window";
    EXPECT_TRUE(ogl->scissor_test_on);
    EXPECT_GE(ogl->max_clip_planes, 6);
    EXPECT_GE(ogl->max_lights, 8);
    EXPECT_EQ(ogl->line_stipples[1].factor, 2);
    EXPECT_EQ(ogl->line_stipples[3].pattern, 0x31FF);
    EXPECT_EQ(ogl->line_stipples[4].factor, 0);
    // stipple entry n repeats host pattern n four times across and down
    for (int n : {0, 17, 64, 72}) {
        // A stipple is 32 rows of 4 bytes. Row r takes host row r % 8 and repeats its byte four
        // times, so row 13 uses host row 5 in bytes 52 to 55.
        for (int r = 0; r < 32; ++r) {
            for (int b = 0; b < 4; ++b) {
                const unsigned char host = REVIV.face_patterns[n][r % 8];
                ASSERT_EQ(ogl->stipple_patterns[n].rows[4 * r + b], host);
                // The inverse flips every bit of the host byte, so 0x31 would become 0xCE.
                ASSERT_EQ(ogl->stipple_inverses[n].rows[4 * r + b], 0xFF ^ host);
            }
        }
    }
    const size_t disables = trace.count("glDisableClientState");
    EXPECT_EQ(disables, 4u) << "the four client arrays, without the facet ones";
}

// The option must be set before the first establish. The 3D slots are then compared with those of
// a default HT_Renderer_Data and must match it in both the enabled flag and the routine.
TEST_F(EstablishTest, DisableThreeDOnFirstEstablishKeepsTheHostRoutines) {
    create_device();
    set_option(device, "Disable 3d", true);
    HT_Renderer_Data host;
    establish();
    for (int slot = HT_ACTION_3D_TRISTRIP; slot <= HT_ACTION_3D_POLYGON; ++slot) {
        EXPECT_EQ(device->actions[slot].enabled, host.actions[slot].enabled) << slot;
        EXPECT_EQ(device->actions[slot].routine, host.actions[slot].routine) << slot;
    }
}

TEST_F(EstablishTest, GdiGenericRendererSetsSoftwareEmulation) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The second name is one letter short of the first and must not count as software, so a mere
    // beginning of the name is not enough.
    for (const Case& c : {Case{"GDI Generic", true}, Case{"GDI Generi", false},
                          Case{"llvmpipe (LLVM 15.0.6, 256 bits)", false}}) {
        SCOPED_TRACE(c.renderer);
        create_device();
        // The renderer string is replaced before establish, which is where it is read. Only that
        // string is overridden; the empty optionals stand for the other two.
        zp::set_gl_strings(window, {std::nullopt, std::string(c.renderer), std::nullopt});
        establish();
        EXPECT_EQ(option_value(device, "Software Emulation"), c.software);
        close_device();
    }
}

TEST_F(EstablishTest, StereoIsOnOnlyWhenRequestedAndTheFormatHasIt) {
    struct Case {
        DWORD stereo_flag;
        bool requested, on;
    };
    // Stereo needs both conditions, so two of the cases each take one away: the second does not
    // request it, and the third requests it from a format without the stereo flag.
    for (const Case& c : {Case{PFD_STEREO, true, true}, Case{PFD_STEREO, false, false},
                          Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.stereo_flag << " " << c.requested);
        use_formats({make_pfd(board_flags | PFD_SWAP_COPY | c.stereo_flag, 32, 24, 8)});
        create_device();
        set_option(device, "Stereo Requested", c.requested);
        establish();
        EXPECT_EQ(ogl->stereo_on, c.on);
        close_device();
    }
}

}  // namespace
