// The device-coordinate view every 2D, 2DI, DC and DCI action shares, and the
// per-rendition modes (complex clip, antialiasing, polygon offset).
#pragma once

#include "core/ogl_device.h"

void set_dc_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool with_depth);
void apply_render_modes(OGL_Device& device, const HT_Rendition_Data& rendition);
void enable_stencil_clip(OGL_Device& device, const HT_Rendition_Data& rendition);
void build_stencil_clip(OGL_Device& device, const HT_Rendition_Data& rendition);

// Loads the device-coordinate projection, with or without device depth.
void load_dc_projection(const OGL_Device& device, bool with_depth);

// On a view-key hit the view stays, but another rendition of the window brings
// its own modes. False when the region's mask must be built again, which needs
// the whole set-up.
bool apply_render_modes_on_hit(OGL_Device& device, const HT_Rendition_Data& rendition);

// The view rule: set the view up unless it is already the window's.
inline void ensure_dc_view(OGL_Device& device, const HT_Rendition_Data& rendition) {
    if (device.view_key == -rendition.window->id && apply_render_modes_on_hit(device, rendition))
        return;
    set_dc_view(device, rendition, true);
}

// The clip rule: 2D kinds scissor to the window's clip rectangle, DC kinds draw unclipped.
enum class OGL_Clip { scissor, none };

inline void apply_clip_rule(OGL_Device& device, const HT_Rendition_Data& rendition, OGL_Clip clip) {
    if (clip == OGL_Clip::scissor)
        device.set_scissor(rendition.window->clip);
    else
        device.scissor_off();
}
