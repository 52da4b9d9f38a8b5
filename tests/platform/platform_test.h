// Shared pieces of the platform tests: a window with a current context, and pixel probes.
#pragma once

#include <windows.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zeva_platform.h"

namespace platform_test {

// Gives the platform tests a window that is ready for GL calls and a way to compare its pixels
// with expected colours. A test picks a format index with default_format_where, builds a GLWindow
// from it, checks ok(), draws, reads a buffer into an image and passes that to the probe. Probes
// report mismatches to gtest themselves and also return false, so callers can add context.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Red is the lowest byte and alpha the highest: 0xFF0000FF is opaque red.
inline Rgba rgba_of(uint32_t p) {
    return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF), int(p >> 24)};
}

// The one failure message of every probe.
inline void report_probe_failure(int x, int y, Rgba expected, Rgba observed) {
    ADD_FAILURE() << "Probe color at (" << x << "," << y << ")\n"
                  << "  Expected: " << expected.r << " " << expected.g << " " << expected.b << " "
                  << expected.a << "\n"
                  << "  Observed: " << observed.r << " " << observed.g << " " << observed.b << " "
                  << observed.a;
}

// Stops at the first pixel off by more than tolerance in any channel.
inline bool probe_rect_rgba(const zp::Image& image, int x, int y, int w, int h, Rgba expected,
                            int tolerance) {
    // An empty image, as read for a buffer the window lacks, also ends here with a reported 0x0
    // size. Only the far edges are checked, so x and y must not be negative.
    if (image.width < x + w || image.height < y + h) {
        ADD_FAILURE() << "Probe outside the " << image.width << "x" << image.height << " image";
        return false;
    }
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const Rgba o = rgba_of(image.pixel(i, j));
            if (std::abs(o.r - expected.r) > tolerance || std::abs(o.g - expected.g) > tolerance ||
                std::abs(o.b - expected.b) > tolerance || std::abs(o.a - expected.a) > tolerance) {
                report_probe_failure(i, j, expected, o);
                return false;
            }
        }
    }
    return true;
}

// A window with one pixel format set and a context current on it for the test's lifetime.
class GLWindow {
  public:
    // Nothing is thrown when a step fails: later steps are skipped and ok() turns false, so test
    // it before drawing. On success the new context replaces whichever one was current.
    GLWindow(int width, int height, int format,
             std::vector<PIXELFORMATDESCRIPTOR> formats = zp::default_pixel_formats()) {
        window_ = zp::create_window(width, height, std::move(formats));
        dc_ = GetDC(window_);
        PIXELFORMATDESCRIPTOR pfd{};
        DescribePixelFormat(dc_, format, sizeof pfd, &pfd);
        pfd_ = pfd;
        ok_ = SetPixelFormat(dc_, format, &pfd) == TRUE;
        context_ = ok_ ? wglCreateContext(dc_) : nullptr;
        ok_ = ok_ && context_ && wglMakeCurrent(dc_, context_) == TRUE;
    }
    ~GLWindow() {
        // Lets go of the context first, then deletes it, then destroys the window it was made for.
        // Another window's current context is left bound.
        if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
        if (context_) wglDeleteContext(context_);
        zp::destroy_window(window_);
    }
    // The destructor releases the handles, so a copy would release them twice.
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    bool ok() const { return ok_; }
    HWND window() const { return window_; }
    HDC dc() const { return dc_; }
    HGLRC context() const { return context_; }
    const PIXELFORMATDESCRIPTOR& pfd() const { return pfd_; }
    void make_current() const { wglMakeCurrent(dc_, context_); }
    zp::Image read(zp::Buffer b) const { return zp::read_color(window_, b); }

  private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    PIXELFORMATDESCRIPTOR pfd_{};
    bool ok_ = false;
};

// Index (1-based) of the first default format that satisfies pred.
template <typename Pred>
int default_format_where(Pred pred) {
    const auto formats = zp::default_pixel_formats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (pred(formats[i])) return int(i) + 1;
    // Real indices start at 1, which leaves 0 free to mean that no format matched.
    return 0;
}

// True when all the given flags are set, not just one of them.
inline bool has(const PIXELFORMATDESCRIPTOR& p, DWORD flags) {
    return (p.dwFlags & flags) == flags;
}

// Clears the selected draw buffers and leaves c behind as GL's clear colour.
inline void clear_color(Rgba c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace platform_test
