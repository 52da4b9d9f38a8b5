// "GL_KTX_buffer_region" emulated with renderbuffers: reading a region blits a rectangle of the
// current window's front, back or depth buffer into the region's storage, drawing it blits the
// storage back. Regions belong to the context that made them; their handles are never reused.
#include "buffer_region.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <map>
#include <set>

#include "trace.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

struct Region {
    const Context* owner = nullptr;
    GLenum type = 0;
    int width = 0, height = 0;
    GLuint storage = 0;  // renderbuffer of the source buffer's format, 0 until first read
};

struct Regions {
    std::map<GLuint, Region> by_handle;
    GLuint next_handle = 1;
    std::set<uint64_t> emulating_windows;  // by window serial, so a reused handle starts off
};

Regions& regions() {
    static Regions r;
    return r;
}

// The buffer a region type names on a window: its renderbuffer and where it attaches.
struct Source {
    GLuint renderbuffer = 0;
    GLenum attachment = GL_NONE;
    GLbitfield mask = 0;
};

bool source_of(const Window& w, GLenum type, Source& s) {
    switch (type) {
        case GL_KTX_FRONT_REGION:
        case GL_KTX_BACK_REGION: {
            const int index = type == GL_KTX_FRONT_REGION ? front_left : back_left;
            if (!w.has(index)) return false;
            s = {w.color[index], GLenum(GL_COLOR_ATTACHMENT0 + index), GL_COLOR_BUFFER_BIT};
            return true;
        }
        case GL_KTX_Z_REGION:
            if (!w.layout.depth) return false;
            s = {w.depth_stencil, w.depth_stencil_attachment, GL_DEPTH_BUFFER_BIT};
            return true;
        default:
            return false;
    }
}

// The region's storage attaches where the source does, colour at attachment 0.
GLenum storage_attachment(const Source& s) {
    return s.mask == GL_COLOR_BUFFER_BIT ? GL_COLOR_ATTACHMENT0 : s.attachment;
}

GLenum internal_format_of(GLuint renderbuffer) {
    static const auto query = reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVPROC>(
        eglGetProcAddress("glGetRenderbufferParameteriv"));
    GLint format = 0;
    real.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    query(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    return GLenum(format);
}

// Internal context current: a framebuffer over the region's storage, deleted by the caller.
GLuint storage_framebuffer(const Region& r, const Source& s) {
    GLuint fbo = 0;
    real.glGenFramebuffers(1, &fbo);
    real.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, storage_attachment(s), GL_RENDERBUFFER,
                                   r.storage);
    const GLenum color = s.mask == GL_COLOR_BUFFER_BIT ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    real.glDrawBuffer(color);
    real.glReadBuffer(color);
    return fbo;
}

// Internal context current: new storage starts cleared (colour 0, depth 1).
void allocate_storage(Region& r, const Source& s, int width, int height) {
    real.glDeleteRenderbuffers(1, &r.storage);
    real.glGenRenderbuffers(1, &r.storage);
    const GLenum format = internal_format_of(s.renderbuffer);
    real.glBindRenderbuffer(GL_RENDERBUFFER, r.storage);
    real.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    real.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    r.width = width;
    r.height = height;
    GLuint fbo = storage_framebuffer(r, s);
    real.glClear(s.mask);
    real.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    real.glDeleteFramebuffers(1, &fbo);
}

