// Markerstrips: hand-over to the host, unlit and lit points on pixels, vertex
// colours, the marker list through the cache, and culling through the
// facet-normal extension.
#include "test_strips_support.h"

namespace {

using MarkerstripTest = View3DTest;

// No two points share a column or a row, so each marker has a pixel of its own, and tests that
// count five lit pixels find a missing or a stray one.
const std::vector<HT_Point> five_points = {at(5, 5), at(20, 10), at(35, 15), at(50, 20),
                                           at(60, 40)};

HT_Markerstrip markers_of(const std::vector<HT_Point>& points) {
    return make_geometry<HT_Markerstrip>(points);
}

void give_normals(const HT_Markerstrip& m, float cosine) {
    m->set_vertex_normals(std::vector<HT_Vector>(size_t(m->point_count), facing(cosine)).data());
}

TEST_F(MarkerstripTest, NoPointsReachNobody) {
    HI_Modify_Marker(rendition)->symbol = 1;  // would go to the host if it were looked at
    HT_Markerstrip none = markers_of({});
    zp::Trace trace;
    HI_Draw_3D_Markerstrip(device, &rendition, &none);
    EXPECT_TRUE(trace.calls().empty());
    EXPECT_TRUE(HI_Journal().empty());
}

struct Handover_Case {
    const char* what;
    std::function<void(OGL_Device*, const HT_Rendition&, const HT_Markerstrip&)> change;
};

TEST_F(MarkerstripTest, CasesOpenGLCannotDrawReachTheHostBeforeAnythingIsSet) {
    const Handover_Case cases[] = {
        {"marker symbol 1", [](OGL_Device*, const HT_Rendition& r,
                               const HT_Markerstrip&) { HI_Modify_Marker(r)->symbol = 1; }},
        {"more cutting planes than OpenGL has",
         [](OGL_Device* d, const HT_Rendition& r, const HT_Markerstrip&) {
             // The limit is lowered to 1 so that two planes are one too many; the loop puts the
             // old value back, as the device is shared by the cases.
             d->max_clip_planes = 1;
             set_planes(r, {{0, 0, 1, -5}, {0, 1, 0, -5}});
         }},
        {"normals under more distant lights than OpenGL has",
         [](OGL_Device* d, const HT_Rendition& r, const HT_Markerstrip& m) {
             // Here the limit stays and the rendition goes one over it. The normals are needed
             // because lights count only for points that have them.
             use_lights(r, HT_LIGHT_DISTANT, d->max_lights + 1);
             give_normals(m, 1);
         }},
    };
    for (const Handover_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HI_Clear_Journal();
        const int max_planes = ogl->max_clip_planes;
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Markerstrip markers = markers_of(five_points);
        c.change(ogl, r, markers);
        zp::Trace trace;
        HI_Draw_3D_Markerstrip(device, &r, &markers);
        journal_has_one("HD_Standard_Draw_3D_Markerstrip",
                        {uintptr_t(device), uintptr_t(&r), uintptr_t(&markers)});
        // These cases are told apart before any OpenGL call; vertex extras, in the next test, come
        // to notice only after the shading and the view are set.
        EXPECT_TRUE(trace.calls().empty()) << "the host gets it before anything is set";
        ogl->max_clip_planes = max_planes;
    }
}

TEST_F(MarkerstripTest, VertexExtrasReachTheHostWithTheStateSetAndNothingDrawn) {
    HT_Markerstrip markers = markers_of(five_points);
    const HT_Parameter extras[5] = {};
    markers->set_vertex_extras(extras);
    // The device's record and OpenGL are both put on smooth shading. They have to agree, and to
    // differ from what a markerstrip needs, for the change to GL_FLAT to appear as a call.
    ogl->shade_model = GL_SMOOTH;
    glShadeModel(GL_SMOOTH);
    zp::Trace trace;
    HI_Draw_3D_Markerstrip(device, &rendition, &markers);
    journal_has_one("HD_Standard_Draw_3D_Markerstrip",
                    {uintptr_t(device), uintptr_t(&rendition), uintptr_t(&markers)});
    EXPECT_EQ(trace.count("glDrawArrays") + trace.count("glDrawElements"), 0u);
    EXPECT_TRUE(has_call(trace, "glShadeModel(GL_FLAT)"));
    EXPECT_GT(trace.count("glLoadMatrixf"), 0u) << "the view is set for the host";
}

struct Point_Case {
    const char* what;
    bool light;
    float cosine;  // of the normals, 0 for none
    bool colors;
    // This is also the expected lighting: it is on only with both a light and normals, so a
    // markerstrip with just one of them is drawn in its plain colour.
    bool normal_array;
    std::function<RGBA(HT_RGB32 vertex_color)> expected;
};

TEST_F(MarkerstripTest, PointsOnTheirPixelsLitByTheLightsWhenTheyHaveNormals) {
    const HT_RGB32 color = rgb32(200, 150, 100);
    const HT_RGB32 vertex_colors[5] = {red, green, blue, yellow, rgb32(255, 0, 255)};
    const Point_Case cases[] = {
        {"no normals, no lights", false, 0, false, false, [&](HT_RGB32) { return rgba_of(color); }},
        {"normals without lights: unlit", false, 0.5f, false, false,
         [&](HT_RGB32) { return rgba_of(color); }},
        {"normals without lights, vertex colours", false, 0.5f, true, false,
         [](HT_RGB32 v) { return rgba_of(v); }},
        {"lit", true, 0.6f, false, true, [&](HT_RGB32) { return lit(0.6f, color); }},
        {"lit, vertex colours through colour material", true, 0.6f, true, true,
         [](HT_RGB32 v) { return lit(0.6f, v); }},
        {"a light but no normals: unlit", true, 0, false, false,
         [&](HT_RGB32) { return rgba_of(color); }},
    };
    tolerance = 2;
    for (const Point_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HI_Modify_Colors(r)->color = color;
        if (c.light) use_light(r);
        HT_Markerstrip markers = markers_of(five_points);
        if (c.cosine > 0) give_normals(markers, c.cosine);
        if (c.colors) markers->set_vertex_colors(vertex_colors);
        zp::Trace trace;
        HI_Draw_3D_Markerstrip(device, &r, &markers);
        EXPECT_TRUE(has_call(trace, "glDrawArrays(GL_POINTS, 0, 5)"));
        EXPECT_EQ(ogl->normal_array_on, c.normal_array);
        EXPECT_EQ(ogl->color_array_on, c.colors);
        EXPECT_EQ(ogl->lighting_on, c.normal_array);
        // With lighting on, OpenGL takes the material and ignores vertex colours unless colour
        // material is enabled; without lighting it is not needed.
        EXPECT_EQ(ogl->color_material_on, c.normal_array && c.colors);
        EXPECT_EQ(ogl->shade_model, GLenum(GL_FLAT));
        if (c.colors) {
            // The current colour is undefined in OpenGL after a draw with a colour array, so the
            // remembered one must be dropped.
            EXPECT_EQ(ogl->current_color, 0u) << "after a colour array";
        }
        EXPECT_TRUE(HI_Journal().empty());
        finish_picture();
        for (size_t k = 0; k < five_points.size(); ++k) {
            const HT_Point& p = five_points[k];
            // Maps the point to its pixel in a window of 64 by 48. The 0.75 is 48/64: x runs from
            // -4/3 to 4/3 across the window, y from -1 to 1. A point (1, 0.5) falls on x = 1.75 *
            // 32 = 56 and y = 1.5 * 24 = 36.
            const int x = int((0.75f * p.x + 1) * 32), y = int((p.y + 1) * 24);
            EXPECT_TRUE(probe_pixel_rgba(x, y, c.expected(vertex_colors[k]))) << "marker " << k;
        }
        EXPECT_EQ(lit_pixel_count(), 5);
        next_picture();
    }
}

TEST_F(MarkerstripTest, AMarkerListIsDrawnFromTheCacheBuiltOnce) {
    HI_Modify_Colors(rendition)->color = green;
    HT_Markerstrip markers = markers_of(
        {at(2, 2), at(4, 4), at(6, 6), at(8, 8), at(10, 10), at(12, 12), at(14, 14), at(16, 16)});
    // ~2 is -3, a negative entry in the list. The cache must turn it back into vertex 2 and keep
    // it in its place in the list, which gives 4, 7, 2.
    const int list[] = {4, 7, ~2};
    markers->set_connectivity(3, list);
    zp::Trace trace;
    HI_Draw_3D_Markerstrip(device, &rendition, &markers);
    const OGL_Strip_Cache* cache = strip_cache_of(*markers.data);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(cache->indices, cache->indices + cache->index_count),
              (std::vector<uint32_t>{4, 7, 2}));
    const std::vector<zp::GLCall> draws = trace.named("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, "glDrawElements(GL_POINTS, 3, GL_UNSIGNED_INT, ptr)");
    EXPECT_EQ(draws[0].raw[3], uintptr_t(cache->indices));
    finish_picture();
    // Vertex k was placed at pixel (2 + 2k, 2 + 2k): 4 is at 10, 7 at 16 and 2 at 6.
    for (int k : {4, 7, 2}) EXPECT_TRUE(probe_pixel_rgba(2 + 2 * k, 2 + 2 * k, rgba_of(green)));
    EXPECT_EQ(lit_pixel_count(), 3);

    next_picture();
    const int id = markers->id;
    HI_Draw_3D_Markerstrip(device, &rendition, &markers);
    EXPECT_EQ(strip_cache_of(*markers.data), cache) << "the next picture reuses the cache";
    EXPECT_EQ(markers->id, id);
}

// Strips make the record non-natural without a marker list: every vertex is marked.
TEST_F(MarkerstripTest, ANonNaturalRecordWithoutAListMarksEveryVertex) {
    HI_Modify_Colors(rendition)->color = green;
    const int strips[2] = {2, 3};
    HT_Markerstrip markers = HI_Make<HT_Markerstrip>(5, five_points.data(), 2, strips);
    // Checked first, for a natural record is drawn with glDrawArrays and would say nothing about
    // this case.
    ASSERT_FALSE(markers->natural);
    HI_Draw_3D_Markerstrip(device, &rendition, &markers);
    finish_picture();
    // Markers take no notice of where the strips divide: 2 + 3 vertices give five pixels.
    EXPECT_EQ(lit_pixel_count(), 5);
    EXPECT_TRUE(HI_Journal().empty());
}

// A device whose OpenGL offers the facet-normal extension (recording entry points).
class FacetMarkerstripTest : public ManualDriverTest {
  protected:
    void open_with(const std::string& extensions) {
        // The order matters: the extension string and the entry points go in after the device is
        // created and before establish(), so that they are in place when it runs.
        create_device();
        zp::set_gl_strings(window, {std::nullopt, std::nullopt, extensions});
        zp::offer_recording_entry_points(true);
        establish();
        begin_picture();
        picture_open = true;
    }
};

TEST_F(FacetMarkerstripTest, CulledThroughTheFacetNormalsOfTheVertices) {
    // the facet-normal pointer is an entry point of the facet arrays
    open_with("GL_Vuzadade_facet_normal GL_Vuzadade_facet_arrays");
    ASSERT_TRUE(ogl->has_facet_normal);
    HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
    HT_Markerstrip markers = markers_of(five_points);
    give_normals(markers, 1);
    // Both the record and OpenGL start on front faces, so the driver has to issue
    // glCullFace(GL_BACK) itself.
    ogl->cull_face_mode = GL_FRONT;
    glCullFace(GL_FRONT);
    zp::Trace trace;
    HI_Draw_3D_Markerstrip(device, &rendition, &markers);
    EXPECT_TRUE(has_call(trace, "glCullFace(GL_BACK)"));
    EXPECT_TRUE(has_call(trace, "glEnable(GL_CULL_FACE)"));
    EXPECT_TRUE(ogl->cull_face_on);
    EXPECT_TRUE(ogl->facet_normal_array_on);
    const std::vector<zp::GLCall> pointers = trace.named("glFacetNormalPointer");
    ASSERT_EQ(pointers.size(), 1u);
    // The third argument is the pointer. Points have no facets, so the vertex normals are given as
    // facet normals, one for each marker, straight from the record.
    EXPECT_EQ(pointers[0].raw[2], uintptr_t(markers->vertex_normals));
    EXPECT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
    EXPECT_EQ(trace.named("glFrontFace").size(), 1u);

    // a second one in the same view keeps the facet token; a polyline restores the winding
    HT_Markerstrip more = markers_of(five_points);
    give_normals(more, 1);
    // From here the trace holds the second draw only, so the counts of 0 speak for it alone.
    trace.clear();
    HI_Draw_3D_Markerstrip(device, &rendition, &more);
    EXPECT_EQ(trace.count("glFrontFace"), 0u);
    EXPECT_EQ(trace.count("glLoadMatrixf"), 0u) << "the view is a key hit";
    EXPECT_EQ(ogl->front_face, OGL_FACET_FRONT_FACE);
    const HT_Polyline polyline = make_geometry<HT_Polyline>(five_points);
    HI_Draw_3D_Polyline(device, &rendition, &polyline);
    // The polyline needs the ordinary winding, which front_face_saved kept through both
    // markerstrips.
    EXPECT_EQ(ogl->front_face, ogl->front_face_saved);
    EXPECT_TRUE(ogl->facet_normal_array_on) << "the facet-normal array stays on";
}

TEST_F(FacetMarkerstripTest, WithoutTheExtensionOrWithoutNormalsCullingIsOff) {
    struct Case {
        const char* what;
        const char* extensions;
        bool normals;
    };
    for (const Case& c :
         {Case{"no extension", "", true}, Case{"no normals", "GL_Vuzadade_facet_normal", false}}) {
        SCOPED_TRACE(c.what);
        open_with(c.extensions);
        HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
        // Culling is on in the record and in OpenGL alike, so turning it off must show as a call.
        ogl->cull_face_on = true;
        glEnable(GL_CULL_FACE);
        HT_Markerstrip markers = markers_of(five_points);
        if (c.normals) give_normals(markers, 1);
        zp::Trace trace;
        HI_Draw_3D_Markerstrip(device, &rendition, &markers);
        EXPECT_TRUE(has_call(trace, "glDisable(GL_CULL_FACE)"));
        // Both cases must do without the facet-normal pointer and the facet token, for different
        // reasons: one lacks the extension, the other the normals.
        EXPECT_EQ(trace.count("glFacetNormalPointer"), 0u);
        EXPECT_NE(ogl->front_face, OGL_FACET_FRONT_FACE);
        // The next case opens a device with another extension string, so this one is closed and
        // the zp state reset first.
        close_device();
        zp::reset_for_tests();
    }
}

}  // namespace
