// One surface, every way a board offers to draw it: the facet path with and without facet
// arrays must give the plain path's picture, alone and after other primitives; culling follows
// the normals whether the surface is lit or not; face patterns show exactly the pattern's bits.
#include <cmath>
#include <functional>

#include "test_paths_support.h"
#include "test_strips_support.h"
#include "test_tristrip_support.h"

namespace {

struct Layout {
    const char* what;
    bool vertex_colors, facet_colors, vertex_normals, facet_normals, lit;
    int lighting_normals;
};

// The rows of the facet path table, each with the data that selects it.
const Layout facet_rows[] = {
    {"row 2: vertex colours, lit by vertex normals", true, false, true, true, true, 0},
    {"row 3: vertex colours, lit by facet normals", true, false, false, true, true, 0},
    {"row 3: vertex colours, lighting_normals 1", true, false, true, true, true, 1},
    {"row 4: vertex colours, unlit", true, false, false, true, false, 0},
    {"row 5: facet colours, lit by vertex normals", false, true, true, true, true, 0},
    {"row 6: facet colours, lit by facet normals", false, true, false, true, true, 0},
    {"row 6: facet colours, lighting_normals 1", false, true, true, true, true, 1},
    {"row 7: facet colours, unlit", false, true, false, true, false, 0},
    {"row 8: rendition colour, lit by vertex normals", false, false, true, true, true, 0},
    {"row 9: rendition colour, lit by facet normals", false, false, false, true, true, 0},
    {"row 10: rendition colour, unlit", false, false, false, true, false, 0},
};

// A bent surface z = 0.3 x^2 facing the camera, as one natural strip of ten vertices or as two
// strips of six and four; every vertex and every triangle has a colour of its own.
struct Surface {
    std::vector<HT_Point> points;
    std::vector<int> strips;
    int triangles;
};

Surface bent_surface(bool two_strips) {
    Surface s{zigzag(10, -0.8f, 0.4f, -0.5f, 0.5f), {}, 8};
    for (HT_Point& p : s.points) p.z = 0.3f * p.x * p.x;
    if (two_strips) {
        s.strips = {6, 4};
        s.triangles = 6;
    }
    return s;
}

// The normal of triangle (a, b, c), turned towards the camera.
HT_Vector facet_normal(const HT_Point& a, const HT_Point& b, const HT_Point& c) {
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    HT_Vector n = unit(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
    if (n.z > 0) n = {-n.x, -n.y, -n.z};
    return n;
}

HT_Tristrip surface_tristrip(const Layout& d, bool two_strips) {
    const Surface s = bent_surface(two_strips);
    HT_Tristrip t = make_tristrip(s.points, s.strips);
    const int n = int(s.points.size());
    std::vector<HT_Vector> facets;
    int first = 0;
    for (int length : s.strips.empty() ? std::vector<int>{n} : s.strips) {
        for (int k = first; k + 2 < first + length; ++k)
            facets.push_back(facet_normal(s.points[size_t(k)], s.points[size_t(k) + 1],
                                          s.points[size_t(k) + 2]));
        first += length;
    }
    std::vector<HT_RGB32> vertex_colors, facet_colors;
    std::vector<HT_Vector> vertex_normals;
    for (int k = 0; k < n; ++k) {
        vertex_colors.push_back(rgb32(unsigned(40 + 20 * k), unsigned(220 - 18 * k), 120));
        vertex_normals.push_back(unit(0.6f * s.points[size_t(k)].x, 0, -1));
    }
    for (int k = 0; k < s.triangles; ++k)
        facet_colors.push_back(rgb32(unsigned(230 - 25 * k), unsigned(30 + 25 * k), 70));
    if (d.vertex_colors) t->set_vertex_colors(vertex_colors.data());
    if (d.facet_colors) t->set_segment_colors(s.triangles, facet_colors.data());
    if (d.vertex_normals) t->set_vertex_normals(vertex_normals.data());
    if (d.facet_normals) t->set_segment_normals(s.triangles, facets.data());
    return t;
}

using TristripPathsTest = Paths_Fixture;

// The facet path must draw what the plain path draws, row by row of its table, for one natural
// strip and for a strip set, alone and after primitives that leave other colours and lighting.
TEST_F(TristripPathsTest, FacetPathsDrawThePlainPathsPictureAfterAnyEarlierPrimitive) {
    for (bool two_strips : {false, true}) {
        for (const Layout& d : facet_rows) {
            const auto draw = [&] {
                HT_Rendition r = HI_Make_Rendition(width, height);
                if (d.lit) light_from_upper_left(r);
                HI_Modify_Pattern_Style(r)->lighting_normals = d.lighting_normals;
                const HT_Tristrip t = surface_tristrip(d, two_strips);
                HI_Draw_3D_Tristrip(device, &r, &t);
            };
            expect_every_board_draws_the_plain_picture(
                std::string(two_strips ? "two strips, " : "one strip, ") + d.what, draw,
                pixel_y(-0.6f), pixel_y(0.6f));
        }
    }
}

// The inside of the square (-0.45 .. 0.45)^2 as a face pattern in a pattern-style mode shows
// it: the surface where modes 0 and 1 have the pattern's bit clear and modes 2 and 3 have it
// set, the contrast colour in the gaps of modes 1 and 3, black in the others' gaps.
bool square_shows_pattern(Paths_Fixture& test, int pattern, int mode, HT_RGB32 surface,
                          HT_RGB32 contrast) {
    for (int y = pixel_y(-0.45f); y < pixel_y(0.45f); ++y) {
        for (int x = pixel_x(-0.45f); x < pixel_x(0.45f); ++x) {
            const bool bit = pattern != HT_SOLID_FACE_PATTERN &&
                             (REVIV.face_patterns[pattern][y % 8] & (0x80 >> (x % 8)));
            const bool shown = pattern == HT_SOLID_FACE_PATTERN || ((mode & 2) ? bit : !bit);
            const HT_RGB32 gap = (mode & 1) ? contrast : black;
            if (!test.probe(x, y, rgba_of(shown ? surface : gap))) return false;
        }
    }
    return true;
}

struct Cull_Layout {
    const char* what;
    bool vertex_colors, facet_colors, vertex_normals, facet_normals;
};

const Cull_Layout cull_layouts[] = {
    {"facet normals", false, false, false, true},
    {"vertex colours with facet normals", true, false, false, true},
    {"facet colours with vertex normals", false, true, true, false},
    {"facet colours with facet normals", false, true, false, true},
    {"vertex normals", false, false, true, false},
    {"vertex colours with vertex normals", true, false, true, false},
};

struct Cull_Case {
    bool lit, normals_toward, opaque_pattern;
};

// A green square whose normals face the camera on a strip wound away from it, or face away on a
// strip wound towards it; solid, or pattern 5 opaque over blue.
void draw_culled_square(HT_Device_Data* device, int w, int h, const Cull_Layout& d,
                        const Cull_Case& c) {
    HT_Rendition r = HI_Make_Rendition(w, h);
    HI_Modify_Pattern_Style(r)->cull_back_faces = true;
    HI_Modify_Colors(r)->color = green;
    if (c.lit) {
        set_lights(r, {headlight()});
        set_material(r, matte());
    }
    if (c.opaque_pattern) {
        HI_Modify_Face(r)->pattern = 5;
        HI_Modify_Pattern_Style(r)->mode = 1;
        HI_Modify_Colors(r)->contrast_color = blue;
    }
    const float y0 = c.normals_toward ? 0.5f : -0.5f;
    HT_Tristrip t = make_tristrip(zigzag(4, -0.5f, 1.0f, y0, -y0));
    const HT_Vector n = c.normals_toward ? toward_camera : away_from_camera;
    if (d.vertex_colors) t->set_vertex_colors(std::vector<HT_RGB32>(4, green).data());
    if (d.facet_colors) t->set_segment_colors(2, std::vector<HT_RGB32>(2, green).data());
    if (d.vertex_normals) t->set_vertex_normals(same_normals(4, n).data());
    if (d.facet_normals) t->set_segment_normals(2, same_normals(2, n).data());
    HI_Draw_3D_Tristrip(device, &r, &t);
}

// Culled back faces are decided by the normals wherever there are normals, lit or not, in the
// contrast pass of an opaque pattern too: a square whose normals face the camera shows though
// its strip winds away from it, one whose normals face away vanishes though its strip winds
// towards the camera.
TEST_F(TristripPathsTest, CullingFollowsTheNormalsLitOrUnlitOnEveryBoard) {
    std::vector<Cull_Case> cases;
    for (bool lit : {false, true})
        for (bool toward : {true, false})
            for (bool opaque : {false, true}) cases.push_back({lit, toward, opaque});
    for (const Board& board : all_boards()) {
        use_board(board);
        for (const Cull_Layout& d : cull_layouts) {
            for (const Cull_Case& c : cases) {
                SCOPED_TRACE(std::string(board.name) + ", " + d.what + (c.lit ? ", lit" : "") +
                             (c.opaque_pattern ? ", opaque pattern" : "") +
                             (c.normals_toward ? ", normals towards the camera, winding away"
                                               : ", normals away, winding towards the camera"));
                draw_culled_square(device, width, height, d, c);
                finish_picture();
                if (c.normals_toward)
                    EXPECT_TRUE(
                        square_shows_pattern(*this, c.opaque_pattern ? 5 : 64, 1, green, blue));
                else
                    EXPECT_EQ(lit_pixel_count(), 0);
                reopen();
            }
        }
    }
}

// A face pattern shows exactly its bits on every board, in each of the four modes.
TEST_F(TristripPathsTest, FacePatternsShowThePatternsBitsOnEveryBoard) {
    const int pattern = 5;
    for (const Board& board : all_boards()) {
        use_board(board);
        for (int mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(board.name) + ", mode " + std::to_string(mode));
            HT_Rendition r = HI_Make_Rendition(width, height);
            HI_Modify_Face(r)->pattern = pattern;
            HI_Modify_Pattern_Style(r)->mode = mode;
            HI_Modify_Colors(r)->color = green;
            HI_Modify_Colors(r)->contrast_color = blue;
            HT_Tristrip t = make_tristrip(zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f));
            t->set_segment_normals(2, same_normals(2, toward_camera).data());
            HI_Draw_3D_Tristrip(device, &r, &t);
            finish_picture();
            EXPECT_TRUE(square_shows_pattern(*this, pattern, mode, green, blue));
            reopen();
        }
    }
}

}  // namespace
