// Which routine fills which slot of the host's action table.
#include "core/actions.h"

#include "dc/dc_actions.h"
#include "primitives/primitives_3d.h"

const std::vector<OGL_Action> construction_actions = {
    {HT_ACTION_2D_DOT, ogl_routine(OGL_Draw_2D_Dot)},
    {HT_ACTION_DC_DOT, ogl_routine(OGL_Draw_DC_Dot)},
    {HT_ACTION_2DI_DOT, ogl_routine(OGL_Draw_2DI_Dot)},
    {HT_ACTION_DCI_DOT, ogl_routine(OGL_Draw_DCI_Dot)},
    {HT_ACTION_CLEAR_WINDOW, ogl_routine(OGL_Clear_Window)},
    {HT_ACTION_CLEAR_DEPTH, ogl_routine(OGL_Clear_Depth)},
};

// The 3D routines join this table as they are built.
const std::vector<OGL_Action> establish_actions = {
    {HT_ACTION_3D_POLYTRIANGLE, ogl_routine(OGL_Draw_3D_Polytriangle)},
    {HT_ACTION_3D_POLYLINE, ogl_routine(OGL_Draw_3D_Polyline)},
    {HT_ACTION_3D_POLYMARKER, ogl_routine(OGL_Draw_3D_Polymarker)},
    {HT_ACTION_3D_POLYGON, ogl_routine(OGL_Draw_3D_Polygon)},
};
