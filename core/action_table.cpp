// Which routine fills which slot of the host's action table.
#include "core/actions.h"

#include "dc/dc_actions.h"
#include "dc/dc_primitives.h"
#include "dc/image_actions.h"
#include "pipeline/stereo.h"
#include "primitives/linestrip.h"
#include "primitives/markerstrip.h"
#include "primitives/primitives_3d.h"
#include "primitives/tristrip.h"

// Each row pairs a host slot with the routine for the same coordinate form and colouring, so a new
// drawing variant needs a row here as well as its routine. ogl_routine casts the function pointer
// with reinterpret_cast, which means the compiler can't notice a routine whose parameters differ
// from what the slot's caller passes; check the signature by hand when adding or moving a row.
// Tristrips, linestrips, markerstrips and the other 3D forms are left to establish_actions,
// because establish installs them only when "Disable 3d" is false, whereas the rows here don't
// depend on that option.
const std::vector<OGL_Action> construction_actions = {
    {HT_ACTION_2D_POLYTRIANGLE, ogl_routine(OGL_Draw_2D_Polytriangle)},
    {HT_ACTION_DC_POLYTRIANGLE, ogl_routine(OGL_Draw_DC_Polytriangle)},
    {HT_ACTION_2DI_POLYTRIANGLE, ogl_routine(OGL_Draw_2DI_Polytriangle)},
    {HT_ACTION_DCI_POLYTRIANGLE, ogl_routine(OGL_Draw_DCI_Polytriangle)},
    {HT_ACTION_2D_COLORIZED_POLYTRIANGLE, ogl_routine(OGL_Draw_2D_Colorized_Polytriangle)},
    {HT_ACTION_DC_COLORIZED_POLYTRIANGLE, ogl_routine(OGL_Draw_DC_Colorized_Polytriangle)},
    {HT_ACTION_2DI_COLORIZED_POLYTRIANGLE, ogl_routine(OGL_Draw_2DI_Colorized_Polytriangle)},
    {HT_ACTION_DCI_COLORIZED_POLYTRIANGLE, ogl_routine(OGL_Draw_DCI_Colorized_Polytriangle)},
    {HT_ACTION_2D_GOURAUD_POLYTRIANGLE, ogl_routine(OGL_Draw_2D_Gouraud_Polytriangle)},
    {HT_ACTION_DC_GOURAUD_POLYTRIANGLE, ogl_routine(OGL_Draw_DC_Gouraud_Polytriangle)},
    {HT_ACTION_2DI_GOURAUD_POLYTRIANGLE, ogl_routine(OGL_Draw_2DI_Gouraud_Polytriangle)},
    {HT_ACTION_DCI_GOURAUD_POLYTRIANGLE, ogl_routine(OGL_Draw_DCI_Gouraud_Polytriangle)},
    {HT_ACTION_DC_TEXTURED_POLYTRIANGLE, ogl_routine(OGL_Draw_DC_Textured_Polytriangle)},
    {HT_ACTION_DCI_TEXTURED_POLYTRIANGLE, ogl_routine(OGL_Draw_DCI_Textured_Polytriangle)},
    {HT_ACTION_2D_POLYLINE, ogl_routine(OGL_Draw_2D_Polyline)},
    {HT_ACTION_DC_POLYLINE, ogl_routine(OGL_Draw_DC_Polyline)},
    {HT_ACTION_2DI_POLYLINE, ogl_routine(OGL_Draw_2DI_Polyline)},
    {HT_ACTION_DCI_POLYLINE, ogl_routine(OGL_Draw_DCI_Polyline)},
    {HT_ACTION_2D_COLORIZED_POLYLINE, ogl_routine(OGL_Draw_2D_Colorized_Polyline)},
    {HT_ACTION_DC_COLORIZED_POLYLINE, ogl_routine(OGL_Draw_DC_Colorized_Polyline)},
    {HT_ACTION_2DI_COLORIZED_POLYLINE, ogl_routine(OGL_Draw_2DI_Colorized_Polyline)},
    {HT_ACTION_DCI_COLORIZED_POLYLINE, ogl_routine(OGL_Draw_DCI_Colorized_Polyline)},
    {HT_ACTION_2D_GOURAUD_POLYLINE, ogl_routine(OGL_Draw_2D_Gouraud_Polyline)},
    {HT_ACTION_DC_GOURAUD_POLYLINE, ogl_routine(OGL_Draw_DC_Gouraud_Polyline)},
    {HT_ACTION_2DI_GOURAUD_POLYLINE, ogl_routine(OGL_Draw_2DI_Gouraud_Polyline)},
    {HT_ACTION_DCI_GOURAUD_POLYLINE, ogl_routine(OGL_Draw_DCI_Gouraud_Polyline)},
    {HT_ACTION_2D_POLYGON, ogl_routine(OGL_Draw_2D_Polygon)},
    {HT_ACTION_DC_POLYGON, ogl_routine(OGL_Draw_DC_Polygon)},
    {HT_ACTION_2DI_POLYGON, ogl_routine(OGL_Draw_2DI_Polygon)},
    {HT_ACTION_DCI_POLYGON, ogl_routine(OGL_Draw_DCI_Polygon)},
    {HT_ACTION_2D_DOT, ogl_routine(OGL_Draw_2D_Dot)},
    {HT_ACTION_DC_DOT, ogl_routine(OGL_Draw_DC_Dot)},
    {HT_ACTION_2DI_DOT, ogl_routine(OGL_Draw_2DI_Dot)},
    {HT_ACTION_DCI_DOT, ogl_routine(OGL_Draw_DCI_Dot)},
    {HT_ACTION_DCI_IMAGE, ogl_routine(OGL_Draw_DCI_Image)},
    {HT_ACTION_DCI_RGB32_RASTERS, ogl_routine(OGL_Draw_DCI_RGB32_Rasters)},
    {HT_ACTION_DCI_DEPTH16_RASTERS, ogl_routine(OGL_Draw_DCI_Depth16_Rasters)},
    {HT_ACTION_DCI_DEPTH32_RASTERS, ogl_routine(OGL_Draw_DCI_Depth32_Rasters)},
    {HT_ACTION_GET_IMAGE, ogl_routine(OGL_Get_Image)},
    {HT_ACTION_GET_DEPTH_IMAGE, ogl_routine(OGL_Get_Depth_Image)},
    {HT_ACTION_CLEAR_WINDOW, ogl_routine(OGL_Clear_Window)},
    {HT_ACTION_CLEAR_DEPTH, ogl_routine(OGL_Clear_Depth)},
};

