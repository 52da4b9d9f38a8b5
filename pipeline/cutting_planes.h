// The host's cutting planes as OpenGL clip planes: whether they fit, and
// loading them in eye space once per change of the plane list.
#pragma once

#include "core/ogl_device.h"

// cutting_state: 0 no planes, 1 OpenGL cuts, 2 the host must draw
void classify_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition);
// right after the view is set up; the planes are sent again when the list or
// the view they were loaded under changed
void apply_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition);
// after another view was loaded behind the primitive's back (the other eye):
// enabled planes are sent again under it, disabled ones wait for the next apply
void planes_follow_view(OGL_Device& device, const HT_Window_Data& window);
