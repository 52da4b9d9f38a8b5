// Shared state of the platform layer: the resolved Mesa entry points, windows with their device
// contexts and buffers, WGL contexts, and the internal EGL context used for swaps and reads.
#pragma once

#include <windows.h>
#include <GL/gl.h>
#include <EGL/egl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zeva_platform.h"

namespace zp::detail {

// Mesa's entry points, resolved through eglGetProcAddress; the platform calls these directly, so
// its own calls never reach the trace.
struct RealGL {
#define ZP_GL(ret, name, kinds, params, args) ret(GLAPIENTRY* name) params = nullptr;
#define ZP_GL_OWN ZP_GL
#define ZP_GL_INTERNAL(ret, name, params) ret(GLAPIENTRY* name) params = nullptr;
#include "gl_table.inc"
#undef ZP_GL
#undef ZP_GL_OWN
#undef ZP_GL_INTERNAL
};
extern RealGL real;
bool resolve_real_gl();  // with a context current; false when an entry point is missing

// What a pixel format gives a window, after mapping it onto the buffers Mesa can make.
struct BufferLayout {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0;
    bool doublebuffer = false, stereo = false, swap_copy = false;
    bool operator==(const BufferLayout& o) const;
    bool operator!=(const BufferLayout& o) const { return !(*this == o); }
};
BufferLayout buffer_layout(const PIXELFORMATDESCRIPTOR& pfd);

// Colour buffers in attachment order: the attachment index of a buffer is its position here.
enum ColorIndex { front_left = 0, back_left = 1, front_right = 2, back_right = 3, color_count = 4 };
constexpr int spare_attachment = 7;  // scratch buffer of an exchanging swap, internal FBO only

struct Window;

struct DeviceContext {
    Window* window = nullptr;
    std::array<HGDIOBJ, 4> selected{};  // by object kind: brush, pen, font, palette
};
void select_stock_defaults(DeviceContext& dc);

struct Window {
    uint64_t serial = 0;
    int width = 0, height = 0;
    bool desktop = false;
    std::vector<PIXELFORMATDESCRIPTOR> formats;
    int format = 0;  // 1-based, 0 while unset
    BufferLayout layout;
    std::array<GLuint, color_count> color{};  // renderbuffers, 0 where the format has none
    GLuint depth_stencil = 0;
    GLenum depth_stencil_attachment = 0;
    GLuint right_depth_stencil = 0;  // stereo windows: the right eye's (eye_depth.cpp)
    GLuint spare = 0;
    GLuint internal_fbo = 0;  // in the internal context
    GLStrings strings;
    DeviceContext dc;

    bool has(int color_index) const { return color[color_index] != 0; }
    HWND handle() { return reinterpret_cast<HWND>(this); }
    HDC dc_handle() { return reinterpret_cast<HDC>(&dc); }
};

constexpr int default_texture_count = 2;  // GL_TEXTURE_1D, GL_TEXTURE_2D

struct Context {
    EGLContext egl = EGL_NO_CONTEXT;
    BufferLayout layout;
    std::thread::id owner;     // thread it is current on; default id when none
    Window* window = nullptr;  // window it is bound to while current
    bool ever_current = false;
    GLenum draw_buffer = GL_FRONT, read_buffer = GL_FRONT;
    GLenum pending_error = GL_NO_ERROR;
    std::vector<std::pair<GLbitfield, std::pair<GLenum, GLenum>>> attrib_stack;
    std::map<uint64_t, GLuint> fbos;        // per window serial, in this context
    std::map<uint64_t, GLuint> right_fbos;  // the same with the right eye's depth
    bool right_depth = false;               // the right eye's framebuffer is bound
    std::array<GLuint, default_texture_count> default_textures{};  // stand-ins for texture 0

    void set_error(GLenum e) {
        if (pending_error == GL_NO_ERROR) pending_error = e;
    }
    HGLRC handle() { return reinterpret_cast<HGLRC>(this); }
};

// Registry: windows, contexts and configuration, under one re-entrant lock.
std::recursive_mutex& lock();
Window* find_window(HWND window);
Window* find_window(HDC dc);
Context* find_context(HGLRC context);
Window* desktop_window();
bool window_alive(uint64_t serial);
std::vector<Context*> all_contexts();
int desktop_width();
int desktop_height();

// The calling thread's current context and device context.
Context* current_context();
HDC current_dc();

// Window buffers.
bool set_pixel_format(Window& w, int format);
BOOL swap_buffers(Window& w);
void bind_window_fbo(Context& c, Window& w);  // c current on this thread
void apply_draw_buffer(Context& c);
void attach_window_buffers(const Window& w);  // to the bound framebuffer

// The emulated depth buffer per eye (eye_depth.cpp), c current: the framebuffer with the depth of
// the eyes a draw-buffer name addresses is bound; a depth clear reaches the other eye's depth.
void follow_eye_depth(Context& c, GLenum mode);
void clear_other_eye_depth(Context& c, GLbitfield mask);
void apply_read_buffer(Context& c);

// Each context's own texture 0 (default_textures.cpp), c current on this thread.
void create_default_textures(Context& c);
void delete_default_textures(Context& c);
bool default_texture_query(GLenum pname, GLint& value);  // binding queries; false for others

// EGL.
bool egl_ready();
EGLContext create_egl_context();
void destroy_egl_context(Context& c);  // deletes what c made in the shared namespace, then c
bool egl_make_current(EGLContext context);
void end_frame();  // a frame marker for a tracer, nothing otherwise

// Runs platform GL work in the internal context on the calling thread and puts the caller's
// context back afterwards; work done by the caller's context is finished first.
class InternalScope {
  public:
    InternalScope();
    ~InternalScope();
    InternalScope(const InternalScope&) = delete;
    InternalScope& operator=(const InternalScope&) = delete;
    bool ok() const { return ok_; }

  private:
    std::unique_lock<std::recursive_mutex> lock_;
    EGLContext saved_ = EGL_NO_CONTEXT;
    bool switched_ = false;
    bool ok_ = false;
};

// An entry point wglGetProcAddress hands out, under the extension it belongs to.
struct OfferedEntryPoint {
    const char* name;
    const char* extension;
    PROC address;
};

// The table's entry point of that name when the extension string lists its extension; null
// otherwise.
PROC offered_entry_point(const OfferedEntryPoint* table, std::size_t count, const std::string& name,
                         const std::string& extensions);
template <std::size_t N>
PROC offered_entry_point(const OfferedEntryPoint (&table)[N], const std::string& name,
                         const std::string& extensions) {
    return offered_entry_point(table, N, name, extensions);
}

// Recording entry points (wglGetProcAddress) and the extension strings they answer to.
PROC recording_entry_point(const std::string& name, const std::string& extensions);
void reset_recording();

// Entry points of extensions Mesa implements itself, offered when the extension string lists them.
PROC board_entry_point(const std::string& name, const std::string& extensions);

// reset_for_tests of the registry, INI files, language ids, message boxes and LoadLibraryA.
void reset_registry();
void reset_profiles();
void reset_languages();
void reset_message_box();
void reset_load_library_hook();

}  // namespace zp::detail
