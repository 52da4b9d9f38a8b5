// The platform's own "GL_Vuzadade_facet_normal" and "GL_Vuzadade_facet_arrays": facing, facet
// colours and lighting normals taken per triangle from facet normals, emulated over plain GL.
#pragma once

#include <GL/gl.h>

#include <string>

#include "platform_internal.h"

namespace zp::detail {

// The emulated facet entry point of that name, when the window emulates board extensions and its
// override lists the extension; handing one out lets the current context accept the facet tokens.
PROC facet_entry_point(const std::string& name, const Window& window);

// A deleted context's facet state is forgotten, so a context made later at its address starts
// afresh.
void release_facet_state(const Context& context);

// Whether the current context draws with the facet front face (GL_FRONT_FACE answers 0x85D0).
bool facet_front_face_in_force();

}  // namespace zp::detail

namespace zp::detail::own {

void glFrontFace(GLenum mode);
void glEnableClientState(GLenum cap);
void glDisableClientState(GLenum cap);
void glBegin(GLenum mode);
void glEnd();
void glVertex2f(GLfloat x, GLfloat y);
void glVertex2i(GLint x, GLint y);
void glVertex3d(GLdouble x, GLdouble y, GLdouble z);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3i(GLint x, GLint y, GLint z);
void glVertex2fv(const GLfloat* v);
void glVertex2iv(const GLint* v);
void glVertex3dv(const GLdouble* v);
void glVertex3fv(const GLfloat* v);
void glVertex3iv(const GLint* v);
void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
void glNormal3fv(const GLfloat* v);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glColor3ub(GLubyte red, GLubyte green, GLubyte blue);
void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
void glColor3fv(const GLfloat* v);
void glColor4fv(const GLfloat* v);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

}  // namespace zp::detail::own
