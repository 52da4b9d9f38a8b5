// Entry points of the board extensions the driver may use, as wglGetProcAddress hands them out.
// Each PFN type is named after its function: glAddSwapHintRectWIN -> PFN_GLADDSWAPHINTRECTWINPROC.
//   "GL_WIN_swap_hint"                    glAddSwapHintRectWIN
//   "GL_Vuzadade_valid_back_buffer_hint"  glWindowBackBufferHint, glValidBackBufferHint
//   "GL_KTX_buffer_region"                glBufferRegionEnabled, glNewBufferRegion,
//                                         glDeleteBufferRegion, glReadBufferRegion,
//                                         glDrawBufferRegion
//   "GL_Vuzadade_facet_normal"            glFacetNormal3fv
//   "GL_Vuzadade_facet_arrays"            glFacetNormalPointer, glFacetColorPointer,
//                                         glDrawFacetElements
// The platform emulates the buffer region and the two facet extensions for windows that ask for it
// (zp::emulate_board_extensions).
#pragma once

#include <GL/gl.h>

#ifndef APIENTRY
#define APIENTRY
#endif

typedef void(APIENTRY* PFN_GLADDSWAPHINTRECTWINPROC)(GLint x, GLint y, GLsizei width,
                                                     GLsizei height);
typedef void(APIENTRY* PFN_GLWINDOWBACKBUFFERHINTPROC)(void);
typedef GLboolean(APIENTRY* PFN_GLVALIDBACKBUFFERHINTPROC)(GLint x, GLint y, GLsizei width,
                                                           GLsizei height);
typedef GLuint(APIENTRY* PFN_GLBUFFERREGIONENABLEDPROC)(void);
typedef GLuint(APIENTRY* PFN_GLNEWBUFFERREGIONPROC)(GLenum type);
typedef void(APIENTRY* PFN_GLDELETEBUFFERREGIONPROC)(GLuint region);
typedef void(APIENTRY* PFN_GLREADBUFFERREGIONPROC)(GLuint region, GLint x, GLint y, GLsizei width,
                                                   GLsizei height);
typedef void(APIENTRY* PFN_GLDRAWBUFFERREGIONPROC)(GLuint region, GLint x, GLint y, GLsizei width,
                                                   GLsizei height, GLint x_dest, GLint y_dest);
typedef void(APIENTRY* PFN_GLFACETNORMAL3FVPROC)(const GLfloat* normal);
typedef void(APIENTRY* PFN_GLFACETNORMALPOINTERPROC)(GLenum type, GLsizei stride,
                                                     const void* pointer);
typedef void(APIENTRY* PFN_GLFACETCOLORPOINTERPROC)(GLint size, GLenum type, GLsizei stride,
                                                    const void* pointer);
typedef void(APIENTRY* PFN_GLDRAWFACETELEMENTSPROC)(GLenum mode, GLsizei count, GLenum type,
                                                    const void* indices, const void* facets);

#ifdef __cplusplus
// Converts a PROC from wglGetProcAddress to its PFN type. The detour through void (*)(void) is
// the one conversion GCC's -Wcast-function-type accepts between unrelated function types.
template <typename To, typename From>
inline To zeva_function_cast(From function) {
    return reinterpret_cast<To>(reinterpret_cast<void (*)(void)>(function));
}
#endif

// "GL_Vuzadade_facet_normal": glFrontFace(GL_FACET_FRONT_FACE_VUZ) takes the facing of every
// triangle from its facet normal (GL_FRONT_FACE then answers the token). A triangle is front when
// its facet normal, taken to eye space, points towards the eye (perspective) or towards +z (ortho);
// culling and two-sided lighting follow. glFacetNormal3fv sets the current facet normal, which the
// next vertex that completes a point, segment or triangle gives to it. While the token is in
// force, a vertex sent without a normal of its own in its glBegin block is lit with the facet
// normal of each primitive it belongs to. The emulation reads glVertex2/3 (f, d, i and their v
// forms), glNormal3f(v), glColor3/4 (f, ub, fv) between glBegin and glEnd.
#define GL_FACET_FRONT_FACE_VUZ 0x85D0

// Client-array capabilities of "GL_Vuzadade_facet_arrays" (glEnableClientState /
// glDisableClientState): facet normals (glFacetNormalPointer, GL_FLOAT) and facet colours
// (glFacetColorPointer, 3 or 4 GL_FLOATs). glDrawFacetElements(mode, count, GL_UNSIGNED_INT,
// indices, facets) draws like glDrawElements, the primitive that position k completes taking facet
// facets[k]. glDrawArrays and glDrawElements read the facet arrays only while the facet front
// face is in force (arrays left on behind an ordinary winding are ignored); a point's facet is
// then its vertex and the j-th segment or triangle takes facet j. A facet colour replaces the
// vertex colours of its primitive. Draws with texture coordinates keep to plain GL.
#define GL_FACET_NORMAL_ARRAY_VUZ 0x85D1
#define GL_FACET_COLOR_ARRAY_VUZ 0x85D2

// Buffer kinds for glNewBufferRegion ("GL_KTX_buffer_region"). glReadBufferRegion takes the
// lower-left corner of the window rectangle to save; glDrawBufferRegion takes a part of the region
// counted from its lower-left corner and puts that part's upper-left corner at (x_dest, y_dest),
// window coordinates counted from the top row down. The platform emulates front, back and depth
// regions (front and back are the left buffers of a stereo window).
#define GL_KTX_FRONT_REGION 0x0
#define GL_KTX_BACK_REGION 0x1
#define GL_KTX_Z_REGION 0x2
#define GL_KTX_STENCIL_REGION 0x3
