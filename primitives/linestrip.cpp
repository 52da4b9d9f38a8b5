// 3D linestrips: connected segments over one shared vertex array, coloured and
// lit per vertex or per segment, drawn from client arrays where the data allows
// and through the line emitters where it comes per segment; once, or per eye.
#include "pipeline/lighting.h"
#include "primitives/draw_3d.h"
#include "primitives/linestrip_emitters.h"
#include "primitives/linestrip.h"
#include "primitives/linestrip_facets.h"
#include "primitives/strip_frame.h"

#include <algorithm>

namespace {

// only the four defined stipples; wide lines only with plain caps and joins
bool line_accepted(const HT_Line_Data& line) {
    if (line.pattern < 0 || line.pattern > 3) return false;
    return line.weight <= 1 || (line.cap_start == 0 && line.cap_end == 0 && line.join == 0);
}

bool has_normals(const HT_Segment_Set_Data& g) {
    return g.vertex_normals || g.segment_normals;
}

struct Client_Arrays {
    bool normals, colors;
};

// The arrays a draw reads, pointed at the record as it is now: building the strip
// list or the cache may have replaced it by a private copy.
void point_arrays(OGL_Device& device, const HT_Segment_Set_Data& g, Client_Arrays arrays) {
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, arrays.normals);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, arrays.colors);
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, true);
    point_pointer(g);
    if (arrays.normals) glNormalPointer(GL_FLOAT, 0, g.vertex_normals);
    if (arrays.colors) glColorPointer(3, GL_FLOAT, 0, g.vertex_rgb);
}

// One natural strip is one glDrawArrays; anything else goes through the cache,
// its strips from the last to the first.
void draw_from_arrays(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip,
                      Client_Arrays arrays) {
    OGL_Device& device = frame.device;
    if (linestrip->natural) {
        point_arrays(device, *linestrip.data, arrays);
        const int n = linestrip->point_count;
        frame.each_eye([n] { glDrawArrays(GL_LINE_STRIP, 0, n); });
        return;
    }
    if (!strip_list(linestrip, OGL_LINE_STRIPS)) return;
    const OGL_Strip_Cache* cache = device_strip_cache(device, linestrip, OGL_LINE_STRIPS, false);
    if (!cache) return;
    point_arrays(device, *linestrip.data, arrays);
    frame.each_eye([cache] {
        for (int i = cache->strip_count - 1, end = cache->index_count; i >= 0; --i) {
            const int start = cache->strip_starts[i];
            glDrawElements(GL_LINE_STRIP, end - start, GL_UNSIGNED_INT, cache->indices + start);
            end = start;
        }
    });
}

// Runs an emitter over the strip list, in the precision of the points, per eye.
// It reads the record as it is once the list exists, which may be a private copy.
template <class Emit>
void emit(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip, Emit emitter) {
    client_arrays_off(frame.device);
    if (!strip_list(linestrip, OGL_LINE_STRIPS)) return;
    const HT_Segment_Set_Data& g = *linestrip.data;
    frame.each_eye([&] {
        if (g.points_d)
            emitter(g, g.points_d);
        else
            emitter(g, g.points);
    });
}

// Picks the row of the path table the data and the lighting give, and draws it.
// Returns whether the drawing sent colours of its own.
bool draw_rows(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip, bool lit) {
    OGL_Device& device = frame.device;
    const HT_Segment_Set_Data& g = *linestrip.data;
    const HT_Vector* sn = g.segment_normals;
    // with no segment normals the vertex normals are the only ones there are,
    // whatever lighting_normals asks for
    const bool vertex_normals =
        g.vertex_normals && (frame.r.pattern_style->lighting_normals != 1 || !sn);
    const bool smooth = !lit || vertex_normals || sn;

    if (g.vertex_extras) {
        if (smooth) device.set_shade_model(GL_SMOOTH);
        frame.host(HD_Standard_Draw_3D_Linestrip, &linestrip);
        return false;
    }
    if (g.vertex_rgb) {
        device.set_shade_model(GL_SMOOTH);
        if (!lit)
            draw_from_arrays(frame, linestrip, {false, true});
        else if (vertex_normals)
            draw_from_arrays(frame, linestrip, {true, true});
        else
            emit(frame, linestrip, [](const HT_Segment_Set_Data& e, const auto* points) {
                emit_line_vertex_rgb_segment_normals(e.connectivity, e.segment_normals, points,
                                                     e.vertex_rgb);
            });
        return true;
    }
    if (g.segment_rgb) {
        device.set_shade_model(lit && vertex_normals ? GL_SMOOTH : GL_FLAT);
        emit(frame, linestrip, [&](const HT_Segment_Set_Data& e, const auto* points) {
            if (!lit)
                emit_line_segment_rgb(e.connectivity, e.segment_rgb, points);
            else if (vertex_normals)
                emit_line_segment_rgb_vertex_normals(e.connectivity, e.segment_rgb, points,
                                                     e.vertex_normals);
            else
                emit_line_segment_rgb_segment_normals(e.connectivity, e.segment_normals,
                                                      e.segment_rgb, points);
        });
        return true;
    }
    if (!lit || vertex_normals) {
        device.set_shade_model(lit ? GL_SMOOTH : GL_FLAT);
        draw_from_arrays(frame, linestrip, {lit, false});
    } else {
        device.set_shade_model(GL_FLAT);
        emit(frame, linestrip, [](const HT_Segment_Set_Data& e, const auto* points) {
            emit_line_segment_normals(e.connectivity, e.segment_normals, points);
        });
    }
    return false;
}

