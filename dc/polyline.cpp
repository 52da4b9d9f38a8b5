// The twelve device-coordinate polylines: one GL_LINE_STRIP from the host's
// points, with the line stipple, the opaque pre-pass and the colour forms.
#include "dc/colored_draw.h"
#include "dc/dc_primitives.h"
#include "dc/dc_view.h"

#include <algorithm>

namespace {

// Only the four defined line stipples are drawn; wide lines only with plain caps and joins.
bool polyline_accepted(const HT_Line_Data& line) {
    // A stipple number outside 0 to 3 sends the call to the host.
    if (line.pattern < 0 || line.pattern > 3) return false;
    // Caps and joins matter just for weights above 1: weight 3 with a non-zero join goes to the
    // host, weight 1 with the same join is drawn here.
    if (line.weight > 1 && (line.cap_start != 0 || line.cap_end != 0 || line.join != 0))
        return false;
    return true;
}

// The trailing arguments choose the fill_of overload: none for one colour, colours with a flag for
// segments, colours alone for vertices. They are also passed on unchanged if the host has to draw.
template <OGL_Clip clip, typename Point, typename... Extra>
void draw_polyline(void (*host)(const HT_Renderer_Data*, const HT_Rendition*, int, const Point*,
                                Extra...),
                   const HT_Renderer_Data* renderer, const HT_Rendition* rendition, int count,
                   const Point* points, Extra... extra) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    if (!polyline_accepted(*r.line)) return host(renderer, rendition, count, points, extra...);
    // Tested after the style, so a refused style reaches the host even with a single point. Past
    // here count - 1 is at least 1, which the segment colours rely on.
    if (count < 2) return;
    const OGL_Fill fill = fill_of(r, extra...);
    OGL_Color_Array array(fill.array_entries(count));
    // This is the last point at which the host can take over; no device state has changed yet.
    if (!array.ready()) return host(renderer, rendition, count, points, extra...);

    // OpenGL refuses widths below 1 and would keep the last wide one
    device.set_line_width(std::max(r.line->weight, 1));
    device.set_shade_model(fill.shade_model());
    // The scissor may be set before the view, because building a stencil mask restores the scissor
    // test afterwards.
    apply_clip_rule(device, r, clip);
    ensure_dc_view(device, r);

    const int pattern = r.line->pattern;
    // In mode 1 a solid line in the contrast colour goes first, so it shows through the gaps of
    // the stippled line drawn over it. Pattern 0 has no gaps and skips this pass.
    if (pattern != 0 && r.pattern_style->mode == 1) {
        if (device.line_stipple != 0) device.set_line_stipple(0);
        device.set_color(r.colors->contrast_color);
        draw_plain(device, GL_LINE_STRIP, count, points);
    }
    if (device.line_stipple != pattern) device.set_line_stipple(pattern);
    // The stipple test is on just for this draw and goes off again below, so later lines, the
    // solid pass included, start without it.
    if (pattern != 0) glEnable(GL_LINE_STIPPLE);
    draw_fill(device, GL_LINE_STRIP, count, points, fill, array);
    if (pattern != 0) glDisable(GL_LINE_STIPPLE);
}

constexpr OGL_Clip scissor = OGL_Clip::scissor;
constexpr OGL_Clip unclipped = OGL_Clip::none;

}  // namespace

using namespace ogl_dc;

void OGL_Draw_2D_Polyline(Renderer d, Rendition r, int n, Points p) {
    draw_polyline<scissor>(HD_Standard_Draw_2D_Polyline, d, r, n, p);
}
void OGL_Draw_DC_Polyline(Renderer d, Rendition r, int n, Points p) {
    draw_polyline<unclipped>(HD_Standard_Draw_DC_Polyline, d, r, n, p);
}
void OGL_Draw_2DI_Polyline(Renderer d, Rendition r, int n, DCI_Points p) {
    draw_polyline<scissor>(HD_Standard_Draw_2DI_Polyline, d, r, n, p);
}
void OGL_Draw_DCI_Polyline(Renderer d, Rendition r, int n, DCI_Points p) {
    draw_polyline<unclipped>(HD_Standard_Draw_DCI_Polyline, d, r, n, p);
}

// If s is true, c[0] colours the whole line. Otherwise c holds one colour per segment: 5 points
// read 4 colours.
void OGL_Draw_2D_Colorized_Polyline(Renderer d, Rendition r, int n, Points p, Colors c, bool s) {
    draw_polyline<scissor>(HD_Standard_Draw_2D_Colorized_Polyline, d, r, n, p, c, s);
}
void OGL_Draw_DC_Colorized_Polyline(Renderer d, Rendition r, int n, Points p, Colors c, bool s) {
    draw_polyline<unclipped>(HD_Standard_Draw_DC_Colorized_Polyline, d, r, n, p, c, s);
}
void OGL_Draw_2DI_Colorized_Polyline(Renderer d, Rendition r, int n, DCI_Points p, Colors c,
                                     bool s) {
    draw_polyline<scissor>(HD_Standard_Draw_2DI_Colorized_Polyline, d, r, n, p, c, s);
}
void OGL_Draw_DCI_Colorized_Polyline(Renderer d, Rendition r, int n, DCI_Points p, Colors c,
                                     bool s) {
    draw_polyline<unclipped>(HD_Standard_Draw_DCI_Colorized_Polyline, d, r, n, p, c, s);
}

// Here c needs one colour per point, n in all, and OpenGL blends them along each segment.
void OGL_Draw_2D_Gouraud_Polyline(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_polyline<scissor>(HD_Standard_Draw_2D_Gouraud_Polyline, d, r, n, p, c);
}
void OGL_Draw_DC_Gouraud_Polyline(Renderer d, Rendition r, int n, Points p, Colors c) {
    draw_polyline<unclipped>(HD_Standard_Draw_DC_Gouraud_Polyline, d, r, n, p, c);
}
void OGL_Draw_2DI_Gouraud_Polyline(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_polyline<scissor>(HD_Standard_Draw_2DI_Gouraud_Polyline, d, r, n, p, c);
}
void OGL_Draw_DCI_Gouraud_Polyline(Renderer d, Rendition r, int n, DCI_Points p, Colors c) {
    draw_polyline<unclipped>(HD_Standard_Draw_DCI_Gouraud_Polyline, d, r, n, p, c);
}
