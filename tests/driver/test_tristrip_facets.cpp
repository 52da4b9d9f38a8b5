// Tristrips on the facet path: native strips under the facet front face, faces
// decided by the facet normals whatever the winding, lit by the facet normals
// where asked, from the facet arrays or through the facet emitters, in stereo
// once per eye, and the host for what OpenGL cannot draw.
#include <functional>

#include "test_facet_support.h"
#include "test_stereo_support.h"
#include "test_strips_support.h"
#include "test_tristrip_support.h"

namespace {

using TristripFacetTest = Facet_Fixture<View3DTest>;

// The square (-0.5 .. 0.5)^2 as one natural strip: triangle 0 lower left,
// triangle 1 upper right.
const std::vector<HT_Point> square_strip = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
const float in_first = -0.3f, in_second = 0.3f;  // x = y inside each triangle
// White is the rendition's own colour on a surface that was drawn, black the background where a
// facet was culled.
const RGBA white_rgba{255, 255, 255, 255}, black_rgba{0, 0, 0, 255};

// An empty strips list leaves the points as one natural strip. The caller supplies one normal per
// triangle, which is the points less two for each strip: lists of 4 and 3 points need 2 + 1 = 3.
HT_Tristrip facet_tristrip(std::vector<HT_Vector> facets,
                           const std::vector<HT_Point>& points = square_strip,
                           const std::vector<int>& strips = {}) {
    HT_Tristrip t = make_tristrip(points, strips);
    t->set_segment_normals(int(facets.size()), facets.data());
    return t;
}

// The extensions to offer and the path that must follow: with arrays the facet normals go by
// pointer and the strip by glDrawArrays, without them each facet normal is sent by
// glFacetNormal3fv between glBegin and glEnd.
struct Extensions_Case {
    const char* extensions;
    bool arrays;
};
const Extensions_Case both_boards[] = {{facet_normal_and_arrays, true}, {facet_normal_only, false}};

TEST_F(TristripFacetTest,
       ANaturalStripIsOneDrawUnderTheFacetFrontFaceAndAMonoStripRestoresTheWinding) {
    offer_facets(facet_normal_and_arrays);
    ASSERT_TRUE(ogl->has_facet_normal && ogl->has_facet_arrays);
    HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
    // Taken before the first draw, as the reference for both halves: the facet path must leave
    // this saved winding alone, and the strip without facet normals must bring it back.
    const GLenum winding = ogl->front_face_saved;
    const HT_Tristrip t = facet_tristrip(same_normals(2, toward_camera));
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    // On the plain path culling by normals builds a strip cache to get the winding right. Here the
    // facet normals decide the faces themselves, so the points can go as they are.
    EXPECT_EQ(draw_calls(trace), std::vector<std::string>{"glDrawArrays GL_TRIANGLE_STRIP"})
        << "no strip cache even when culling";
    EXPECT_EQ(t->cached_data, nullptr);
    const std::vector<zp::GLCall> faces = trace.named("glFrontFace");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].raw[0], uintptr_t(OGL_FACET_FRONT_FACE));
    EXPECT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
    // front_face changes while front_face_saved keeps the view's winding; without that second
    // value there would be nothing to restore from.
    EXPECT_EQ(ogl->front_face_saved, winding);
    EXPECT_EQ(ogl->cull_face_mode, GLenum(GL_BACK));
    EXPECT_TRUE(has_call(trace, "glEnable(GL_CULL_FACE)"));
    const std::vector<zp::GLCall> pointers = trace.named("glFacetNormalPointer");
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].raw[2], uintptr_t(t->segment_normals));
    EXPECT_TRUE(ogl->facet_normal_array_on);
    EXPECT_FALSE(ogl->facet_color_array_on);

    // the same view for a tristrip without facet normals: the winding comes back
    const HT_Tristrip mono = make_tristrip(zigzag(3, 0.6f, 0.2f, -0.5f, 0.5f));
    // Cleared so that the glFrontFace counted below belongs to the second strip alone. As no
    // matrix is loaded again, the winding has to be restored separately from the view.
    trace.clear();
    HI_Draw_3D_Tristrip(device, &rendition, &mono);
    EXPECT_EQ(trace.count("glLoadMatrixf"), 0u) << "the view is a key hit";
    const std::vector<zp::GLCall> restored = trace.named("glFrontFace");
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].raw[0], uintptr_t(winding));
    EXPECT_EQ(ogl->front_face, winding);
    finish_picture();
    // The second strip starts at x = 0.6, right of the square's edge at 0.5, so it cannot have
    // painted these probes.
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first), white_rgba));
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_second), pixel_y(in_second), white_rgba));
}

