// Choosing the window's pixel format: the best accelerated RGBA double-buffered
// format with depth and stencil; format 1 when none qualifies.
#include "core/ogl_device.h"

namespace {

bool qualifies(const PIXELFORMATDESCRIPTOR& pfd) {
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if ((pfd.dwFlags & needed) != needed) return false;
    if (pfd.iPixelType != PFD_TYPE_RGBA) return false;
    if (pfd.cDepthBits < 15 || pfd.cColorBits < 15 || pfd.cStencilBits == 0) return false;
    // generic formats with 32 depth bits are too slow to be worth it
    if ((pfd.dwFlags & PFD_GENERIC_FORMAT) && pfd.cDepthBits >= 32) return false;
    return true;
}

int score(const PIXELFORMATDESCRIPTOR& pfd) {
    int s = 0;
    if (pfd.cAlphaBits == 0) s += 2;
    if (pfd.bReserved == 0) s += 4;
    if (pfd.iLayerType == PFD_MAIN_PLANE) s += 8;
    if (pfd.dwFlags & PFD_SWAP_COPY) s += 16;
    if (pfd.dwFlags & PFD_GENERIC_FORMAT) s -= 32;
    if (pfd.dwFlags & PFD_GENERIC_ACCELERATED) s += 32;
    return s;
}

}  // namespace

void OGL_Device::choose_pixel_format() {
    const int n = DescribePixelFormat(dc, 0, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    int best = 1, best_score = -32;
    PIXELFORMATDESCRIPTOR pfd;
    for (int i = 1; i <= n; ++i) {
        if (!DescribePixelFormat(dc, i, sizeof(pfd), &pfd) || !qualifies(pfd)) continue;
        int s = score(pfd);
        if (s > best_score) {
            best = i;
            best_score = s;
        }
    }
    DescribePixelFormat(dc, best, sizeof(pfd), &pfd);
    SetPixelFormat(dc, best, &pfd);

    // a window keeps the first format ever set, which may not be the one just chosen
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof(pfd), &pfd);
    color_bits = pfd.cColorBits;
    swap_copies = (pfd.dwFlags & PFD_SWAP_COPY) != 0;

    if (stereo_requested) {
        HGLRC probe = wglCreateContext(dc);
        wglMakeCurrent(dc, probe);
        GLboolean stereo = GL_FALSE;
        glGetBooleanv(GL_STEREO, &stereo);
        stereo_on = stereo == 1 && (pfd.dwFlags & PFD_STEREO) != 0;
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(probe);
    }
}
