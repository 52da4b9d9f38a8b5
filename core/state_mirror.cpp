// The OpenGL state mirror: every state change of the driver compares with the
// copy it keeps and calls OpenGL only when the value differs.
#include <algorithm>

#include "core/ogl_device.h"

void OGL_Device::forget_cached_state() {
    cutting_state = 2;
    light_state = 2;
    for (int k = 0; k < 4; ++k) {
        ambient_cache[k] = diffuse_cache[k] = ambient_cache_material[k] = specular_cache[k] =
            emission_cache[k] = -1.0f;
        scissor_box[k] = unknown_scissor_box[k];
    }
    // the context may hold any shininess an earlier picture left
    gloss_cache = -1.0f;
    view_key = 0;
    applied_cutting_id = applied_clip_id = applied_light_id = applied_texture_id = 0;
    current_color = 0;
    line_width = -1;
}

// Colour 0 means "nothing sent yet", so it is sent every time.
void OGL_Device::set_color(HT_RGB32 c) {
    if (c == current_color && c != 0) return;
    current_color = c;
    glColor4ub(GLubyte(c >> 16), GLubyte(c >> 8), GLubyte(c), GLubyte(c >> 24));
}

// Index i >= 0 selects the complement of host pattern i, index -i-1 the pattern itself.
const GLubyte* OGL_Device::polygon_stipple_bits(int i) const {
    return i >= 0 ? stipple_inverses[i].rows : stipple_patterns[~i].rows;
}

void OGL_Device::set_polygon_stipple(int i) {
    polygon_stipple = i;
    glPolygonStipple(polygon_stipple_bits(i));
}

void OGL_Device::set_line_stipple(int i) {
    line_stipple = i;
    glLineStipple(line_stipples[i].factor, line_stipples[i].pattern);
}

namespace {

// Far beyond any window, yet small enough that no width, and no x + width
// inside OpenGL, overflows an int.
constexpr int scissor_limit = 1 << 29;

int clamp_scissor(int v) {
    return std::clamp(v, -scissor_limit, scissor_limit);
}

// The box OpenGL is given: clamped, and every empty box the one empty box.
void scissor_box_of(const HT_Int_Rectangle& rect, int box[4]) {
    box[0] = clamp_scissor(rect.left);
    box[1] = clamp_scissor(rect.right);
    box[2] = clamp_scissor(rect.bottom);
    box[3] = clamp_scissor(rect.top);
    if (box[0] > box[1] || box[2] > box[3]) {
        box[0] = box[2] = 0;
        box[1] = box[3] = -1;
    }
}

}  // namespace

void OGL_Device::set_scissor(const HT_Int_Rectangle& rect) {
    ogl_enable(scissor_test_on, GL_SCISSOR_TEST, true);
    int box[4];
    scissor_box_of(rect, box);
    if (std::equal(box, box + 4, scissor_box)) return;
    std::copy(box, box + 4, scissor_box);
    glScissor(box[0], box[2], box[1] - box[0] + 1, box[3] - box[2] + 1);
}

void OGL_Device::scissor_off() { ogl_enable(scissor_test_on, GL_SCISSOR_TEST, false); }

void OGL_Device::lighting_off() {
    if (!lighting_on) return;
    ogl_enable(lighting_on, GL_LIGHTING, false);
    ogl_enable(normalize_on, GL_NORMALIZE, false);
    if (!color_material_on) return;
    ogl_enable(color_material_on, GL_COLOR_MATERIAL, false);
    // tracking left the last colour in the material's ambient and diffuse
    diffuse_cache[0] = ambient_cache_material[0] = -1.0f;
}

// A stereo routine or an eye pass chooses its own buffer; everything else draws to the back
// buffer.
void OGL_Device::select_back_buffer() {
    if (stereo_pass || eye_passes || back_buffer_selected) return;
    back_buffer_selected = true;
    select_draw_buffer(GL_BACK);
}

void OGL_Device::set_shade_model(GLenum mode) {
    if (shade_model == mode) return;
    shade_model = mode;
    glShadeModel(mode);
}

// The facet token is not a winding, so front_face_saved keeps the last real one.
void OGL_Device::set_front_face(GLenum mode) {
    if (front_face == mode) return;
    front_face = mode;
    if (mode == GL_CW || mode == GL_CCW) front_face_saved = mode;
    glFrontFace(mode);
}

void OGL_Device::set_cull_face_mode(GLenum mode) {
    if (cull_face_mode == mode) return;
    cull_face_mode = mode;
    glCullFace(mode);
}

void OGL_Device::set_line_width(int width) {
    if (line_width == width) return;
    line_width = width;
    glLineWidth(GLfloat(width));
}

void OGL_Device::set_polygon_offset_units(int units) {
    if (polygon_offset_units == units) return;
    polygon_offset_units = units;
    glPolygonOffset(1.0f, GLfloat(units));
}

// Point and line smoothing always travel together.
void OGL_Device::set_point_smooth(bool on) {
    if (point_smooth_on == on) return;
    point_smooth_on = on;
    if (on) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_LINE_SMOOTH);
    }
}

void OGL_Device::set_depth_test(bool on) {
    if (depth_test_on == int(on)) return;
    depth_test_on = on;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // depth now counts for the eye being drawn
    if (on && !back_buffer_selected) follow_eye_depth(left_eye ? 0 : 1);
}

// The planes stay loaded while disabled; only the switches go off.
void OGL_Device::disable_clip_planes() {
    for (int k = 0; k < clip_plane_count; ++k) glDisable(GLenum(GL_CLIP_PLANE0 + k));
    cutting_active = false;
}

void OGL_Device::use_vertex_array_only() {
    ogl_client_state(color_array_on, GL_COLOR_ARRAY, false);
    ogl_client_state(normal_array_on, GL_NORMAL_ARRAY, false);
    ogl_client_state(vertex_array_on, GL_VERTEX_ARRAY, true);
}
