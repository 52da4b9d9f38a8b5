// The linestrip's facet path: line strips in list order with the facet front
// face, drawn from the facet client arrays where the board has them and
// through the facet forms of the line emitters otherwise; once, or once per eye.
#include "primitives/linestrip_facets.h"

#include <algorithm>

#include "pipeline/lighting.h"
#include "primitives/facet_arrays.h"
#include "primitives/linestrip_emitters.h"
#include "primitives/strip_frame.h"

namespace {

using line_emitter::send_color;
using line_emitter::send_normal;
using line_emitter::walk_line_strips;

// The facet forms of the line emitters: i0 with its vertex values alone, every
// later vertex after its segment's facet normal and segment values.
template <class P, class Segment, class Vertex>
void facet_line_strips(const int* list, const P* points, const HT_Vector* segment_normals,
                       OGL_Facet_Normal_Entry facet_normal, Segment segment, Vertex vertex) {
    walk_line_strips(
        list, points, false,
        [&](int t) {
            facet_normal(&segment_normals[t].x);
            segment(t);
        },
        vertex);
}

// The same with every segment on its own, for a value per segment next to values per vertex.
template <class P, class Segment, class Vertex>
void facet_line_segments(const int* list, const P* points, const HT_Vector* segment_normals,
                         OGL_Facet_Normal_Entry facet_normal, Segment segment, Vertex vertex) {
    line_emitter::walk_line_segments(
        list, points,
        [&](int t) {
            facet_normal(&segment_normals[t].x);
            segment(t);
        },
        vertex);
}

template <class P>
void emit_facet_line_row(int row, const int* list, const HT_Segment_Set_Data& g, const P* p,
                         OGL_Facet_Normal_Entry fn) {
    const HT_Vector* sn = g.segment_normals;
    const auto none = [](int) {};
    const auto vertex_rgb = [&](int v) { send_color(g.vertex_rgb[v]); };
    const auto vertex_normal = [&](int v) { send_normal(g.vertex_normals[v]); };
    const auto segment_rgb = [&](int t) { send_color(g.segment_rgb[t]); };
    const auto segment_normal = [&](int t) { send_normal(sn[t]); };
    switch (row) {
        case 2:  // emit_line_facet_vertex_rgb_vertex_normals
            return facet_line_strips(list, p, sn, fn, none, [&](int v) {
                vertex_rgb(v);
                vertex_normal(v);
            });
        case 3:  // emit_line_vertex_rgb_segment_normals, facet form
            return facet_line_segments(list, p, sn, fn, segment_normal, vertex_rgb);
        case 4:
            return facet_line_strips(list, p, sn, fn, segment_normal, vertex_rgb);
        case 5:  // emit_line_segment_rgb_vertex_normals, facet form
            return facet_line_segments(list, p, sn, fn, segment_rgb, vertex_normal);
        case 6:  // emit_line_segment_rgb_segment_normals, facet form
            return facet_line_strips(
                list, p, sn, fn,
                [&](int t) {
                    segment_normal(t);
                    segment_rgb(t);
                },
                none);
        case 7:  // emit_line_facet_segment_rgb
            return facet_line_strips(list, p, sn, fn, segment_rgb, none);
        case 8:  // emit_line_facet_vertex_normals
            return facet_line_strips(list, p, sn, fn, none, vertex_normal);
        case 9:  // emit_line_segment_normals, facet form
            return facet_line_strips(list, p, sn, fn, segment_normal, none);
        default:  // emit_line_facet_normals
            return facet_line_strips(list, p, sn, fn, none, none);
    }
}

// One row of the facet path table, from the arrays or through its emitter.
void draw_facet_row(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip, int row) {
    OGL_Device& device = frame.device;
    const auto list = [&] { return strip_list(linestrip, OGL_LINE_STRIPS); };
    const auto each_eye = [&frame](const auto& draw) { frame.each_eye(draw); };
    if (device.has_facet_arrays) {
        draw_facet_arrays(device, linestrip, GL_LINE_STRIP, OGL_LINE_STRIPS,
                          facet_row_data(row).arrays, list, each_eye);
        return;
    }
    client_arrays_off(device);
    if (!list()) return;
    const HT_Segment_Set_Data& g = *linestrip.data;
    const OGL_Facet_Normal_Entry fn = device.extension_entry_points.glFacetNormal3fv;
    frame.each_eye([&] {
        if (g.points_d)
            emit_facet_line_row(row, g.connectivity, g, g.points_d, fn);
        else
            emit_facet_line_row(row, g.connectivity, g, g.points, fn);
    });
}

// Everything after the view and the cutting planes, for one eye or both.
void draw_facets(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip) {
    OGL_Device& device = frame.device;
    const HT_Rendition_Data& r = frame.r;
    // OpenGL refuses widths below 1 and would keep the last wide one
    device.set_line_width(std::max(r.line->weight, 1));
    if (!derive_colors(linestrip, true)) return;

    const int pattern = r.line->pattern;
    if (pattern != 0 && r.pattern_style->mode == 1) {
        set_contrast_state(device, r, [&] { select_line_stipple(device, 0); });
        draw_facet_row(frame, linestrip, OGL_FACET_NORMALS_ROW);
    }
    select_line_stipple(device, pattern);
    if (pattern != 0) glEnable(GL_LINE_STIPPLE);

    const HT_Segment_Set_Data& g = *linestrip.data;
    const bool lit = device.light_state == 1;
    light_strip(device, r, lit, g.vertex_rgb || g.segment_rgb);
    if (g.vertex_extras) {
        device.set_shade_model(GL_SMOOTH);
        frame.host(HD_Standard_Draw_3D_Linestrip, &linestrip);
    } else {
        draw_facet_table_row(device, r, g, lit,
                             [&](int row) { draw_facet_row(frame, linestrip, row); });
    }
    if (pattern != 0) glDisable(GL_LINE_STIPPLE);
}

// The host draws patterns without stipples, wide lines with caps or joins, and
// lights OpenGL cannot take.
bool accepts(OGL_Device& device, const HT_Rendition_Data& r) {
    classify_lights(device, r);
    const HT_Line_Data& line = *r.line;
    const bool plain =
        line.weight <= 1 || (line.cap_start == 0 && line.cap_end == 0 && line.join == 0);
    return line.pattern >= 0 && line.pattern <= 3 && plain && device.light_state != 2;
}

}  // namespace

void draw_linestrip_facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                           const HT_Linestrip* linestrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    if (linestrip->data->point_count < 2) return;
    if (wants_stereo(device, r)) {
        draw_linestrip_facets_stereo(renderer, rendition, linestrip);
        return;
    }
    draw_strip_mono(
        renderer, rendition, linestrip, HD_Standard_Draw_3D_Linestrip, true,
        [&] { return accepts(device, r); },
        [&](const OGL_Strip_Frame& frame) { draw_facets(frame, *linestrip); });
}

void draw_linestrip_facets_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Linestrip* linestrip) {
    OGL_Device& device = *ogl_device(renderer);
    draw_strip_stereo(
        renderer, rendition, linestrip, HD_Standard_Draw_3D_Linestrip, true,
        [&] { return accepts(device, rendition_data(rendition)); },
        [&](const OGL_Strip_Frame& frame) { draw_facets(frame, *linestrip); });
}
