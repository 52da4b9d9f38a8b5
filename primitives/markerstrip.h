// The 3D markerstrip action, named after the host routine it replaces.
#pragma once

#include "core/ogl_device.h"

void OGL_Draw_3D_Markerstrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                             const HT_Markerstrip* markerstrip);
