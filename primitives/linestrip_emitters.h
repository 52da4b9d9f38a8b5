// The line emitters: immediate mode for linestrips whose colours or normals come
// per segment. Each walks the host's line strip list (i0, then vertex and
// segment pairs, ends marked by one's complements) and sends one glBegin /
// glEnd line strip per strip, in either precision of points.
#pragma once

#include "core/ogl_device.h"

namespace line_emitter {

inline void emit_vertex(const HT_Point& p) {
    glVertex3fv(&p.x);
}
inline void emit_vertex(const HT_Point_D& p) {
    glVertex3dv(&p.x);
}
inline void send_color(const HT_RGB& c) {
    glColor3fv(&c.red);
}
inline void send_normal(const HT_Vector& n) {
    glNormal3fv(&n.x);
}

// Visits the list: strip(i0) before each strip, segment(a, v, t) for each of its segments in
// order (from vertex a to vertex v, segment number t), end() after it.
template <class Strip, class Segment, class End>
void visit_line_list(const int* list, Strip strip, Segment segment, End end) {
    for (bool more = true; more;) {
        int a = *list++;
        strip(a);
        for (bool strip_open = true; strip_open;) {
            int v = *list++, t = *list++;
            strip_open = v >= 0;
            if (!strip_open) v = ~v;
            if (t < 0) {
                t = ~t;
                more = false;
            }
            segment(a, v, t);
            a = v;
        }
        end();
    }
}

// Walks the list as line strips. Segment values of a strip's first segment go before i0 when
// leading is set (so that i0 and i1 both carry them), before i1 otherwise.
template <class P, class Segment, class Vertex>
void walk_line_strips(const int* list, const P* points, bool leading, Segment segment,
                      Vertex vertex_values) {
    const auto vertex = [&](int v) {
        vertex_values(v);
        emit_vertex(points[v]);
    };
    bool first = true;
    visit_line_list(
        list,
        [&](int) {
            glBegin(GL_LINE_STRIP);
            first = true;
        },
        [&](int a, int v, int t) {
            if (first && leading) segment(t);
            if (first) vertex(a);
            if (!first || !leading) segment(t);
            first = false;
            vertex(v);
        },
        [] { glEnd(); });
}

// Walks the list sending every segment on its own, one GL_LINES block per strip: a line strip
// shares each vertex between two segments, so a value per segment next to values per vertex
// needs separate segments. segment(t) goes before each segment's first vertex. OpenGL starts
// the stipple again at each segment, as a board's facet arrays draw such segments too.
template <class P, class Segment, class Vertex>
void walk_line_segments(const int* list, const P* points, Segment segment, Vertex vertex_values) {
    const auto vertex = [&](int v) {
        vertex_values(v);
        emit_vertex(points[v]);
    };
    visit_line_list(
        list, [](int) { glBegin(GL_LINES); },
        [&](int a, int v, int t) {
            segment(t);
            vertex(a);
            vertex(v);
        },
        [] { glEnd(); });
}

}  // namespace line_emitter

// Each segment lit by its own normal, between the colours of its two vertices.
template <class P>
void emit_line_vertex_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                          const P* points, const HT_RGB* vertex_rgb) {
    line_emitter::walk_line_segments(
        list, points, [&](int t) { line_emitter::send_normal(segment_normals[t]); },
        [&](int v) { line_emitter::send_color(vertex_rgb[v]); });
}

// Each segment in its own colour, lit by the normals of its two vertices.
template <class P>
void emit_line_segment_rgb_vertex_normals(const int* list, const HT_RGB* segment_rgb,
                                          const P* points, const HT_Vector* vertex_normals) {
    line_emitter::walk_line_segments(
        list, points, [&](int t) { line_emitter::send_color(segment_rgb[t]); },
        [&](int v) { line_emitter::send_normal(vertex_normals[v]); });
}

template <class P>
void emit_line_segment_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                           const HT_RGB* segment_rgb, const P* points) {
    line_emitter::walk_line_strips(
        list, points, true,
        [&](int t) {
            line_emitter::send_normal(segment_normals[t]);
            line_emitter::send_color(segment_rgb[t]);
        },
        [](int) {});
}

// Under GL_FLAT each segment shows the colour sent before its last vertex.
template <class P>
void emit_line_segment_rgb(const int* list, const HT_RGB* segment_rgb, const P* points) {
    line_emitter::walk_line_strips(
        list, points, false, [&](int t) { line_emitter::send_color(segment_rgb[t]); }, [](int) {});
}

template <class P>
void emit_line_segment_normals(const int* list, const HT_Vector* segment_normals, const P* points) {
    line_emitter::walk_line_strips(
        list, points, true, [&](int t) { line_emitter::send_normal(segment_normals[t]); },
        [](int) {});
}