struct Box {
    int x0, y0, x1, y1;  // x0, y0 inclusive; x1, y1 exclusive
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Internal context current: copies from one framebuffer to the other, one pixel to one pixel.
void copy(GLuint from, GLenum from_color, const Box& source, GLuint to, GLenum to_color, int to_x,
          int to_y, GLbitfield mask) {
    real.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    if (from_color != GL_NONE) real.glReadBuffer(from_color);
    real.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    if (to_color != GL_NONE) real.glDrawBuffer(to_color);
    real.glBlitFramebuffer(source.x0, source.y0, source.x1, source.y1, to_x, to_y,
                           to_x + source.x1 - source.x0, to_y + source.y1 - source.y0, mask,
                           GL_NEAREST);
    real.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Where a region is read from and put back to, in the internal context: the window's framebuffer,
// or, for depth while the current context draws with the right eye's depth (a depth buffer per
// eye, eye_depth.cpp), a framebuffer of that depth made for the copy and named in temporary.
GLuint window_framebuffer(const Window& w, const Source& s, GLuint& temporary) {
    temporary = 0;
    const Context* c = current_context();
    if (s.mask != GL_DEPTH_BUFFER_BIT || !c || !c->right_depth || !w.right_depth_stencil)
        return w.internal_fbo;
    real.glGenFramebuffers(1, &temporary);
    real.glBindFramebuffer(GL_FRAMEBUFFER, temporary);
    real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, w.depth_stencil_attachment, GL_RENDERBUFFER,
                                   w.right_depth_stencil);
    real.glDrawBuffer(GL_NONE);
    real.glReadBuffer(GL_NONE);
    return temporary;
}

// The calling thread's region of that handle with the window it is used on; null when the
// handle is not one of the current context's or the context has no window.
Region* current_region(GLuint handle, Window*& window) {
    Context* c = current_context();
    auto it = regions().by_handle.find(handle);
    if (!c || !c->window || it == regions().by_handle.end() || it->second.owner != c)
        return nullptr;
    window = c->window;
    return &it->second;
}

GLuint APIENTRY emulated_glBufferRegionEnabled(void) {
    ZP_TRACE(glBufferRegionEnabled, "", ());
    return 1;
}

GLuint APIENTRY emulated_glNewBufferRegion(GLenum type) {
    ZP_TRACE(glNewBufferRegion, "u", (type));
    std::lock_guard<std::recursive_mutex> guard(lock());
    const Context* c = current_context();
    if (!c || type > GL_KTX_Z_REGION) return 0;
    Regions& all = regions();
    const GLuint handle = all.next_handle++;
    Region& r = all.by_handle[handle];
    r.owner = c;
    r.type = type;
    return handle;
}

void APIENTRY emulated_glDeleteBufferRegion(GLuint region) {
    ZP_TRACE(glDeleteBufferRegion, "u", (region));
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = nullptr;
    Region* r = current_region(region, w);
    if (!r) return;
    if (r->storage) {
        InternalScope scope;
        if (scope.ok()) real.glDeleteRenderbuffers(1, &r->storage);
    }
    regions().by_handle.erase(region);
}

// Saves the window rectangle with lower-left corner (x, y); parts outside the window stay clear.
void APIENTRY emulated_glReadBufferRegion(GLuint region, GLint x, GLint y, GLsizei width,
                                          GLsizei height) {
    ZP_TRACE(glReadBufferRegion, "uiiii", (region, x, y, width, height));
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = nullptr;
    Region* r = current_region(region, w);
    Source s;
    if (!r || width <= 0 || height <= 0 || !source_of(*w, r->type, s)) return;
    InternalScope scope;
    if (!scope.ok()) return;
    if (!r->storage || r->width != width || r->height != height)
        allocate_storage(*r, s, width, height);
    const Box inside = intersect({x, y, x + width, y + height}, {0, 0, w->width, w->height});
    if (inside.empty()) return;
    GLuint fbo = storage_framebuffer(*r, s), temporary = 0;
    const GLuint window = window_framebuffer(*w, s, temporary);
    const bool color = s.mask == GL_COLOR_BUFFER_BIT;
    copy(window, color ? s.attachment : GL_NONE, inside, fbo,
         color ? GL_COLOR_ATTACHMENT0 : GL_NONE, inside.x0 - x, inside.y0 - y, s.mask);
    real.glDeleteFramebuffers(1, &fbo);
    if (temporary) real.glDeleteFramebuffers(1, &temporary);
}

// Puts the part (x, y, width, height) of the region, counted from its lower-left corner, back into
// the buffer it came from. (x_dest, y_dest) is where the part's upper-left corner goes, in window
// coordinates counted from the top row downwards.
void APIENTRY emulated_glDrawBufferRegion(GLuint region, GLint x, GLint y, GLsizei width,
                                          GLsizei height, GLint x_dest, GLint y_dest) {
    ZP_TRACE(glDrawBufferRegion, "uiiiiii", (region, x, y, width, height, x_dest, y_dest));
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = nullptr;
    Region* r = current_region(region, w);
    Source s;
    if (!r || !r->storage || !source_of(*w, r->type, s)) return;
    const Box part = intersect({x, y, x + width, y + height}, {0, 0, r->width, r->height});
    if (part.empty()) return;
    InternalScope scope;
    if (!scope.ok()) return;
    const int dest_bottom = w->height - y_dest - height;
    GLuint fbo = storage_framebuffer(*r, s), temporary = 0;
    const GLuint window = window_framebuffer(*w, s, temporary);
    const bool color = s.mask == GL_COLOR_BUFFER_BIT;
    copy(fbo, color ? GL_COLOR_ATTACHMENT0 : GL_NONE, part, window, color ? s.attachment : GL_NONE,
         x_dest + part.x0 - x, dest_bottom + part.y0 - y, s.mask);
    real.glDeleteFramebuffers(1, &fbo);
    if (temporary) real.glDeleteFramebuffers(1, &temporary);
}

const OfferedEntryPoint emulated[] = {
    {"glBufferRegionEnabled", "GL_KTX_buffer_region",
     zeva_function_cast<PROC>(&emulated_glBufferRegionEnabled)},
    {"glNewBufferRegion", "GL_KTX_buffer_region",
     zeva_function_cast<PROC>(&emulated_glNewBufferRegion)},
    {"glDeleteBufferRegion", "GL_KTX_buffer_region",
     zeva_function_cast<PROC>(&emulated_glDeleteBufferRegion)},
    {"glReadBufferRegion", "GL_KTX_buffer_region",
     zeva_function_cast<PROC>(&emulated_glReadBufferRegion)},
    {"glDrawBufferRegion", "GL_KTX_buffer_region",
     zeva_function_cast<PROC>(&emulated_glDrawBufferRegion)},
};

}  // namespace

PROC emulated_entry_point(const std::string& name, const Window& window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!window.strings.extensions || !regions().emulating_windows.count(window.serial))
        return nullptr;
    return offered_entry_point(emulated, name, *window.strings.extensions);
}

bool emulates_board_extensions(const Window& window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return regions().emulating_windows.count(window.serial) != 0;
}

void release_buffer_regions(const Context& context) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto& all = regions().by_handle;
    InternalScope scope;
    for (auto it = all.begin(); it != all.end();) {
        if (it->second.owner != &context) {
            ++it;
            continue;
        }
        if (scope.ok()) real.glDeleteRenderbuffers(1, &it->second.storage);
        it = all.erase(it);
    }
}

}  // namespace zp::detail

namespace zp {

void emulate_board_extensions(HWND window, bool on) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    detail::Window* w = detail::find_window(window);
    if (!w) return;
    if (on)
        detail::regions().emulating_windows.insert(w->serial);
    else
        detail::regions().emulating_windows.erase(w->serial);
}

}  // namespace zp
