// The emulated board's depth buffer per eye ("GL_Vuzadade_stereo_depth"): a stereo window whose
// configuration lists the extension (board extensions emulated, the name in its extension string)
// gives its right eye a depth buffer of its own. Drawing into the right eye's buffers alone tests
// and writes the right eye's depth; every other selection the left eye's; a depth clear of a
// selection that names both eyes clears both. Mesa keeps depth and stencil in one renderbuffer,
// so each eye's is one too: the stencil, which belongs to the window, is carried over whenever
// drawing moves to the other eye's depth.
#include <sstream>

#include "buffer_region.h"
#include "platform_internal.h"

namespace zp::detail {

namespace {

constexpr const char* extension_name = "GL_Vuzadade_stereo_depth";

bool right_eye_only(GLenum mode) {
    return mode == GL_FRONT_RIGHT || mode == GL_BACK_RIGHT || mode == GL_RIGHT;
}

bool both_eyes(GLenum mode) {
    return mode == GL_FRONT || mode == GL_BACK || mode == GL_FRONT_AND_BACK;
}

bool offered(const Window& w) {
    if (!w.right_depth_stencil || !w.strings.extensions || !emulates_board_extensions(w))
        return false;
    std::istringstream tokens(*w.strings.extensions);
    std::string token;
    while (tokens >> token)
        if (token == extension_name) return true;
    return false;
}

// This context's framebuffer of the window with the right eye's depth, made on first use.
GLuint right_eye_fbo(Context& c, Window& w) {
    GLuint& fbo = c.right_fbos[w.serial];
    if (fbo) return fbo;
    real.glGenFramebuffers(1, &fbo);
    real.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    attach_window_buffers(w);
    real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, w.depth_stencil_attachment, GL_RENDERBUFFER,
                                   w.right_depth_stencil);
    return fbo;
}

GLuint eye_fbo(Context& c, Window& w, bool right) {
    return right ? right_eye_fbo(c, w) : c.fbos[w.serial];
}

}  // namespace

void follow_eye_depth(Context& c, GLenum mode) {
    if (!c.window) return;
    Window& w = *c.window;
    const bool right = offered(w) && right_eye_only(mode);
    if (right == c.right_depth) return;
    const GLuint from = eye_fbo(c, w, c.right_depth), to = eye_fbo(c, w, right);
    if (w.layout.stencil) {
        const GLboolean scissor = real.glIsEnabled(GL_SCISSOR_TEST);
        if (scissor) real.glDisable(GL_SCISSOR_TEST);
        real.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        real.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        real.glBlitFramebuffer(0, 0, w.width, w.height, 0, 0, w.width, w.height,
                               GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        if (scissor) real.glEnable(GL_SCISSOR_TEST);
    }
    real.glBindFramebuffer(GL_FRAMEBUFFER, to);
    c.right_depth = right;
    apply_read_buffer(c);
}

void clear_other_eye_depth(Context& c, GLbitfield mask) {
    if (!(mask & GL_DEPTH_BUFFER_BIT) || !c.window || !both_eyes(c.draw_buffer)) return;
    Window& w = *c.window;
    if (!offered(w)) return;
    real.glBindFramebuffer(GL_FRAMEBUFFER, eye_fbo(c, w, !c.right_depth));
    real.glClear(mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    real.glBindFramebuffer(GL_FRAMEBUFFER, eye_fbo(c, w, c.right_depth));
}

}  // namespace zp::detail
