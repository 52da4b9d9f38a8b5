// The driver's OpenGL imports, taken over by the Windows test programs: every call the driver
// makes to opengl32 reaches the platform's call trace first, and glGetString answers the strings
// a test set for the window.
#pragma once

#include <windows.h>

#include <GL/gl.h>

// Replaces the opengl32 imports of module (ZEVA.hdi) with traced ones, once per module.
void trace_gl_imports(HMODULE module);
// What the driver's glGetString asks of the system: the untraced, unchanged call.
const GLubyte* system_gl_string(GLenum name);
