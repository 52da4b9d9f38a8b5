// Stereo views: the eye cameras and eye renditions derived from the rendition
// being drawn, their modelviews, and the frame by which every 3D action draws a
// perspective view once into each back buffer.
#pragma once

#include "core/eye_passes.h"
#include "core/ogl_device.h"
#include "pipeline/cutting_planes.h"

template <class H>
using OGL_Host_Routine = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const H*);

// The stereo dispatch: a stereo context and a perspective camera (a camera
// without data gets the single-precision default first). A primitive the host
// draws from inside a stereo routine is drawn once, for the eye in progress.
bool wants_stereo(const OGL_Device& device, const HT_Rendition_Data& rendition);

// The action-table entry of every 3D primitive: an orthographic view is the same
// for both eyes, and in a stereo picture with hidden surfaces it is drawn once per
// eye, against that eye's depth. Everything else goes to Routine as it is.
template <class H, OGL_Host_Routine<H> Routine>
void draw_3d_each_eye(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                      const H* primitive) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    if (!r.window->hidden_surfaces || !wants_eye_passes(device) || wants_stereo(device, r)) {
        Routine(renderer, rendition, primitive);
        return;
    }
    draw_each_eye(device, [&] { Routine(renderer, rendition, primitive); });
}

// Eye renditions for this rendition record; the eye cameras are rebuilt only when
// the view changed since they were made.
void prepare_eye_renditions(OGL_Device& device, const HT_Rendition& rendition);
// The stereo replacement of set_3d_view: the current eye's view, both eye
// modelviews, and view_key of the rendition drawn. False when the view cannot be
// drawn (a degenerate camera): then nothing has been loaded.
bool set_stereo_view(OGL_Device& device, const HT_Rendition& rendition, bool facet_front_face);
// The other eye: its modelview loaded and its back buffer selected.
void switch_eye(OGL_Device& device);

inline const HT_Rendition& current_eye_rendition(const OGL_Device& device) {
    return device.left_eye ? device.left_rendition : device.right_rendition;
}

// Start of every stereo routine: stereo_pass on, an eye buffer selected, the eye
// renditions made for this rendition. end_stereo clears stereo_pass.
void begin_stereo(OGL_Device& device, const HT_Rendition& rendition);
inline void end_stereo(OGL_Device& device) {
    device.stereo_pass = false;
}

// The view rule in stereo: a key hit restores the winding (or puts the facet
// token), a miss calls set_stereo_view. False when the view cannot be drawn.
bool ensure_stereo_view(OGL_Device& device, const HT_Rendition& rendition, bool facet_front_face);

// Between the two host calls of the host path: the other eye and its buffer.
void switch_host_eye(OGL_Device& device);
// After the host path: when the host left the stereo view loaded, the modelview
// follows the eye it ended on.
void resume_eye_view(OGL_Device& device, const HT_Rendition_Data& rendition);

// The host path: the primitive, unchanged, once per eye with the eye's rendition,
// the current eye first; it ends on the other eye.
template <class H>
void draw_stereo_host(OGL_Device& device, const HT_Renderer_Data* renderer,
                      const HT_Rendition& rendition, const H* primitive, OGL_Host_Routine<H> host) {
    host(renderer, &current_eye_rendition(device), primitive);
    switch_host_eye(device);
    host(renderer, &current_eye_rendition(device), primitive);
    resume_eye_view(device, *rendition.data);
}

// The stereo routine of every 3D primitive. accepts() is the primitive's own
// fall-back test (after the cutting-plane verdict on the rendition drawn);
// draw() sets the primitive's state and draws both eyes, calling switch_eye
// between them as the primitive's passes require. Cutting planes are loaded for
// the first eye's view only.
template <class H, class Accepts, class Draw>
void draw_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                 const H* primitive, OGL_Host_Routine<H> host, bool facet_front_face,
                 Accepts accepts, Draw draw) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    begin_stereo(device, *rendition);
    classify_cutting_planes(device, r);
    if (accepts() && device.cutting_state != 2 &&
        ensure_stereo_view(device, *rendition, facet_front_face)) {
        apply_cutting_planes(device, r);
        draw();
    } else {
        draw_stereo_host(device, renderer, *rendition, primitive, host);
    }
    end_stereo(device);
}
