// The default pixel format list, modelled on a Windows board driver followed by the system's
// generic (software) formats, and the mapping of a format onto buffers Mesa can make.
#include "platform_internal.h"

namespace zp::detail {

namespace {

// rgb32 and rgba32 both report 32 colour bits; they differ only in whether eight of them are
// declared as alpha.
enum Colour { rgb16, rgb32, rgba32 };

PIXELFORMATDESCRIPTOR format(DWORD flags, Colour colour, BYTE depth, BYTE stencil) {
    // Zeroing first leaves every field not set below, such as the accumulation and auxiliary
    // buffers, at none.
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    p.dwFlags = flags;
    p.iPixelType = PFD_TYPE_RGBA;
    // Each shift is the sum of the widths below it: blue at 0, green at 5, red at 5 + 6 = 11.
    if (colour == rgb16) {
        p.cColorBits = 16;
        p.cRedBits = 5, p.cRedShift = 11;
        p.cGreenBits = 6, p.cGreenShift = 5;
        p.cBlueBits = 5, p.cBlueShift = 0;
    } else {
        p.cColorBits = 32;
        p.cRedBits = 8, p.cRedShift = 16;
        p.cGreenBits = 8, p.cGreenShift = 8;
        p.cBlueBits = 8, p.cBlueShift = 0;
        if (colour == rgba32) p.cAlphaBits = 8, p.cAlphaShift = 24;
    }
    p.cDepthBits = depth;
    p.cStencilBits = stencil;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

constexpr DWORD window_gl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
constexpr DWORD board = window_gl | PFD_DOUBLEBUFFER;
// Formats with these flags are drawn in software and also accept GDI drawing; the board's own
// formats have neither flag.
constexpr DWORD generic = PFD_GENERIC_FORMAT | PFD_SUPPORT_GDI;

}  // namespace

// swap_copy is left out on purpose: it changes how a swap behaves, not which buffers exist. The
// first two default formats, one exchanging and one copying, therefore compare equal.
bool BufferLayout::operator==(const BufferLayout& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha &&
           depth == o.depth && stencil == o.stencil && doublebuffer == o.doublebuffer &&
           stereo == o.stereo;
}

BufferLayout buffer_layout(const PIXELFORMATDESCRIPTOR& pfd) {
    BufferLayout s;
    // At 16 colour bits or fewer the layout is always 5-6-5 and alpha stays 0, whatever cAlphaBits
    // says. Deeper formats get 8 bits per channel, with alpha only if the descriptor declares
    // some.
    if (pfd.cColorBits <= 16) {
        s.red = 5, s.green = 6, s.blue = 5;
    } else {
        s.red = s.green = s.blue = 8;
        s.alpha = pfd.cAlphaBits > 0 ? 8 : 0;
    }
    // Depth is rounded up to 16, 24 or 32 bits, so a request for 20 gives 24; zero stays zero and
    // means no depth buffer. Any stencil at all becomes 8 bits.
    s.depth = pfd.cDepthBits == 0 ? 0 : pfd.cDepthBits <= 16 ? 16 : pfd.cDepthBits <= 24 ? 24 : 32;
    s.stencil = pfd.cStencilBits > 0 ? 8 : 0;
    s.doublebuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
    s.stereo = (pfd.dwFlags & PFD_STEREO) != 0;
    s.swap_copy = (pfd.dwFlags & PFD_SWAP_COPY) != 0;
    return s;
}

}  // namespace zp::detail

namespace zp {

std::vector<PIXELFORMATDESCRIPTOR> default_pixel_formats() {
    using namespace detail;
    // Order matters: Window::format counts from 1, so a row inserted in the middle renumbers all
    // those after it. Rows built from window_gl without board are single-buffered.
    return {
        format(board | PFD_SWAP_EXCHANGE, rgb32, 24, 8),
        format(board | PFD_SWAP_COPY, rgb32, 24, 8),
        format(board | PFD_SWAP_COPY, rgba32, 24, 8),
        format(board | PFD_SWAP_EXCHANGE, rgba32, 24, 8),
        format(board | PFD_SWAP_COPY, rgb32, 24, 0),
        format(board | PFD_SWAP_EXCHANGE, rgb32, 24, 0),
        format(board | PFD_SWAP_COPY, rgb32, 16, 0),
        format(board | PFD_SWAP_COPY, rgb16, 16, 0),
        format(board | PFD_SWAP_EXCHANGE, rgb16, 16, 0),
        format(board | PFD_STEREO | PFD_SWAP_COPY, rgb32, 24, 8),
        format(board | PFD_STEREO | PFD_SWAP_EXCHANGE, rgb32, 24, 8),
        format(window_gl, rgb32, 24, 8),
        format(board | generic | PFD_SWAP_COPY, rgb32, 32, 8),
        format(window_gl | generic | PFD_DRAW_TO_BITMAP, rgb32, 32, 8),
        format(board | generic | PFD_SWAP_COPY, rgb16, 32, 8),
        format(board | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED | PFD_SWAP_COPY, rgb32, 24, 8),
    };
}

}  // namespace zp
