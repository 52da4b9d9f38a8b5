// What the stereo tests share: a window of a stereo format, both presented eye
// buffers, and where a world point lands for each eye.
#pragma once

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "test_3d_support.h"

enum class Eye { left, right };

// The eye offset and turn of a window's stereo settings, seen through the
// default camera (eye at z = -5 looking at the origin, field 2 x 2).
struct Stereo_Setting {
    float separation;
    float convergence;
    double offset() const { return separation * 2.0 * 0.08; }  // s
    double dolly() const { return (1.0 - convergence) * offset(); }
    double turn() const { return std::atan2(offset(), 5.0); }
};

// Window pixel of a world point for one eye. The left camera moves right by
// the dolly and shears x by depth times tan(-turn); the right one the other way.
// The whole 64 x 48 window is the viewport: the 2 x 2 field keeps ay = 1 and
// narrows x by ax = 0.75.
inline HT_Point eye_pixel(const HT_Point& p, const Stereo_Setting& s, Eye eye) {
    const double sign = eye == Eye::left ? -1.0 : 1.0, d = 5.0;
    const double x_view = p.x + sign * (s.dolly() + p.z * std::tan(s.turn()));
    const double w = p.z + d;
    const double x_ndc = 2.0 * d * 0.75 / 2.0 * x_view / w, y_ndc = 2.0 * d / 2.0 * p.y / w;
    return {float((x_ndc + 1.0) * 32.0), float((y_ndc + 1.0) * 24.0), 0.0f};
}

// Inclusive pixel box; empty when left > right.
struct Pixel_Box {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    bool empty() const { return left > right; }
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
};

inline std::ostream& operator<<(std::ostream& os, const Pixel_Box& b) {
    if (b.empty()) return os << "(empty)";
    return os << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
}

inline Pixel_Box lit_box(const zp::Image& image) {
    Pixel_Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y) & 0xFFFFFF) box.add(x, y);
    return box;
}

// The pixels the points cover for one eye.
inline Pixel_Box eye_box(const std::vector<HT_Point>& points, const Stereo_Setting& s, Eye eye) {
    Pixel_Box box;
    for (const HT_Point& p : points) {
        const HT_Point w = eye_pixel(p, s, eye);
        box.add(int(std::floor(w.x)), int(std::floor(w.y)));
    }
    return box;
}

// Rasterisation may round a covered edge either way: one pixel of slack.
inline bool boxes_agree(const Pixel_Box& a, const Pixel_Box& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty();
    return std::abs(a.left - b.left) <= 1 && std::abs(a.right - b.right) <= 1 &&
           std::abs(a.bottom - b.bottom) <= 1 && std::abs(a.top - b.top) <= 1;
}

inline PIXELFORMATDESCRIPTOR stereo_format() {
    return make_pfd(board_flags | PFD_STEREO | PFD_SWAP_COPY, 32, 24, 8);
}

// A stereo window; every picture starts cleared in both eyes.
class StereoTest : public View3DTest {
  protected:
    void SetUp() override {
        use_formats({stereo_format()});
        View3DTest::SetUp();
        ASSERT_TRUE(ogl->stereo_on) << "the window's format is stereo";
    }

    // a rendition of the whole window with its stereo settings (a fresh window)
    HT_Rendition stereo_rendition(const Stereo_Setting& s, HT_RGB32 color = rgb32(255, 0, 0)) {
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Window_Data* window = HI_Modify_Window(r);
        window->stereo_separation = s.separation;
        window->stereo_convergence = s.convergence;
        HI_Modify_Colors(r)->color = color;
        return r;
    }

    // presents the picture and reads both eyes
    void finish_stereo_picture() {
        finish_picture();
        left_image = zp::read_color(window, zp::Buffer::front_left);
        right_image = zp::read_color(window, zp::Buffer::front_right);
    }

    const zp::Image& image_of(Eye eye) const { return eye == Eye::left ? left_image : right_image; }

    // probes run on this eye's picture
    void look_at(Eye eye) { front = image_of(eye); }

    zp::Image left_image, right_image;
};

inline const char* eye_name(Eye eye) {
    return eye == Eye::left ? "left eye" : "right eye";
}

// The calls of the trace that say which buffer is drawn, with which colour and
// stipple, and what is drawn; everything else is left out.
inline std::vector<std::string> pass_calls(const zp::Trace& trace) {
    static const std::set<std::string> kept = {"glDrawBuffer", "glColor4ub", "glLineStipple",
                                               "glDrawArrays"};
    std::vector<std::string> out;
    for (const zp::GLCall& c : trace.calls()) {
        const bool stipple_switch = (c.name == "glEnable" || c.name == "glDisable") &&
                                    c.text.find("STIPPLE") != c.text.npos;
        if (kept.count(c.name) || stipple_switch)
            out.push_back(c.text);
        else if (c.name == "glPolygonStipple")
            out.push_back("glPolygonStipple");
    }
    return out;
}

// One action call through the host's dispatch, its primitive made inside.
struct Stereo_Call {
    const char* routine;  // the host routine it replaces
    std::function<uintptr_t(HT_Device_Data*, const HT_Rendition&)> draw;  // returns the handle
};

template <class Handle,
          void (*Dispatch)(const HT_Renderer_Data*, const HT_Rendition*, const Handle*)>
Stereo_Call stereo_call(const char* routine, std::vector<HT_Point> points) {
    return {routine, [points](HT_Device_Data* d, const HT_Rendition& r) {
                const Handle handle = make_geometry<Handle>(points);
                Dispatch(d, &r, &handle);
                return uintptr_t(&handle);
            }};
}
