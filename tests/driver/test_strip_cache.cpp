// The strip cache of triangle strips: plain conversion, the orientation pass
// that re-cuts strips to face their vertex normals, one build per record and
// device, and copy on write of shared records.
#include "test_tristrip_support.h"

namespace {

class StripCacheTest : public View3DTest {
  protected:
    // Unlit with normals and culling: drawn from the cache, natural or not.
    void draw_culled(const HT_Tristrip& t) {
        HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
        HI_Draw_3D_Tristrip(device, &rendition, &t);
    }
};

struct Orientation_Case {
    const char* what;
    std::vector<HT_Vector> vertex_normals;  // empty: facet normals only
    std::vector<unsigned> indices;          // empty: not drawn from the cache
    std::vector<int> starts;
    bool visible;  // culled, the surface shows only where it faces the camera
};

TEST_F(StripCacheTest, TriangleStripsComeOutFacingTheNormalsOfTheirMiddleVertices) {
    const HT_Vector t = toward_camera, a = away_from_camera, edge_on{1, 0, 0}, zero{0, 0, 0};
    const Orientation_Case cases[] = {
        // the facet normals turn each triangle, as culling must follow them, so no cache
        {"no vertex normals: drawn by the facet normals", {}, {}, {}, true},
        {"normals on the side of the first winding", {t, t, t, t}, {0, 1, 2, 3}, {0}, true},
        {"all normals reversed", {a, a, a, a}, {1, 0, 2, 1, 2, 3}, {0, 3}, false},
        // a zero normal gives no side to face: the triangle keeps its strip's winding
        {"all normals zero", {zero, zero, zero, zero}, {0, 1, 2, 3}, {0}, true},
        {"the second middle vertex without a normal",
         {a, a, zero, a},
         {1, 0, 2, 2, 1, 3},
         {0, 3},
         true},
        {"the first triangle edge-on", {t, edge_on, t, t}, {2, 1, 3}, {0}, true},
        // after a triangle drawn alone no strip is open, so the next one, whose
        // list order winds the other way, is drawn alone too
        {"the middle of five triangles reversed",
         {t, t, t, a, t, t, t},
         {0, 1, 2, 3, 3, 2, 4, 4, 3, 5, 4, 5, 6},
         {0, 4, 7, 10},
         true},
    };
    for (const Orientation_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t n = c.vertex_normals.empty() ? 4 : c.vertex_normals.size();
        HT_Tristrip strip = make_tristrip(zigzag(int(n), -0.5f, 0.3f, -0.5f, 0.5f));
        if (c.vertex_normals.empty())
            strip->set_segment_normals(int(n) - 2, same_normals(n - 2, t).data());
        else
            strip->set_vertex_normals(c.vertex_normals.data());
        draw_culled(strip);
        const OGL_Strip_Cache* cache = strip_cache_of(strip);
        if (c.indices.empty()) {
            EXPECT_EQ(cache, nullptr);
        } else {
            ASSERT_NE(cache, nullptr);
            EXPECT_EQ(cache->owner, ogl);
            EXPECT_EQ(cache_indices(*cache), c.indices);
            EXPECT_EQ(cache_starts(*cache), c.starts);
            EXPECT_EQ(cache->facets, nullptr);
        }
        finish_picture();
        EXPECT_EQ(lit_pixel_count() > 0, c.visible);
        begin_picture();
        picture_open = true;
        clear();
    }
}

// A long strip turns with a repeated vertex (..., 2, 1, 3: the triangle 1, 2, 1 draws
// nothing); the open strip takes it instead of ending there.
TEST_F(StripCacheTest, ARepeatedVertexTurnsTheStripWithoutEndingIt) {
    HT_Tristrip strip = make_tristrip(zigzag(4, -0.5f, 0.3f, -0.5f, 0.5f));
    const int list[] = {0, 1, 2, 0, 1, 1, ~3, ~2};
    HT_Modify(strip.data)->set_connectivity(8, list);
    const std::vector<HT_Vector> normals(4, toward_camera);
    strip->set_vertex_normals(normals.data());
    draw_culled(strip);
    const OGL_Strip_Cache* cache = strip_cache_of(strip);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache_indices(*cache), (std::vector<unsigned>{0, 1, 2, 1, 3}));
    EXPECT_EQ(cache_starts(*cache), (std::vector<int>{0}));
    finish_picture();
    EXPECT_GT(lit_pixel_count(), 0);
}

