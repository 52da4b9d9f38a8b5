// The platform's own API for host programs and tests: offscreen windows, reading their buffers,
// the GL call trace and the knobs that make every identity and extension path reachable.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define ZP_API __attribute__((visibility("default")))

namespace zp {

// A window is an offscreen framebuffer of its size; its buffers appear once a pixel format is set.
ZP_API HWND create_window(int width, int height);  // default format list
ZP_API HWND create_window(int width, int height, std::vector<PIXELFORMATDESCRIPTOR> formats);
ZP_API void destroy_window(HWND window);
ZP_API std::vector<PIXELFORMATDESCRIPTOR> default_pixel_formats();

enum class Buffer { front_left, back_left, front_right, back_right };

struct ZP_API Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;           // row 0 = bottom row (GL order)
    uint32_t pixel(int x, int y) const;  // r | g<<8 | b<<16 | a<<24
};

// Reads work with or without a context current; the caller's context stays current.
// A buffer the window's format does not have reads as an empty image.
ZP_API Image read_color(HWND window, Buffer buffer = Buffer::front_left);
ZP_API std::vector<float> read_depth(HWND window);      // 0..1, row 0 = bottom; empty without depth
ZP_API std::vector<uint8_t> read_stencil(HWND window);  // row 0 = bottom; empty without stencil
ZP_API bool write_png(const Image& image, const std::string& path);  // top row first in the file

// Strings glGetString reports while a context is current on this window; unset ones are Mesa's.
struct GLStrings {
    std::optional<std::string> vendor, renderer, extensions;
};
ZP_API void set_gl_strings(HWND window, const GLStrings& strings);

// wglGetProcAddress hands out recording entry points for extensions an override lists but the
// platform does not implement, only while this is on.
ZP_API void offer_recording_entry_points(bool offer);
// What a recording entry point returns (converted to its result type); 0 until set.
ZP_API void set_entry_point_result(const std::string& name, uintptr_t result);
// While on, wglGetProcAddress answers with the platform's own implementations of the board
// extensions the window's override lists ("GL_KTX_buffer_region"), ahead of recording ones.
ZP_API void emulate_board_extensions(HWND window, bool on);
ZP_API void set_desktop_size(int width, int height);  // default 1920x1080

// One traced call: name, the text "name(arg, arg, ...)", each argument's text and raw value
// (pointers and integers as their value, floats and doubles as their IEEE bit pattern).
struct GLCall {
    std::string name;
    std::string text;
    std::vector<std::string> args;
    std::vector<uintptr_t> raw;
};
using TraceHook = std::function<void(const GLCall&)>;
// Every exported GL call and every recording entry point reaches the hook, in order. Calls the
// platform makes itself never do, nor do GL calls made from inside the hook. Empty = off.
ZP_API void set_trace_hook(TraceHook hook);
ZP_API TraceHook trace_hook();

// Records every traced call while it lives; restores the previous hook when it dies.
class ZP_API Trace {
  public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    const std::vector<GLCall>& calls() const;
    size_t count(std::string_view name) const;
    std::vector<std::string> texts() const;
    std::vector<GLCall> named(std::string_view name) const;
    void clear();

  private:
    TraceHook previous_;
    std::vector<GLCall> calls_;
    mutable std::mutex mutex_;
};

// ---- the rest of the small Windows: registry, INI files, languages, modules, message boxes ----

// The registry is a REGEDIT4 text file, read again at every RegOpenKeyExA; by default
// $HOME/.zeva/registry.reg. An empty path or a missing file is an empty registry.
ZP_API void set_registry_file(const std::string& path);
ZP_API std::string registry_file();

// The Windows directory, where INI files named without a directory are found; by default
// $HOME/.zeva. Empty: such names find no file.
ZP_API void set_windows_directory(const std::string& path);
ZP_API std::string windows_directory();

// What GetUserDefaultLangID and GetSystemDefaultLangID answer. By default the user's language
// comes from LC_ALL, LC_MESSAGES or LANG (the first one set) and the system's from LANG, each
// 0x0409 (English, United States) when it names no language Windows has an id for.
ZP_API void set_user_default_lang_id(LANGID id);
ZP_API void set_system_default_lang_id(LANGID id);

// Every MessageBoxA reaches the hook, is printed to stderr and is answered at once with the
// first button of its kind (IDOK for MB_OK).
struct MessageBoxCall {
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};
using MessageBoxHook = std::function<void(const MessageBoxCall&)>;
ZP_API void set_message_box_hook(MessageBoxHook hook);

// LoadLibraryA reports each name it is given and whether a module came of it. A name without a
// directory is looked for in the executable's directory first, then by the system's loader.
using LoadLibraryHook = std::function<void(const std::string& name, bool loaded)>;
ZP_API void set_load_library_hook(LoadLibraryHook hook);

// Drops string overrides, recording offers, entry point results, the desktop size and the hooks;
// leaves an empty registry, no Windows directory and English (0x0409) language ids, so that no
// setting of the developer's account reaches a test.
ZP_API void reset_for_tests();

}  // namespace zp
