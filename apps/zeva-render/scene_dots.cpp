// Scene "dots": a background, a depth clear, a field of dots in several colours,
// and a second view inside a star-shaped clip region with its own background.
#include <algorithm>
#include <cmath>

#include "scene.h"

namespace {

void draw_dot_field(Scene_Context& c, const HT_Rendition& rendition, int step) {
    const HT_RGB32 palette[] = {rgb(255, 80, 80), rgb(80, 255, 80), rgb(90, 140, 255),
                                rgb(255, 230, 60), rgb(240, 240, 240)};
    int k = 0;
    for (int y = step / 2; y < c.height; y += step) {
        for (int x = step / 2; x < c.width; x += step, ++k) {
            HT_DCI_Point p{x, y, 0};
            HI_Draw_2DI_Dot(c.device, &rendition, &p, &palette[(k + y / step) % 5]);
        }
    }
}

void draw(Scene_Context& c) {
    HT_Rendition back = clear_background(c, rgb(20, 24, 40));
    draw_dot_field(c, back, 6);

    // the second view: a rectangle of the window, clipped to a five-pointed star
    HT_Rendition star = HI_Make_Rendition(c.width, c.height);
    const float cx = c.width * 0.5f, cy = c.height * 0.5f;
    const float outer = 0.45f * float(std::min(c.width, c.height)), inner = outer * 0.42f;
    HT_Point points[10];
    for (int i = 0; i < 10; ++i) {
        const float angle = float(M_PI) / 2 + float(i) * float(M_PI) / 5;
        const float radius = i % 2 ? inner : outer;
        points[i] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0};
    }
    HT_Window_Data* window = HI_Modify_Window(star);
    window->clip = {c.width / 8, c.width - 1 - c.width / 8, c.height / 10,
                    c.height - 1 - c.height / 10};
    HI_Assign(window->clip_region, HI_Make_Contour_Set(10, points));
    HI_Modify_Colors(star)->window_color = rgb(120, 30, 60);
    HI_Clear_Window(c.device, &star);
    draw_dot_field(c, star, 4);
}

Scene_Registration registration({"dots", "background, depth clear, dots, a star-clipped view",
                                 draw});

}  // namespace
