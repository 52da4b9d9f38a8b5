// The exported opengl32 entry points, generated from gl_table.inc: each one reports itself to the
// trace (one branch while no hook is installed) and forwards to Mesa or to the platform's own code.
#include <EGL/egl.h>

#include "facets.h"
#include "gl_own.h"
#include "platform_internal.h"
#include "trace.h"

namespace zp::detail {

RealGL real;

bool resolve_real_gl() {
    bool all = true;
#define ZP_GL(ret, name, kinds, params, args)                                    \
    real.name = reinterpret_cast<decltype(real.name)>(eglGetProcAddress(#name)); \
    all = all && real.name != nullptr;
#define ZP_GL_OWN ZP_GL
#define ZP_GL_INTERNAL(ret, name, params) ZP_GL(ret, name, "", params, ())
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL
    return all;
}

}  // namespace zp::detail

// Each entry point is the flag test and a tail call; the traced path is a function of its own so
// that the untraced one needs no stack frame. target is the prefix that reaches the handler. The
// zp_ alias is the name the driver calls, which no preloaded library answers.
#define ZP_GL_ENTRY(ret, name, kinds, params, args, target)                                      \
    static_assert(zp::detail::kinds_match(kinds, static_cast<ret(GLAPIENTRY*) params>(nullptr)), \
                  "kinds of " #name " do not fit its parameters");                               \
    namespace zp::detail::traced {                                                               \
    [[gnu::noinline, gnu::cold]] static ret name params {                                        \
        Tracer{#name, kinds} args;                                                               \
        return target name args;                                                                 \
    }                                                                                            \
    }                                                                                            \
    extern "C" ret GLAPIENTRY name params {                                                      \
        if (__builtin_expect(zp::detail::tracing.load(std::memory_order_relaxed), 0))            \
            return zp::detail::traced::name args;                                                \
        return target name args;                                                                 \
    }                                                                                            \
    extern "C" [[gnu::visibility("default"), gnu::alias(#name)]] ret GLAPIENTRY zp_##name params;
#define ZP_GL(ret, name, kinds, params, args) \
    ZP_GL_ENTRY(ret, name, kinds, params, args, zp::detail::real.)
#define ZP_GL_OWN(ret, name, kinds, params, args) \
    ZP_GL_ENTRY(ret, name, kinds, params, args, zp::detail::own::)
#define ZP_GL_INTERNAL(ret, name, params)
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL
#undef ZP_GL_ENTRY
