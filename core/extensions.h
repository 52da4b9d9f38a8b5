// The extension entry points of one device, fetched in its own context and pixel format. Every
// entry starts as a do-nothing function of the same arguments, so no caller ever calls null.
#pragma once

#include <windows.h>
#include <GL/gl.h>

using OGL_Facet_Normal_Entry = void(APIENTRY*)(const GLfloat*);

struct OGL_Extension_Entry_Points {
    void(APIENTRY* glAddSwapHintRectWIN)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* glWindowBackBufferHint)();
    GLboolean(APIENTRY* glValidBackBufferHint)(GLint, GLint, GLsizei, GLsizei);
    GLuint(APIENTRY* glBufferRegionEnabled)();
    GLuint(APIENTRY* glNewBufferRegion)(GLenum);
    void(APIENTRY* glDeleteBufferRegion)(GLuint);
    void(APIENTRY* glReadBufferRegion)(GLuint, GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* glDrawBufferRegion)(GLuint, GLint, GLint, GLsizei, GLsizei, GLint, GLint);
    OGL_Facet_Normal_Entry glFacetNormal3fv;
    void(APIENTRY* glFacetNormalPointer)(GLenum, GLsizei, const GLvoid*);
    void(APIENTRY* glFacetColorPointer)(GLint, GLenum, GLsizei, const GLvoid*);
    void(APIENTRY* glDrawFacetElements)(GLenum, GLsizei, GLenum, const GLvoid*, const GLvoid*);
    void(APIENTRY* glMultiDrawElementsEXT)(GLenum, const GLsizei*, GLenum, const GLvoid* const*,
                                           GLsizei);
};

// The do-nothing defaults: a new device's entries, and an unusable extension's.
extern const OGL_Extension_Entry_Points extension_defaults;

// Front-face token of the facet-normal extension, and its two client arrays.
constexpr GLenum OGL_FACET_FRONT_FACE = 0x85D0;
constexpr GLenum OGL_FACET_NORMAL_ARRAY = 0x85D1;
constexpr GLenum OGL_FACET_COLOR_ARRAY = 0x85D2;
