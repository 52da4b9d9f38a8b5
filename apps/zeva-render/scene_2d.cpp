// Scene "2d": device-coordinate drawing. Line stipples with and without the
// opaque pass, wide lines, per-segment and Gouraud lines, polygons and strips
// with face patterns in the four pattern-style modes, per-triangle and
// per-vertex coloured strips and a textured strip; on the left as drawn, on the
// right the same drawing shifted over and clipped by a clip rectangle, which the
// textured strip, a DC action, ignores.
#include <vector>

#include "scene.h"

namespace {

// The panel is designed 320 x 480 and scaled to half the window.
struct Panel {
    // x0 is in window pixels and is added after scaling. In a window 1280 x 960 the right panel
    // has x0 = 640 and sx = 2, so design x 10 lands at 660.
    float x0, sx, sy;
    HT_Point at(float x, float y) const { return {x0 + x * sx, y * sy, 0}; }
    std::vector<HT_Point> at(const std::vector<HT_Point>& design) const {
        std::vector<HT_Point> out;
        for (const HT_Point& p : design) out.push_back(at(p.x, p.y));
        return out;
    }
};

const HT_RGB32 contrast = rgb(150, 40, 70);

// Works from the top of the panel down to design y 360. set_style leaves the line weight alone, so
// this method changes it directly and must put it back itself.
void draw_lines(Scene_Context& c, const HT_Rendition& r, const Panel& p) {
    // the four stipples, transparent on the left and opaque on the right
    for (int pattern = 0; pattern < 4; ++pattern) {
        for (int mode = 0; mode < 2; ++mode) {
            set_style(r, rgb(240, 240, 240), pattern, HT_SOLID_FACE_PATTERN, mode, contrast);
            // The rows lie at y 468.5, 459.5, 450.5 and 441.5; the two columns run from x 10 to
            // 155 and from 165 to 310.
            const float y = 468.5f - 9.0f * float(pattern), x = 10 + 155.0f * float(mode);
            const std::vector<HT_Point> line = p.at({{x, y, 0}, {x + 145, y, 0}});
            HI_Draw_2D_Polyline(c.device, &r, 2, line.data());
        }
    }
    set_style(r, rgb(120, 200, 255), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    for (int k = 0; k < 3; ++k) {
        // Weights 2, 5 and 8.
        HI_Modify_Line(r)->weight = 2 + 3 * k;
        const float x = 20 + 100.0f * float(k);
        const std::vector<HT_Point> line = p.at({{x, 400, 0}, {x + 70, 425, 0}});
        HI_Draw_2D_Polyline(c.device, &r, 2, line.data());
    }
    HI_Modify_Line(r)->weight = 2;
    const std::vector<HT_Point> zigzag =
        p.at({{10, 360, 0}, {45, 385, 0}, {80, 360, 0}, {115, 385, 0}, {150, 360, 0}});
    // One colour per segment: five points make four segments. The Gouraud line below takes one per
    // point instead, three for three.
    const HT_RGB32 segments[] = {rgb(255, 80, 80), rgb(255, 220, 60), rgb(80, 230, 120),
                                 rgb(90, 140, 255)};
    HI_Draw_2D_Colorized_Polyline(c.device, &r, 5, zigzag.data(), segments, false);
    const std::vector<HT_Point> sweep = p.at({{170, 360, 0}, {240, 388, 0}, {310, 360, 0}});
    const HT_RGB32 ends[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
    HI_Draw_2D_Gouraud_Polyline(c.device, &r, 3, sweep.data(), ends);
    // The same rendition goes on to the other drawing methods, which would otherwise inherit the
    // wide line.
    HI_Modify_Line(r)->weight = 1;
}

// Two face patterns, each in the four modes: hexagons above, strips below.
void draw_patterns(Scene_Context& c, const HT_Rendition& r, const Panel& p) {
    const int patterns[] = {13, 70};
    for (int row = 0; row < 2; ++row) {
        for (int mode = 0; mode < 4; ++mode) {
            set_style(r, rgb(250, 190, 70), 0, patterns[row], mode, contrast);
            // Columns start at x 10, 87.5, 165 and 242.5, and the shapes reach at most 67 further,
            // so the last ends at 309.5, inside the 320 of the panel. The rows start at y 280 and
            // 205, with shapes 60 high.
            const float x = 10 + 77.5f * float(mode), y = 280 - 75.0f * float(row);
            const std::vector<HT_Point> hexagon = p.at({{x + 18, y, 0},
                                                        {x + 50, y, 0},
                                                        {x + 67, y + 30, 0},
                                                        {x + 50, y + 60, 0},
                                                        {x + 18, y + 60, 0},
                                                        {x + 1, y + 30, 0}});
            if (row == 0) {
                HI_Draw_2D_Polygon(c.device, &r, 6, hexagon.data(), nullptr);
            } else {
                // Strip order, lower left, lower right, upper left, upper right, so that the two
                // triangles share the diagonal between the middle points; going round the outline
                // as the hexagon does would make them overlap.
                const std::vector<HT_Point> strip =
                    p.at({{x, y, 0}, {x + 67, y + 10, 0}, {x + 5, y + 60, 0}, {x + 62, y + 50, 0}});
                HI_Draw_2D_Polytriangle(c.device, &r, 4, strip.data());
            }
        }
    }
}

// Shows the two ways of colouring a strip: on the left one colour per triangle, on the right one
// per vertex, blended between the corners.
void draw_coloured_strips(Scene_Context& c, const HT_Rendition& r, const Panel& p) {
    set_style(r, rgb(255, 255, 255), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    std::vector<HT_Point> strip;
    for (int k = 0; k < 7; ++k)
        strip.push_back({10 + 24.0f * float(k), k % 2 ? 190.0f : 120.0f, 0});
    const std::vector<HT_Point> placed = p.at(strip);
    // A strip of n points has n - 2 triangles, so the seven points need five colours; changing the
    // point count means changing this table too.
    const HT_RGB32 triangles[] = {rgb(230, 60, 60), rgb(240, 150, 40), rgb(230, 230, 60),
                                  rgb(70, 200, 90), rgb(60, 120, 240)};
    HI_Draw_2D_Colorized_Polytriangle(c.device, &r, 7, placed.data(), triangles, false);
    const std::vector<HT_Point> quad =
        p.at({{175, 120, 0}, {310, 120, 0}, {175, 190, 0}, {310, 190, 0}});
    const HT_RGB32 corners[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255)};
    HI_Draw_2D_Gouraud_Polytriangle(c.device, &r, 4, quad.data(), corners);
}

// An 8 x 8 checker whose diagonal is transparent, tiled twice across the strip.
void draw_textured_strip(Scene_Context& c, const HT_Rendition& r, const Panel& p) {
    std::vector<HT_RGB32> pixels;
    // The diagonal is tested first and so wins over the checker. Halving x and y makes cells of 2
    // x 2 pixels: (2, 1) gives 1 + 0, odd and light, while (4, 1) gives 2 + 0, even and blue.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x == y                ? rgb(0, 0, 0, 0)
                             : (x / 2 + y / 2) % 2 ? rgb(240, 240, 220)
                                                   : rgb(40, 120, 200));
    const HT_Texture texture = HI_Make_Texture(HI_Make_RGB32_Image(8, 8, pixels.data()),
                                               HT_WRAP_REPEAT, HT_WRAP_CLAMP, false);
    // set_style below writes only the colour and contrast colour, so the material survives it.
    // Nothing here takes it off again: the rendition keeps it after the call, and draw_panel
    // therefore has nothing left to draw after this strip.
    HI_Assign(HI_Modify_Colors(r)->material, static_cast<HT_Material_Data*>(new HT_Material_Mapped(
                                                 texture, HT_RGB{0, 0, 0}, 0.0f)));
    set_style(r, rgb(255, 255, 255), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    const std::vector<HT_Point> strip =
        p.at({{60, 20, 0}, {260, 20, 0}, {60, 100, 0}, {260, 100, 0}});
    const HT_RGB32 colors[] = {rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255),
                               rgb(255, 255, 255)};
    // The first parameter runs to 2 and repeats, giving two tiles across; the second stays within
    // 0 to 1, where it is clamped. Sixteen texels over 200 design units and eight over 80 make
    // each 12.5 x 10.
    const HT_Parameter parameters[] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}};
    HI_Draw_DC_Textured_Polytriangle(c.device, &r, 4, strip.data(), colors, parameters, nullptr,
                                     nullptr);
}

