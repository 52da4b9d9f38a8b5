// Extension probing: prefix matches, entry points, and the flags they give.
#include "fixture.h"

namespace {

// Probing happens inside establish, so the extension list and the entry points must be set after
// the device is created and before it is established. The helper keeps that order. A test that
// calls it in a loop closes the device and resets the overrides itself.
class ExtensionTest : public ManualDriverTest {
protected:
    // establishes a device whose window lists these extensions
    void establish_with(const std::string& extensions, bool offer_entry_points = true) {
        create_device();
        zp::set_gl_strings(window, {std::nullopt, std::nullopt, extensions});
        zp::offer_recording_entry_points(offer_entry_points);
        establish();
    }
};

// The flag is a pointer to member, so one table can check different flags of the device through
// the same expectation. The offer field says whether the entry points can be found.
struct Flag_Case {
    const char* extensions;
    bool offer;
    bool OGL_Device::*flag;
    bool expected;
};

TEST_F(ExtensionTest, TokensSetTheirFlags) {
    // Tokens match by prefix: GL_EXT_bgra_more sets the bgra flag, while the shorter GL_EXT_bgr
    // does not. For the extensions listed twice, the token alone is not enough, and the flag stays
    // off when the entry points are not offered.
    const Flag_Case cases[] = {
        {"GL_EXT_bgra", true, &OGL_Device::has_ext_bgra, true},
        {"GL_ARB_multitexture GL_EXT_bgra_more", true, &OGL_Device::has_ext_bgra, true},
        {"GL_EXT_bgr", true, &OGL_Device::has_ext_bgra, false},
        {"GL_Vuzadade_bgra_colors", true, &OGL_Device::has_bgra_colors, false},
        {"GL_Vuzadade_facet_normal", true, &OGL_Device::has_facet_normal, true},
        {"GL_Vuzadade_facet_normal", false, &OGL_Device::has_facet_normal, false},
        {"GL_Vuzadade_facet_arrays", true, &OGL_Device::has_facet_arrays, true},
        {"GL_Vuzadade_facet_arrays", false, &OGL_Device::has_facet_arrays, false},
        {"GL_Vuzadade_valid_back_buffer_hint", true, &OGL_Device::has_back_buffer_hint, true},
        {"GL_Vuzadade_valid_back_buffer_hint", false, &OGL_Device::has_back_buffer_hint, false},
        {"GL_WIN_swap_hint", true, &OGL_Device::has_swap_hint, true},
        {"GL_WIN_swap_hint", false, &OGL_Device::has_swap_hint, false},
        {"", true, &OGL_Device::has_swap_hint, false},
    };
    for (const Flag_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.extensions << "\" offered " << c.offer);
        establish_with(c.extensions, c.offer);
        EXPECT_EQ(ogl->*c.flag, c.expected);
        close_device();
        // The overrides outlive the device, so they are reset here to keep one case's strings and
        // entry points from reaching the next.
        zp::reset_for_tests();
    }
}

TEST_F(ExtensionTest, SwapHintNeedsASwapCopyFormat) {
    // With an exchange format the token and the entry points are both present, so only the swap
    // method can keep the flag off.
    use_formats({make_pfd(board_flags | PFD_SWAP_EXCHANGE, 32, 24, 8)});
    establish_with("GL_WIN_swap_hint");
    EXPECT_FALSE(ogl->has_swap_hint);
    EXPECT_FALSE(device->current_options.backing_store());
    zp::Trace trace;
    device->update(HT_Int_Rectangle{0, 9, 0, 9});
    EXPECT_EQ(trace.count("glAddSwapHintRectWIN"), 0u) << "the entry stays at its default";
}

// No format list is given, so this relies on the default one, which yields a swap copy format.
TEST_F(ExtensionTest, SwapHintWithSwapCopyTurnsBackingStoreOn) {
    establish_with("GL_WIN_swap_hint");
    EXPECT_TRUE(ogl->has_swap_hint);
    EXPECT_TRUE(device->current_options.backing_store());
}

TEST_F(ExtensionTest, BufferRegionNeedsItsEnableToAnswer) {
    struct Case {
        uintptr_t enabled;
        bool region;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.enabled);
        // The answer is set before establish because the probe calls this entry point. With the
        // token listed in both cases, a result of 0 leaves the flag and its option off and 1 turns
        // both on.
        zp::set_entry_point_result("glBufferRegionEnabled", c.enabled);
        establish_with("GL_KTX_buffer_region");
        EXPECT_EQ(ogl->has_buffer_region, c.region);
        EXPECT_EQ(option_value(device, "Fast Buffer Copy"), c.region);
        close_device();
        zp::reset_for_tests();
    }
}

TEST_F(ExtensionTest, BackBufferHintIsCalledOnceWhenFound) {
    create_device();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt,
                                std::string("GL_Vuzadade_valid_back_buffer_hint")});
    zp::offer_recording_entry_points(true);
    // The set-up is written out instead of using the helper, so the trace records only establish.
    zp::Trace trace;
    establish();
    EXPECT_EQ(trace.count("glWindowBackBufferHint"), 1u);
}

TEST_F(ExtensionTest, FacetArraysAreSwitchedOffAtTheEndOfEstablish) {
    create_device();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, std::string("GL_Vuzadade_facet_arrays")});
    zp::offer_recording_entry_points(true);
    zp::Trace trace;
    establish();
    std::vector<std::string> disabled;
    // The calls are gathered in order, since the positions matter: the facet arrays come last, at
    // 4 and 5, after the four standard ones. The size is asserted before any index is used.
    for (const zp::GLCall& call : trace.named("glDisableClientState")) disabled.push_back(call.args[0]);
    ASSERT_EQ(disabled.size(), 6u);
    EXPECT_EQ(disabled[0], "GL_VERTEX_ARRAY");
    EXPECT_EQ(disabled[4], "GL_FACET_NORMAL_ARRAY_VUZ");
    EXPECT_EQ(disabled[5], "GL_FACET_COLOR_ARRAY_VUZ");
}

TEST_F(ExtensionTest, FlagsAreResetBeforeEachProbe) {
    establish_with("GL_EXT_bgra GL_Vuzadade_facet_normal");
    // This guards the test's meaning: the flag must have been on, or finding it off after the
    // second establish would prove nothing about the reset.
    ASSERT_TRUE(ogl->has_ext_bgra);
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, std::string("GL_ARB_imaging")});
    device->establish();
    EXPECT_FALSE(ogl->has_ext_bgra);
    EXPECT_FALSE(ogl->has_facet_normal);
}

}  // namespace
