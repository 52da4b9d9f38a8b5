// OpenGL's own fixed-function picture of a model view, made without the host or the driver:
// the tests compare the driver's picture with it, the benchmarks its speed.
#pragma once

#include <GL/gl.h>

#include <vector>

#include <model_view.h>

// Matrices, lights and material of the view for the current context, depth test on.
void load_reference_state(const Model_Mesh& mesh, const Model_Camera& camera, int width,
                          int height);

// The file's right-handed, counter-clockwise triangles in the host's frame (z mirrored, each
// triangle's last two corners swapped so that its front is clockwise), three corners each.
struct Reference_Triangles {
    std::vector<GLfloat> points, normals;
    GLsizei corners() const { return GLsizei(points.size() / 3); }
};
Reference_Triangles reference_triangles(const Model_Mesh& mesh);

// One glDrawArrays of the triangles from client arrays.
void draw_reference_triangles(const Reference_Triangles& triangles);
