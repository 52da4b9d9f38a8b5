// Offscreen windows: their registry, their buffers as renderbuffers shared by every context, the
// framebuffer object each context draws through, swaps and read-back.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <memory>

#include "platform_internal.h"

namespace zp::detail {

namespace {

// Keeps the offscreen windows, their buffers and the framebuffer objects that lead to them. A
// window has no buffers until set_pixel_format allocates them. Renderbuffers are shared between
// contexts but framebuffer objects are not, so bind_window_fbo makes one per context and window,
// while clearing, swaps and read-back go through the window's internal framebuffer inside an
// InternalScope. One recursive mutex guards the windows and is lent to the rest of the platform
// code through lock().
constexpr int default_desktop_width = 1920, default_desktop_height = 1080;

// windows owns the created windows, while dcs merely points to them and to the desktop, so both
// maps must change together. The desktop is not in windows, and code that walks that map has to
// treat it separately.
struct Registry {
    std::recursive_mutex mutex;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::map<HDC, Window*> dcs;
    // Serials are not reused, whereas a new window may get a freed one's address. That is why
    // contexts file their framebuffer objects by serial.
    uint64_t next_serial = 1;
    int desktop_width = default_desktop_width, desktop_height = default_desktop_height;
    Window desktop;

    Registry() {
        desktop.desktop = true;
        desktop.formats = default_pixel_formats();
        desktop.dc.window = &desktop;
        select_stock_defaults(desktop.dc);
        // Stores the address of a member, so a Registry must not be copied or moved.
        dcs[desktop.dc_handle()] = &desktop;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

GLenum color_format(const BufferLayout& s) {
    // Five bits of red select the 16-bit format, whatever the alpha.
    if (s.red == 5) return GL_RGB565;
    return s.alpha ? GL_RGBA8 : GL_RGB8;
}

// Mesa has no separate stencil beside a depth buffer, so stencil formats use packed storage.
std::pair<GLenum, GLenum> depth_stencil_format(const BufferLayout& s) {
    if (s.stencil == 0) {
        if (s.depth == 16) return {GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT};
        if (s.depth == 24) return {GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT};
        // Depths other than 16 and 24 end here. The caller asks just when depth or stencil is
        // wanted.
        return {GL_DEPTH_COMPONENT32, GL_DEPTH_ATTACHMENT};
    }
    if (s.depth == 0) return {GL_STENCIL_INDEX8, GL_STENCIL_ATTACHMENT};
    // A 16-bit depth with stencil therefore gets 24 bits of depth.
    if (s.depth <= 24) return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT};
    return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT};
}

// Leaves the new renderbuffer bound; allocate_buffers unbinds the last one.
GLuint renderbuffer(GLenum format, int width, int height) {
    GLuint rb = 0;
    real.glGenRenderbuffers(1, &rb);
    real.glBindRenderbuffer(GL_RENDERBUFFER, rb);
    real.glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return rb;
}

// The right eye's depth and stencil, cleared through the internal framebuffer.
void clear_right_depth(const Window& w) {
    // The internal framebuffer normally holds the left eye's depth. The right one is attached for
    // the clear, then the left one is put back.
    real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, w.depth_stencil_attachment, GL_RENDERBUFFER,
                                   w.right_depth_stencil);
    real.glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, w.depth_stencil_attachment, GL_RENDERBUFFER,
                                   w.depth_stencil);
}

