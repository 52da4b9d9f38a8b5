// Linestrips on the facet path: segment normals told as facet normals under the
// facet front face, segment colours and normals from the facet arrays or through
// the facet forms of the line emitters, both eyes in stereo, and the host for
// what OpenGL cannot draw.
#include <functional>

#include "test_facet_support.h"
#include "test_stereo_support.h"
#include "test_strips_support.h"

namespace {

using LinestripFacetTest = Facet_Fixture<View3DTest>;

HT_Linestrip linestrip_of(const std::vector<HT_Point>& points, std::vector<int> strips = {}) {
    return HI_Make<HT_Linestrip>(int(points.size()), points.data(), int(strips.size()),
                                 strips.empty() ? nullptr : strips.data());
}

// Four points along row 24, segments of about 13 pixels.
std::vector<HT_Point> row_points() {
    // Neighbouring vertices are 13 pixels apart, and the probes for single segments begin two
    // pixels past a vertex and take nine: 8 to 16, 21 to 29 and 34 to 42. That leaves out the
    // joints at 19 and 32, where two segments meet.
    return {at(6, 24), at(19, 24), at(32, 24), at(45, 24)};
}

// There are five entries because the strips of four and three points have five segments between
// them; tests with one strip pass a count of 3 and use the first three. Yellow, at index 3, occurs
// once, so it can only come from the first segment of the second strip.
const std::vector<HT_RGB32> segment_colors = {red, green, blue, yellow, red};

// A linestrip over the points with a segment normal at the given cosine to the
// light for each of its segments.
HT_Linestrip facet_linestrip(const std::vector<HT_Point>& points, std::vector<int> strips = {},
                             float cosine = 1) {
    HT_Linestrip l = linestrip_of(points, strips);
    // A strip of n points has n - 1 segments, so the total is the points less the number of
    // strips: 4 - 1 = 3 for one strip, 7 - 2 = 5 for strips {4, 3}. This holds only while the
    // strip lengths add up to the number of points.
    const int segments = int(points.size() - (strips.empty() ? 1 : strips.size()));
    l->set_segment_normals(segments,
                           std::vector<HT_Vector>(size_t(segments), facing(cosine)).data());
    return l;
}

// The immediate-mode calls as immediate_calls gives them, with f and the
// segment's index for each facet normal.
std::string facet_calls(const zp::Trace& trace, const HT_Segment_Set_Data& g) {
    std::string out;
    const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    const auto index = [](const std::string& letter, int k) { return letter + std::to_string(k); };
    const int n = g.point_count, s = g.segment_count;
    for (const zp::GLCall& c : trace.calls()) {
        if (c.name == "glBegin") add("[");
        if (c.name == "glEnd") add("]");
        if (c.name == "glVertex3fv") add(index("v", element_of(c, g.points, n)));
        if (c.name == "glFacetNormal3fv") add(index("f", element_of(c, g.segment_normals, s)));
        if (c.name == "glColor3fv") {
            // A colour pointer is looked up among the segment colours first; a negative index
            // means it does not point there, and it is then sought among the vertex colours. A
            // small letter thus stands for segment data and a capital for vertex data: c1 is
            // segment colour 1, C1 vertex colour 1.
            const int t = element_of(c, g.segment_rgb, s);
            add(t >= 0 ? index("c", t) : index("C", element_of(c, g.vertex_rgb, n)));
        }
        if (c.name == "glNormal3fv") {
            // Normals follow the same rule. The segment normals also serve glFacetNormal3fv above,
            // so only the name of the call tells f1 from n1.
            const int t = element_of(c, g.segment_normals, s);
            add(t >= 0 ? index("n", t) : index("N", element_of(c, g.vertex_normals, n)));
        }
    }
    return out;
}

struct Extensions_Case {
    const char* extensions;
    bool arrays;
};
const Extensions_Case both_boards[] = {{facet_normal_and_arrays, true}, {facet_normal_only, false}};

TEST_F(LinestripFacetTest, SegmentColoursUnlitFromFacetArraysOrAfterEachFacetNormal) {
    for (const Extensions_Case& board : both_boards) {
        SCOPED_TRACE(board.extensions);
        offer_facets(board.extensions);
        HT_Linestrip l = facet_linestrip(row_points());
        l->set_segment_colors(3, segment_colors.data());
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &rendition, &l);
        // Flat shading gives a line segment the colour of its second vertex. Smooth shading would
        // blend neighbouring segment colours along the line.
        EXPECT_EQ(ogl->shade_model, GLenum(GL_FLAT));
        EXPECT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
        if (board.arrays) {
            EXPECT_EQ(draw_calls(trace), std::vector<std::string>{"glDrawArrays GL_LINE_STRIP"});
            EXPECT_TRUE(ogl->facet_normal_array_on);
            EXPECT_TRUE(ogl->facet_color_array_on);
            EXPECT_FALSE(ogl->normal_array_on);
            EXPECT_FALSE(ogl->color_array_on);
            const std::vector<zp::GLCall> colors = trace.named("glFacetColorPointer");
            ASSERT_EQ(colors.size(), 1u);
            EXPECT_EQ(colors[0].raw[3], uintptr_t(l->segment_rgb));
        } else {
            // Each facet normal and colour comes before the vertex that ends its segment: f0 c0,
            // then v1 for segment 0. No segment ends at v0, so a stray colour there would not
            // show, but a colour sent after v1 would land on segment 1.
            EXPECT_EQ(facet_calls(trace, *l.data), "[ v0 f0 c0 v1 f1 c1 v2 f2 c2 v3 ]");
        }
        finish_picture();
        EXPECT_TRUE(probe_rect_rgba(8, 24, 9, 1, rgba_of(red)));
        EXPECT_TRUE(probe_rect_rgba(21, 24, 9, 1, rgba_of(green)));
        EXPECT_TRUE(probe_rect_rgba(34, 24, 9, 1, rgba_of(blue)));
        reopen();
    }
}

