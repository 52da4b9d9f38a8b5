// Scene "strips": a lit helix of line segments with one normal per vertex, a
// zigzag coloured per segment, a dashed opaque frame of two strips drawn from
// the strip cache, and a lit ball of markers coloured per vertex, of which a
// marker list picks a ring; one distant and one ambient light.
#include <cmath>
#include <vector>

#include "scene.h"

namespace {

HT_Rendition view_of(Scene_Context& c) {
    HT_Rendition r = HI_Make_Rendition(c.width, c.height);
    r.set_camera(HI_Make_Camera({1.5f, 2.0f, -6.0f}, {0, 0, 0}, {0, 1, 0}, 4.2f, 4.2f, 0), true);
    HT_Light_Data* lights[2] = {
        HI_Make_Light(HT_LIGHT_DISTANT, HT_RGB{1, 0.95f, 0.85f}, HT_Point{-0.5f, 0.7f, -1}),
        HI_Make_Light(HT_LIGHT_AMBIENT, HT_RGB{0.15f, 0.15f, 0.2f}, HT_Point{0, 0, 0})};
    HI_Assign(HI_Modify_Colors(r)->lights, HI_Make_Light_List(2, lights));
    return r;
}

// A helix round the y axis with the normals pointing away from the axis.
void draw_helix(Scene_Context& c, const HT_Rendition& r) {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;
    for (int k = 0; k <= 240; ++k) {
        const float a = float(k) * 0.1f, y = float(k) / 120.0f - 1.0f;
        points.push_back({1.1f * std::cos(a) - 0.6f, y, 1.1f * std::sin(a)});
        normals.push_back({std::cos(a), 0, std::sin(a)});
    }
    HT_Linestrip helix = HI_Make<HT_Linestrip>(int(points.size()), points.data());
    helix->set_vertex_normals(normals.data());
    HI_Modify_Colors(r)->color = rgb(90, 170, 255);
    HI_Modify_Line(r)->weight = 2;
    HI_Draw_3D_Linestrip(c.device, &r, &helix);
    HI_Modify_Line(r)->weight = 1;
}

// A zigzag in front, each segment its own colour, unlit.
void draw_zigzag(Scene_Context& c, const HT_Rendition& r) {
    std::vector<HT_Point> points;
    std::vector<HT_RGB32> colors;
    for (int k = 0; k <= 12; ++k) {
        points.push_back({-1.8f + 0.3f * float(k), k % 2 ? -0.9f : -1.3f, -1.0f});
        if (k < 12) colors.push_back(rgb(255 - 20 * unsigned(k), 60 + 15 * unsigned(k), 40));
    }
    HT_Linestrip zigzag = HI_Make<HT_Linestrip>(int(points.size()), points.data());
    zigzag->set_segment_colors(int(colors.size()), colors.data());
    HI_Draw_3D_Linestrip(c.device, &r, &zigzag);
}

// The top and the bottom edge of a frame behind everything: two strips, dashed
// over a solid contrast pass.
void draw_frame(Scene_Context& c, const HT_Rendition& r) {
    const std::vector<HT_Point> points = {{-1.9f, 1.6f, 1.5f}, {0.0f, 1.8f, 1.5f},
                                          {1.9f, 1.6f, 1.5f},  {-1.9f, -1.9f, 1.5f},
                                          {0.0f, -2.1f, 1.5f}, {1.9f, -1.9f, 1.5f}};
    const int strips[2] = {3, 3};
    HT_Linestrip frame = HI_Make<HT_Linestrip>(6, points.data(), 2, strips);
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = rgb(250, 230, 120);
    colors->contrast_color = rgb(150, 70, 200);
    HI_Modify_Line(r)->pattern = 1;
    HI_Modify_Pattern_Style(r)->mode = 1;
    HI_Draw_3D_Linestrip(c.device, &r, &frame);
    HI_Modify_Line(r)->pattern = 0;
    HI_Modify_Pattern_Style(r)->mode = 0;
}

// Markers over a ball, lit from their normals; a marker list picks its equator.
void draw_ball(Scene_Context& c, const HT_Rendition& r) {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;
    std::vector<HT_RGB32> colors;
    std::vector<int> equator;
    const int rings = 24, around = 48;
    for (int i = 0; i <= rings; ++i) {
        const float polar = 3.14159265f * float(i) / float(rings);
        for (int j = 0; j < around; ++j) {
            const float a = 6.2831853f * float(j) / float(around);
            const HT_Vector n{std::sin(polar) * std::cos(a), std::cos(polar),
                              std::sin(polar) * std::sin(a)};
            if (2 * i == rings) equator.push_back(int(points.size()));
            points.push_back({1.2f + 0.8f * n.x, 0.3f + 0.8f * n.y, 0.8f * n.z});
            normals.push_back(n);
            colors.push_back(rgb(120 + unsigned(135 * i / rings), 200, 255 - unsigned(5 * j)));
        }
    }
    HT_Markerstrip ball = HI_Make<HT_Markerstrip>(int(points.size()), points.data());
    ball->set_vertex_normals(normals.data());
    ball->set_vertex_colors(colors.data());
    HI_Draw_3D_Markerstrip(c.device, &r, &ball);

    // the equator again, a little larger, in the rendition colour
    std::vector<HT_Point> ring = points;
    for (HT_Point& p : ring) p = {1.2f + 1.15f * (p.x - 1.2f), p.y, 1.15f * p.z};
    equator.back() = ~equator.back();
    HT_Markerstrip list = HI_Make<HT_Markerstrip>(int(ring.size()), ring.data());
    list->set_connectivity(int(equator.size()), equator.data());
    HI_Modify_Colors(r)->color = rgb(255, 255, 255);
    HI_Draw_3D_Markerstrip(c.device, &r, &list);
}

void draw(Scene_Context& c) {
    HT_Rendition r = view_of(c);
    HI_Modify_Colors(r)->window_color = rgb(16, 18, 28);
    HI_Clear_Window(c.device, &r);
    HI_Clear_Depth(c.device, &r);
    draw_frame(c, r);
    draw_helix(c, r);
    draw_zigzag(c, r);
    draw_ball(c, r);
}

Scene_Registration registration(
    {"strips",
     "lit helix linestrip, per-segment colours, dashed opaque frame from the strip cache, lit "
     "marker ball with vertex colours and a marker list",
     draw});

}  // namespace