// Internal context current. New buffers start cleared, colour and stencil 0, depth 1.
bool allocate_buffers(Window& w) {
    const BufferLayout& s = w.layout;
    const GLenum cf = color_format(s);
    w.color[front_left] = renderbuffer(cf, w.width, w.height);
    if (s.doublebuffer) w.color[back_left] = renderbuffer(cf, w.width, w.height);
    if (s.stereo) w.color[front_right] = renderbuffer(cf, w.width, w.height);
    if (s.stereo && s.doublebuffer) w.color[back_right] = renderbuffer(cf, w.width, w.height);
    // The spare serves swaps that exchange front and back; a copying swap does without it.
    if (s.doublebuffer && !s.swap_copy) w.spare = renderbuffer(cf, w.width, w.height);
    if (s.depth || s.stencil) {
        auto [format, attachment] = depth_stencil_format(s);
        w.depth_stencil = renderbuffer(format, w.width, w.height);
        w.depth_stencil_attachment = attachment;
        if (s.stereo) w.right_depth_stencil = renderbuffer(format, w.width, w.height);
    }
    real.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    real.glGenFramebuffers(1, &w.internal_fbo);
    real.glBindFramebuffer(GL_FRAMEBUFFER, w.internal_fbo);
    attach_window_buffers(w);
    // Attached to the internal framebuffer alone, since attach_window_buffers leaves it out for
    // the contexts that draw.
    if (w.spare)
        real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + spare_attachment,
                                       GL_RENDERBUFFER, w.spare);
    const bool complete = real.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        for (int i = 0; i < color_count; ++i) {
            if (!w.has(i)) continue;
            // Directs the clear to one colour buffer per round. Depth and stencil are cleared
            // again each time, which does no harm.
            real.glDrawBuffer(GL_COLOR_ATTACHMENT0 + i);
            real.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        if (w.right_depth_stencil) clear_right_depth(w);
    }
    real.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// GL ignores the name 0 in these deletes, so this also works on a partly allocated window. Zeroing
// the names afterwards keeps them from being used or deleted again.
void release_buffers(Window& w) {
    real.glDeleteFramebuffers(1, &w.internal_fbo);
    real.glDeleteRenderbuffers(color_count, w.color.data());
    real.glDeleteRenderbuffers(1, &w.depth_stencil);
    real.glDeleteRenderbuffers(1, &w.right_depth_stencil);
    real.glDeleteRenderbuffers(1, &w.spare);
    w.internal_fbo = w.depth_stencil = w.right_depth_stencil = w.spare = 0;
    w.color = {};
}

// The window's internal framebuffer must be bound, as it is both source and target. from and to
// must be different attachments.
void blit(const Window& w, int from, int to) {
    real.glReadBuffer(GL_COLOR_ATTACHMENT0 + from);
    real.glDrawBuffer(GL_COLOR_ATTACHMENT0 + to);
    real.glBlitFramebuffer(0, 0, w.width, w.height, 0, 0, w.width, w.height, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
}

// Internal context current: reads one buffer of the window into out, rows bottom first.
void read_pixels(const Window& w, GLenum read_buffer, GLenum format, GLenum type, void* out) {
    real.glBindFramebuffer(GL_FRAMEBUFFER, w.internal_fbo);
    // GL_NONE stands for depth and stencil reads, which do not use the read buffer.
    if (read_buffer != GL_NONE) real.glReadBuffer(read_buffer);
    real.glReadPixels(0, 0, w.width, w.height, format, type, out);
    real.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// Works on the framebuffer that is bound at the time: the internal one during allocation, a
// context's own in bind_window_fbo. The depth attached is the left eye's.
void attach_window_buffers(const Window& w) {
    for (int i = 0; i < color_count; ++i) {
        if (w.has(i))
            real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i,
                                           GL_RENDERBUFFER, w.color[i]);
    }
    if (w.depth_stencil)
        real.glFramebufferRenderbuffer(GL_FRAMEBUFFER, w.depth_stencil_attachment, GL_RENDERBUFFER,
                                       w.depth_stencil);
}

// Recursive because functions holding it call others that take it again, as wglMakeCurrent does
// with find_context.
std::recursive_mutex& lock() {
    return registry().mutex;
}

// The pointer is good until the window is destroyed, so a caller should hold the lock for as long
// as it uses it.
Window* find_window(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Registry& r = registry();
    if (window == r.desktop.handle()) return &r.desktop;
    auto it = r.windows.find(window);
    return it == r.windows.end() ? nullptr : it->second.get();
}

Window* find_window(HDC dc) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = registry().dcs.find(dc);
    return it == registry().dcs.end() ? nullptr : it->second;
}

Window* desktop_window() {
    return &registry().desktop;
}

bool window_alive(uint64_t serial) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    for (auto& [handle, w] : registry().windows)
        if (w->serial == serial) return true;
    return false;
}

