#include "core/extensions.h"

namespace {

void APIENTRY no_swap_hint(GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY no_window_back_buffer_hint() {}
GLboolean APIENTRY no_valid_back_buffer_hint(GLint, GLint, GLsizei, GLsizei) {
    return GL_FALSE;
}
// Zero is also the answer that makes probe_buffer_region turn the extension down.
GLuint APIENTRY no_buffer_region_enabled() {
    return 0;
}
GLuint APIENTRY no_new_buffer_region(GLenum) {
    return 0;
}
void APIENTRY no_delete_buffer_region(GLuint) {}
void APIENTRY no_read_buffer_region(GLuint, GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY no_draw_buffer_region(GLuint, GLint, GLint, GLsizei, GLsizei, GLint, GLint) {}
void APIENTRY no_facet_normal(const GLfloat*) {}
void APIENTRY no_facet_normal_pointer(GLenum, GLsizei, const GLvoid*) {}
void APIENTRY no_facet_color_pointer(GLint, GLenum, GLsizei, const GLvoid*) {}
void APIENTRY no_draw_facet_elements(GLenum, GLsizei, GLenum, const GLvoid*, const GLvoid*) {}
void APIENTRY no_multi_draw_elements(GLenum, const GLsizei*, GLenum, const GLvoid* const*,
                                     GLsizei) {}

}  // namespace

// The initializers are matched by position to the members of OGL_Extension_Entry_Points. A member
// appended there without a function here would start as null.
const OGL_Extension_Entry_Points extension_defaults = {
    no_swap_hint,
    no_window_back_buffer_hint,
    no_valid_back_buffer_hint,
    no_buffer_region_enabled,
    no_new_buffer_region,
    no_delete_buffer_region,
    no_read_buffer_region,
    no_draw_buffer_region,
    no_facet_normal,
    no_facet_normal_pointer,
    no_facet_color_pointer,
    no_draw_facet_elements,
    no_multi_draw_elements,
};
