// What the tristrip, lighting, material and strip-cache tests share: strips in
// the plane z = 0 seen by the default camera, lights, materials, and readings
// of OpenGL's lighting state and of the strip cache.
#pragma once

#include <cmath>
#include <vector>

#include "pipeline/strip_cache.h"
#include "test_3d_support.h"

// The default camera maps world (x, y, 0) to window pixel (32 + 24 x, 24 + 24 y).
inline int pixel_x(float x) {
    return int(std::floor(32.0f + 24.0f * x));
}
inline int pixel_y(float y) {
    return int(std::floor(24.0f + 24.0f * y));
}

// How many pixels of the square |x|, |y| < 0.45 show the red contrast colour and
// how many the white surface, in a picture read back from the window.
struct Pattern_Pixels {
    int contrast = 0, surface = 0;
};

inline Pattern_Pixels count_pattern_pixels(const zp::Image& image) {
    Pattern_Pixels counts;
    for (int y = pixel_y(-0.45f); y < pixel_y(0.45f); ++y) {
        for (int x = pixel_x(-0.45f); x < pixel_x(0.45f); ++x) {
            const uint32_t rgb = image.pixel(x, y) & 0xFFFFFFu;
            counts.contrast += rgb == 0x0000FFu;
            counts.surface += rgb == 0xFFFFFFu;
        }
    }
    return counts;
}

// A zigzag strip of n vertices from x0 rightwards in steps of dx between y0 and
// y1: even vertices at y0, odd ones at y1. Its first triangle, in list order,
// winds towards the camera (its normal is -z).
inline std::vector<HT_Point> zigzag(int n, float x0, float dx, float y0, float y1, float z = 0) {
    std::vector<HT_Point> p;
    for (int k = 0; k < n; ++k) p.push_back({x0 + dx * float(k / 2), k % 2 ? y1 : y0, z});
    return p;
}

inline const HT_Vector toward_camera{0, 0, -1};
inline const HT_Vector away_from_camera{0, 0, 1};

inline std::vector<HT_Vector> same_normals(size_t n, HT_Vector v) {
    return std::vector<HT_Vector>(n, v);
}

inline HT_Tristrip make_tristrip(const std::vector<HT_Point>& points,
                                 const std::vector<int>& strips = {}) {
    return HI_Make<HT_Tristrip>(int(points.size()), points.data(), int(strips.size()),
                                strips.empty() ? nullptr : strips.data());
}

inline void set_lights(const HT_Rendition& r, std::vector<HT_Light_Data*> lights) {
    HI_Assign(HI_Modify_Colors(r)->lights, HI_Make_Light_List(int(lights.size()), lights.data()));
}

inline HT_Light_Data* distant(HT_RGB color, HT_Point direction) {
    return HI_Make_Light(HT_LIGHT_DISTANT, color, direction);
}

// A white light from the camera's side.
inline HT_Light_Data* headlight() {
    return distant({1, 1, 1}, {0, 0, -1});
}

template <class M>
void set_material(const HT_Rendition& r, M* material) {
    HI_Assign(HI_Modify_Colors(r)->material, static_cast<HT_Material_Data*>(material));
}

// A material without specular reflection, so that lit colours are diffuse alone.
inline HT_Material_Specular* matte() {
    return new HT_Material_Specular({0, 0, 0}, 0);
}

struct GL4 {
    float v[4];
};

inline GL4 light_value(int light, GLenum name) {
    GL4 out{{0, 0, 0, 0}};
    glGetLightfv(GLenum(GL_LIGHT0 + light), name, out.v);
    return out;
}

inline GL4 material_value(GLenum name) {
    GL4 out{{0, 0, 0, 0}};
    glGetMaterialfv(GL_FRONT, name, out.v);
    return out;
}

inline GL4 model_ambient() {
    GL4 out{{0, 0, 0, 0}};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, out.v);
    return out;
}

inline ::testing::AssertionResult near4(const GL4& observed, std::vector<float> expected,
                                        float tolerance = 1e-6f) {
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(observed.v[k] - expected[size_t(k)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "observed " << observed.v[0] << " " << observed.v[1] << " " << observed.v[2]
                   << " " << observed.v[3] << ", expected " << expected[0] << " " << expected[1]
                   << " " << expected[2] << " " << expected[3];
    }
    return ::testing::AssertionSuccess();
}

// The tristrip's strip cache as the driver left it, or null.
inline const OGL_Strip_Cache* strip_cache_of(const HT_Tristrip& t) {
    return static_cast<const OGL_Strip_Cache*>(t->cached_data);
}

inline std::vector<unsigned> cache_indices(const OGL_Strip_Cache& c) {
    return std::vector<unsigned>(c.indices, c.indices + c.index_count);
}

inline std::vector<int> cache_starts(const OGL_Strip_Cache& c) {
    return std::vector<int>(c.strip_starts, c.strip_starts + c.strip_count);
}

inline bool is_draw_call(const std::string& name) {
    return name == "glDrawArrays" || name == "glDrawElements" || name == "glBegin";
}

inline size_t draw_call_count(const zp::Trace& trace) {
    size_t n = 0;
    for (const zp::GLCall& c : trace.calls()) n += is_draw_call(c.name);
    return n;
}

// The immediate-mode blocks as text: "strip 0 1 2; triangles 1 0 2; ", the
// numbers being the vertices sent, read back from their pointers.
template <class P>
std::string immediate_blocks(const zp::Trace& trace, const P* points) {
    std::string out;
    for (const zp::GLCall& c : trace.calls()) {
        if (c.name == "glBegin")
            out += c.args[0] == "GL_TRIANGLE_STRIP" ? "strip"
                   : c.args[0] == "GL_TRIANGLES"    ? "triangles"
                                                    : c.args[0];
        else if (c.name == "glEnd")
            out += "; ";
        else if (c.name == "glVertex3fv" || c.name == "glVertex3dv")
            out += " " + std::to_string((c.raw[0] - uintptr_t(points)) / sizeof(P));
    }
    return out;
}
