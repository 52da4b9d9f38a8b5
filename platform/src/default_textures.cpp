// Texture 0 of each context: Mesa keeps the default textures in the namespace all our contexts
// share, while on Windows every unshared context has its own. Each context gets named stand-ins
// that binding 0 binds and that no caller ever sees as names.
#include <GL/gl.h>

#include <vector>

#include "gl_own.h"
#include "platform_internal.h"

namespace zp::detail {

namespace {

constexpr GLenum targets[default_texture_count] = {GL_TEXTURE_1D, GL_TEXTURE_2D};
constexpr GLenum bindings[default_texture_count] = {GL_TEXTURE_BINDING_1D, GL_TEXTURE_BINDING_2D};

int index_of(const GLenum (&list)[default_texture_count], GLenum value) {
    for (int i = 0; i < default_texture_count; ++i)
        if (list[i] == value) return i;
    return -1;
}

bool is_stand_in(GLuint name) {
    if (name == 0) return false;
    for (const Context* c : all_contexts())
        for (GLuint stand_in : c->default_textures)
            if (stand_in == name) return true;
    return false;
}

}  // namespace

void create_default_textures(Context& c) {
    real.glGenTextures(default_texture_count, c.default_textures.data());
    for (int i = 0; i < default_texture_count; ++i)
        real.glBindTexture(targets[i], c.default_textures[i]);
}

void delete_default_textures(Context& c) {
    real.glDeleteTextures(default_texture_count, c.default_textures.data());
    c.default_textures = {};
}

bool default_texture_query(GLenum pname, GLint& value) {
    Context* c = current_context();
    const int i = index_of(bindings, pname);
    if (!c || i < 0) return false;
    real.glGetIntegerv(pname, &value);
    if (GLuint(value) == c->default_textures[i]) value = 0;
    return true;
}

namespace own {

void glBindTexture(GLenum target, GLuint texture) {
    const int i = texture == 0 ? index_of(targets, target) : -1;
    const Context* c = i < 0 ? nullptr : current_context();
    real.glBindTexture(target, c ? c->default_textures[i] : texture);
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    Context* c = current_context();
    if (!c || n <= 0 || !textures) return real.glDeleteTextures(n, textures);
    std::vector<GLuint> names;
    for (GLsizei k = 0; k < n; ++k)
        if (!is_stand_in(textures[k])) names.push_back(textures[k]);
    real.glDeleteTextures(GLsizei(names.size()), names.data());
    // Mesa fell back to its shared texture 0 where the bound texture died; the context's own is
    // the stand-in. While a list is compiled the bind would land in the list, so it is skipped.
    GLint listing = 0;
    real.glGetIntegerv(GL_LIST_INDEX, &listing);
    for (int i = 0; i < default_texture_count && listing == 0; ++i) {
        GLint bound = -1;
        real.glGetIntegerv(bindings[i], &bound);
        if (bound == 0) real.glBindTexture(targets[i], c->default_textures[i]);
    }
}

GLboolean glIsTexture(GLuint texture) {
    const GLboolean named = real.glIsTexture(texture);
    return named && !is_stand_in(texture) ? GL_TRUE : GL_FALSE;
}

}  // namespace own

}  // namespace zp::detail