// The whole linestrip solid in the contrast colour, unlit and flat, under the dashes.
void contrast_pass(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip) {
    OGL_Device& device = frame.device;
    set_contrast_state(device, frame.r, [&] { select_line_stipple(device, 0); });
    draw_from_arrays(frame, linestrip, {false, false});
}

// Everything after the view and the cutting planes, for one eye or both.
void draw_linestrip(const OGL_Strip_Frame& frame, const HT_Linestrip& linestrip) {
    OGL_Device& device = frame.device;
    const HT_Rendition_Data& r = frame.r;
    // OpenGL refuses widths below 1 and would keep the last wide one
    device.set_line_width(std::max(r.line->weight, 1));
    if (!derive_colors(linestrip, true)) return;

    const int pattern = r.line->pattern;
    if (pattern != 0 && r.pattern_style->mode == 1) contrast_pass(frame, linestrip);
    select_line_stipple(device, pattern);
    if (pattern != 0) glEnable(GL_LINE_STIPPLE);

    const HT_Segment_Set_Data& g = *linestrip.data;
    const bool lit = has_normals(g) && device.light_state == 1;
    light_strip(device, r, lit, g.vertex_rgb || g.segment_rgb);
    if (draw_rows(frame, linestrip, lit)) device.current_color = 0;
    if (pattern != 0) glDisable(GL_LINE_STIPPLE);
}

// The host draws patterns without stipples, wide lines with caps or joins, and
// normals under lights OpenGL cannot take.
bool accepts(OGL_Device& device, const HT_Rendition_Data& r, const HT_Linestrip& linestrip) {
    classify_lights(device, r);
    return line_accepted(*r.line) && !(has_normals(*linestrip.data) && device.light_state == 2);
}

void draw_linestrip_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                           const HT_Linestrip* linestrip) {
    OGL_Device& device = *ogl_device(renderer);
    draw_strip_stereo(
        renderer, rendition, linestrip, HD_Standard_Draw_3D_Linestrip, false,
        [&] { return accepts(device, rendition_data(rendition), *linestrip); },
        [&](const OGL_Strip_Frame& frame) { draw_linestrip(frame, *linestrip); });
}

}  // namespace

void OGL_Draw_3D_Linestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                           const HT_Linestrip* linestrip) {
    const HT_Segment_Set_Data* g = linestrip->data;
    if (!g || g->point_count < 2) return;
    if (hand_over_inconsistent(renderer, rendition, linestrip, HD_Standard_Draw_3D_Linestrip,
                               HT_FORM_LINES))
        return;
    OGL_Device& device = *ogl_device(renderer);
    if (device.has_facet_normal && g->segment_normals) {
        draw_linestrip_facets(renderer, rendition, linestrip);
        return;
    }
    if (wants_stereo(device, rendition_data(rendition))) {
        draw_linestrip_stereo(renderer, rendition, linestrip);
        return;
    }
    draw_strip_mono(
        renderer, rendition, linestrip, HD_Standard_Draw_3D_Linestrip, false,
        [&] { return accepts(device, rendition_data(rendition), *linestrip); },
        [&](const OGL_Strip_Frame& frame) { draw_linestrip(frame, *linestrip); });
}
