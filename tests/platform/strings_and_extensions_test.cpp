// GL strings (Mesa's by default, overridable per window) and the recording entry points
// wglGetProcAddress hands out for listed board extensions.
#include "platform_test.h"
#include "zeva_gl_ext.h"

using namespace platform_test;

namespace {

// Checks the strings a GL context reports and the functions wglGetProcAddress hands out. The two
// are linked: whether a function is offered depends on the extension list of the current window,
// so tests replace the list with set_gl_strings and ask again. The recording functions must also
// be switched on with offer_recording_entry_points; their calls then land in a zp::Trace and
// return configured results. Overrides, offers and results outlive a test body, so reset_for_tests
// runs in a fixture's TearDown or at the end of the test.
constexpr int W = 4, H = 4;

std::string gl_string(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString may return null, for example without a current context; an empty string keeps
    // the searches and comparisons below valid.
    return s ? reinterpret_cast<const char*>(s) : "";
}

class GLStringsTest : public testing::Test {
  protected:
    // TearDown also runs after a failed assertion, so overrides do not reach the next test.
    void TearDown() override { zp::reset_for_tests(); }
};

TEST_F(GLStringsTest, DefaultsAreMesasOwnOnLlvmpipe) {
    GLWindow w(W, H, 2);
    ASSERT_TRUE(w.ok());
    EXPECT_NE(gl_string(GL_RENDERER).find("llvmpipe"), std::string::npos) << gl_string(GL_RENDERER);
    EXPECT_FALSE(gl_string(GL_VENDOR).empty());
    EXPECT_NE(gl_string(GL_EXTENSIONS).find("GL_EXT_bgra"), std::string::npos);
}

TEST_F(GLStringsTest, OverridesBelongToTheirWindow) {
    GLWindow generic(W, H, 2), board(W, H, 2);
    ASSERT_TRUE(generic.ok() && board.ok());
    zp::set_gl_strings(generic.window(),
                       {"Microsoft Corporation", "GDI Generic", "GL_EXT_bgra GL_WIN_swap_hint"});
    // An empty optional leaves that string as Mesa reports it, so this window changes only its
    // renderer.
    zp::set_gl_strings(board.window(), {std::nullopt, "Board 3D", std::nullopt});

    // glGetString answers for the current context, so each window must be made current before its
    // strings are read.
    generic.make_current();
    EXPECT_EQ(gl_string(GL_VENDOR), "Microsoft Corporation");
    EXPECT_EQ(gl_string(GL_RENDERER), "GDI Generic");
    EXPECT_EQ(gl_string(GL_EXTENSIONS), "GL_EXT_bgra GL_WIN_swap_hint");
    board.make_current();
    EXPECT_EQ(gl_string(GL_RENDERER), "Board 3D");
    EXPECT_NE(gl_string(GL_VENDOR), "Microsoft Corporation");
    EXPECT_NE(gl_string(GL_EXTENSIONS).find("GL_EXT_bgra"), std::string::npos);

    // The reset takes overrides away from windows that already exist; the same window reports
    // llvmpipe again.
    zp::reset_for_tests();
    generic.make_current();
    EXPECT_NE(gl_string(GL_RENDERER).find("llvmpipe"), std::string::npos);
}

// Pairs a function with the extension that must be listed for it; several functions may share one
// extension.
struct EntryPoint {
    const char* name;
    const char* extension;
};
void PrintTo(const EntryPoint& c, std::ostream* os) {
    *os << c.name;
}

const EntryPoint entry_points[] = {
    {"glAddSwapHintRectWIN", "GL_WIN_swap_hint"},
    {"glWindowBackBufferHint", "GL_Vuzadade_valid_back_buffer_hint"},
    {"glValidBackBufferHint", "GL_Vuzadade_valid_back_buffer_hint"},
    {"glBufferRegionEnabled", "GL_KTX_buffer_region"},
    {"glNewBufferRegion", "GL_KTX_buffer_region"},
    {"glDeleteBufferRegion", "GL_KTX_buffer_region"},
    {"glReadBufferRegion", "GL_KTX_buffer_region"},
    {"glDrawBufferRegion", "GL_KTX_buffer_region"},
    {"glFacetNormal3fv", "GL_Vuzadade_facet_normal"},
    {"glFacetNormalPointer", "GL_Vuzadade_facet_arrays"},
    {"glFacetColorPointer", "GL_Vuzadade_facet_arrays"},
    {"glDrawFacetElements", "GL_Vuzadade_facet_arrays"},
};

class RecordingEntryPoint : public testing::TestWithParam<EntryPoint> {
  protected:
    void SetUp() override { ASSERT_TRUE(w.ok()); }
    void TearDown() override { zp::reset_for_tests(); }
    // Replaces the whole extension list of the window and leaves vendor and renderer to Mesa. A
    // second call does not add to the first.
    void list(const std::string& extensions) {
        zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, extensions});
    }
    GLWindow w{W, H, 2};
};

