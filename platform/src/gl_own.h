// Entry points the platform answers itself: window buffer selection, the queries a real window
// answers from its pixel format, the overridable strings, the error flag those can raise, and
// each context's own texture 0.
#pragma once

#include <GL/gl.h>

namespace zp::detail::own {

void glDrawBuffer(GLenum mode);
void glReadBuffer(GLenum mode);
void glClear(GLbitfield mask);
void glGetBooleanv(GLenum pname, GLboolean* params);
void glGetIntegerv(GLenum pname, GLint* params);
void glGetFloatv(GLenum pname, GLfloat* params);
void glGetDoublev(GLenum pname, GLdouble* params);
const GLubyte* glGetString(GLenum name);
GLenum glGetError();
void glPushAttrib(GLbitfield mask);
void glPopAttrib();
void glBindTexture(GLenum target, GLuint texture);
void glDeleteTextures(GLsizei n, const GLuint* textures);
GLboolean glIsTexture(GLuint texture);

}  // namespace zp::detail::own