int desktop_width() {
    return registry().desktop_width;
}
int desktop_height() {
    return registry().desktop_height;
}

bool set_pixel_format(Window& w, int format) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // A window's format can be set once; a second call fails even for the same format.
    if (w.desktop || w.format != 0) return false;
    // Formats count from 1, so format 1 is formats[0].
    if (format < 1 || format > static_cast<int>(w.formats.size())) return false;
    InternalScope scope;
    if (!scope.ok()) return false;
    // allocate_buffers reads the layout, so it has to be filled in first.
    w.layout = buffer_layout(w.formats[format - 1]);
    if (!allocate_buffers(w)) {
        std::fprintf(stderr, "zeva_platform: Mesa cannot make the buffers of pixel format %d\n",
                     format);
        // format is still 0 here, so the caller may try another format.
        release_buffers(w);
        return false;
    }
    // Set last, because other functions take a nonzero format to mean that the buffers exist.
    w.format = format;
    return true;
}

BOOL swap_buffers(Window& w) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (w.format == 0) return FALSE;
    // With a single buffer there is nothing to swap, and the call still counts as a success.
    if (!w.layout.doublebuffer) return TRUE;
    InternalScope scope;
    if (!scope.ok()) return FALSE;
    real.glBindFramebuffer(GL_FRAMEBUFFER, w.internal_fbo);
    const int eyes = w.layout.stereo ? 2 : 1;
    for (int eye = 0; eye < eyes; ++eye) {
        const int front = eye ? front_right : front_left, back = eye ? back_right : back_left;
        // A copying swap leaves the back buffer as it was. Otherwise the two are exchanged through
        // the spare: with front A and back B, the spare takes A, the front B and the back A.
        if (w.layout.swap_copy) {
            blit(w, back, front);
        } else {
            blit(w, front, spare_attachment);
            blit(w, back, front);
            blit(w, spare_attachment, back);
        }
    }
    // a tracer sees one frame per presented eye, with that eye's front buffer to draw, so a
    // replay's snapshot of each frame is the picture a reader of the window gets
    for (int eye = 0; eye < eyes; ++eye) {
        real.glDrawBuffer(GL_COLOR_ATTACHMENT0 + (eye ? front_right : front_left));
        end_frame();
    }
    real.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return TRUE;
}

namespace {

// A framebuffer object can be deleted just in the context that made it. destroy_window therefore
// leaves it behind, and the context clears it away here at its next bind.
void delete_dead_fbos(std::map<uint64_t, GLuint>& fbos) {
    for (auto it = fbos.begin(); it != fbos.end();) {
        if (window_alive(it->first)) {
            ++it;
            continue;
        }
        real.glDeleteFramebuffers(1, &it->second);
        it = fbos.erase(it);
    }
}

}  // namespace

void bind_window_fbo(Context& c, Window& w) {
    delete_dead_fbos(c.fbos);
    delete_dead_fbos(c.right_fbos);
    // A new entry starts as 0, and because fbo is a reference, glGenFramebuffers writes the name
    // straight into the map.
    GLuint& fbo = c.fbos[w.serial];
    if (fbo == 0) {
        real.glGenFramebuffers(1, &fbo);
        real.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        attach_window_buffers(w);
    }
    // Also needed for a known window, where the block above was skipped.
    real.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    c.window = &w;
    // The framebuffer object carries the left eye's depth when first set up. The draw and read
    // buffers are then applied again, since GL keeps those settings per framebuffer object, not
    // per context.
    c.right_depth = false;
    apply_draw_buffer(c);
    apply_read_buffer(c);
    // As on Windows, a context's first window sets its viewport and scissor box.
    if (!c.ever_current) {
        // Set once per context, so a later switch to another window keeps the program's own
        // viewport and scissor box.
        c.ever_current = true;
        real.glViewport(0, 0, w.width, w.height);
        real.glScissor(0, 0, w.width, w.height);
        create_default_textures(c);
    }
}

}  // namespace zp::detail

