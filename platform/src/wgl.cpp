// WGL: rendering contexts over EGL contexts, current per thread, bound to a window's buffers.
#include <memory>
#include <sstream>

#include "buffer_region.h"
#include "facets.h"
#include "platform_internal.h"

using namespace zp::detail;

namespace {

// Implements the WGL calls over EGL contexts. This map owns the contexts by handle, a thread-local
// record says which context and DC the calling thread has current, and the owner stored in a
// context keeps other threads from taking it. A window needs a pixel format before a context can
// be created for it, and making one current binds that window's framebuffer object. The map and
// the owners change under the platform lock.
std::map<HGLRC, std::unique_ptr<Context>>& contexts() {
    static std::map<HGLRC, std::unique_ptr<Context>> c;
    return c;
}

// A default-constructed thread id means that no thread has the context. The caller clears its own
// Current.
void disown(Context* c) {
    c->owner = std::thread::id();
    c->window = nullptr;
}

// One per thread; context and dc are set and cleared together.
struct Current {
    Context* context = nullptr;
    HDC dc = nullptr;
    // A thread that ends with a context current gives it up, so other threads can take it.
    ~Current() {
        if (!context) return;
        std::lock_guard<std::recursive_mutex> guard(lock());
        egl_make_current(EGL_NO_CONTEXT);
        disown(context);
    }
};
thread_local Current current;

// As on Windows, what a context drew is in its window once it is released: the
// swap and the read-back run in another context, which sees only finished work.
void release_current() {
    if (!current.context) return;
    // Must run while the context is still current, before the next line unbinds it.
    real.glFinish();
    egl_make_current(EGL_NO_CONTEXT);
    disown(current.context);
    current.context = nullptr;
    current.dc = nullptr;
}

}  // namespace

namespace zp::detail {

// The map keeps ownership: the pointer is good until wglDeleteContext erases the entry.
Context* find_context(HGLRC context) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = contexts().find(context);
    return it == contexts().end() ? nullptr : it->second.get();
}

std::vector<Context*> all_contexts() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    std::vector<Context*> out;
    for (auto& [handle, c] : contexts()) out.push_back(c.get());
    return out;
}

Context* current_context() {
    return current.context;
}
HDC current_dc() {
    return current.dc;
}

PROC offered_entry_point(const OfferedEntryPoint* table, std::size_t count, const std::string& name,
                         const std::string& extensions) {
    for (std::size_t i = 0; i < count; ++i) {
        // A name may stand in several rows under different extensions, so the search goes on when
        // this row's extension is not listed.
        if (name != table[i].name) continue;
        // Splitting at blanks compares whole names; a plain substring search would find
        // "GL_EXT_texture" inside "GL_EXT_texture3D".
        std::istringstream tokens(extensions);
        std::string token;
        while (tokens >> token)
            if (token == table[i].extension) return table[i].address;
    }
    return nullptr;
}

}  // namespace zp::detail

extern "C" {

HGLRC WINAPI wglCreateContext(HDC dc) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = find_window(dc);
    if (!w || w->format == 0) return nullptr;
    EGLContext egl = create_egl_context();
    if (egl == EGL_NO_CONTEXT) return nullptr;
    auto c = std::make_unique<Context>();
    c->egl = egl;
    // Kept as a copy, which wglMakeCurrent compares with the layout of the window it is given.
    c->layout = w->layout;
    c->draw_buffer = c->read_buffer = w->layout.doublebuffer ? GL_BACK : GL_FRONT;
    // Taken before the move on the next line, which leaves c empty.
    HGLRC handle = c->handle();
    contexts()[handle] = std::move(c);
    return handle;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!context) {
        release_current();
        return TRUE;
    }
    Context* c = find_context(context);
    Window* w = find_window(dc);
    // These checks come before any state changes, so a refused call leaves the thread's current
    // context as it was.
    if (!c || !w || w->format == 0 || w->layout != c->layout) return FALSE;
    if (c->owner != std::thread::id() && c->owner != std::this_thread::get_id()) return FALSE;
    // Making the same context current again, perhaps on another window, keeps its owner.
    if (current.context && current.context != c) disown(current.context);
    current.context = nullptr;
    current.dc = nullptr;
    if (!egl_make_current(c->egl)) return FALSE;
    c->owner = std::this_thread::get_id();
    current.context = c;
    current.dc = dc;
    // Issues GL calls, so it has to follow the switch to this context.
    bind_window_fbo(*c, *w);
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Context* c = find_context(context);
    if (!c) return FALSE;
    // Releasing clears the owner, so the next test refuses just a context that another thread has
    // current.
    if (c == current.context) release_current();
    if (c->owner != std::thread::id()) return FALSE;
    release_buffer_regions(*c);
    release_facet_state(*c);
    destroy_egl_context(*c);
    // Frees the Context, so c must not be used after this.
    contexts().erase(context);
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) {
    return current.context ? current.context->handle() : nullptr;
}

HDC WINAPI wglGetCurrentDC(void) {
    return current.dc;
}

PROC WINAPI wglGetProcAddress(LPCSTR name) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // A current context can lack a window, because destroy_window clears the pointer.
    if (!name || !current.context || !current.context->window) return nullptr;
    const Window& window = *current.context->window;
    // a board hands out what it lists: the window's override, or else Mesa's own list
    const char* mesa = reinterpret_cast<const char*>(real.glGetString(GL_EXTENSIONS));
    const std::string listed =
        window.strings.extensions ? *window.strings.extensions : std::string(mesa ? mesa : "");
    if (PROC board = board_entry_point(name, listed)) return board;
    // The emulated, facet and recording functions are offered just for an overridden extension
    // list, in that order; the first match wins.
    if (!window.strings.extensions) return nullptr;
    if (PROC emulated = emulated_entry_point(name, window)) return emulated;
    if (PROC facet = facet_entry_point(name, window)) return facet;
    return recording_entry_point(name, *window.strings.extensions);
}

}  // extern "C"
