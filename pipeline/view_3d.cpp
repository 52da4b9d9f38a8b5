/*
 * Turns a window's camera, extent and matrices into the OpenGL state for 3D drawing. The work is
 * split in two: the build step fills an OGL_View_3D without touching OpenGL, and the load step
 * sends it to the device and records the window id as view_key. A later call for the same window
 * can then skip both steps. Matrices are stored row-major for row vectors, which in memory is the
 * column-major layout OpenGL expects, so nothing is transposed.
 */
#include "pipeline/view_3d.h"

#include <cmath>
#include <cstring>

#include "core/extensions.h"
#include "dc/dc_view.h"

namespace {

// The camera fields the view needs, widened to doubles.
struct Camera_Reading {
    bool perspective;
    bool stretched;
    // A fraction of the eye distance, not a length: 0.01 at distance 5 puts the near plane 0.05 in
    // front of the eye.
    double near_limit;
    double distance;  // computed in the camera's own precision
    // Extents at the target, one eye distance from the eye; the perspective scale 2d/width relies
    // on that.
    double field_width, field_height;
    // A multiple of the eye distance: the orthographic depth range reaches ortho_depth * distance
    // to either side of the target.
    double ortho_depth;
};

// A camera without data gets the host's single-precision default first.
bool read_camera(const HT_Camera& camera, Camera_Reading& out) {
    camera.allocate(0);
    const HT_Camera_Data* c = camera.data;
    if (!c) return false;
    out.perspective = c->projection == 0;
    out.stretched = c->stretched;
    out.near_limit = c->near_limit;
    out.distance = camera.eye_distance();
    const HT_Camera_Field_D field = camera.field();
    out.field_width = field.width;
    out.field_height = field.height;
    // The precision tag decides which derived struct the data really is, so it must be tested
    // before the cast.
    out.ortho_depth = c->precision == 1
                          ? static_cast<const HT_Camera_Double_Data*>(c)->ortho_depth
                          : double(static_cast<const HT_Camera_Single_Data*>(c)->ortho_depth);
    return true;
}

// Hands f a double or a float array according to the precision tag, so f must be generic over the
// element type.
template <class F>
void with_elements(const HT_Matrix_Data& m, F f) {
    if (m.precision == 1)
        f(static_cast<const HT_Matrix_Double_Data&>(m).elements);
    else
        f(static_cast<const HT_Matrix_Single_Data&>(m).elements);
}

// Row-major product, each sum accumulated in a float; double elements enter
// every product as doubles.
template <class T>
void multiply_into_float(const T* modelling, const GLfloat* view, GLfloat* out) {
    // out must not overlap view, whose elements are still read after the first results have been
    // written.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += modelling[4 * i + k] * view[4 * k + j];
            out[4 * i + j] = sum;
        }
    }
}

// Takes the upper-left 3x3 block of a 4x4 matrix and skips the translation; the caller uses the
// sign only.
double determinant_3x3(const GLfloat* m) {
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9],
                 i = m[10];
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Runs on the floats after narrowing, so it also catches a double too large for a float as well as
// a division by zero.
template <std::size_t N>
bool all_finite(const GLfloat (&m)[N]) {
    for (GLfloat x : m)
        if (!std::isfinite(x)) return false;
    return true;
}

// The projection keeps the whole field visible in its proportions unless the
// camera is stretched; the far plane is at infinity for a perspective camera.
void build_projection(const Camera_Reading& camera, const HT_Window_Data& window, double W,
                      double H, GLfloat out[16]) {
    double ax = 1.0, ay = 1.0;
    if (!camera.stretched) {
        // Shrinks one axis to fit. A 2x2 field in an 800x400 window gives g = 1 and v = 0.5, so ax
        // = 0.5 and the field fills the middle half of the width.
        const double g = camera.field_height / camera.field_width, v = H / W;
        if (g > v)
            ax = v / g;
        else
            ay = g / v;
    }
    // Mirrors x, which also reverses the winding on screen; build_3d_view flips its front face to
    // match.
    if (window.handedness == 1) ax = -ax;

    const double d = camera.distance;
    double p[16] = {};
    if (camera.perspective) {
        p[0] = 2.0 * d * ax / camera.field_width;
        p[5] = 2.0 * d * ay / camera.field_height;
        // With w = -z this gives a depth of 1 - 2 * near_limit * d / -z: -1 at the near plane,
        // approaching 1 at infinity.
        p[10] = -1.0;
        p[11] = -1.0;
        p[14] = -2.0 * camera.near_limit * d;
    } else {
        p[0] = 2.0 * ax / camera.field_width;
        p[5] = 2.0 * ay / camera.field_height;
        p[10] = -(1.0 / camera.ortho_depth) / d;
        p[15] = 1.0;
    }
    for (int k = 0; k < 16; ++k) out[k] = GLfloat(p[k]);
}

