// The twelve device-coordinate polytriangles: each strip one GL_TRIANGLE_STRIP
// from the host's points through the face-pattern passes, in one colour, one
// colour per triangle or one per vertex.
#include "dc/area_draw.h"
#include "dc/dc_primitives.h"

using namespace ogl_dc;

// Forwards each polytriangle action to draw_area, which does the drawing. The template arguments
// fix the primitive and the clipping: the 2D and 2DI entries ask for OGL_Clip::scissor, the DC and
// DCI entries for OGL_Clip::none. Each call also hands over the host's standard routine for the
// same action, whose point type and trailing arguments match the entry's own. No state is kept
// here, so the entries can be called in any order.
void OGL_Draw_2D_Polytriangle(Renderer d, Rendition r, int n, Points p) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2D_Polytriangle, d, r, n, p);
}
// The same as the 2D entry but with OGL_Clip::none; swapping the two modes would change what is
// clipped, not what is drawn.
void OGL_Draw_DC_Polytriangle(Renderer d, Rendition r, int n, Points p) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DC_Polytriangle, d, r, n, p);
}
// The 2DI and DCI entries take DCI_Points, so the host routine passed along must be the one
// declared for HT_DCI_Point.
void OGL_Draw_2DI_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2DI_Polytriangle, d, r, n, p);
}
void OGL_Draw_DCI_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DCI_Polytriangle, d, r, n, p);
}

// A strip of n points holds n - 2 triangles, so 5 points give 3 triangles to colour here, against
// 5 colours in the Gouraud form.
void OGL_Draw_2D_Colorized_Polytriangle(Renderer d, Rendition r, int n, Points p, Colors c,
                                        bool s) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2D_Colorized_Polytriangle, d,
                                                    r, n, p, c, s);
}
void OGL_Draw_DC_Colorized_Polytriangle(Renderer d, Rendition r, int n, Points p, Colors c,
                                        bool s) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DC_Colorized_Polytriangle, d, r,
                                                 n, p, c, s);
}
void OGL_Draw_2DI_Colorized_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p, Colors c,
                                         bool s) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2DI_Colorized_Polytriangle, d,
                                                    r, n, p, c, s);
}
void OGL_Draw_DCI_Colorized_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p, Colors c,
                                         bool s) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DCI_Colorized_Polytriangle, d, r,
                                                 n, p, c, s);
}

// There is no flag after the colours here, and that shorter argument list is what sets this call
// apart from the colorized one.
void OGL_Draw_2D_Gouraud_Polytriangle(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2D_Gouraud_Polytriangle, d, r,
                                                    n, p, c);
}
void OGL_Draw_DC_Gouraud_Polytriangle(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DC_Gouraud_Polytriangle, d, r, n,
                                                 p, c);
}
void OGL_Draw_2DI_Gouraud_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::scissor>(HD_Standard_Draw_2DI_Gouraud_Polytriangle, d, r,
                                                    n, p, c);
}
void OGL_Draw_DCI_Gouraud_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_area<GL_TRIANGLE_STRIP, OGL_Clip::none>(HD_Standard_Draw_DCI_Gouraud_Polytriangle, d, r, n,
                                                 p, c);
}