// Takes away one condition at a time: the listing, the test's request, the exact name and the
// current context. Each null is thus caused by a single missing condition.
TEST_P(RecordingEntryPoint, OfferedOnlyWhenListedAndAsked) {
    const EntryPoint& e = GetParam();
    zp::offer_recording_entry_points(true);
    EXPECT_EQ(wglGetProcAddress(e.name), nullptr) << "no override lists it";
    // The extra extension in front shows that the name is found anywhere in the list, not just at
    // its start.
    list(std::string("GL_EXT_bgra ") + e.extension);
    EXPECT_NE(wglGetProcAddress(e.name), nullptr);
    zp::offer_recording_entry_points(false);
    EXPECT_EQ(wglGetProcAddress(e.name), nullptr) << "listed, but the test did not ask";
    zp::offer_recording_entry_points(true);
    // GL_KTX_buffer_region_more, for example, contains the wanted name, so a plain substring
    // search would wrongly accept it; whole tokens between spaces have to match.
    list(std::string(e.extension) + "_more");
    EXPECT_EQ(wglGetProcAddress(e.name), nullptr) << "a longer token is another extension";
    // The proper list is back before the context is released, so only the missing context can
    // explain the null.
    list(e.extension);
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_EQ(wglGetProcAddress(e.name), nullptr) << "no context current";
}

INSTANTIATE_TEST_SUITE_P(Platform, RecordingEntryPoint, testing::ValuesIn(entry_points),
                         [](const auto& info) { return std::string(info.param.name); });

// Derives from the parameterised fixture to reuse its window and list(), but its tests are plain
// TEST_F ones. They have no parameter, so GetParam() must not be called in them.
class RecordingCalls : public RecordingEntryPoint {
  protected:
    void SetUp() override {
        RecordingEntryPoint::SetUp();
        std::string all;
        // An extension with several functions is added once for each, so the list holds duplicates
        // and ends in a space.
        for (const EntryPoint& e : entry_points) all += std::string(e.extension) + " ";
        list(all);
        zp::offer_recording_entry_points(true);
    }
    template <typename F>
    F get(const char* name) {
        // F must be the function's real signature, as the call through the cast pointer relies on
        // it.
        return zeva_function_cast<F>(wglGetProcAddress(name));
    }
};

TEST_F(RecordingCalls, RecordTheirArgumentsInTheTrace) {
    const GLfloat normal[3] = {0, 1, 0};
    const GLuint indices[3] = {0, 1, 2}, facets[1] = {0};
    // Recording starts before the lookups, yet the expected texts hold only the six calls:
    // wglGetProcAddress itself leaves no entry.
    zp::Trace trace;
    get<PFN_GLADDSWAPHINTRECTWINPROC>("glAddSwapHintRectWIN")(10, 5, 10, 5);
    get<PFN_GLWINDOWBACKBUFFERHINTPROC>("glWindowBackBufferHint")();
    get<PFN_GLDRAWBUFFERREGIONPROC>("glDrawBufferRegion")(3, 0, 0, 64, 32, 7, -8);
    get<PFN_GLFACETNORMAL3FVPROC>("glFacetNormal3fv")(normal);
    get<PFN_GLFACETCOLORPOINTERPROC>("glFacetColorPointer")(4, GL_UNSIGNED_BYTE, 0, indices);
    get<PFN_GLDRAWFACETELEMENTSPROC>("glDrawFacetElements")(GL_TRIANGLES, 3, GL_UNSIGNED_INT,
                                                            indices, facets);
    // Pointers are written as "ptr", which keeps the texts equal from run to run; enums appear by
    // name.
    EXPECT_EQ(trace.texts(),
              (std::vector<std::string>{
                  "glAddSwapHintRectWIN(10, 5, 10, 5)", "glWindowBackBufferHint()",
                  "glDrawBufferRegion(3, 0, 0, 64, 32, 7, -8)", "glFacetNormal3fv(ptr)",
                  "glFacetColorPointer(4, GL_UNSIGNED_BYTE, 0, ptr)",
                  "glDrawFacetElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, ptr, ptr)"}));
    ASSERT_EQ(trace.named("glDrawFacetElements").size(), 1u);
    // raw keeps the actual argument values, so a pointer can still be checked. Index 4 is the
    // fifth argument, facets.
    EXPECT_EQ(trace.named("glDrawFacetElements")[0].raw[4], reinterpret_cast<uintptr_t>(facets));
}

