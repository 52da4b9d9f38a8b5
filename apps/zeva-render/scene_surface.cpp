// Scene "surface": a rippled sheet as lit tristrips. On the left smooth, with
// vertex colours by height and vertex normals; on the right each triangle in a
// checker colour, lit by its facet normal, its back faces culled. Two lights
// and an ambient one; one cutting plane takes a corner off both.
#include <cmath>
#include <vector>

#include "scene.h"

namespace {

constexpr int cells = 24;
constexpr float half = 1.3f;

float height(float x, float z) {
    return 0.32f * std::sin(2.2f * x) * std::cos(1.8f * z) + 0.12f * std::cos(3.0f * (x + z));
}

HT_Vector normal_at(float x, float z) {
    const float e = 1e-3f;
    const float dx = (height(x + e, z) - height(x - e, z)) / (2 * e);
    const float dz = (height(x, z + e) - height(x, z - e)) / (2 * e);
    HT_Vector n{-dx, 1, -dz};
    n.normalize();
    return n;
}

// From deep blue in the troughs to warm yellow on the crests.
HT_RGB32 height_color(float y) {
    const float s = std::fmin(1.0f, std::fmax(0.0f, (y + 0.45f) / 0.9f));
    return rgb(unsigned(40 + 215 * s), unsigned(70 + 150 * s), unsigned(200 - 150 * s));
}

struct Sheet {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;
    std::vector<HT_RGB32> colors;
    std::vector<int> strips;
    std::vector<HT_Vector> facet_normals;
    std::vector<HT_RGB32> facet_colors;
};

// One strip per row of cells, its vertices alternating between the row's two edges.
Sheet make_sheet() {
    Sheet s;
    const float step = 2 * half / cells;
    for (int row = 0; row < cells; ++row) {
        const int first = int(s.points.size());
        for (int col = 0; col <= cells; ++col) {
            for (int edge = 0; edge < 2; ++edge) {
                const float x = -half + step * float(col), z = -half + step * float(row + edge);
                const float y = height(x, z);
                s.points.push_back({x, y, z});
                s.normals.push_back(normal_at(x, z));
                s.colors.push_back(height_color(y));
            }
        }
        const int count = int(s.points.size()) - first;
        s.strips.push_back(count);
        for (int k = 2; k < count; ++k) {
            const HT_Point &a = s.points[size_t(first + k - 2)],
                           &b = s.points[size_t(first + k - 1)], &c = s.points[size_t(first + k)];
            const HT_Vector u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - b.x, c.y - b.y, c.z - b.z};
            HT_Vector n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            if (n.y < 0) n = {-n.x, -n.y, -n.z};  // the sheet's upper side
            n.normalize();
            s.facet_normals.push_back(n);
            const int cell = (k - 2) / 2;
            s.facet_colors.push_back((cell + row) % 2 ? rgb(230, 90, 70) : rgb(240, 235, 220));
        }
    }
    return s;
}

HT_Rendition view_of(Scene_Context& c, HT_Int_Rectangle extent) {
    HT_Rendition r = HI_Make_Rendition(c.width, c.height);
    HT_Window_Data* window = HI_Modify_Window(r);
    window->extent = extent;
    window->clip = {extent.left, extent.right - 1, extent.bottom, extent.top - 1};
    r.set_camera(HI_Make_Camera({2.3f, 2.6f, -3.6f}, {0, -0.1f, 0}, {0, 1, 0}, 3.6f, 3.6f, 0),
                 true);
    HT_Light_Data* lights[] = {
        HI_Make_Light(HT_LIGHT_DISTANT, {0.85f, 0.8f, 0.7f}, {0.6f, 1.0f, -0.4f}),
        HI_Make_Light(HT_LIGHT_POINT, {0.25f, 0.35f, 0.6f}, {-1.8f, 1.2f, -0.8f}),
        HI_Make_Light(HT_LIGHT_AMBIENT, {0.18f, 0.18f, 0.22f}, {0, 0, 0}),
    };
    HT_Color_Data* colors = HI_Modify_Colors(r);
    HI_Assign(colors->lights, HI_Make_Light_List(3, lights));
    HI_Assign(colors->material,
              static_cast<HT_Material_Data*>(new HT_Material_Specular({0.5f, 0.5f, 0.5f}, 8)));
    // the host cuts away x - z > 1.4: the near right corner of the sheet
    const HT_Plane_D corner{1, 0, -1, -1.4};
    HI_Assign(HI_Modify_Pattern_Style(r)->cutting_planes, HI_Make_Plane_List(1, &corner));
    return r;
}

void draw(Scene_Context& c) {
    HT_Rendition back = clear_background(c, rgb(16, 18, 28));

    const Sheet s = make_sheet();
    const int split = c.width / 2;

    HT_Tristrip smooth = HI_Make<HT_Tristrip>(int(s.points.size()), s.points.data(),
                                              int(s.strips.size()), s.strips.data());
    smooth->set_vertex_normals(s.normals.data());
    smooth->set_vertex_colors(s.colors.data());
    const HT_Rendition left = view_of(c, {0, split, 0, c.height});
    HI_Draw_3D_Tristrip(c.device, &left, &smooth);

    HT_Tristrip checker = HI_Make<HT_Tristrip>(int(s.points.size()), s.points.data(),
                                               int(s.strips.size()), s.strips.data());
    const int facets = int(s.facet_normals.size());
    checker->set_segment_normals(facets, s.facet_normals.data());
    checker->set_segment_colors(facets, s.facet_colors.data());
    const HT_Rendition right = view_of(c, {split, c.width, 0, c.height});
    HT_Pattern_Style_Data* style = HI_Modify_Pattern_Style(right);
    style->cull_back_faces = true;
    HI_Draw_3D_Tristrip(c.device, &right, &checker);
}

Scene_Registration registration(
    {"surface",
     "rippled sheet as lit tristrips: vertex colours and normals, checker facets lit by facet "
     "normals and culled; two lights, an ambient one, a cutting plane",
     draw});

}  // namespace
