// The host's cutting planes as OpenGL clip planes: whether they fit, and
// loading them in eye space once per change of the plane list.
#pragma once

#include "core/ogl_device.h"

// cutting_state: 0 no planes, 1 OpenGL cuts, 2 the host must draw
void classify_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition);
// right after the view is set up, so that gl_view_matrix belongs to it
void apply_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition);
