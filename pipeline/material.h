// The rendition's material and colour as OpenGL material parameters of both
// faces, each sent only when it differs from what the context holds; a
// parameter the material lacks takes the value of a new context.
#pragma once

#include "core/ogl_device.h"

// right after apply_lights, before colour material is switched
void apply_material(OGL_Device& device, const HT_Rendition_Data& rendition);