namespace zp {

using namespace detail;

HWND create_window(int width, int height) {
    return create_window(width, height, default_pixel_formats());
}

// Makes no GL objects: the window has no buffers until it is given a pixel format. A width or
// height below 1 gives null.
HWND create_window(int width, int height, std::vector<PIXELFORMATDESCRIPTOR> formats) {
    if (width < 1 || height < 1) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(lock());
    Registry& r = registry();
    auto w = std::make_unique<Window>();
    w->serial = r.next_serial++;
    w->width = width;
    w->height = height;
    w->formats = std::move(formats);
    // The DC points back to its window. That address lasts, because moving the unique_ptr into the
    // map does not move the window itself.
    w->dc.window = w.get();
    select_stock_defaults(w->dc);
    HWND handle = w->handle();
    // Must come before the next line, which moves w away.
    r.dcs[w->dc_handle()] = w.get();
    r.windows[handle] = std::move(w);
    return handle;
}

void destroy_window(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = find_window(window);
    if (!w || w->desktop) return;
    // Detached first, so that no context is left pointing to the freed window.
    for (Context* c : all_contexts())
        if (c->window == w) c->window = nullptr;
    if (w->format) {
        InternalScope scope;
        if (scope.ok()) release_buffers(*w);
    }
    Registry& r = registry();
    // The DC entry goes first, because erasing from windows destroys the object w points to.
    r.dcs.erase(w->dc_handle());
    r.windows.erase(window);
}

// Returns an empty image if the window is unknown, has no pixel format or lacks that buffer.
Image read_color(HWND window, Buffer buffer) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Image image;
    Window* w = find_window(window);
    const int index = static_cast<int>(buffer);
    if (!w || !w->format || !w->has(index)) return image;
    InternalScope scope;
    if (!scope.ok()) return image;
    image.width = w->width;
    image.height = w->height;
    // Four bytes per pixel, so 2 by 3 pixels take 24. The size_t comes first to keep the product
    // from overflowing int.
    image.rgba.resize(size_t(w->width) * w->height * 4);
    read_pixels(*w, GL_COLOR_ATTACHMENT0 + index, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// One float per pixel, bottom row first, taken from the left eye. Empty when the window has no
// depth buffer.
std::vector<float> read_depth(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    std::vector<float> depth;
    Window* w = find_window(window);
    if (!w || !w->format || !w->layout.depth) return depth;
    InternalScope scope;
    if (!scope.ok()) return depth;
    depth.resize(size_t(w->width) * w->height);
    read_pixels(*w, GL_NONE, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return depth;
}

std::vector<uint8_t> read_stencil(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    std::vector<uint8_t> stencil;
    Window* w = find_window(window);
    if (!w || !w->format || !w->layout.stencil) return stencil;
    InternalScope scope;
    if (!scope.ok()) return stencil;
    stencil.resize(size_t(w->width) * w->height);
    read_pixels(*w, GL_NONE, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
}

// Row 0 is the bottom one. Coordinates outside the image give 0, the same as a transparent black
// pixel.
uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    // Red ends up in the lowest byte: opaque red (255, 0, 0, 255) gives 0xFF0000FF. Alpha is
    // widened first because 255 << 24 does not fit in an int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Replaces the whole set of strings; an unknown handle is ignored. wglGetProcAddress looks at them
// on each call, so a change counts at once.
void set_gl_strings(HWND window, const GLStrings& strings) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (Window* w = find_window(window)) w->strings = strings;
}

void set_desktop_size(int width, int height) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    registry().desktop_width = width;
    registry().desktop_height = height;
}

// Windows, their buffers and the contexts stay alive; just the settings go back, such as the
// strings and the desktop size of 1920 by 1080. The lock is held throughout, and reset_registry
// takes it again.
void reset_for_tests() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Registry& r = registry();
    for (auto& [handle, w] : r.windows) w->strings = GLStrings{};
    r.desktop.strings = GLStrings{};
    r.desktop_width = default_desktop_width;
    r.desktop_height = default_desktop_height;
    reset_recording();
    reset_registry();
    reset_profiles();
    reset_languages();
    reset_message_box();
    reset_load_library_hook();
}

}  // namespace zp
