// What the tests of a primitive's paths share: boards with and without the facet extensions,
// on one device established again for each, and pictures of the same drawing compared across
// them.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "test_facet_support.h"
#include "test_tristrip_support.h"

struct Board {
    const char* name;
    const char* extensions;  // null: the plain board, without facet extensions
};
const Board plain_board{"plain", nullptr};
const Board facet_boards[] = {{"facet normals", facet_normal_only},
                              {"facet normals and arrays", facet_normal_and_arrays}};

inline std::vector<Board> all_boards() {
    std::vector<Board> boards{plain_board};
    boards.insert(boards.end(), std::begin(facet_boards), std::end(facet_boards));
    return boards;
}

inline HT_Vector unit(float x, float y, float z) {
    const float n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

// A light from the upper left, so that every normal lights its own shade; diffuse alone.
inline void light_from_upper_left(const HT_Rendition& r) {
    set_lights(r, {distant({1, 1, 1}, {-0.5f, 0.4f, -1})});
    set_material(r, matte());
}

// What was drawn before the primitive under test, in the window's top rows.
struct Earlier {
    const char* what;
    std::function<void(HT_Device_Data*, int, int)> draw;
};

const Earlier earlier_cases[] = {
    {"alone", [](HT_Device_Data*, int, int) {}},
    {"after a red polyline",
     [](HT_Device_Data* device, int w, int h) {
         HT_Rendition r = HI_Make_Rendition(w, h);
         HI_Modify_Colors(r)->color = red;
         const HT_Polyline line = make_geometry<HT_Polyline>({{-0.9f, 0.9f, 0}, {0.9f, 0.9f, 0}});
         HI_Draw_3D_Polyline(device, &r, &line);
     }},
    {"after a lit blue surface with colours of its own",
     [](HT_Device_Data* device, int w, int h) {
         HT_Rendition r = HI_Make_Rendition(w, h);
         light_from_upper_left(r);
         HT_Tristrip t = make_tristrip(zigzag(4, -0.9f, 1.8f, 0.8f, 0.95f));
         t->set_vertex_colors(std::vector<HT_RGB32>(4, blue).data());
         t->set_vertex_normals(same_normals(4, toward_camera).data());
         HI_Draw_3D_Tristrip(device, &r, &t);
     }},
};

class Paths_Fixture : public Facet_Fixture<View3DTest> {
  public:
    // the fixture's probe, for helpers outside it
    bool probe(int x, int y, RGBA expected) { return probe_pixel_rgba(x, y, expected); }

  protected:
    // establishes again on the board and opens a cleared picture
    void use_board(const Board& board) {
        if (!board.extensions) {
            if (picture_open) end_picture();
            zp::set_gl_strings(window, {std::nullopt, std::nullopt, std::string("")});
            zp::emulate_board_extensions(window, false);
            establish();
            reopen();
            return;
        }
        offer_facets(board.extensions);
    }

    // the picture drawn by earlier and then draw, on a fresh picture of the board
    zp::Image picture(const std::function<void(HT_Device_Data*, int, int)>& earlier,
                      const std::function<void()>& draw) {
        earlier(device, width, height);
        draw();
        finish_picture();
        zp::Image image = front;
        reopen();
        return image;
    }

    // every pixel of the window rows from y0 to y1 against another picture of them
    bool rows_match(const zp::Image& expected, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = expected.pixel(x, y);
                if (!probe_pixel_rgba(
                        x, y,
                        {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF), int(p >> 24)}))
                    return false;
            }
        }
        return true;
    }
    // draw() on every board after each earlier primitive gives, in the rows from y0 to y1, the
    // picture draw() alone gives on the plain board
    void expect_every_board_draws_the_plain_picture(const std::string& what,
                                                    const std::function<void()>& draw, int y0,
                                                    int y1) {
        use_board(plain_board);
        const zp::Image expected = picture(earlier_cases[0].draw, draw);
        for (const Board& board : all_boards()) {
            use_board(board);
            for (const Earlier& earlier : earlier_cases) {
                SCOPED_TRACE(what + ", " + board.name + ", " + earlier.what);
                front = picture(earlier.draw, draw);
                EXPECT_TRUE(rows_match(expected, y0, y1));
            }
        }
    }
};