TEST_F(RecordingCalls, ReturnWhatTheTestConfiguredAndZeroOtherwise) {
    // The pointers are fetched once and kept through all later changes, which shows that results
    // are looked up at each call and not fixed at lookup.
    auto valid = get<PFN_GLVALIDBACKBUFFERHINTPROC>("glValidBackBufferHint");
    auto enabled = get<PFN_GLBUFFERREGIONENABLEDPROC>("glBufferRegionEnabled");
    auto region = get<PFN_GLNEWBUFFERREGIONPROC>("glNewBufferRegion");
    EXPECT_EQ(valid(0, 0, 1, 1), GL_FALSE);
    EXPECT_EQ(enabled(), 0u);
    zp::set_entry_point_result("glValidBackBufferHint", 1);
    zp::set_entry_point_result("glNewBufferRegion", 42);
    EXPECT_EQ(valid(0, 0, 1, 1), GL_TRUE);
    EXPECT_EQ(region(GL_KTX_BACK_REGION), 42u);
    // Results are kept by function name, so configuring two functions leaves this one at zero.
    EXPECT_EQ(enabled(), 0u);
    zp::reset_for_tests();
    // A pointer fetched earlier can still be called after the reset and is back to zero; only new
    // lookups are refused.
    EXPECT_EQ(valid(0, 0, 1, 1), GL_FALSE);
    EXPECT_EQ(wglGetProcAddress("glValidBackBufferHint"), nullptr) << "reset withdraws the offer";
}

// An extension Mesa implements itself comes from the board's own list, or from an override
// that names it; the entry point is traced and draws.
TEST(WglGetProcAddress, OffersTheMultiDrawOfTheListedBoard) {
    // No recording functions are requested here, as the driver supplies this one.
    GLWindow w(W, H, 2);
    ASSERT_TRUE(w.ok());
    using Multi_Draw = void(APIENTRY*)(GLenum, const GLsizei*, GLenum, const void* const*, GLsizei);
    const auto multi_draw =
        zeva_function_cast<Multi_Draw>(wglGetProcAddress("glMultiDrawElementsEXT"));
    ASSERT_NE(multi_draw, nullptr) << "Mesa lists GL_EXT_multi_draw_arrays";

    // two strips, one over each half of the window
    const GLfloat points[] = {-1, -1, 0, -1, -1, 1, 0, 1, 0, -1, 1, -1, 0, 1, 1, 1};
    // Vertices 0 to 3 cover x from -1 to 0 and vertices 4 to 7 cover x from 0 to 1, so both strips
    // must be drawn to fill the window.
    const GLuint left[] = {0, 1, 2, 3}, right[] = {4, 5, 6, 7};
    const GLsizei counts[] = {4, 4};
    const void* const starts[] = {left, right};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, points);
    // Started after the setup calls, so the multi-draw is the only entry expected.
    zp::Trace trace;
    multi_draw(GL_TRIANGLE_STRIP, counts, GL_UNSIGNED_INT, starts, 2);
    EXPECT_EQ(trace.texts(), (std::vector<std::string>{
                                 "glMultiDrawElementsEXT(GL_TRIANGLE_STRIP, ptr, GL_UNSIGNED_INT, "
                                 "ptr, 2)"}));
    glFinish();
    glReadBuffer(GL_BACK);
    GLubyte pixels[W * H * 4];
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Index 4 * i is the red byte of pixel i. The background has 0 there, so a strip that was not
    // drawn shows up as two dark columns out of four.
    for (int i = 0; i < W * H; ++i) EXPECT_EQ(pixels[4 * i], 255) << "pixel " << i;

    // The override replaces Mesa's list, so the function is withheld even though the driver has
    // it.
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_EXT_bgra"});
    EXPECT_EQ(wglGetProcAddress("glMultiDrawElementsEXT"), nullptr) << "a board without it";
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_EXT_multi_draw_arrays"});
    EXPECT_NE(wglGetProcAddress("glMultiDrawElementsEXT"), nullptr);
    zp::reset_for_tests();
}

TEST(WglGetProcAddress, OffersNothingElse) {
    GLWindow w(W, H, 2);
    ASSERT_TRUE(w.ok());
    zp::offer_recording_entry_points(true);
    // glActiveTextureARB belongs to the extension listed here, so its null shows that a listing
    // alone is not enough for an extension that is neither recorded nor specially handled.
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_ARB_multitexture"});
    for (const char* name : {"glActiveTextureARB", "glClear", "glBindFramebuffer", "nothing"})
        EXPECT_EQ(wglGetProcAddress(name), nullptr) << name;
    zp::reset_for_tests();
}

}  // namespace
