// The device-coordinate actions, named after the host routines they replace.
#pragma once

#include "core/ogl_device.h"

// With a clip region the background is drawn through the stencil, and the view key is dropped so
// the next action sets its view up again.
void OGL_Clear_Window(const HT_Renderer_Data* renderer, const HT_Rendition* rendition);
void OGL_Clear_Depth(const HT_Renderer_Data* renderer, const HT_Rendition* rendition);

// A null colour selects the rendition's own. The 2D dots skip points outside the clip rectangle.
void OGL_Draw_2D_Dot(const HT_Renderer_Data*, const HT_Rendition*, const HT_Point*,
                     const HT_RGB32*);
void OGL_Draw_DC_Dot(const HT_Renderer_Data*, const HT_Rendition*, const HT_Point*,
                     const HT_RGB32*);
void OGL_Draw_2DI_Dot(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                      const HT_RGB32*);
void OGL_Draw_DCI_Dot(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                      const HT_RGB32*);
