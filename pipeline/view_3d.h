// The 3D view: viewport, projection, eye-space viewing matrix, modelview and
// winding of a rendition's window, loaded once per change of view.
#pragma once

#include "core/ogl_device.h"

// Everything set_3d_view loads, built before any of it reaches OpenGL, so that
// a view that cannot be drawn is recognised while the primitive can still go
// to the host.
struct OGL_View_3D {
    GLint viewport[4];       // x, y, width, height
    GLfloat projection[16];  // column-major, as OpenGL takes it
    GLfloat view[16];        // the viewing matrix in OpenGL eye space
    GLfloat modelview[16];   // modelling x view
    GLenum winding;          // GL_CW or GL_CCW
    bool drawable;           // every element finite and the eye away from the target
};

// Reads camera and matrices (giving data to handles without any) and builds the view.
void build_3d_view(const OGL_Device& device, const HT_Rendition_Data& rendition, OGL_View_3D& view);
// Loads a built view; facet_front_face puts the facet token in place of the winding.
void load_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, const OGL_View_3D& view,
                  bool facet_front_face);

void set_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool facet_front_face);
// On a view-key hit: the winding a facet path may have replaced comes back.
void restore_front_face(OGL_Device& device);

// The view rule of every 3D action: the view is loaded on a key miss only, and a
// hit restores the winding (or puts the facet token). False when the view cannot
// be drawn (a degenerate camera): nothing has been set and the host must draw.
bool ensure_3d_view(OGL_Device& device, const HT_Rendition_Data& rendition, bool facet_front_face);

// The viewing matrix of a window in OpenGL eye space, and the modelling product
// over it; the stereo eyes build theirs the same way.
void eye_view_matrix(const HT_Window_Data& window, GLfloat view[16]);
// returns whether a modelling matrix took part
bool modelling_product(const HT_Window_Data& window, const GLfloat view[16], GLfloat out[16]);

// The window whose view is loaded for the rendition being drawn: inside that
// rendition's stereo routine, the current eye's; everywhere else its own.
inline const HT_Window_Data& drawn_view(const OGL_Device& device, const HT_Rendition_Data& r) {
    const HT_Rendition& eye = device.left_eye ? device.left_rendition : device.right_rendition;
    if (device.stereo_pass && device.stereo_key == r.id && eye.data) return *eye->window;
    return *r.window;
}
