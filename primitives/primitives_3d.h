// The 3D actions, named after the host routines they replace.
#pragma once

#include "core/ogl_device.h"

// Each action takes the same three arguments as the host's own routine, so it can pass them on
// untouched when the host has to draw; the record behind the primitive is reached through its
// handle.
void OGL_Draw_3D_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Polyline* polyline);
void OGL_Draw_3D_Polygon(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                         const HT_Polygon* polygon);
void OGL_Draw_3D_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                              const HT_Polytriangle* polytriangle);
void OGL_Draw_3D_Polymarker(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                            const HT_Polymarker* polymarker);