// The four parts fill separate bands from the top down: lines from y 360 up, patterns from 205 to
// 340, coloured strips from 120 to 190, the textured strip from 20 to 100. A new part has to fit
// between them.
void draw_panel(Scene_Context& c, const HT_Rendition& r, const Panel& p) {
    draw_lines(c, r, p);
    draw_patterns(c, r, p);
    draw_coloured_strips(c, r, p);
    draw_textured_strip(c, r, p);
}

void draw(Scene_Context& c) {
    HT_Rendition back = clear_background(c, rgb(24, 26, 34));

    // Divided by 640 rather than the panel's 320, because each panel gets half of the width; both
    // factors are 1 at 640 x 480.
    const float sx = float(c.width) / 640, sy = float(c.height) / 480;
    HT_Rendition left = HI_Make_Rendition(c.width, c.height);
    draw_panel(c, left, Panel{0, sx, sy});

    // the right half: its own background in the clip rectangle, everything 2D clipped to it
    HT_Rendition right = HI_Make_Rendition(c.width, c.height);
    const int w = c.width, h = c.height;
    // Left, right, bottom, top, with the last pixel included. At 640 x 480 this is 360, 599, 60,
    // 439, so the four stipple rows, all above 441, are cut away on this side.
    HI_Modify_Window(right)->clip = {w / 2 + w / 16, w - 1 - w / 16, h / 8, h - 1 - h / 12};
    HI_Modify_Colors(right)->window_color = rgb(44, 40, 56);
    // Cleared after the clip and colour are set, and before the panel is drawn, which the clear
    // would otherwise paint over.
    HI_Clear_Window(c.device, &right);
    draw_panel(c, right, Panel{float(w) / 2, sx, sy});
}

Scene_Registration registration({"2d",
                                 "device-coordinate lines, patterned areas, coloured and textured "
                                 "strips, unclipped and clipped",
                                 draw});

}  // namespace
