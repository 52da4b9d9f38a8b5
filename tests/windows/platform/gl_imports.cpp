// Traced stand-ins for the driver's opengl32 imports, generated from the platform's table of
// OpenGL entry points, as the Linux opengl32 layer's exports are.
#include "gl_imports.h"

#include "pe_image.h"
#include "trace.h"

namespace {

// the system's entry points, as the driver imported them; null for what it does not import
struct System_GL {
#define ZP_GL(ret, name, kinds, params, args) ret(APIENTRY* name) params = nullptr;
#define ZP_GL_OWN ZP_GL
#define ZP_GL_INTERNAL(ret, name, params)
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL
} system_gl;

#define ZP_GL(ret, name, kinds, params, args)                    \
    ret APIENTRY traced_##name params {                          \
        if (zp::detail::tracing.load(std::memory_order_relaxed)) \
            zp::detail::Tracer{#name, kinds} args;               \
        return system_gl.name args;                              \
    }
#define ZP_GL_OWN ZP_GL
#define ZP_GL_INTERNAL(ret, name, params)
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL

}  // namespace

const GLubyte* system_gl_string(GLenum name) {
    return system_gl.glGetString ? system_gl.glGetString(name) : glGetString(name);
}

void trace_gl_imports(HMODULE module) {
    static HMODULE traced = nullptr;
    if (!module || module == traced) return;
    traced = module;
#define ZP_GL(ret, name, kinds, params, args)                                          \
    if (auto previous = replace_import(module, "OPENGL32.DLL", #name, &traced_##name)) \
        system_gl.name = previous;
#define ZP_GL_OWN ZP_GL
#define ZP_GL_INTERNAL(ret, name, params)
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL
}
