// The process-wide table of extension entry points. Every entry starts as a
// do-nothing function of the same arguments, so no caller ever calls null.
#pragma once

#include <windows.h>
#include <GL/gl.h>

struct OGL_Extension_Entry_Points {
    void(APIENTRY* glAddSwapHintRectWIN)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* glWindowBackBufferHint)();
    GLboolean(APIENTRY* glValidBackBufferHint)(GLint, GLint, GLsizei, GLsizei);
    GLuint(APIENTRY* glBufferRegionEnabled)();
    GLuint(APIENTRY* glNewBufferRegion)(GLenum);
    void(APIENTRY* glDeleteBufferRegion)(GLuint);
    void(APIENTRY* glReadBufferRegion)(GLuint, GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* glDrawBufferRegion)(GLuint, GLint, GLint, GLsizei, GLsizei, GLint, GLint);
    void(APIENTRY* glFacetNormal3fv)(const GLfloat*);
    void(APIENTRY* glFacetNormalPointer)(GLenum, GLsizei, const GLvoid*);
    void(APIENTRY* glFacetColorPointer)(GLint, GLenum, GLsizei, const GLvoid*);
    void(APIENTRY* glDrawFacetElements)(GLenum, GLsizei, GLenum, const GLvoid*, const GLvoid*);
    void(APIENTRY* glMultiDrawElementsEXT)(GLenum, const GLsizei*, GLenum, const GLvoid* const*,
                                           GLsizei);
};

extern OGL_Extension_Entry_Points extension_entry_points;

// The do-nothing defaults, for resetting an entry whose extension is unusable.
extern const OGL_Extension_Entry_Points extension_defaults;

// Front-face token of the facet-normal extension, and its two client arrays.
constexpr GLenum OGL_FACET_FRONT_FACE = 0x85D0;
constexpr GLenum OGL_FACET_NORMAL_ARRAY = 0x85D1;
constexpr GLenum OGL_FACET_COLOR_ARRAY = 0x85D2;
