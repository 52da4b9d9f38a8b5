// Scene "3d": a wire box with patterned edges, filled and patterned faces and a
// cloud of markers, sliced by one cutting plane; seen in perspective on the left
// and orthographic and mirrored on the right.
#include <cmath>
#include <vector>

#include "scene.h"

namespace {

const HT_RGB32 contrast = rgb(30, 30, 50);

// the cube from -1 to 1, its floor at y = -1
void draw_box(Scene_Context& c, const HT_Rendition& r) {
    const float b = -1, t = 1;
    const std::vector<HT_Point> floor = {{b, b, b}, {t, b, b}, {t, b, t}, {b, b, t}};
    const std::vector<HT_Point> back = {{b, b, t}, {t, b, t}, {t, t, t}, {b, t, t}};
    // the left wall as a strip of two triangles
    const std::vector<HT_Point> wall = {{b, b, b}, {b, t, b}, {b, b, t}, {b, t, t}};

    set_style(r, rgb(70, 110, 200), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    draw_points(HI_Draw_3D_Polygon, c, r, back);
    set_style(r, rgb(220, 170, 60), 0, 5, 1, contrast);
    draw_points(HI_Draw_3D_Polygon, c, r, floor);
    set_style(r, rgb(90, 200, 120), 0, 3, 2, contrast);
    draw_points(HI_Draw_3D_Polytriangle, c, r, wall);

    set_style(r, rgb(240, 240, 240), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    HI_Modify_Line(r)->weight = 2;
    draw_points(HI_Draw_3D_Polyline, c, r, {{b, b, b}, {t, b, b}, {t, b, t}, {b, b, t}, {b, b, b}});
    for (float x : {b, t})
        for (float z : {b, t}) {
            if (x == b && z == b) continue;
            draw_points(HI_Draw_3D_Polyline, c, r, {{x, b, z}, {x, t, z}});
        }
    HI_Modify_Line(r)->weight = 1;
    // the two patterned edges: a dashed top loop and a dotted, opaque front edge
    set_style(r, rgb(255, 110, 90), 2, HT_SOLID_FACE_PATTERN, 0, contrast);
    draw_points(HI_Draw_3D_Polyline, c, r, {{b, t, b}, {t, t, b}, {t, t, t}, {b, t, t}, {b, t, b}});
    set_style(r, rgb(255, 255, 120), 1, HT_SOLID_FACE_PATTERN, 1, contrast);
    draw_points(HI_Draw_3D_Polyline, c, r, {{b, b, b}, {b, t, b}});

    // a spiral of markers through the box
    std::vector<HT_Point> cloud;
    for (int k = 0; k < 400; ++k) {
        const float s = float(k) / 400.0f, angle = 40.0f * s;
        cloud.push_back({0.8f * std::cos(angle) * (1 - s * 0.5f), 1.8f * s - 0.9f,
                         0.8f * std::sin(angle) * (1 - s * 0.5f)});
    }
    set_style(r, rgb(255, 255, 255), 0, HT_SOLID_FACE_PATTERN, 0, contrast);
    draw_points(HI_Draw_3D_Polymarker, c, r, cloud);
}

HT_Rendition view_of(Scene_Context& c, HT_Int_Rectangle extent, int projection, int handedness) {
    HT_Rendition r = HI_Make_Rendition(c.width, c.height);
    HT_Window_Data* window = HI_Modify_Window(r);
    window->extent = extent;
    window->clip = {extent.left, extent.right - 1, extent.bottom, extent.top - 1};
    window->handedness = handedness;
    const float field = projection == 0 ? 3.4f : 3.8f;
    r.set_camera(
        HI_Make_Camera({3.2f, 2.4f, -4.5f}, {0, 0, 0}, {0, 1, 0}, field, field, projection), true);
    // one plane slices the box: the host cuts away x + 0.4 y > 0.55
    const HT_Plane_D slice{1, 0.4, 0, -0.55};
    HI_Assign(HI_Modify_Pattern_Style(r)->cutting_planes, HI_Make_Plane_List(1, &slice));
    return r;
}

void draw(Scene_Context& c) {
    HT_Rendition back = clear_background(c, rgb(18, 20, 32));

    const int split = c.width * 3 / 5;
    draw_box(c, view_of(c, {0, split, 0, c.height}, 0, 0));
    HT_Rendition right = view_of(c, {split, c.width, 0, c.height}, 1, 1);
    HI_Modify_Colors(right)->window_color = rgb(34, 30, 44);
    HI_Clear_Window(c.device, &right);
    draw_box(c, right);
}

Scene_Registration registration(
    {"3d", "wire box, patterned faces, markers, a cutting plane; perspective and mirrored ortho",
     draw});

}  // namespace
