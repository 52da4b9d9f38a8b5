/*
 * Draws a lit model view with plain fixed-function OpenGL, as a picture to hold the driver's
 * against. load_reference_state fills the current context: the matrices first, then the lights,
 * which depend on the view matrix, then the material. reference_triangles unrolls an indexed mesh
 * into flat corner arrays in the host's mirrored frame, and draw_reference_triangles sends them in
 * one call. The two halves belong together, because the corner order made here is a front face
 * only under the clockwise rule set with the state.
 */
#include "model_reference.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unit(Vec a) {
    const double l = std::sqrt(dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}
Vec vec(const HT_Point& p) {
    return {p.x, p.y, p.z};
}

// Column-major matrices for OpenGL: a left-handed look-at turned into OpenGL's eye space
// (x right, y up, looking down -z), and a perspective with the far plane at infinity whose
// field at the target fills the window's height (the window is wider than high).
void camera_matrices(const Model_Camera& c, int w, int h, double view[16], double projection[16]) {
    // From (0, 0, -5) looking at the origin, f is +z and up x f gives r = +x, the left-handed
    // sense. The position must differ from the target and up must not lie along f, since unit
    // divides by the length.
    const Vec eye = vec(c.position), f = unit(vec(c.target) - eye);
    const Vec r = unit(cross(vec(c.up), f)), u = cross(f, r);
    const double m[16] = {r.x, u.x, -f.x, 0, r.y,          u.y,          -f.y,        0,
                          r.z, u.z, -f.z, 0, -dot(r, eye), -dot(u, eye), dot(f, eye), 1};
    std::copy(m, m + 16, view);
    const double d = std::sqrt(dot(vec(c.target) - eye, vec(c.target) - eye));
    // A point field / 2 above the target gets clip y = sy * field / 2 = d with w = d, so it lands
    // on the window's upper edge. Depth comes out as 1 - 2 * near / distance: -1 at the near
    // plane, approaching 1 far away.
    const double sy = 2 * d / c.field, sx = sy * h / w, near = 0.01 * d;
    const double p[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, -1, -1, 0, 0, -2 * near, 0};
    std::copy(p, p + 16, projection);
}

void reference_lights(const Model_Camera& camera) {
    Model_Light lights[model_light_count];
    model_lights(camera, lights);
    int next = 0;
    for (const Model_Light& l : lights) {
        const GLfloat color[4] = {l.color.red, l.color.green, l.color.blue, 1};
        if (l.type == HT_LIGHT_AMBIENT) {
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
            continue;
        }
        // Only lights that are not ambient take a number, so an ambient one in the list leaves no
        // gap.
        const GLenum light = GL_LIGHT0 + GLenum(next++);
        // a direction towards the light, given in world space under the view matrix
        const GLfloat towards[4] = {l.towards.x, l.towards.y, l.towards.z, 0};
        // OpenGL transforms the position by the modelview matrix current at this call, so the view
        // has to be loaded before.
        glLightfv(light, GL_POSITION, towards);
        glLightfv(light, GL_DIFFUSE, color);
        glLightfv(light, GL_SPECULAR, color);
        glEnable(light);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
}

void reference_material(const Model_Material& m) {
    // Rounds to the nearest 8-bit step: 0.5 becomes 128 / 255. Specular below is passed on
    // unrounded.
    const auto level = [](float v) { return GLfloat(std::lround(v * 255) / 255.0); };
    const GLfloat diffuse[4] = {level(m.diffuse.red), level(m.diffuse.green), level(m.diffuse.blue),
                                1};
    const GLfloat specular[4] = {m.specular.red, m.specular.green, m.specular.blue, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.gloss * 4);
}

}  // namespace

void load_reference_state(const Model_Mesh& mesh, const Model_Camera& camera, int width,
                          int height) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    double view[16], projection[16];
    camera_matrices(camera, width, height, view, projection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view);
    reference_lights(camera);
    reference_material(mesh.material);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CW);
}

Reference_Triangles reference_triangles(const Model_Mesh& mesh) {
    Reference_Triangles out;
    out.points.reserve(mesh.indices.size() * 3);
    out.normals.reserve(mesh.indices.size() * 3);
    // Testing t + 2 keeps an empty index list from wrapping below zero and drops one or two
    // leftover indices.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (size_t k : {t, t + 2, t + 1}) {
            const HT_Vector& n = mesh.normals[mesh.indices[k]];
            const HT_Point& p = mesh.points[mesh.indices[k]];
            out.normals.insert(out.normals.end(), {n.x, n.y, -n.z});
            out.points.insert(out.points.end(), {p.x, p.y, -p.z});
        }
    }
    return out;
}

void draw_reference_triangles(const Reference_Triangles& triangles) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // OpenGL reads the caller's vectors at glDrawArrays, so they must stay unchanged until then.
    glVertexPointer(3, GL_FLOAT, 0, triangles.points.data());
    glNormalPointer(GL_FLOAT, 0, triangles.normals.data());
    glDrawArrays(GL_TRIANGLES, 0, triangles.corners());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}
