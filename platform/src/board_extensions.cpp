// Board extensions Mesa implements itself: wglGetProcAddress hands out a stand-in that reports
// the call to the trace and forwards it to Mesa, as an ICD's entry point would draw.
#include "platform_internal.h"
#include "trace.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

void APIENTRY board_glMultiDrawElementsEXT(GLenum mode, const GLsizei* count, GLenum type,
                                           const void* const* indices, GLsizei primcount) {
    ZP_TRACE(glMultiDrawElementsEXT, "MpEpi", (mode, count, type, indices, primcount));
    real.glMultiDrawElementsEXT(mode, count, type, indices, primcount);
}
static_assert(kinds_match("MpEpi", &board_glMultiDrawElementsEXT),
              "kinds of glMultiDrawElementsEXT do not fit its parameters");

const OfferedEntryPoint board[] = {
    {"glMultiDrawElementsEXT", "GL_EXT_multi_draw_arrays",
     zeva_function_cast<PROC>(&board_glMultiDrawElementsEXT)},
};

}  // namespace

PROC board_entry_point(const std::string& name, const std::string& extensions) {
    return offered_entry_point(board, name, extensions);
}

}  // namespace zp::detail
