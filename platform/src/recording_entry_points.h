// The board extensions' entry points a test can have handed out as recording ones: each reports
// its call to the trace and returns the result the test configured. The file that includes this
// provides result_of(name) where it expands ZP_RECORDING_FUNCTION.
#pragma once

#include "trace.h"

// result, name, extension, kinds, (parameters), (arguments)
#define ZP_RECORDING_ENTRY_POINTS(X)                                                              \
    X(void, glAddSwapHintRectWIN, "GL_WIN_swap_hint", "iiii",                                     \
      (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                   \
    X(void, glWindowBackBufferHint, "GL_Vuzadade_valid_back_buffer_hint", "", (void), ())         \
    X(GLboolean, glValidBackBufferHint, "GL_Vuzadade_valid_back_buffer_hint", "iiii",             \
      (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                   \
    X(GLuint, glBufferRegionEnabled, "GL_KTX_buffer_region", "", (void), ())                      \
    X(GLuint, glNewBufferRegion, "GL_KTX_buffer_region", "u", (GLenum type), (type))              \
    X(void, glDeleteBufferRegion, "GL_KTX_buffer_region", "u", (GLuint region), (region))         \
    X(void, glReadBufferRegion, "GL_KTX_buffer_region", "uiiii",                                  \
      (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height),                           \
      (region, x, y, width, height))                                                              \
    X(void, glDrawBufferRegion, "GL_KTX_buffer_region", "uiiiiii",                                \
      (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height, GLint x_dest,              \
       GLint y_dest),                                                                             \
      (region, x, y, width, height, x_dest, y_dest))                                              \
    X(void, glFacetNormal3fv, "GL_Vuzadade_facet_normal", "p", (const GLfloat* normal), (normal)) \
    X(void, glFacetNormalPointer, "GL_Vuzadade_facet_arrays", "Eip",                              \
      (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer))                \
    X(void, glFacetColorPointer, "GL_Vuzadade_facet_arrays", "iEip",                              \
      (GLint size, GLenum type, GLsizei stride, const void* pointer),                             \
      (size, type, stride, pointer))                                                              \
    X(void, glDrawFacetElements, "GL_Vuzadade_facet_arrays", "MiEpp",                             \
      (GLenum mode, GLsizei count, GLenum type, const void* indices, const void* facets),         \
      (mode, count, type, indices, facets))

// one recording function per row of the table
#define ZP_RECORDING_FUNCTION(ret, name, extension, kinds, params, args) \
    ret APIENTRY record_##name params {                                  \
        ZP_TRACE(name, kinds, args);                                     \
        return static_cast<ret>(result_of(#name));                       \
    }
