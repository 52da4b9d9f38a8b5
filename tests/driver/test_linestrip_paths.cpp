// One lit or coloured linestrip, every way a board offers to draw it: the facet path with and
// without facet arrays must give the plain path's picture, alone and after other primitives, and
// segment colours show one colour per segment on every path.
#include <cmath>

#include "test_paths_support.h"
#include "test_strips_support.h"
#include "test_tristrip_support.h"

namespace {

using LinestripPathsTest = Paths_Fixture;

struct Layout {
    const char* what;
    bool vertex_colors, segment_colors, vertex_normals, lit;
    int lighting_normals;
};

// The rows of the facet path table, each with the data that selects it; all have segment normals.
const Layout facet_rows[] = {
    {"row 2: vertex colours, lit by vertex normals", true, false, true, true, 0},
    {"row 3: vertex colours, lit by segment normals", true, false, false, true, 0},
    {"row 3: vertex colours, lighting_normals 1", true, false, true, true, 1},
    {"row 4: vertex colours, unlit", true, false, false, false, 0},
    {"row 5: segment colours, lit by vertex normals", false, true, true, true, 0},
    {"row 6: segment colours, lit by segment normals", false, true, false, true, 0},
    {"row 6: segment colours, lighting_normals 1", false, true, true, true, 1},
    {"row 7: segment colours, unlit", false, true, false, false, 0},
    {"row 8: rendition colour, lit by vertex normals", false, false, true, true, 0},
    {"row 9: rendition colour, lit by segment normals", false, false, false, true, 0},
    {"row 10: rendition colour, unlit", false, false, false, false, 0},
};

// A zigzag of eight vertices across the window, as one natural strip or as strips of five and
// three; every vertex and every segment has its own colour and its own normal.
HT_Linestrip zigzag_linestrip(const Layout& d, bool two_strips) {
    std::vector<HT_Point> points;
    for (int k = 0; k < 8; ++k)
        points.push_back({-0.9f + 0.25f * float(k), k % 2 ? 0.3f : -0.3f, 0});
    const std::vector<int> strips = two_strips ? std::vector<int>{5, 3} : std::vector<int>{};
    HT_Linestrip l = HI_Make<HT_Linestrip>(8, points.data(), int(strips.size()),
                                           strips.empty() ? nullptr : strips.data());
    const int segments = two_strips ? 6 : 7;
    std::vector<HT_RGB32> vertex_colors, segment_colors;
    std::vector<HT_Vector> vertex_normals, segment_normals;
    for (int k = 0; k < 8; ++k) {
        vertex_colors.push_back(rgb32(unsigned(40 + 25 * k), unsigned(220 - 20 * k), 120));
        vertex_normals.push_back(unit(0.2f * float(k) - 0.7f, 0, -1));
    }
    for (int k = 0; k < segments; ++k) {
        segment_colors.push_back(rgb32(unsigned(230 - 30 * k), unsigned(30 + 30 * k), 70));
        segment_normals.push_back(unit(0, 0.25f * float(k) - 0.8f, -1));
    }
    l->set_segment_normals(segments, segment_normals.data());
    if (d.vertex_colors) l->set_vertex_colors(vertex_colors.data());
    if (d.segment_colors) l->set_segment_colors(segments, segment_colors.data());
    if (d.vertex_normals) l->set_vertex_normals(vertex_normals.data());
    return l;
}

void draw_linestrip(HT_Device_Data* device, int w, int h, const Layout& d, bool two_strips) {
    HT_Rendition r = HI_Make_Rendition(w, h);
    if (d.lit) light_from_upper_left(r);
    HI_Modify_Pattern_Style(r)->lighting_normals = d.lighting_normals;
    const HT_Linestrip l = zigzag_linestrip(d, two_strips);
    HI_Draw_3D_Linestrip(device, &r, &l);
}

TEST_F(LinestripPathsTest, FacetPathsDrawThePlainPathsPictureAfterAnyEarlierPrimitive) {
    for (bool two_strips : {false, true}) {
        for (const Layout& d : facet_rows) {
            const auto draw = [&] { draw_linestrip(device, width, height, d, two_strips); };
            expect_every_board_draws_the_plain_picture(
                std::string(two_strips ? "two strips, " : "one strip, ") + d.what, draw,
                pixel_y(-0.45f), pixel_y(0.45f));
        }
    }
}

// Lit with vertex normals, segment colours show one colour per segment on every board, the
// first segment too, whatever colour an earlier primitive left current. All normals face the
// light, so each segment's pixels are its colour exactly.
TEST_F(LinestripPathsTest, SegmentColoursShowOneColourPerSegmentOnEveryPath) {
    const int xs[] = {6, 19, 32, 45};
    const std::vector<HT_RGB32> colors = {rgb32(200, 40, 40), rgb32(40, 200, 40),
                                          rgb32(40, 40, 200)};
    for (const Board& board : all_boards()) {
        use_board(board);
        for (const Earlier& earlier : earlier_cases) {
            SCOPED_TRACE(std::string(board.name) + ", " + earlier.what);
            earlier.draw(device, width, height);
            HT_Rendition r = HI_Make_Rendition(width, height);
            set_lights(r, {headlight()});
            set_material(r, matte());
            const std::vector<HT_Point> points = {at(xs[0], 24), at(xs[1], 24), at(xs[2], 24),
                                                  at(xs[3], 24)};
            HT_Linestrip l = HI_Make<HT_Linestrip>(4, points.data(), 0, nullptr);
            l->set_segment_colors(3, colors.data());
            l->set_vertex_normals(same_normals(4, toward_camera).data());
            l->set_segment_normals(3, same_normals(3, toward_camera).data());
            HI_Draw_3D_Linestrip(device, &r, &l);
            finish_picture();
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(probe_rect_rgba(xs[k] + 1, 24, xs[k + 1] - xs[k] - 2, 1,
                                            rgba_of(colors[size_t(k)])))
                    << "segment " << k;
            reopen();
        }
    }
}

}  // namespace
