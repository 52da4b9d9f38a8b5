// What the facet-path tests share: a device established again on a board that
// offers the facet extensions (the platform's own, with real effect on pixels),
// and what a trace shows: its draw calls, eye changes and facet-element draws.
#pragma once

#include <string>
#include <vector>

#include "core/extensions.h"
#include "pipeline/strip_cache.h"
#include "test_3d_support.h"

constexpr const char* facet_normal_only = "GL_Vuzadade_facet_normal";
constexpr const char* facet_normal_and_arrays = "GL_Vuzadade_facet_normal GL_Vuzadade_facet_arrays";

// A 3D test fixture (mono or stereo) whose device can be established again on
// a board that lists and emulates the facet extensions.
template <class Base>
class Facet_Fixture : public Base {
  protected:
    // ends the open picture, establishes again and opens a cleared picture
    void offer_facets(const char* extensions) {
        if (this->picture_open) this->end_picture();
        zp::set_gl_strings(this->window, {std::nullopt, std::nullopt, std::string(extensions)});
        zp::emulate_board_extensions(this->window, true);
        this->establish();
        reopen();
    }
    // opens the next picture, cleared, after finish_picture
    void reopen() {
        this->begin_picture();
        this->picture_open = true;
        this->clear();
    }
};

// The calls that draw, in order, with their first argument: "glDrawArrays
// GL_TRIANGLE_STRIP", "glBegin GL_LINE_STRIP", "glDrawFacetElements ...".
inline std::vector<std::string> draw_calls(const zp::Trace& trace) {
    std::vector<std::string> out;
    for (const zp::GLCall& c : trace.calls())
        if (c.name == "glDrawArrays" || c.name == "glDrawElements" || c.name == "glBegin" ||
            c.name == "glDrawFacetElements")
            out.push_back(c.name + " " + c.args[0]);
    return out;
}

// The buffers drawn to and the draws between them: "glDrawBuffer(GL_BACK_LEFT)"
// as traced, and "draw" for each call named draw.
inline std::vector<std::string> eye_sequence(const zp::Trace& trace, const std::string& draw) {
    std::vector<std::string> out;
    for (const zp::GLCall& c : trace.calls())
        if (c.name == "glDrawBuffer" || c.name == draw)
            out.push_back(c.name == draw ? "draw" : c.text);
    return out;
}

// A strip of four vertices, then one of three, drawn from the cache's facet
// form: one glDrawFacetElements per strip, the last first, at its own offsets.
inline void expect_four_then_three_facet_draws(const zp::Trace& trace,
                                               const OGL_Strip_Cache& cache) {
    const std::vector<zp::GLCall> draws = trace.named("glDrawFacetElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[1], "3");
    EXPECT_EQ(draws[0].raw[3], uintptr_t(cache.indices + 4));
    EXPECT_EQ(draws[0].raw[4], uintptr_t(cache.facets + 4));
    EXPECT_EQ(draws[1].args[1], "4");
    EXPECT_EQ(draws[1].raw[3], uintptr_t(cache.indices));
    EXPECT_EQ(draws[1].raw[4], uintptr_t(cache.facets));
}
