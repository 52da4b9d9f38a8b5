// What the strip primitives share: the frame of their mono routines, the
// per-eye repetition of their draws and host calls inside the stereo frame, the
// lighting, culling and contrast state they set, and the host-built data
// (derived colours, natural strip lists) they draw from.
#pragma once

#include "pipeline/cutting_planes.h"
#include "pipeline/lighting.h"
#include "pipeline/material.h"
#include "pipeline/stereo.h"
#include "pipeline/strip_cache.h"
#include "pipeline/view_3d.h"

struct OGL_Strip_Frame {
    OGL_Device& device;
    const HT_Rendition_Data& r;
    const HT_Renderer_Data* renderer;
    const HT_Rendition* rendition;
    bool stereo;

    // one draw step: the current eye, then in stereo the other one
    template <class F>
    void each_eye(F draw) const {
        draw();
        if (!stereo) return;
        switch_eye(device);
        draw();
    }

    // the host draws the primitive unchanged, in stereo once per eye
    template <class H>
    void host(OGL_Host_Routine<H> routine, const H* primitive) const {
        if (stereo)
            draw_stereo_host(device, renderer, *rendition, primitive, routine);
        else
            routine(renderer, rendition, primitive);
    }
};

// Lit: the rendition's lights and material, colour material when the record
// brings colours of its own. Unlit: the rendition's colour alone.
inline void light_strip(OGL_Device& device, const HT_Rendition_Data& r, bool lit, bool own_colors) {
    if (lit) {
        apply_lights(device, r);
        apply_material(device, r);
        set_color_material(device, own_colors);
    } else {
        disable_lighting(device);
        device.set_color(r.colors->color);
    }
}

// Back faces culled only when asked; the mode is set before culling goes on.
inline void cull_back_faces(OGL_Device& device, bool cull) {
    if (cull) device.set_cull_face_mode(GL_BACK);
    ogl_enable(device.cull_face_on, GL_CULL_FACE, cull);
}

// The contrast pass's state under the dashes: unlit in the contrast colour,
// solid() selecting the undashed stipple, flat.
template <class Solid>
void set_contrast_state(OGL_Device& device, const HT_Rendition_Data& r, Solid solid) {
    disable_lighting(device);
    device.set_color(r.colors->contrast_color);
    solid();
    device.set_shade_model(GL_FLAT);
}

// The mono routine of a strip primitive: accepts() is its own fall-back test,
// taken after the cutting-plane verdict; draw(frame) sets its state and draws.
template <class H, class Accepts, class Draw>
void draw_strip_mono(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                     const H* primitive, OGL_Host_Routine<H> host, bool facet_front_face,
                     Accepts accepts, Draw draw) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    device.select_back_buffer();
    classify_cutting_planes(device, r);
    if (!accepts() || device.cutting_state == 2 || !ensure_3d_view(device, r, facet_front_face)) {
        host(renderer, rendition, primitive);
        return;
    }
    apply_cutting_planes(device, r);
    draw(OGL_Strip_Frame{device, r, renderer, rendition, false});
}

// The stereo routine of a strip primitive, on the stereo frame.
template <class H, class Accepts, class Draw>
void draw_strip_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                       const H* primitive, OGL_Host_Routine<H> host, bool facet_front_face,
                       Accepts accepts, Draw draw) {
    OGL_Device& device = *ogl_device(renderer);
    const OGL_Strip_Frame frame{device, rendition_data(rendition), renderer, rendition, true};
    draw_stereo(renderer, rendition, primitive, host, facet_front_face, accepts,
                [&] { draw(frame); });
}

// The host derives the float colours a record lacks (segment colours only where
// vertex colours are missing), on the record made ready for change. False when
// no such record could be had.
inline bool derive_colors(const OGL_Geometry_Handle& geometry, bool segments) {
    if (!geometry->vertex_rgb && geometry->vertex_colors) {
        HT_Segment_Set_Data* record = modify_geometry(geometry);
        if (!record) return false;
        record->validate_vertex_rgb();
    }
    if (segments && !geometry->vertex_rgb && !geometry->segment_rgb && geometry->segment_colors) {
        HT_Segment_Set_Data* record = modify_geometry(geometry);
        if (!record) return false;
        record->validate_segment_rgb();
    }
    return true;
}

// The record's strip list, built by the host when it has none. False when there
// is nothing to draw by it (no record to change, or no strip long enough).
inline bool strip_list(const OGL_Geometry_Handle& geometry, int kind) {
    if (!geometry->connectivity) {
        HT_Segment_Set_Data* record = modify_geometry(geometry);
        if (!record) return false;
        record->set_natural_connectivity(kind);
    }
    return geometry->connectivity != nullptr;
}
