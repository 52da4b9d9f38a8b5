// The driver's test fixture: a window, a device loaded through the host's
// loader, an establish and an open picture; pixel probes on the front buffer.
#pragma once

#include <gtest/gtest.h>
#include <zeva_platform.h>

#include <reviv/reviv.h>

#include <string>
#include <vector>

#include "core/ogl_device.h"

// One RGBA expectation, bytes 0..255.
struct RGBA {
    int r, g, b, a;
};

inline RGBA rgba_of(HT_RGB32 c) {
    return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)};
}

inline HT_RGB32 rgb32(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return a << 24 | r << 16 | g << 8 | b;
}

// A pixel format of the kinds the tests give their windows.
inline PIXELFORMATDESCRIPTOR make_pfd(DWORD flags, int color_bits, int depth_bits, int stencil_bits,
                                      int alpha_bits = 0) {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(p);
    p.nVersion = 1;
    p.dwFlags = flags;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = BYTE(color_bits);
    p.cAlphaBits = BYTE(alpha_bits);
    p.cDepthBits = BYTE(depth_bits);
    p.cStencilBits = BYTE(stencil_bits);
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

constexpr DWORD board_flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// The value of a driver option as the host's searched table holds it.
inline bool option_value(HT_Device_Data* device, const char* name) {
    return device->options.find(name)->bool_value();
}

// Changes a driver option the way the host does: copy on write of its value.
inline void set_option(HT_Device_Data* device, const char* name, bool value) {
    HT_Option* option = device->options.find(name);
    HT_Option_Value* v = HT_Modify(option->value);
    *static_cast<bool*>(v->data) = value;
}

class DriverTest : public ::testing::Test {
  protected:
    static constexpr int width = 64;
    static constexpr int height = 48;

    void SetUp() override;
    void TearDown() override;

    // a window with its own pixel-format list, before open_device
    void use_formats(std::vector<PIXELFORMATDESCRIPTOR> formats) { formats_ = std::move(formats); }
    // window, device and establish; called by SetUp unless manual_open() was asked for
    void open_device() {
        create_device();
        establish();
    }
    // the window (of the formats given) and the device with its options, not yet established
    void create_device();
    void establish();
    // ends an open picture and destroys device and window
    void close_device();
    void begin_picture() { device->begin_picture(nullptr); }
    void end_picture() { device->end_picture(); }
    // ends the picture, presents it and reads the front buffer
    void finish_picture();
    // the board as it is but without one extension: establishes again (in a new picture when
    // one was open)
    void drop_extension(const std::string& name);

    bool probe_pixel_rgba(int x, int y, RGBA expected);
    bool probe_rect_rgba(int x, int y, int w, int h, RGBA expected);
    RGBA pixel(int x, int y) const;
    // pixels of the front buffer that are not black
    int lit_pixel_count() const;
    // every pixel of the front buffer against another picture of the window
    bool front_matches(const zp::Image& other);

    virtual bool manual_open() const { return false; }

    HWND window = nullptr;
    HDC dc = nullptr;
    HT_Device_Data* device = nullptr;
    OGL_Device* ogl = nullptr;
    HT_Rendition rendition;
    zp::Image front;
    int tolerance = 1;
    bool picture_open = false;

  private:
    std::vector<PIXELFORMATDESCRIPTOR> formats_;
};

// A fixture that leaves opening the device to the test.
class ManualDriverTest : public DriverTest {
  protected:
    bool manual_open() const override { return true; }
};

std::string driver_path();

// an extension string (blank-separated) without one of its tokens
std::string extensions_without(const char* listed, const std::string& name);
