// "Sequence equals alone": a primitive drawn after a sequence of earlier drawing
// on one device must give the pixels it gives alone on a fresh device. A case
// is a row of a table; a topic adds its rows with its own
// INSTANTIATE_TEST_SUITE_P(Topic, SequenceTest, ::testing::ValuesIn(rows), sequence_case_name).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "test_tristrip_support.h"

// What a step of a case may use: the device, a rendition of the whole window
// (fresh per device, prepared by the case's set-up), and the next picture.
struct Sequence_Context {
    HT_Device_Data* device;
    HT_Rendition rendition;
    int width, height;
    std::function<void()> next_picture;  // presents the picture, begins the next one on black
};

using Sequence_Step = std::function<void(Sequence_Context&)>;

struct Sequence_Case {
    const char* name;      // letters, digits and underscores
    Sequence_Step setup;   // shapes the context's rendition for both runs; may be empty
    Sequence_Step before;  // the earlier drawing; what it leaves in the picture must not show
    Sequence_Step primitive;
    bool draws_nothing = false;  // the primitive alone leaves the window black
    std::vector<PIXELFORMATDESCRIPTOR> formats = {};
};

inline void PrintTo(const Sequence_Case& c, std::ostream* os) {
    *os << c.name;
}

inline std::string sequence_case_name(const ::testing::TestParamInfo<Sequence_Case>& info) {
    return info.param.name;
}

// Every picture starts black with a cleared depth buffer.
class SequenceTest : public ManualDriverTest, public ::testing::WithParamInterface<Sequence_Case> {
  protected:
    // The presented picture after `before` (if any) and the primitive on a fresh
    // device: the front buffer, and on a stereo board the right eye's beside it.
    std::vector<zp::Image> picture_of(const Sequence_Step* before) {
        const Sequence_Case& c = GetParam();
        if (!c.formats.empty()) use_formats(c.formats);
        open_device();
        start_picture();
        Sequence_Context context{device, rendition, width, height, [this] {
                                     finish_picture();
                                     start_picture();
                                 }};
        if (c.setup) c.setup(context);
        if (before) (*before)(context);
        c.primitive(context);
        finish_picture();
        std::vector<zp::Image> out = {front};
        const zp::Image right = zp::read_color(window, zp::Buffer::front_right);
        if (!right.rgba.empty()) out.push_back(right);
        close_device();
        return out;
    }

    void start_picture() {
        begin_picture();
        picture_open = true;
        HT_Rendition back = HI_Make_Rendition(width, height);
        HI_Modify_Colors(back)->window_color = black;
        HI_Clear_Window(device, &back);
        HI_Clear_Depth(device, &back);
    }
};

// Drawing the steps share.

inline const HT_RGB32 opaque_white = rgb32(255, 255, 255);

// A rendition of the same window record (a view-key hit) with its own style.
inline HT_Rendition same_window(const HT_Rendition& r) {
    HT_Rendition copy = r;
    HI_Modify_Colors(copy);
    return copy;
}

// A rendition of a new window record of the whole window.
inline HT_Rendition new_window(const HT_Rendition& r) {
    HT_Rendition copy = r;
    HI_Modify_Window(copy);
    return copy;
}

// A lit square of side 1.2 round (cx, cy) in the plane z = 0, facing the camera.
inline void draw_lit_square(Sequence_Context& c, const HT_Rendition& r, float cx = 0,
                            float cy = 0) {
    const std::vector<HT_Point> p = zigzag(4, cx - 0.6f, 1.2f, cy - 0.6f, cy + 0.6f);
    HT_Tristrip t = make_tristrip(p);
    t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    HI_Draw_3D_Tristrip(c.device, &r, &t);
}

// Far outside the default camera's field: drawn, but leaves no pixel.
constexpr float out_of_view = 40.0f;

// A DC polygon over the box [x0, x1] x [y0, y1] of window pixels at device depth z.
inline void draw_dc_box(Sequence_Context& c, const HT_Rendition& r, float x0, float y0, float x1,
                        float y1, HT_RGB32 color, float z = 0) {
    const HT_Point p[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    HI_Draw_DC_Polygon(c.device, &r, 4, p, &color);
}

inline void draw_dc_line(Sequence_Context& c, const HT_Rendition& r, HT_Point from, HT_Point to,
                         HT_RGB32 color) {
    HI_Modify_Colors(r)->color = color;
    const HT_Point p[2] = {from, to};
    HI_Draw_DC_Polyline(c.device, &r, 2, p);
}

inline void draw_2d_box(Sequence_Context& c, const HT_Rendition& r, float x0, float y0, float x1,
                        float y1, HT_RGB32 color) {
    const HT_Point p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    HI_Draw_2D_Polygon(c.device, &r, 4, p, &color);
}

inline void set_clip(const HT_Rendition& r, HT_Int_Rectangle clip) {
    HI_Modify_Window(r)->clip = clip;
}
