// The frame every unlit 3D primitive follows: point count, stereo dispatch,
// buffer, cutting-plane verdict, acceptance, view, planes, state, draw. A
// primitive kind supplies its handle type, host routine, minimum count,
// acceptance test, passes for one view and passes for both eyes.
#pragma once

#include "core/ogl_device.h"
#include "pipeline/cutting_planes.h"
#include "pipeline/stereo.h"
#include "pipeline/view_3d.h"
#include "primitives/record_check.h"

// Points go to OpenGL straight from the host's record; doubles when it has them.
inline void point_pointer(const HT_Point_Set_Data& geometry) {
    if (geometry.points_d)
        glVertexPointer(3, GL_DOUBLE, 0, geometry.points_d);
    else
        glVertexPointer(3, GL_FLOAT, 0, geometry.points);
}

inline void select_line_stipple(OGL_Device& device, int index) {
    if (device.line_stipple != index) device.set_line_stipple(index);
}

// The vertex, normal and colour arrays off, for strips sent by the emitters.
inline void client_arrays_off(OGL_Device& device) {
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, false);
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, false);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, false);
}

// Unlit, unculled, flat, from the vertex array alone.
template <class Kind>
void set_up_3d_draw(OGL_Device& device, const HT_Rendition_Data& r,
                    const HT_Point_Set_Data& geometry) {
    ogl_enable(device.cull_face_on, GL_CULL_FACE, false);
    device.lighting_off();
    Kind::prepare(device, r);
    device.set_shade_model(GL_FLAT);
    device.use_vertex_array_only();
    point_pointer(geometry);
}

template <class Kind>
void draw_3d_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                    const typename Kind::Handle* primitive) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const HT_Segment_Set_Data& geometry = *primitive->data;
    draw_stereo(
        renderer, rendition, primitive, Kind::host, false, [&r] { return Kind::accepts(r); },
        [&] {
            set_up_3d_draw<Kind>(device, r, geometry);
            Kind::draw_stereo(device, r, geometry.point_count);
        });
}

template <class Kind>
void draw_3d(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
             const typename Kind::Handle* primitive) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const HT_Segment_Set_Data* geometry = primitive->data;
    const int n = geometry ? geometry->point_count : 0;
    if (n < Kind::minimum_points) return;
    if (hand_over_inconsistent(renderer, rendition, primitive, Kind::host, HT_FORM_POINTS)) return;
    if (wants_stereo(device, r)) {
        draw_3d_stereo<Kind>(renderer, rendition, primitive);
        return;
    }

    device.select_back_buffer();
    classify_cutting_planes(device, r);
    if (!Kind::accepts(r) || device.cutting_state == 2 || !ensure_3d_view(device, r, false)) {
        Kind::host(renderer, rendition, primitive);
        return;
    }
    apply_cutting_planes(device, r);
    set_up_3d_draw<Kind>(device, r, *geometry);
    Kind::draw(device, r, n);
}