// Strips of four and three points: segments 0 to 2, then 3 and 4.
TEST_F(LinestripFacetTest, TwoStripsAreTwoFacetElementDrawsTheSecondFirst) {
    offer_facets(facet_normal_and_arrays);
    std::vector<HT_Point> points = row_points();
    for (const HT_Point& p : {at(6, 36), at(19, 36), at(32, 36)}) points.push_back(p);
    HT_Linestrip l = facet_linestrip(points, {4, 3});
    l->set_segment_colors(5, segment_colors.data());
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &l);
    const OGL_Strip_Cache* cache = strip_cache_of(*l.data);
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->facets, nullptr);
    // The cache holds one facet number for each index, that of the segment ending at the vertex.
    // The first vertex of a strip ends no segment and has a 0 there as filler. The numbers run on
    // across strips: 0, then 0 1 2, then 0 again, then 3 4.
    EXPECT_EQ(std::vector<int>(cache->facets, cache->facets + cache->index_count),
              (std::vector<int>{0, 0, 1, 2, 0, 3, 4}));
    ASSERT_NO_FATAL_FAILURE(expect_four_then_three_facet_draws(trace, *cache));
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(34, 24, 9, 1, rgba_of(blue)));
    EXPECT_TRUE(probe_rect_rgba(8, 36, 9, 1, rgba_of(yellow))) << "segment 3 takes facet colour 3";
    EXPECT_TRUE(probe_rect_rgba(21, 36, 9, 1, rgba_of(red)));
}

// Vertex normals straight at the light, segment normals at 60 degrees: with
// lighting_normals 1 the segment normals light every colour source.
TEST_F(LinestripFacetTest, LightingNormalsOneLightsByTheSegmentNormals) {
    struct Case {
        const char* what;
        std::function<void(const HT_Linestrip&)> colors;
        GLenum shade_model;
        bool color_array;
        HT_RGB32 color;
    };
    const Case cases[] = {
        {"vertex colours (row 3)",
         [](const HT_Linestrip& l) {
             l->set_vertex_colors(std::vector<HT_RGB32>(4, green).data());
         },
         GL_SMOOTH, true, green},
        {"segment colours (row 6)",
         [](const HT_Linestrip& l) {
             l->set_segment_colors(3, std::vector<HT_RGB32>(3, blue).data());
         },
         GL_FLAT, false, blue},
        {"the rendition colour (row 9)", [](const HT_Linestrip&) {}, GL_FLAT, false,
         rgb32(255, 255, 255)},
    };
    offer_facets(facet_normal_and_arrays);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_light(rendition);
        HI_Modify_Pattern_Style(rendition)->lighting_normals = 1;
        HT_Linestrip l = facet_linestrip(row_points(), {}, 0.5f);
        // Were these used, the line would show the full light of cosine 1 instead of the half that
        // the probe expects, so the picture tells which normals were taken.
        l->set_vertex_normals(std::vector<HT_Vector>(4, facing(1)).data());
        c.colors(l);
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &rendition, &l);
        EXPECT_FALSE(ogl->normal_array_on);
        EXPECT_EQ(trace.count("glNormalPointer"), 0u);
        EXPECT_EQ(ogl->color_array_on, c.color_array);
        EXPECT_EQ(ogl->shade_model, c.shade_model);
        EXPECT_EQ(draw_calls(trace).size(), 1u) << "never ends with nothing drawn";
        finish_picture();
        // One probe from pixel 8 to 37 crosses both joints, which works because all the segments
        // here share a colour and a normal.
        EXPECT_TRUE(probe_rect_rgba(8, 24, 30, 1, lit(0.5f, c.color)));
        reopen();
    }
}

