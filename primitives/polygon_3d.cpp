// 3D polygons: one GL_POLYGON, with no convexity test.
#include "primitives/area_3d.h"
#include "primitives/primitives_3d.h"

void OGL_Draw_3D_Polygon(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                         const HT_Polygon* polygon) {
    draw_3d<OGL_Area_3D<HT_Polygon, HD_Standard_Draw_3D_Polygon, GL_POLYGON, 3>>(
        renderer, rendition, polygon);
}
