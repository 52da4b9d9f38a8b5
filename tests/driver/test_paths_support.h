// What the tests of a primitive's paths share: boards with and without the facet extensions,
// on one device established again for each, and pictures of the same drawing compared across
// them.
#pragma once

#include <functional>
#include <string>

#include "test_facet_support.h"

struct Board {
    const char* name;
    const char* extensions;  // null: the plain board, without facet extensions
};
const Board plain_board{"plain", nullptr};
const Board facet_boards[] = {{"facet normals", facet_normal_only},
                              {"facet normals and arrays", facet_normal_and_arrays}};

class Paths_Fixture : public Facet_Fixture<View3DTest> {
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
};
