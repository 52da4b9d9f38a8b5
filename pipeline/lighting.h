// The host's lights as OpenGL lights: whether they fit, loading them in eye
// space once per change of the light list, and switching lighting off.
#pragma once

#include "core/ogl_device.h"

// light_state: 0 no lights, 1 OpenGL lights, 2 the host must draw
void classify_lights(OGL_Device& device, const HT_Rendition_Data& rendition);
// only with light_state 1, after the view is set up; leaves lighting on. The
// lights are sent again when the list or the view they were loaded under changed.
void apply_lights(OGL_Device& device, const HT_Rendition_Data& rendition);
// after another view was loaded behind the primitive's back (the other eye):
// lights in use are placed again under it, the others at the next apply
void lights_follow_view(OGL_Device& device, const HT_Window_Data& window);
// the loaded lights stay loaded for the next lit primitive
void disable_lighting(OGL_Device& device);
// a lit primitive's own colours (per vertex or per facet) become ambient and diffuse
void set_color_material(OGL_Device& device, bool own_colors);
