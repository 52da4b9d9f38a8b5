// What the linestrip and markerstrip tests share: world points on pixel
// centres of the default view, lights, the lighting equation of one distant
// light, and the immediate-mode calls of a trace read back as indices.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "pipeline/strip_cache.h"
#include "test_3d_support.h"

// The default camera looks from z = -5 at the origin with a 2 x 2 field; on the
// 64 x 48 window the plane z = 0 maps x to (0.75 x + 1) 32 and y to (y + 1) 24.
inline HT_Point at(int px, int py) {
    return {((float(px) + 0.5f) / 32.0f - 1.0f) / 0.75f, (float(py) + 0.5f) / 24.0f - 1.0f, 0.0f};
}

// One distant light shining from the eye's side along the view axis.
inline void use_light(const HT_Rendition& r, HT_RGB color = {1, 1, 1}) {
    HT_Light_Data* light = HI_Make_Light(HT_LIGHT_DISTANT, color, HT_Point{0, 0, -1});
    HI_Assign(HI_Modify_Colors(r)->lights, HI_Make_Light_List(1, &light));
}

inline void use_lights(const HT_Rendition& r, int type, int count) {
    std::vector<HT_Light_Data*> lights;
    for (int k = 0; k < count; ++k)
        lights.push_back(HI_Make_Light(type, HT_RGB{1, 1, 1}, HT_Point{0, 0, -1}));
    HI_Assign(HI_Modify_Colors(r)->lights, HI_Make_Light_List(count, lights.data()));
}

// A unit normal at the angle whose cosine with the light is c.
inline HT_Vector facing(float c) {
    return {0, std::sqrt(1 - c * c), -c};
}

// The one distant light of use_light, without ambient or specular terms: the
// cosine times the light colour times the diffuse colour.
inline RGBA lit(float cosine, HT_RGB32 diffuse) {
    const RGBA d = rgba_of(diffuse);
    const auto channel = [cosine](int v) { return int(std::lround(cosine * float(v))); };
    return {channel(d.r), channel(d.g), channel(d.b), 255};
}

inline HT_RGB32 byte_color(HT_RGB c) {
    return rgb32(unsigned(std::lround(c.red * 255)), unsigned(std::lround(c.green * 255)),
                 unsigned(std::lround(c.blue * 255)));
}

// The driver's cache on a record, read through its layout.
inline const OGL_Strip_Cache* strip_cache_of(const HT_Segment_Set_Data& g) {
    return static_cast<const OGL_Strip_Cache*>(g.cached_data);
}

// Which element of an array a traced pointer argument points at, or -1.
template <class T>
int element_of(const zp::GLCall& call, const T* array, int count) {
    const uintptr_t p = call.raw.at(0), base = uintptr_t(array);
    if (!array || p < base || p >= base + sizeof(T) * size_t(count)) return -1;
    return int((p - base) / sizeof(T));
}

// The immediate-mode calls of a trace as one line: "[" and "]" for glBegin and
// glEnd, v/d for float/double vertices, c/C for segment/vertex colours, n/N
// for segment/vertex normals, each with its index.
inline std::string immediate_calls(const zp::Trace& trace, const HT_Segment_Set_Data& g) {
    std::string out;
    const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    const int n = g.point_count, s = g.segment_count;
    for (const zp::GLCall& c : trace.calls()) {
        if (c.name == "glBegin") add("[");
        if (c.name == "glEnd") add("]");
        if (c.name == "glVertex3fv") add("v" + std::to_string(element_of(c, g.points, n)));
        if (c.name == "glVertex3dv") add("d" + std::to_string(element_of(c, g.points_d, n)));
        if (c.name == "glColor3fv") {
            const int t = element_of(c, g.segment_rgb, s);
            add(t >= 0 ? "c" + std::to_string(t)
                       : "C" + std::to_string(element_of(c, g.vertex_rgb, n)));
        }
        if (c.name == "glNormal3fv") {
            const int t = element_of(c, g.segment_normals, s);
            add(t >= 0 ? "n" + std::to_string(t)
                       : "N" + std::to_string(element_of(c, g.vertex_normals, n)));
        }
    }
    return out;
}