TEST_F(LinestripFacetTest, APolylineAfterwardsRestoresTheWindingInTheSameView) {
    offer_facets(facet_normal_only);
    // front_face_saved keeps the winding while front_face holds the facet token; the linestrip
    // must leave it alone, or the polyline would go back to the wrong winding.
    const GLenum winding = ogl->front_face_saved;
    const HT_Linestrip l = facet_linestrip(row_points());
    HI_Draw_3D_Linestrip(device, &rendition, &l);
    ASSERT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
    EXPECT_EQ(ogl->front_face_saved, winding);
    const HT_Polyline polyline = make_geometry<HT_Polyline>({at(6, 30), at(40, 30)});
    zp::Trace trace;
    HI_Draw_3D_Polyline(device, &rendition, &polyline);
    // The view has not changed and no matrix is loaded, so the winding has to be restored apart
    // from any view setup.
    EXPECT_EQ(trace.count("glLoadMatrixf"), 0u);
    const std::vector<zp::GLCall> faces = trace.named("glFrontFace");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].raw[0], uintptr_t(winding));
    EXPECT_EQ(ogl->front_face, winding);
}

TEST_F(LinestripFacetTest, CasesOpenGLCannotDrawReachTheHostUnchanged) {
    offer_facets(facet_normal_and_arrays);
    struct Case {
        const char* what;
        std::function<void(const HT_Rendition&, HT_Linestrip&)> change;
    };
    const Case cases[] = {
        {"line pattern 4",
         [](const HT_Rendition& r, HT_Linestrip&) { HI_Modify_Line(r)->pattern = 4; }},
        {"wide line with a round start cap",
         [](const HT_Rendition& r, HT_Linestrip&) {
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 3;
             line->cap_start = 1;
         }},
        {"a light of no known type",
         [](const HT_Rendition& r, HT_Linestrip&) { use_lights(r, 7, 1); }},
        {"vertex extras",
         [](const HT_Rendition&, HT_Linestrip& l) {
             // No count goes with the extras, so the array has one entry for each of the four
             // points. They are all zero: having extras at all is what sends the linestrip to the
             // host.
             const HT_Parameter extras[4] = {};
             l->set_vertex_extras(extras);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Linestrip l = facet_linestrip(row_points());
        c.change(r, l);
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &l);
        // The host gets the caller's own handles: the addresses of r and l are compared, not their
        // contents.
        EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Linestrip",
                                    {uintptr_t(device), uintptr_t(&r), uintptr_t(&l)}));
        EXPECT_TRUE(draw_calls(trace).empty());
    }
}

using LinestripFacetStereoTest = Facet_Fixture<StereoTest>;

TEST_F(LinestripFacetStereoTest, TheContrastPassOfADashedLinestripReachesBothEyes) {
    const std::vector<HT_Point> points = {{-0.6f, 0, 5}, {0, 0.3f, 5}, {0.6f, 0, 5}};
    for (const Extensions_Case& board : both_boards) {
        SCOPED_TRACE(board.extensions);
        offer_facets(board.extensions);
        HT_Rendition r = stereo_rendition({1, 1}, blue);
        HI_Modify_Line(r)->pattern = 2;
        HI_Modify_Pattern_Style(r)->mode = 1;
        HI_Modify_Colors(r)->contrast_color = yellow;
        const HT_Linestrip l = facet_linestrip(points);
        // A known start: the left eye is current but the common back buffer is selected, so the
        // first draw has to select GL_BACK_LEFT itself.
        ogl->left_eye = true;
        ogl->back_buffer_selected = true;
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &l);
        // Two passes for two eyes make four draws with three buffer selections. The second pass
        // begins on the right eye, where the first one ended, and so comes back to the left.
        EXPECT_EQ(eye_sequence(trace, board.arrays ? "glDrawArrays" : "glBegin"),
                  (std::vector<std::string>{"glDrawBuffer(GL_BACK_LEFT)", "draw",
                                            "glDrawBuffer(GL_BACK_RIGHT)", "draw", "draw",
                                            "glDrawBuffer(GL_BACK_LEFT)", "draw"}));
        EXPECT_TRUE(ogl->left_eye);
        EXPECT_FALSE(ogl->stereo_pass);
        finish_stereo_picture();
        for (Eye eye : {Eye::left, Eye::right}) {
            // The mask drops the top byte; what remains is compared with yellow, both low bytes
            // full and the third empty. The line itself is blue and cannot be counted by mistake.
            int contrast = 0;
            const zp::Image& image = image_of(eye);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    contrast += (image.pixel(x, y) & 0xFFFFFF) == 0x00FFFF;
            EXPECT_GT(contrast, 0) << eye_name(eye) << " shows the contrast colour in the gaps";
        }
        reopen();
    }
}

}  // namespace
