// The view as the facet emulation reads it back from Mesa: which way a facet normal faces the
// eye, and which way a triangle winds on screen.
#pragma once

#include <GL/gl.h>

#include <array>

#include "platform_internal.h"

namespace zp::detail::facet_view {

using Position = std::array<double, 4>;
using Normal = std::array<float, 3>;

struct View {
    std::array<double, 16> mvp{};  // column-major, projection times modelview
    bool perspective = false;
    std::array<double, 3> eye{};  // object space: the eye position, or for ortho the direction
};                                // towards the viewer

inline std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The modelview is taken as affine (as every camera gives it); a projection with a w row that
// reads z is a perspective one, whose eye sits at the eye-space origin.
inline View current_view() {
    GLfloat m[16], p[16];
    real.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    real.glGetFloatv(GL_PROJECTION_MATRIX, p);
    View v;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(p[k * 4 + row]) * m[col * 4 + k];
            v.mvp[col * 4 + row] = sum;
        }
    v.perspective = p[11] != 0;
    const std::array<double, 3> c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    const std::array<double, 3> r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    const double det = dot(c0, r0);
    if (det == 0) return v;
    // rows of the inverse of the linear part are r0, r1, r2 over det
    const std::array<double, 3> target = v.perspective
                                             ? std::array<double, 3>{-m[12], -m[13], -m[14]}
                                             : std::array<double, 3>{0, 0, 1};
    v.eye = {dot(r0, target) / det, dot(r1, target) / det, dot(r2, target) / det};
    return v;
}

// +1 when the facet normal faces the viewer from the point, -1 when it faces away, 0 for neither.
inline int facing(const View& view, const Normal& facet, const std::array<double, 3>& point) {
    const std::array<double, 3> n{facet[0], facet[1], facet[2]};
    const std::array<double, 3> towards =
        view.perspective ? std::array<double, 3>{view.eye[0] - point[0], view.eye[1] - point[1],
                                                 view.eye[2] - point[2]}
                         : view.eye;
    const double d = dot(n, towards);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

inline std::array<double, 3> affine(const Position& p) {
    const double w = p[3] != 0 ? p[3] : 1;
    return {p[0] / w, p[1] / w, p[2] / w};
}

inline std::array<double, 3> clip_xyw(const View& view, const Position& p) {
    std::array<double, 3> out{};
    const int rows[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) out[i] += view.mvp[k * 4 + rows[i]] * p[k];
    return out;
}

}  // namespace zp::detail::facet_view