// Culled by the facet normals alone: the strip's own winding says the first
// triangle faces the camera, the second away.
TEST_F(TristripFacetTest, FacetNormalsAgainstTheWindingDecideTheFacesOfOneNativeStrip) {
    struct Case {
        const char* what;
        HT_Vector first, second;
    };
    // The directions are mixed on purpose: a driver that went by winding would show the same
    // triangles in all three rows, so at most one row could pass.
    const Case cases[] = {
        {"both towards the camera", toward_camera, toward_camera},
        {"the first away", away_from_camera, toward_camera},
        {"the second away", toward_camera, away_from_camera},
    };
    for (const Extensions_Case& board : both_boards) {
        offer_facets(board.extensions);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(board.extensions) + ": " + c.what);
            HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
            const HT_Tristrip t = facet_tristrip({c.first, c.second});
            zp::Trace trace;
            HI_Draw_3D_Tristrip(device, &rendition, &t);
            // One call even where the two normals disagree. The plain emitter would have to start
            // a new strip to turn a triangle round; with facet normals the strip stays whole.
            EXPECT_EQ(draw_calls(trace),
                      std::vector<std::string>{board.arrays ? "glDrawArrays GL_TRIANGLE_STRIP"
                                                            : "glBegin GL_TRIANGLE_STRIP"});
            EXPECT_EQ(trace.count("glFacetNormal3fv"), board.arrays ? 0u : 2u);
            finish_picture();
            // The camera looks from z = -5, so a normal with negative z points at it and its
            // triangle must show; otherwise it is culled and the background remains.
            const auto shown = [](const HT_Vector& n) {
                return n.z < 0 ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 255};
            };
            EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first), shown(c.first)));
            EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_second), pixel_y(in_second), shown(c.second)));
            // A new picture for each row, or a triangle drawn earlier would still show where this
            // row expects it culled.
            reopen();
        }
    }
}

// Two strips: the cache in its facet form, one glDrawFacetElements per strip,
// the last strip first, each with the facet numbers of its own vertices.
TEST_F(TristripFacetTest, StripSetsAreDrawnByFacetElementsOverTheFacetCache) {
    // The second strip lies at x = 0.6 and beyond, clear of the square, so each probe belongs to
    // one strip. Its single normal points away, which makes a wrong facet number visible: with
    // facet 0 or 1 the triangle would be drawn.
    offer_facets(facet_normal_and_arrays);
    std::vector<HT_Point> points = square_strip;
    for (const HT_Point& p : zigzag(3, 0.6f, 0.3f, -0.5f, 0.5f)) points.push_back(p);
    HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
    const HT_Tristrip t =
        facet_tristrip({toward_camera, toward_camera, away_from_camera}, points, {4, 3});
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    const OGL_Strip_Cache* cache = strip_cache_of(t);
    // Fatal checks, because the lines below read through both pointers.
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->facets, nullptr);
    // Each entry is the facet that its vertex completes. In the first strip the third vertex
    // completes facet 0 and the fourth facet 1; in the second strip the third completes facet 2.
    // The first two vertices of a strip complete none and hold 0.
    EXPECT_EQ(std::vector<int>(cache->facets, cache->facets + cache->index_count),
              (std::vector<int>{0, 0, 0, 1, 0, 0, 2}));
    // A fatal failure inside a helper only leaves the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(expect_four_then_three_facet_draws(trace, *cache));
    EXPECT_EQ(trace.count("glDrawElements"), 0u);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_second), pixel_y(in_second), white_rgba));
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(0.65f), pixel_y(-0.3f), black_rgba))
        << "the third triangle faces away";
}

