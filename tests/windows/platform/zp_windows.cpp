// The part of the platform's test API that the driver tests use, on the real system: hidden
// windows of the system's default pixel formats, their pictures as SwapBuffers presents them
// (read from the back buffer just before the swap: Wine's front buffer reads black), the call
// trace and the string overrides through the driver's taken-over opengl32 imports.
#include <zeva_platform.h>

#include <map>

#include "gl_imports.h"
#include "pe_image.h"
#include "recording.h"
#include "render_target.h"

namespace zp {

namespace {

struct Window_State {
    Render_Target* target = nullptr;
    HGLRC driver_context = nullptr;  // the context the driver made on the window
    HGLRC reader = nullptr;          // the test's own, while the driver has none
    Image front;
    GLStrings strings;
};

std::map<HWND, Window_State>& windows() {
    static std::map<HWND, Window_State> all;
    return all;
}

decltype(&SwapBuffers) system_swap_buffers = nullptr;
decltype(&wglCreateContext) system_create_context = nullptr;
decltype(&wglDeleteContext) system_delete_context = nullptr;
decltype(&glGetString) traced_get_string = nullptr;

// Runs read with the window's reader context current; the caller's context is current again after.
template <class F>
void with_reader(HWND window, F read) {
    auto it = windows().find(window);
    if (it == windows().end() || !GetPixelFormat(target_dc(it->second.target))) return;
    Window_State& w = it->second;
    const HGLRC previous = wglGetCurrentContext();
    const HDC previous_dc = wglGetCurrentDC();
    if (!w.driver_context && !w.reader) w.reader = wglCreateContext(target_dc(w.target));
    const HGLRC context = w.driver_context ? w.driver_context : w.reader;
    if (!context || !wglMakeCurrent(target_dc(w.target), context)) return;
    GLint read_buffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &read_buffer);
    read(w);
    glReadBuffer(GLenum(read_buffer));
    wglMakeCurrent(previous_dc, previous);
}

Image read_buffer(HWND window, GLenum buffer) {
    Image image;
    with_reader(window, [&](Window_State& w) {
        RECT client{};
        GetClientRect(w.target ? target_window(w.target) : window, &client);
        image.width = client.right;
        image.height = client.bottom;
        image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    });
    return image;
}

std::vector<float> read_depth_buffer(HWND window) {
    std::vector<float> depth;
    with_reader(window, [&](Window_State& w) {
        RECT client{};
        GetClientRect(target_window(w.target), &client);
        std::vector<GLuint> values(size_t(client.right) * size_t(client.bottom));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, client.right, client.bottom, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     values.data());
        for (GLuint v : values) depth.push_back(float(double(v) / 4294967295.0));
    });
    return depth;
}

BOOL WINAPI presenting_swap_buffers(HDC dc) {
    const HWND window = WindowFromDC(dc);
    auto it = windows().find(window);
    if (it != windows().end()) it->second.front = read_buffer(window, GL_BACK);
    return system_swap_buffers(dc);
}

HGLRC WINAPI remembered_create_context(HDC dc) {
    const HGLRC context = system_create_context(dc);
    auto it = windows().find(WindowFromDC(dc));
    if (it != windows().end() && !it->second.driver_context) it->second.driver_context = context;
    return context;
}

BOOL WINAPI forgotten_delete_context(HGLRC context) {
    for (auto& [handle, w] : windows())
        if (w.driver_context == context) w.driver_context = nullptr;
    return system_delete_context(context);
}

const GLubyte* APIENTRY overridden_get_string(GLenum name) {
    const GLubyte* system = traced_get_string(name);
    auto it = windows().find(WindowFromDC(wglGetCurrentDC()));
    if (it == windows().end()) return system;
    const GLStrings& s = it->second.strings;
    const std::optional<std::string>* o = name == GL_VENDOR       ? &s.vendor
                                          : name == GL_RENDERER   ? &s.renderer
                                          : name == GL_EXTENSIONS ? &s.extensions
                                                                  : nullptr;
    return o && *o ? reinterpret_cast<const GLubyte*>((*o)->c_str()) : system;
}

const std::string* extension_override(HDC dc) {
    auto it = windows().find(WindowFromDC(dc));
    if (it == windows().end() || !it->second.strings.extensions) return nullptr;
    return &*it->second.strings.extensions;
}

// The driver is taken over once, when the first window is made: it is loaded beside the
// program and stays loaded.
void take_over_driver() {
    static bool done = false;
    if (done) return;
    done = true;
    const HMODULE driver = LoadLibraryA("ZEVA.hdi");
    trace_gl_imports(driver);
    traced_get_string =
        replace_import(driver, "OPENGL32.DLL", "glGetString", &overridden_get_string);
    system_create_context =
        replace_import(driver, "OPENGL32.DLL", "wglCreateContext", &remembered_create_context);
    system_delete_context =
        replace_import(driver, "OPENGL32.DLL", "wglDeleteContext", &forgotten_delete_context);
    offer_recordings_to(driver, &extension_override);
    system_swap_buffers =
        replace_import(driver, "GDI32.dll", "SwapBuffers", &presenting_swap_buffers);
}

}  // namespace

HWND create_window(int width, int height) {
    take_over_driver();
    Render_Target* target = open_target(width, height, false);
    if (!target) return nullptr;
    windows()[target_window(target)].target = target;
    return target_window(target);
}

// The system's formats are the only ones there are: a list of a test's own is not offered.
HWND create_window(int width, int height, std::vector<PIXELFORMATDESCRIPTOR>) {
    return create_window(width, height);
}

void destroy_window(HWND window) {
    auto it = windows().find(window);
    if (it == windows().end()) return;
    if (it->second.reader) wglDeleteContext(it->second.reader);
    close_target(it->second.target);
    windows().erase(it);
}

Image read_color(HWND window, Buffer buffer) {
    if (buffer == Buffer::front_left) {
        auto it = windows().find(window);
        return it == windows().end() ? Image{} : it->second.front;
    }
    if (buffer == Buffer::back_left) return read_buffer(window, GL_BACK);
    return Image{};
}

std::vector<float> read_depth(HWND window) {
    return read_depth_buffer(window);
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void set_gl_strings(HWND window, const GLStrings& strings) {
    auto it = windows().find(window);
    if (it != windows().end()) it->second.strings = strings;
}

// The board extensions are emulated by the Linux platform only; asking for them changes nothing.
void emulate_board_extensions(HWND, bool) {}
// The desktop is the system's (Xvfb's screen under Wine).
void set_desktop_size(int, int) {}

void reset_for_tests() {
    for (auto& [handle, w] : windows()) w.strings = GLStrings{};
    reset_recordings();
}

}  // namespace zp
