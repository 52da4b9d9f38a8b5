// Mesa through EGL: a surfaceless display, configless desktop-GL compatibility contexts that all
// share one object namespace (window buffers live in it), and the internal context.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform_internal.h"

namespace zp::detail {

namespace {

struct Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext internal = EGL_NO_CONTEXT;  // share root and the context of platform GL work
    bool ready = false;
};

const EGLint context_attribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};

// The client API is per thread in EGL; every thread that touches a context selects desktop GL.
void bind_api() {
    thread_local bool bound = false;
    if (!bound) bound = eglBindAPI(EGL_OPENGL_API) == EGL_TRUE;
}

// Mesa knows no frame terminator; a tracer answers the name and ends a frame there.
using Frame_Terminator = void(GLAPIENTRY*)();
Frame_Terminator frame_terminator = nullptr;

Egl init_egl() {
    Egl e;
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) return e;
    e.display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, nullptr, nullptr)) {
        std::fprintf(stderr, "zeva_platform: no surfaceless EGL display\n");
        return e;
    }
    bind_api();
    e.internal = eglCreateContext(e.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attribs);
    if (e.internal == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "zeva_platform: no desktop GL context (EGL error 0x%x)\n",
                     eglGetError());
        return e;
    }
    EGLContext previous = eglGetCurrentContext();
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.internal);
    e.ready = resolve_real_gl();
    frame_terminator =
        reinterpret_cast<Frame_Terminator>(eglGetProcAddress("glFrameTerminatorGREMEDY"));
    if (e.ready) real.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    if (!e.ready) std::fprintf(stderr, "zeva_platform: Mesa lacks a needed GL entry point\n");
    return e;
}

Egl& egl() {
    static Egl e = init_egl();
    return e;
}

}  // namespace

bool egl_ready() {
    return egl().ready;
}

EGLContext create_egl_context() {
    if (!egl_ready()) return EGL_NO_CONTEXT;
    bind_api();
    return eglCreateContext(egl().display, EGL_NO_CONFIG_KHR, egl().internal, context_attribs);
}

// The dying context is current while its texture-0 stand-ins are deleted, so Mesa drops its
// own views of them with them.
void destroy_egl_context(Context& c) {
    const EGLContext previous = eglGetCurrentContext();
    eglMakeCurrent(egl().display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.egl);
    delete_default_textures(c);
    eglMakeCurrent(egl().display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                   previous == c.egl ? EGL_NO_CONTEXT : previous);
    eglDestroyContext(egl().display, c.egl);
}

void end_frame() {
    if (frame_terminator) frame_terminator();
}

bool egl_make_current(EGLContext context) {
    bind_api();
    return eglMakeCurrent(egl().display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

namespace {
thread_local int internal_depth = 0;
}

InternalScope::InternalScope() : lock_(lock()) {
    if (!egl_ready()) return;
    ok_ = true;
    if (internal_depth++ > 0) return;
    bind_api();
    saved_ = eglGetCurrentContext();
    if (saved_ == egl().internal) return;
    // Shared objects are only guaranteed to show another context's rendering once it finished.
    if (saved_ != EGL_NO_CONTEXT) real.glFinish();
    egl_make_current(egl().internal);
    switched_ = true;
}

InternalScope::~InternalScope() {
    if (!ok_) return;
    if (--internal_depth > 0) return;
    if (!switched_) return;
    real.glFinish();
    egl_make_current(saved_);
}

}  // namespace zp::detail