// Vertex normals towards the light, facet normals at 60 degrees to it: with
// lighting_normals 1 the facet normals alone light the surface.
TEST_F(TristripFacetTest, LightingNormalsOneLightsByTheFacetNormalsOnly) {
    struct Case {
        int lighting_normals;
        bool normal_array;
        GLenum shade_model;
        float cosine;
    };
    // The two sources give different brightness, so the pixel tells which was used: vertex normals
    // at cosine 1 give 255, facet normals at cosine 0.5 give 127.5, rounded to 128.
    const Case cases[] = {{0, true, GL_SMOOTH, 1.0f}, {1, false, GL_FLAT, 0.5f}};
    for (const Extensions_Case& board : both_boards) {
        offer_facets(board.extensions);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(board.extensions) + ", lighting_normals " +
                         std::to_string(c.lighting_normals));
            use_light(rendition);
            HI_Modify_Pattern_Style(rendition)->lighting_normals = c.lighting_normals;
            HT_Tristrip t = facet_tristrip(same_normals(2, facing(0.5f)));
            t->set_vertex_normals(same_normals(4, toward_camera).data());
            zp::Trace trace;
            HI_Draw_3D_Tristrip(device, &rendition, &t);
            EXPECT_EQ(ogl->shade_model, c.shade_model);
            // With arrays, the vertex normal pointer is set just in the row that lights by vertex
            // normals. Without them both rows send two facet normals, since the faces depend on
            // those whichever normals do the lighting.
            if (board.arrays) {
                EXPECT_EQ(ogl->normal_array_on, c.normal_array);
                EXPECT_EQ(trace.count("glNormalPointer"), c.normal_array ? 1u : 0u);
            } else {
                EXPECT_EQ(trace.count("glFacetNormal3fv"), 2u);
            }
            EXPECT_EQ(draw_calls(trace).size(), 1u) << "never skipped";
            finish_picture();
            EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first),
                                         lit(c.cosine, rgb32(255, 255, 255))));
            reopen();
        }
    }
}

// The emitters walk a strip list, which a natural strip does not have at first. Drawing builds it
// and leaves it on the record, so connectivity is null before the draw and set after it.
TEST_F(TristripFacetTest,
       WithoutFacetArraysTheContrastPassEmitsFacetsOverAStripListBuiltOnFirstUse) {
    offer_facets(facet_normal_only);
    ASSERT_FALSE(ogl->has_facet_arrays);
    HI_Modify_Face(rendition)->pattern = 5;
    HI_Modify_Pattern_Style(rendition)->mode = 1;
    HI_Modify_Colors(rendition)->contrast_color = red;
    const HT_Tristrip t = facet_tristrip(same_normals(2, toward_camera));
    ASSERT_EQ(t->connectivity, nullptr);
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_NE(t->connectivity, nullptr);
    // glColor3fv and glNormal3fv are collected although none is expected: a stray colour or vertex
    // normal would then show up as an extra entry.
    std::vector<std::string> order;
    for (const zp::GLCall& c : trace.calls())
        if (c.name == "glBegin" || c.name == "glFacetNormal3fv" || c.name == "glColor4ub" ||
            c.name == "glColor3fv" || c.name == "glNormal3fv" ||
            c.text == "glEnable(GL_POLYGON_STIPPLE)")
            order.push_back(c.name == "glColor4ub" ? c.text : c.name);
    // Each pass holds two facet normals, one per triangle. The rendition's white has to be set
    // again before the second glBegin, because this surface is unlit and would otherwise keep the
    // contrast red.
    EXPECT_EQ(order, (std::vector<std::string>{"glColor4ub(255, 0, 0, 255)", "glBegin",
                                               "glFacetNormal3fv", "glFacetNormal3fv", "glEnable",
                                               "glColor4ub(255, 255, 255, 255)", "glBegin",
                                               "glFacetNormal3fv", "glFacetNormal3fv"}))
        << "contrast then pattern, each a strip told its facet normals and nothing else";
    finish_picture();
    const auto [contrast, surface] = count_pattern_pixels(front);
    EXPECT_GT(contrast, 0);
    EXPECT_GT(surface, 0);
}

TEST_F(TristripFacetTest, CasesOpenGLCannotDrawReachTheHostUnchanged) {
    offer_facets(facet_normal_and_arrays);
    struct Case {
        const char* what;
        // Takes the strip as well as the rendition, because vertex extras are set on the strip
        // while the other cases change the rendition.
        std::function<void(const HT_Rendition&, HT_Tristrip&)> change;
    };
    const Case cases[] = {
        {"pattern 73",
         [](const HT_Rendition& r, HT_Tristrip&) { HI_Modify_Face(r)->pattern = 73; }},
        {"more cutting planes than OpenGL's",
         [](const HT_Rendition& r, HT_Tristrip&) {
             set_planes(r, std::vector<HT_Plane_D>(9, HT_Plane_D{1, 0, 0, -2}));
         }},
        {"nine distant lights",
         [](const HT_Rendition& r, HT_Tristrip&) {
             set_lights(r, std::vector<HT_Light_Data*>(9, headlight()));
         }},
        {"vertex extras",
         [](const HT_Rendition&, HT_Tristrip& t) {
             t->set_vertex_extras(std::vector<HT_Parameter>(4, HT_Parameter{0, 0, 0}).data());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        // Built before the change is applied, so that the extras have a strip to go on. It carries
        // facet normals, so the facet path is open to it and the hand-over is due to the change.
        HT_Tristrip t = facet_tristrip(same_normals(2, toward_camera));
        c.change(r, t);
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Tristrip",
                                    {uintptr_t(device), uintptr_t(&r), uintptr_t(&t)}));
        // Only drawing is ruled out here; state calls before the hand-over are not checked.
        EXPECT_TRUE(draw_calls(trace).empty());
    }
}

