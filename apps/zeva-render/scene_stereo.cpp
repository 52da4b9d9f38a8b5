// Scene "stereo": a floor grid, cards standing at five depths, a patterned
// strip, a helix of markers and a dashed frame, seen in perspective by two eyes
// (left and right eye side by side in the PNG); an orthographic inset in one
// corner is drawn once into both eyes and so lies alike in both.
#include <cmath>
#include <vector>

#include "scene.h"

namespace {

const HT_RGB32 contrast = rgb(40, 40, 60);

void draw_world(Scene_Context& c, const HT_Rendition& r) {
    // the floor: lines across and along, from near to far
    set_style(r, rgb(90, 110, 140), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    for (int k = -4; k <= 4; ++k) {
        const float u = float(k);
        draw_points(HI_Draw_3D_Polyline, c, r, {{u, -1, -4}, {u, -1, 6}});
        draw_points(HI_Draw_3D_Polyline, c, r, {{-4, -1, u + 1}, {4, -1, u + 1}});
    }
    // cards standing at five depths, the middle one on the target
    const HT_RGB32 colors[5] = {rgb(230, 80, 70), rgb(240, 170, 60), rgb(120, 200, 90),
                                rgb(70, 160, 230), rgb(170, 110, 230)};
    for (int k = 0; k < 5; ++k) {
        const float x = -2.4f + 1.2f * float(k), z = -2.0f + 1.5f * float(k);
        set_style(r, colors[k], 0, k == 3 ? 5 : HT_SOLID_FACE_PATTERN, k == 3 ? 1 : 0, contrast);
        draw_points(
            HI_Draw_3D_Polygon, c, r,
            {{x - 0.4f, -1, z}, {x + 0.4f, -1, z}, {x + 0.4f, 0.2f, z}, {x - 0.4f, 0.2f, z}});
    }
    // a ribbon sloping away, in a complemented pattern
    std::vector<HT_Point> ribbon;
    for (int k = 0; k <= 10; ++k) {
        const float z = -3.0f + 0.8f * float(k), y = 0.9f + 0.05f * float(k);
        ribbon.push_back({-3.2f, y, z});
        ribbon.push_back({-2.6f, y + 0.15f, z});
    }
    set_style(r, rgb(240, 240, 120), 0, 3, 2, contrast);
    draw_points(HI_Draw_3D_Polytriangle, c, r, ribbon);
    // a helix of markers through the depth of the scene
    std::vector<HT_Point> helix;
    for (int k = 0; k < 300; ++k) {
        const float t = float(k) / 300.0f, angle = 30.0f * t;
        helix.push_back(
            {2.6f + 0.5f * std::cos(angle), 0.6f + 0.5f * std::sin(angle), -3.0f + 9.0f * t});
    }
    set_style(r, rgb(255, 255, 255), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    draw_points(HI_Draw_3D_Polymarker, c, r, helix);
    // a dashed, opaque frame on the target plane: the same place in both eyes
    set_style(r, rgb(255, 120, 160), 1, HT_SOLID_FACE_PATTERN, 1, contrast);
    draw_points(HI_Draw_3D_Polyline, c, r,
                {{-3.6f, -1.6f, 0},
                 {3.6f, -1.6f, 0},
                 {3.6f, 2.2f, 0},
                 {-3.6f, 2.2f, 0},
                 {-3.6f, -1.6f, 0}});
}

HT_Rendition view_of(Scene_Context& c, HT_Int_Rectangle extent, int projection) {
    HT_Rendition r = HI_Make_Rendition(c.width, c.height);
    HT_Window_Data* window = HI_Modify_Window(r);
    window->extent = extent;
    window->clip = {extent.left, extent.right - 1, extent.bottom, extent.top - 1};
    window->stereo_separation = 0.35f;
    window->stereo_convergence = 0.5f;
    const float field = projection == 0 ? 7.5f : 11.0f;
    r.set_camera(HI_Make_Camera({0, 1.6f, -6}, {0, 0, 0}, {0, 1, 0}, field, field, projection),
                 true);
    return r;
}

void draw(Scene_Context& c) {
    HT_Rendition back = clear_background(c, rgb(16, 18, 28));
    draw_world(c, view_of(c, {0, c.width, 0, c.height}, 0));

    const int w = c.width / 4, h = c.height / 4;
    HT_Rendition inset = view_of(c, {c.width - w, c.width, c.height - h, c.height}, 1);
    HI_Modify_Colors(inset)->window_color = rgb(36, 32, 48);
    HI_Clear_Window(c.device, &inset);
    HI_Clear_Depth(c.device, &inset);
    draw_world(c, inset);
}

Scene_Registration registration(
    {"stereo",
     "two eyes side by side: floor, cards at five depths, ribbon, "
     "helix, a frame on the screen; an orthographic inset alike in both",
     draw, true});

}  // namespace
