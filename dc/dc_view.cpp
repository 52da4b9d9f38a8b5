/*
 * Makes window pixels the drawing coordinates and brings OpenGL in line with a rendition's modes.
 * A full set-up applies the modes first, then loads viewport, matrices and depth test, and records
 * the window in the view key. While that key matches, just the modes are applied again. A complex
 * clip region becomes a stencil mask, which is rebuilt when the region's id differs from the one
 * last applied.
 */
#include "dc/dc_view.h"

// The matrix is column by column and maps 0..width and 0..height to -1..1: in a window 800 wide, x
// = 400 gives 400 * 2 / 800 - 1 = 0. Without depth every z becomes 0, so no vertex is cut off by
// its depth.
void load_dc_projection(const OGL_Device& device, bool with_depth) {
    GLfloat m[16] = {};
    m[0] = 2.0f / GLfloat(device.window_width);
    m[5] = 2.0f / GLfloat(device.window_height);
    m[10] = with_depth ? GLfloat(2.0 / device.depth_scale) : 0.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[14] = with_depth ? -1.0f : 0.0f;
    m[15] = 1.0f;
    glLoadMatrixf(m);
}

void set_dc_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool with_depth) {
    // The modes must come first: building a stencil mask replaces both matrices and switches the
    // depth test off, which the steps below put right.
    apply_render_modes(device, rendition);
    ogl_enable(device.cull_face_on, GL_CULL_FACE, false);
    // a facet path may have left the facet front face, under which the facet arrays still apply
    device.set_front_face(device.front_face_saved);
    device.lighting_off();
    device.select_back_buffer();
    glViewport(0, 0, device.window_width, device.window_height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    const bool depth = with_depth && rendition.window->hidden_surfaces;
    device.set_depth_test(depth);
    load_dc_projection(device, depth);
    device.disable_clip_planes();
    // with_depth keys the view even when the window has no depth buffering
    device.view_key = with_depth ? -rendition.window->id : 0;
}

void apply_render_modes(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_Contour_Set_Data* region = rendition.window->clip_region;
    if (region) {
        if (!(device.stencil_test_on && device.applied_clip_id == region->id))
            enable_stencil_clip(device, rendition);
    } else {
        // applied_clip_id is kept, so returning to the same region needs just the test switched
        // on, not a new mask.
        ogl_enable(device.stencil_test_on, GL_STENCIL_TEST, false);
    }

    const bool antialias = (rendition.pattern_style->flags & 2) != 0;
    ogl_enable(device.blend_on, GL_BLEND, antialias);
    device.set_point_smooth(antialias);

    const int offset = rendition.face->offset;
    ogl_enable(device.polygon_offset_on, GL_POLYGON_OFFSET_FILL, offset != 0);
    // With offset 0 the test is disabled, so old units can stay without effect.
    if (offset != 0) device.set_polygon_offset_units(offset);
}

bool apply_render_modes_on_hit(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_Contour_Set_Data* region = rendition.window->clip_region;
    // A new mask would overwrite the matrices the view key vouches for, so this reports a miss
    // before changing anything.
    if (region && device.applied_clip_id != region->id) return false;
    apply_render_modes(device, rendition);
    return true;
}

void enable_stencil_clip(OGL_Device& device, const HT_Rendition_Data& rendition) {
    ogl_enable(device.stencil_test_on, GL_STENCIL_TEST, true);
    const HT_Contour_Set_Data* region = rendition.window->clip_region;
    if (device.applied_clip_id != region->id) {
        build_stencil_clip(device, rendition);
        device.applied_clip_id = region->id;
    }
}

namespace {

// Runs between glBegin and glEnd, where just vertex data may be sent.
void emit_triangle(const HT_Point* a, const HT_Point* b, const HT_Point* c, void*) {
    glVertex3fv(&a->x);
    glVertex3fv(&b->x);
    glVertex3fv(&c->x);
}

}  // namespace

// Only pixels inside the region pass the stencil test afterwards. The mask is
// cleared and filled with the scissor off: a 2D action's clip box must not cut
// the region for the device-coordinate drawing that follows.
void build_stencil_clip(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const bool scissor_was_on = device.scissor_test_on;
    device.scissor_off();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    load_dc_projection(device, false);

    glClear(GL_STENCIL_BUFFER_BIT);
    // Each pixel a triangle covers is set to 1, however often it is covered; GL_EQUAL below then
    // lets just those pixels through.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // A fragment failing the depth test would keep its old stencil value and leave a hole in the
    // mask.
    device.set_depth_test(false);
    ogl_enable(device.cull_face_on, GL_CULL_FACE, false);
    device.lighting_off();

    HT_Contour_Set_Data* region = rendition.window->clip_region;
    // The extra reference holds the region while triangulate runs and is given back below.
    HT_Add_Reference(region);
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, false);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, false);
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, false);
    glBegin(GL_TRIANGLES);
    region->triangulate(emit_triangle, &device);
    glEnd();

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    HT_Release(region);
    ogl_enable(device.scissor_test_on, GL_SCISSOR_TEST, scissor_was_on);
}