// The facet front face and facet colours left by a facet path must not reach a
// device-coordinate strip drawn from its own colour array afterwards.
TEST_F(TristripFacetTest, DeviceCoordinateStripsAfterwardsDrawWithTheirOwnColours) {
    offer_facets(facet_normal_and_arrays);
    HT_Tristrip t = facet_tristrip(same_normals(2, toward_camera));
    const HT_RGB32 facet[2] = {red, blue};
    t->set_segment_colors(2, facet);
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    // The precondition of the test: if the facet colour array were already off, the strip below
    // could not show that it copes with one left on.
    ASSERT_TRUE(ogl->facet_color_array_on) << "left on, as the row set it";
    const std::vector<HT_Point> five = {
        {4, 30, 0}, {4, 46, 0}, {14, 30, 0}, {14, 46, 0}, {24, 30, 0}};
    // Five points make three triangles, with one colour for each.
    const std::vector<HT_RGB32> colors(3, green);
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Draw_DC_Colorized_Polytriangle(device, &r, 5, five.data(), colors.data(), false);
    // The facet front face must be gone as well, back to the winding saved with the view.
    EXPECT_EQ(ogl->front_face, ogl->front_face_saved);
    finish_picture();
    // The first probe lies in the first triangle, the second near x = 14 where the later two meet.
    // The last one is in the square at about row 16, below the strip's rows from 30 up, and must
    // still be red from the earlier draw.
    EXPECT_TRUE(probe_pixel_rgba(7, 36, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(14, 40, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first), rgba_of(red)));
}

using TristripFacetStereoTest = Facet_Fixture<StereoTest>;

// An opaque pattern: contrast pass and pattern pass each drawn for one eye then
// the other, so the tristrip ends on the eye it started with.
TEST_F(TristripFacetStereoTest, ContrastAndMainPassesReachBothEyesAndEndOnTheStartingEye) {
    const std::vector<HT_Point> points = zigzag(4, -0.4f, 0.8f, -0.4f, 0.4f, 5);
    for (const Extensions_Case& board : both_boards) {
        SCOPED_TRACE(board.extensions);
        offer_facets(board.extensions);
        HT_Rendition r = stereo_rendition({1, 1}, blue);
        HI_Modify_Face(r)->pattern = 5;
        HI_Modify_Pattern_Style(r)->mode = 1;
        HI_Modify_Colors(r)->contrast_color = yellow;
        const HT_Tristrip t = facet_tristrip(same_normals(2, toward_camera), points);
        // The starting eye and buffer are fixed by hand, so the order expected below does not
        // depend on what an earlier board left behind.
        ogl->left_eye = true;
        ogl->back_buffer_selected = true;
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        // Three buffer switches serve four draws. The contrast pass goes left then right; the
        // pattern pass begins on the right, already selected, and goes back to the left. Each pass
        // changes eye once more after it starts, so two passes return to the first eye.
        EXPECT_EQ(eye_sequence(trace, board.arrays ? "glDrawArrays" : "glBegin"),
                  (std::vector<std::string>{"glDrawBuffer(GL_BACK_LEFT)", "draw",
                                            "glDrawBuffer(GL_BACK_RIGHT)", "draw", "draw",
                                            "glDrawBuffer(GL_BACK_LEFT)", "draw"}));
        EXPECT_TRUE(ogl->left_eye);
        EXPECT_FALSE(ogl->stereo_pass);
        EXPECT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
        finish_stereo_picture();
        // Each eye's image is compared with the box expected for that eye, so a pass sent twice to
        // one buffer would leave the other image wrong even if the number of draws were right.
        for (Eye eye : {Eye::left, Eye::right})
            EXPECT_TRUE(boxes_agree(lit_box(image_of(eye)), eye_box(points, {1, 1}, eye)))
                << eye_name(eye) << ": " << lit_box(image_of(eye));
        reopen();
    }
}

}  // namespace
