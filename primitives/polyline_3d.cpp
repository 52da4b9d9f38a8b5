// 3D polylines: one line strip, solid or with one of the four line stipples,
// thin or wide with plain caps and joins.
#include "primitives/draw_3d.h"
#include "primitives/primitives_3d.h"

#include <algorithm>

namespace {

struct Polyline_3D {
    using Handle = HT_Polyline;
    static constexpr auto host = HD_Standard_Draw_3D_Polyline;
    static constexpr int minimum_points = 2;

    // only the four defined stipples; wide lines only with plain caps and joins
    static bool accepts(const HT_Rendition_Data& r) {
        const HT_Line_Data& line = *r.line;
        if (line.pattern < 0 || line.pattern > 3) return false;
        return line.weight <= 1 || (line.cap_start == 0 && line.cap_end == 0 && line.join == 0);
    }

    // OpenGL refuses widths below 1 and would keep the last wide one
    static void prepare(OGL_Device& device, const HT_Rendition_Data& r) {
        device.set_line_width(std::max(r.line->weight, 1));
    }

    // The opaque pre-pass and the main pass of one view. stipple_on: whether
    // GL_LINE_STIPPLE is on; the second eye finds it on and its pre-pass is
    // solid through the solid entry.
    static void passes(OGL_Device& device, const HT_Rendition_Data& r, int n, bool& stipple_on) {
        const int pattern = r.line->pattern;
        if (pattern != 0 && r.pattern_style->mode == 1) {
            device.set_color(r.colors->contrast_color);
            select_line_stipple(device, 0);
            glDrawArrays(GL_LINE_STRIP, 0, n);
        }
        device.set_color(r.colors->color);
        select_line_stipple(device, pattern);
        if (pattern != 0 && !stipple_on) {
            glEnable(GL_LINE_STIPPLE);
            stipple_on = true;
        }
        glDrawArrays(GL_LINE_STRIP, 0, n);
    }

    static void draw(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        bool stipple_on = false;
        passes(device, r, n, stipple_on);
        if (stipple_on) glDisable(GL_LINE_STIPPLE);
    }

    static void draw_stereo(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        bool stipple_on = false;
        passes(device, r, n, stipple_on);
        switch_eye(device);
        passes(device, r, n, stipple_on);
        if (stipple_on) glDisable(GL_LINE_STIPPLE);
    }
};

}  // namespace

void OGL_Draw_3D_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Polyline* polyline) {
    draw_3d<Polyline_3D>(renderer, rendition, polyline);
}
