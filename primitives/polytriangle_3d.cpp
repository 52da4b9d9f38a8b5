// 3D polytriangles: one triangle strip; two points reach OpenGL and show nothing.
#include "primitives/area_3d.h"
#include "primitives/primitives_3d.h"

void OGL_Draw_3D_Polytriangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                              const HT_Polytriangle* polytriangle) {
    draw_3d<OGL_Area_3D<HT_Polytriangle, HD_Standard_Draw_3D_Polytriangle, GL_TRIANGLE_STRIP, 2>>(
        renderer, rendition, polytriangle);
}
