// Entry points the platform answers itself: window buffer selection, the queries a real window
// answers from its pixel format, the overridable strings, and the error flag those can raise.
#pragma once

#include <GL/gl.h>

namespace zp::detail::own {

void glDrawBuffer(GLenum mode);
void glReadBuffer(GLenum mode);
void glGetBooleanv(GLenum pname, GLboolean* params);
void glGetIntegerv(GLenum pname, GLint* params);
void glGetFloatv(GLenum pname, GLfloat* params);
void glGetDoublev(GLenum pname, GLdouble* params);
const GLubyte* glGetString(GLenum name);
GLenum glGetError();
void glPushAttrib(GLbitfield mask);
void glPopAttrib();

}  // namespace zp::detail::own
