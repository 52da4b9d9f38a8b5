// Tristrips, the shaded surfaces: triangle strips over a shared vertex array,
// lit or unlit, coloured per vertex or per triangle, patterned and culled.
#pragma once

#include "core/ogl_device.h"

void OGL_Draw_3D_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip);
// The perspective stereo path: every drawing step once per eye.
void draw_tristrip_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip);