// The 3D routines join this table as they are built; in a stereo picture an orthographic view
// with hidden surfaces is drawn once per eye.
const std::vector<OGL_Action> establish_actions = {
    {HT_ACTION_3D_TRISTRIP, ogl_routine(draw_3d_each_eye<HT_Tristrip, OGL_Draw_3D_Tristrip>)},
    {HT_ACTION_3D_LINESTRIP, ogl_routine(draw_3d_each_eye<HT_Linestrip, OGL_Draw_3D_Linestrip>)},
    {HT_ACTION_3D_MARKERSTRIP,
     ogl_routine(draw_3d_each_eye<HT_Markerstrip, OGL_Draw_3D_Markerstrip>)},
    {HT_ACTION_3D_POLYTRIANGLE,
     ogl_routine(draw_3d_each_eye<HT_Polytriangle, OGL_Draw_3D_Polytriangle>)},
    {HT_ACTION_3D_POLYLINE, ogl_routine(draw_3d_each_eye<HT_Polyline, OGL_Draw_3D_Polyline>)},
    {HT_ACTION_3D_POLYMARKER, ogl_routine(draw_3d_each_eye<HT_Polymarker, OGL_Draw_3D_Polymarker>)},
    {HT_ACTION_3D_POLYGON, ogl_routine(draw_3d_each_eye<HT_Polygon, OGL_Draw_3D_Polygon>)},
};
