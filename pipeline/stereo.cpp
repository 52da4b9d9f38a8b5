#include "pipeline/stereo.h"

#include <cmath>

#include "core/extensions.h"
#include "dc/dc_view.h"
#include "pipeline/lighting.h"
#include "pipeline/view_3d.h"

namespace {

GLenum eye_buffer(const OGL_Device& device) {
    return device.left_eye ? GL_BACK_LEFT : GL_BACK_RIGHT;
}

// The obliquity as floats, whatever the camera's precision.
HT_Camera_Obliquity_D read_obliquity(const HT_Camera_Data& camera) {
    if (camera.precision == 1) {
        const HT_Camera_Obliquity_D& o =
            static_cast<const HT_Camera_Double_Data&>(camera).obliquity;
        return {double(float(o.x)), double(float(o.y))};
    }
    const HT_Camera_Obliquity& o = static_cast<const HT_Camera_Single_Data&>(camera).obliquity;
    return {double(o.x), double(o.y)};
}

// One eye's camera, made double precision and its own before it is moved.
void make_eye_camera(const HT_Camera& camera, const HT_Camera_Obliquity_D& obliquity,
                     double sideways) {
    camera.convert_to_double();
    HT_Camera_Double_Data* c = static_cast<HT_Camera_Double_Data*>(camera.modify());
    if (!c) return;
    c->set_obliquity(obliquity);
    c->dolly({sideways, 0.0, 0.0});
}

// The eye offset s grows with the field; each eye turns by the angle s makes at
// the eye distance and moves sideways by the part of s convergence leaves.
void make_eye_cameras(OGL_Device& device, const HT_Window_Data& window) {
    HT_Camera c = window.camera;
    c.allocate(1);
    if (!c.data) return;
    const double width = c.field().width;
    const double s = window.stereo_separation * width * 0.08;
    const double k = 1.0 - window.stereo_convergence;
    const double d = c.eye_distance();
    const double theta = std::atan2(s, d);
    const HT_Camera_Obliquity_D o = read_obliquity(*c.data);

    device.right_camera = c;
    device.left_camera = device.right_camera;
    make_eye_camera(device.left_camera, {o.x - theta, o.y}, k * s);
    make_eye_camera(device.right_camera, {o.x + theta, o.y}, -k * s);
}

// The eye rendition takes its camera and tells the host it is an eye's.
void make_eye_rendition(const HT_Rendition& eye, const HT_Camera& camera,
                        const HT_Rendition_Data& drawn) {
    eye.set_camera(camera, false);
    const uint32_t flags = drawn.pattern_style->flags | HT_STYLE_EYE_RENDITION;
    if (!eye.data || eye->pattern_style->flags == flags) return;
    HT_Rendition_Data* record = eye.modify();
    if (!record) return;
    HT_Pattern_Style_Data* style = HT_Modify(record->pattern_style);
    if (style) style->flags = flags;
}

// modelling x the eye's viewing matrix in OpenGL eye space, as set_3d_view builds it
void eye_modelview(const HT_Rendition& eye, GLfloat out[16]) {
    const HT_Window_Data& window = *eye->window;
    GLfloat view[16];
    eye_view_matrix(window, view);
    modelling_product(window, view, out);
}

}  // namespace

bool wants_stereo(const OGL_Device& device, const HT_Rendition_Data& rendition) {
    if (!device.stereo_on || device.stereo_pass || device.eye_passes) return false;
    const HT_Camera& camera = rendition.window->camera;
    camera.allocate(0);
    return camera.data && camera->projection == 0;
}

void prepare_eye_renditions(OGL_Device& device, const HT_Rendition& rendition) {
    device.right_rendition = rendition;
    device.left_rendition = device.right_rendition;
    device.stereo_key = rendition->id;
    const HT_Window_Data& window = *rendition->window;
    // eye cameras that were never made cannot serve an unchanged view either
    if (device.view_key != window.id || !device.left_camera.data || !device.right_camera.data)
        make_eye_cameras(device, window);
    make_eye_rendition(device.left_rendition, device.left_camera, *rendition.data);
    make_eye_rendition(device.right_rendition, device.right_camera, *rendition.data);
}

bool set_stereo_view(OGL_Device& device, const HT_Rendition& rendition, bool facet_front_face) {
    const HT_Rendition& eye = current_eye_rendition(device);
    if (!eye.data || !device.left_rendition.data || !device.right_rendition.data) return false;
    OGL_View_3D view;
    build_3d_view(device, *eye.data, view);
    if (!view.drawable) return false;
    load_3d_view(device, *eye.data, view, facet_front_face);
    eye_modelview(device.left_rendition, device.left_modelview);
    eye_modelview(device.right_rendition, device.right_modelview);
    // the next primitive of the same view is a hit, whatever its eye
    device.view_key = rendition->window->id;
    return true;
}

// Planes and lights live in eye space: in use, they follow the eye.
void switch_eye(OGL_Device& device) {
    device.left_eye = !device.left_eye;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(device.left_eye ? device.left_modelview : device.right_modelview);
    device.select_draw_buffer(eye_buffer(device));
    const HT_Rendition& eye = current_eye_rendition(device);
    if (!eye.data) return;
    planes_follow_view(device, *eye->window);
    lights_follow_view(device, *eye->window);
}

void begin_stereo(OGL_Device& device, const HT_Rendition& rendition) {
    device.stereo_pass = true;
    if (device.back_buffer_selected) {
        device.back_buffer_selected = false;
        device.select_draw_buffer(eye_buffer(device));
    }
    if (device.stereo_key != rendition->id) prepare_eye_renditions(device, rendition);
}

bool ensure_stereo_view(OGL_Device& device, const HT_Rendition& rendition, bool facet_front_face) {
    if (device.view_key != rendition->window->id ||
        !apply_render_modes_on_hit(device, *rendition.data))
        return set_stereo_view(device, rendition, facet_front_face);
    if (facet_front_face)
        device.set_front_face(OGL_FACET_FRONT_FACE);
    else
        restore_front_face(device);
    return true;
}

void switch_host_eye(OGL_Device& device) {
    device.left_eye = !device.left_eye;
    device.select_draw_buffer(eye_buffer(device));
}

void resume_eye_view(OGL_Device& device, const HT_Rendition_Data& rendition) {
    if (device.view_key != rendition.window->id) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(device.left_eye ? device.left_modelview : device.right_modelview);
}
