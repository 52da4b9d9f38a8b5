// zeva-render's windows on Windows: a hidden window of the system whose back buffer is read while
// the picture is open (after SwapBuffers the back buffer's content is undefined, and Wine's front
// buffer reads black), written to a PNG of stored deflate blocks.
#include "render_target.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

struct Render_Target {
    HWND window;
    HDC dc;
    Picture picture;  // read while the picture is open
};

std::string program_directory() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self) return "";
    const std::string path(self, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

namespace {

constexpr char window_class[] = "zeva-render";

ATOM register_class() {
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = window_class;
    return RegisterClassA(&wc);
}

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
    put_u32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(out.data() + start, out.size() - start));
}

// a zlib stream of stored blocks, at most 65535 bytes each
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_u32(z, b << 16 | a);
    return z;
}

// RGBA, 8 bits, top row first in the file
std::vector<uint8_t> png_of(const Picture& t) {
    std::vector<uint8_t> raw;
    const size_t row = size_t(t.width) * 4;
    for (int y = t.height - 1; y >= 0; --y) {
        raw.push_back(0);
        raw.insert(raw.end(), t.rgba.begin() + ptrdiff_t(y * row),
                   t.rgba.begin() + ptrdiff_t((y + 1) * row));
    }
    std::vector<uint8_t> header;
    put_u32(header, uint32_t(t.width));
    put_u32(header, uint32_t(t.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_stored(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace

// Wine offers no stereo pixel format: a stereo scene is drawn in an ordinary window, in mono.
Render_Target* open_target(int width, int height, bool) {
    static const ATOM registered = register_class();
    if (!registered) return nullptr;
    // a pop-up has no frame and no least size, so its client area is exactly the picture
    HWND window = CreateWindowExA(0, window_class, "zeva-render", WS_POPUP, 0, 0, width, height,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return nullptr;
    return new Render_Target{window, GetDC(window), Picture{width, height, {}}};
}

HWND target_window(const Render_Target* target) {
    return target->window;
}

HDC target_dc(const Render_Target* target) {
    return target->dc;
}

// The board extensions are emulated by the Linux platform only; Windows offers what it has.
void offer_emulated_board(Render_Target*) {}

void picture_drawn(Render_Target* target) {
    Picture& p = target->picture;
    GLint read_buffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &read_buffer);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 0);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glReadBuffer(GLenum(read_buffer));
}

Picture read_picture(Render_Target* target) {
    return target->picture;
}

bool write_picture(const Picture& picture, const std::string& path) {
    if (picture.rgba.empty()) return false;
    const std::vector<uint8_t> png = png_of(picture);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

void close_target(Render_Target* target) {
    ReleaseDC(target->window, target->dc);
    DestroyWindow(target->window);
    delete target;
}
