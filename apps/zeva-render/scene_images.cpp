// Scene "images": a tile drawn once, captured and put back as rasters: unchanged, mirrored,
// upside down through a negative stride and in grey; then rows of colour whose depth runs through
// a tilted diamond, and that diamond's depth captured, laid down beside it and revealed by a flat
// cover drawn at one depth.
#include <algorithm>
#include <vector>

#include "scene.h"

namespace {

struct Tile {
    int left, top, size;
    HT_DCI_Point upper_left() const { return {left, top, 0}; }
    HT_DCI_Point lower_right() const { return {left + size - 1, top - size + 1, 0}; }
};

// A square shaded from four corner colours, a diamond over it and a ring of dots.
void draw_tile(Scene_Context& c, const HT_Rendition& r, const Tile& t) {
    // polygons cover the pixels inside their edges, so the square's far edges lie one beyond
    const int l = t.left, b = t.top - t.size + 1, s = t.size;
    const HT_DCI_Point square[6] = {{l, b, 0}, {l + s, b, 0},     {l + s, b + s, 0},
                                    {l, b, 0}, {l + s, b + s, 0}, {l, b + s, 0}};
    const HT_RGB32 corners[6] = {rgb(230, 40, 40), rgb(40, 200, 60), rgb(50, 90, 240),
                                 rgb(230, 40, 40), rgb(50, 90, 240), rgb(250, 220, 40)};
    HI_Draw_DCI_Gouraud_Polytriangle(c.device, &r, 6, square, corners);
    const int cx = l + s / 2, cy = b + s / 2, q = s / 4;
    const HT_DCI_Point diamond[4] = {
        {cx, cy - q, 0}, {cx + q, cy, 0}, {cx, cy + q, 0}, {cx - q, cy, 0}};
    const HT_RGB32 white = rgb(245, 245, 245);
    HI_Draw_DCI_Polygon(c.device, &r, 4, diamond, &white);
    // an arrow in one corner, so the mirrored copies show which way they face
    const HT_DCI_Point arrow[3] = {
        {l + 4, b + s - 4, 0}, {l + s / 3, b + s - 4, 0}, {l + 4, b + s - s / 3, 0}};
    const HT_RGB32 dark = rgb(20, 20, 30);
    HI_Draw_DCI_Polygon(c.device, &r, 3, arrow, &dark);
    for (int k = 0; k < 24; ++k) {
        const HT_DCI_Point p{l + 3 + (k * (s - 6)) / 23, b + 2, 0};
        HI_Draw_DCI_Dot(c.device, &r, &p, &dark);
    }
}

// The tile's pixels, row 0 on top, as a plain copy the scene may change.
std::vector<HT_RGB32> pixels_of(const HT_Shared_Image& image) {
    std::vector<HT_RGB32> out(size_t(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const HT_RGB32*>(image->rows[0] + y * image->row_bytes);
        std::copy(row, row + image->width, out.begin() + ptrdiff_t(y) * image->width);
    }
    return out;
}

void put_rasters(Scene_Context& c, const HT_Rendition& r, int left, int top, int size,
                 const HT_RGB32* first_row, int stride) {
    const HT_DCI_Point start{left, top, 0}, end{left + size - 1, top - size + 1, 0};
    HI_Draw_DCI_RGB32_Rasters(c.device, &r, &start, &end, stride, first_row);
}

void draw_copies(Scene_Context& c, const HT_Rendition& r, const Tile& t) {
    HT_Shared_Image image;
    const HT_DCI_Point ul = t.upper_left(), lr = t.lower_right();
    HI_Get_Image(c.device, &r, &ul, &lr, HT_IMAGE_FORMAT_RGB32, &image);
    if (!image.data || image->format != HT_IMAGE_FORMAT_RGB32) return;
    const int n = t.size, gap = n / 6, top = t.top - n - gap;
    const std::vector<HT_RGB32> original = pixels_of(image);
    const int stride = n * 4;

    put_rasters(c, r, t.left, top, n, original.data(), stride);

    std::vector<HT_RGB32> mirrored(original);
    for (int y = 0; y < n; ++y)
        std::reverse(mirrored.begin() + ptrdiff_t(y) * n, mirrored.begin() + ptrdiff_t(y + 1) * n);
    put_rasters(c, r, t.left + (n + gap), top, n, mirrored.data(), stride);

    // the last row first, walking the rows backwards
    put_rasters(c, r, t.left + 2 * (n + gap), top, n, original.data() + ptrdiff_t(n - 1) * n,
                -stride);

    std::vector<HT_RGB32> grey(original);
    for (HT_RGB32& p : grey) {
        const unsigned v = ((p >> 16 & 0xFF) * 77 + (p >> 8 & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
        p = rgb(v, v, v);
    }
    put_rasters(c, r, t.left + 3 * (n + gap), top, n, grey.data(), stride);
}

// A diamond tilted in depth, crossed by rows whose depth runs from in front of it to behind it.
void draw_depth_rows(Scene_Context& c, const HT_Rendition& r, int left, int top, int size,
                     int far_z) {
    const int right = left + size - 1, bottom = top - size + 1;
    const int mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
    const HT_DCI_Point plate[4] = {{mid_x, bottom, far_z / 2},
                                   {right, mid_y, far_z / 4 * 3},
                                   {mid_x, top, far_z / 2},
                                   {left, mid_y, far_z / 4}};
    const HT_RGB32 slate = rgb(90, 110, 140);
    HI_Draw_DCI_Polygon(c.device, &r, 4, plate, &slate);
    const int span = size + size / 4, from = left - size / 8;
    std::vector<HT_RGB32> row(static_cast<size_t>(span));
    for (int k = 0; k < span; ++k) row[size_t(k)] = rgb(255, 120 + (k * 135) / span, 40);
    for (int y = bottom + 3; y <= top - 3; y += 6) {
        for (int line = 0; line < 3; ++line) {
            // alternately running away from and towards the viewer
            const bool away = ((y - bottom) / 6) % 2 == 0;
            const HT_DCI_Point start{from, y + line, away ? far_z / 8 : far_z - far_z / 8};
            const HT_DCI_Point end{from + span - 1, y + line, away ? far_z - far_z / 8 : far_z / 8};
            HI_Draw_DCI_RGB32_Rasters(c.device, &r, &start, &end, span * 4, row.data());
        }
    }
}

// The diamond's depth captured and laid down beside it; a flat cover at one depth then shows only
// where the copied depth lies behind it.
void draw_depth_copy(Scene_Context& c, const HT_Rendition& r, const Tile& from, int left,
                     int far_z) {
    HT_Shared_Image depth;
    const HT_DCI_Point ul = from.upper_left(), lr = from.lower_right();
    HI_Get_Depth_Image(c.device, &r, &ul, &lr, HT_IMAGE_FORMAT_DEPTH16, &depth);
    if (!depth.data || depth->format != HT_IMAGE_FORMAT_DEPTH16) return;
    const int n = from.size;
    const HT_DCI_Point start{left, from.top, 0}, end{left + n - 1, from.top - n + 1, 0};
    HI_Draw_DCI_Depth16_Rasters(c.device, &r, &start, &end, depth->row_bytes,
                                reinterpret_cast<const unsigned short*>(depth->rows[0]));
    const HT_DCI_Point cover[4] = {{left - 4, from.top - n - 3, far_z / 2 + far_z / 16},
                                   {left + n + 3, from.top - n - 3, far_z / 2 + far_z / 16},
                                   {left + n + 3, from.top + 4, far_z / 2 + far_z / 16},
                                   {left - 4, from.top + 4, far_z / 2 + far_z / 16}};
    const HT_RGB32 teal = rgb(40, 200, 190);
    HI_Draw_DCI_Polygon(c.device, &r, 4, cover, &teal);
}

void draw(Scene_Context& c) {
    HT_Rendition r = clear_background(c, rgb(24, 26, 36));

    const int size = std::max(8, std::min(c.width / 5, c.height / 3));
    const int margin = size / 6;
    const int top = c.height - 1 - std::max(margin, (c.height - 2 * size - size / 6) / 2);
    const Tile tile{margin, top, size};
    draw_tile(c, r, tile);
    draw_copies(c, r, tile);

    // the far end of the depth range the scene uses, inside what an int device depth can hold
    const int bits = std::min(30, c.device->renderer_options.buffer_depth());
    const int far_z = int(((1u << bits) - 1) / 10 * 9);
    const Tile plate{c.width - 2 * size - 2 * margin, top, size};
    draw_depth_rows(c, r, plate.left, plate.top, size, far_z);
    draw_depth_copy(c, r, plate, plate.left + size + margin, far_z);
}

Scene_Registration registration(
    {"images", "a tile captured and copied back as rasters, depth spans, a depth copy", draw});

}  // namespace