// An extent larger than the window cannot be a viewport of its own size on every
// board: the window becomes the viewport and the projection maps the extent's part
// of normalised device space onto it.
void fit_extent(const OGL_Device& device, const HT_Int_Rectangle& e, OGL_View_3D& view) {
    const int W = e.right - e.left, H = e.top - e.bottom;
    if (W <= device.window_width && H <= device.window_height) {
        view.viewport[0] = e.left;
        view.viewport[1] = e.bottom;
        view.viewport[2] = W;
        view.viewport[3] = H;
        return;
    }
    const double ww = device.window_width, wh = device.window_height;
    const double sx = W / ww, sy = H / wh;
    // For an extent 0..2000 in a window 1000 wide, sx = 2 and tx = 1, so the extent's centre lands
    // on the window's right edge.
    const double tx = (e.left + e.right) / ww - 1.0, ty = (e.bottom + e.top) / wh - 1.0;
    GLfloat* p = view.projection;
    p[0] = GLfloat(p[0] * sx);
    p[5] = GLfloat(p[5] * sy);
    // The shift has to be multiplied by clip w, which is p[11] * z + p[15]. Perspective therefore
    // uses the z column and orthographic the constant one.
    p[8] = GLfloat(p[11] * tx);
    p[9] = GLfloat(p[11] * ty);
    p[12] = GLfloat(p[15] * tx);
    p[13] = GLfloat(p[15] * ty);
    view.viewport[0] = 0;
    view.viewport[1] = 0;
    view.viewport[2] = device.window_width;
    view.viewport[3] = device.window_height;
}

}  // namespace

void eye_view_matrix(const HT_Window_Data& window, GLfloat view[16]) {
    window.view_matrix.allocate(1, true);
    const HT_Matrix_Data* m = window.view_matrix.data;
    for (int k = 0; k < 16; ++k) view[k] = k % 5 == 0 ? 1.0f : 0.0f;
    if (m)
        with_elements(*m, [view](const auto* elements) {
            for (int k = 0; k < 16; ++k) view[k] = GLfloat(elements[k]);
        });
    // OpenGL looks down -z: the view's depth output changes sign
    for (int k : {2, 6, 10, 14}) view[k] = -view[k];
    // The camera is not allocated here: without data no eye distance is applied, so build_3d_view
    // calls read_camera first.
    const HT_Camera_Data* camera = window.camera.data;
    if (camera && camera->projection == 0)
        view[14] = GLfloat(double(view[14]) - window.camera.eye_distance());
}

bool modelling_product(const HT_Window_Data& window, const GLfloat view[16], GLfloat out[16]) {
    const HT_Matrix_Data* m = window.modelling_matrix.data;
    if (!m || !m->not_identity) {
        std::memcpy(out, view, 16 * sizeof(GLfloat));
        return false;
    }
    with_elements(*m,
                  [view, out](const auto* elements) { multiply_into_float(elements, view, out); });
    return true;
}

void build_3d_view(const OGL_Device& device, const HT_Rendition_Data& rendition,
                   OGL_View_3D& view) {
    const HT_Window_Data& window = *rendition.window;
    view = OGL_View_3D{};
    view.winding = GL_CW;
    Camera_Reading camera{};
    if (!read_camera(window.camera, camera)) return;

    const HT_Int_Rectangle& e = window.extent;
    build_projection(camera, window, double(e.right - e.left), double(e.top - e.bottom),
                     view.projection);
    fit_extent(device, e, view);

    eye_view_matrix(window, view.view);
    const bool multiplied = modelling_product(window, view.view, view.modelview);
    if (multiplied) {
        double det = determinant_3x3(view.modelview);
        // The depth sign change makes an unmirrored view's determinant negative, hence GL_CW. A
        // modelling matrix that mirrors x turns it positive and gives GL_CCW.
        if (window.handedness == 1) det = -det;
        view.winding = det > 0.0 ? GL_CCW : GL_CW;
    } else {
        view.winding = window.handedness == 1 ? GL_CCW : GL_CW;
    }

    // a zero field, eye distance or ortho depth leaves nothing OpenGL could draw
    view.drawable = window.view_matrix.data && camera.distance > 0.0 &&
                    all_finite(view.projection) && all_finite(view.modelview);
}

void load_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, const OGL_View_3D& view,
                  bool facet_front_face) {
    const HT_Window_Data& window = *rendition.window;
    device.set_scissor(window.clip);
    apply_render_modes(device, rendition);
    device.set_depth_test(window.hidden_surfaces);
    glViewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection);
    glMatrixMode(GL_MODELVIEW);
    std::memcpy(device.gl_view_matrix, view.view, sizeof device.gl_view_matrix);
    device.set_front_face(facet_front_face ? OGL_FACET_FRONT_FACE : view.winding);
    glLoadMatrixf(view.modelview);
    device.view_key = window.id;
}

void set_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool facet_front_face) {
    // Unlike ensure_3d_view, this loads the view without looking at drawable.
    OGL_View_3D view;
    build_3d_view(device, rendition, view);
    load_3d_view(device, rendition, view, facet_front_face);
}

void restore_front_face(OGL_Device& device) {
    device.set_front_face(device.front_face_saved);
}

bool ensure_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool facet_front_face) {
    // A matching key is not enough: when the render modes cannot be applied on the hit, the whole
    // view is built and loaded again.
    if (device.view_key == rendition.window->id && apply_render_modes_on_hit(device, rendition)) {
        if (facet_front_face)
            device.set_front_face(OGL_FACET_FRONT_FACE);
        else
            restore_front_face(device);
        return true;
    }
    OGL_View_3D view;
    build_3d_view(device, rendition, view);
    // Leaving before the load keeps view_key and the OpenGL matrices as they were.
    if (!view.drawable) return false;
    load_3d_view(device, rendition, view, facet_front_face);
    return true;
}