TEST_F(StripCacheTest, SeveralStripsAreDrawnLastFirstFromOneBuild) {
    drop_extension("GL_EXT_multi_draw_arrays");
    std::vector<HT_Point> p = zigzag(4, -0.9f, 0.3f, -0.5f, 0.5f);
    for (const HT_Point& q : zigzag(3, 0.3f, 0.3f, -0.5f, 0.5f)) p.push_back(q);
    const HT_Tristrip strips = make_tristrip(p, {4, 3});
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    const OGL_Strip_Cache* cache = strip_cache_of(strips);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache_indices(*cache), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cache_starts(*cache), (std::vector<int>{0, 4}));
    const std::vector<zp::GLCall> draws = trace.named("glDrawElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[1], "3");
    EXPECT_EQ(draws[0].raw[3], uintptr_t(cache->indices + 4));
    EXPECT_EQ(draws[1].args[1], "4");
    EXPECT_EQ(draws[1].raw[3], uintptr_t(cache->indices));

    const int id = strips->id;
    trace.clear();
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    next_picture();
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    EXPECT_EQ(strip_cache_of(strips), cache) << "built once per record and device";
    EXPECT_EQ(strips->id, id);
    EXPECT_EQ(trace.count("glDrawElements"), 4u);
    finish_picture();
    for (float x : {-0.8f, 0.4f})
        EXPECT_TRUE(probe_pixel_rgba(pixel_x(x), pixel_y(0), {255, 255, 255, 255}));
}

TEST_F(StripCacheTest, ACacheOfAnotherDeviceIsRebuiltAndOwnedByThisOne) {
    const HT_Tristrip strips = make_tristrip(zigzag(6, -0.5f, 0.3f, -0.5f, 0.5f), {3, 3});
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    auto* cache = static_cast<OGL_Strip_Cache*>(strips->cached_data);
    ASSERT_NE(cache, nullptr);
    OGL_Device* other = reinterpret_cast<OGL_Device*>(uintptr_t(ogl) + 64);
    cache->owner = other;
    const int id = strips->id;
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    ASSERT_NE(strip_cache_of(strips), nullptr);
    EXPECT_EQ(strip_cache_of(strips)->owner, ogl);
    EXPECT_NE(strips->id, id) << "attaching a cache is a change of the record";
}

TEST_F(StripCacheTest, ASharedRecordIsCopiedBeforeItsStripListAndCacheAreMade) {
    HT_Tristrip strips = make_tristrip(zigzag(6, -0.5f, 0.3f, -0.5f, 0.5f), {3, 3});
    const HT_Tristrip other_holder = strips;
    ASSERT_EQ(strips->reference_count, 2);
    ASSERT_EQ(strips->connectivity, nullptr);
    HI_Draw_3D_Tristrip(device, &rendition, &strips);
    EXPECT_NE(strips.data, other_holder.data) << "the tristrip has a private copy";
    EXPECT_EQ(strips->reference_count, 1);
    EXPECT_EQ(other_holder->reference_count, 1);
    ASSERT_NE(strips->connectivity, nullptr);
    EXPECT_EQ(std::vector<int>(strips->connectivity, strips->connectivity + 8),
              (std::vector<int>{0, 1, ~2, 0, 3, 4, ~5, ~1}));
    EXPECT_NE(strip_cache_of(strips), nullptr);
    EXPECT_EQ(other_holder->connectivity, nullptr) << "the other holder's record is unchanged";
    EXPECT_EQ(other_holder->cached_data, nullptr);
}

}  // namespace
