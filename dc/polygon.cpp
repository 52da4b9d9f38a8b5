// The four device-coordinate polygons: one GL_POLYGON from the host's points
// through the face-pattern passes. No convexity test is made.
#include "dc/area_draw.h"
#include "dc/dc_primitives.h"

using namespace ogl_dc;

void OGL_Draw_2D_Polygon(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_area<GL_POLYGON, OGL_Clip::scissor>(HD_Standard_Draw_2D_Polygon, d, r, n, p, c);
}
void OGL_Draw_DC_Polygon(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_area<GL_POLYGON, OGL_Clip::none>(HD_Standard_Draw_DC_Polygon, d, r, n, p, c);
}
void OGL_Draw_2DI_Polygon(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_area<GL_POLYGON, OGL_Clip::scissor>(HD_Standard_Draw_2DI_Polygon, d, r, n, p, c);
}
void OGL_Draw_DCI_Polygon(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_area<GL_POLYGON, OGL_Clip::none>(HD_Standard_Draw_DCI_Polygon, d, r, n, p, c);
}
