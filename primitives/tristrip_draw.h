// What the mono and stereo tristrip paths share once the view and cutting
// planes are loaded: colours, culling, passes, lighting and the path table. A
// path supplies how one drawing step runs (once, or once per eye) and how the
// host draws data the driver does not.
#pragma once

#include "core/extensions.h"
#include "pipeline/lighting.h"
#include "pipeline/strip_cache.h"
#include "primitives/draw_3d.h"
#include "primitives/emitters.h"
#include "primitives/face_pattern_passes.h"
#include "primitives/strip_frame.h"

// Patterns beyond the stipple tables, planes beyond OpenGL's, or lights it
// cannot take on a surface with normals: the host draws.
inline bool tristrip_drawable(const OGL_Device& device, const HT_Rendition_Data& r,
                              const HT_Segment_Set_Data& g) {
    const bool has_normals = g.vertex_normals || g.segment_normals;
    return has_face_stipple(r.face->pattern) && device.cutting_state != 2 &&
           !(has_normals && device.light_state == 2);
}

// The host's strip list, built from the natural strips when missing; null when
// no strip has three vertices.
const int* tristrip_connectivity(const HT_Tristrip& tristrip);

// Vertex and facet colours derived from the host forms when missing.
void validate_tristrip_colors(const HT_Tristrip& tristrip);

template <class F>
void with_points(const HT_Segment_Set_Data& g, F f) {
    if (g.points_d)
        f(g.points_d);
    else
        f(g.points);
}

// Client arrays: vertex always; normal and colour as the row asks.
inline void set_tristrip_arrays(OGL_Device& device, const HT_Segment_Set_Data& g, bool normals,
                                bool colors) {
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, true);
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, normals);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, colors);
    point_pointer(g);
    if (normals) glNormalPointer(GL_FLOAT, 0, g.vertex_normals);
    if (colors) glColorPointer(3, GL_FLOAT, 0, g.vertex_rgb);
}

// A cached strip set, last strip first: one call where the board draws many
// strips at once, otherwise one call per strip.
inline void draw_strip_set(const OGL_Device& device, const OGL_Strip_Cache& cache) {
    if (device.has_multi_draw && cache.draw_counts) {
        device.extension_entry_points.glMultiDrawElementsEXT(GL_TRIANGLE_STRIP, cache.draw_counts,
                                                             GL_UNSIGNED_INT, cache.draw_starts,
                                                             cache.strip_count);
        return;
    }
    int end = cache.index_count;
    for (int i = cache.strip_count - 1; i >= 0; --i) {
        const int start = cache.strip_starts[i];
        glDrawElements(GL_TRIANGLE_STRIP, end - start, GL_UNSIGNED_INT, cache.indices + start);
        end = start;
    }
}

// One natural strip with glDrawArrays; otherwise the strip cache, last strip
// first. Under culling the cache's strips face their vertex normals, so it is
// used for a natural strip too. The arrays are pointed after the cache exists,
// since building it may give the tristrip a private copy of its record.
template <class Step>
void draw_tristrip_arrays(OGL_Device& device, const HT_Tristrip& tristrip, bool culling,
                          bool normals, bool colors, Step step) {
    if (tristrip->natural && !culling) {
        set_tristrip_arrays(device, *tristrip.data, normals, colors);
        const int n = tristrip->point_count;
        step([n] { glDrawArrays(GL_TRIANGLE_STRIP, 0, n); });
        return;
    }
    if (!tristrip_connectivity(tristrip)) return;
    const OGL_Strip_Cache* cache = device_strip_cache(device, tristrip, OGL_TRIANGLE_STRIPS, false);
    if (!cache) return;
    set_tristrip_arrays(device, *tristrip.data, normals, colors);
    step([&device, cache] { draw_strip_set(device, *cache); });
}

// An emitter over the strip list, with the record's points in their precision.
template <class Step, class Emit>
void draw_tristrip_emitter(OGL_Device& device, const HT_Tristrip& tristrip, Step step, Emit emit) {
    const int* list = tristrip_connectivity(tristrip);
    if (!list) return;
    client_arrays_off(device);
    const HT_Segment_Set_Data& g = *tristrip.data;
    with_points(g, [&](const auto* points) { step([&] { emit(list, g, points); }); });
}

struct Tristrip_Case {
    bool lit;
    bool vertex_normals_usable;
    bool culling;
    // the row must turn every triangle by its normals: lit, or culled by them unlit
    bool by_normals() const { return lit || culling; }
};

// The row of the path table for the record's colours and normals; true when
// it sent colours itself. A lit surface without usable normals draws nothing.
// Unlit under culling, the row is the one that faces the triangles their normals
// as lighting would, so that culling follows the normals and not the winding.
template <class Step, class Host>
bool draw_tristrip_row(OGL_Device& device, const HT_Tristrip& tristrip, const Tristrip_Case& c,
                       Step step, Host host) {
    const HT_Segment_Set_Data& g = *tristrip.data;
    if (g.vertex_extras) {
        if (!c.lit || c.vertex_normals_usable || g.segment_normals)
            device.set_shade_model(GL_SMOOTH);
        host();
        return false;
    }
    const bool by_normals = c.by_normals();
    if (g.vertex_rgb) {
        device.set_shade_model(GL_SMOOTH);
        if (!by_normals || c.vertex_normals_usable) {
            draw_tristrip_arrays(device, tristrip, c.culling, c.lit, true, step);
            return true;
        }
        if (!g.segment_normals) return false;
        draw_tristrip_emitter(
            device, tristrip, step, [](const int* list, const auto& h, const auto* p) {
                emit_vertex_rgb_segment_normals(list, h.segment_normals, p, h.vertex_rgb, nullptr);
            });
        return true;
    }
    if (g.segment_rgb) {
        if (!tristrip_connectivity(tristrip)) return false;
        if (!by_normals) {
            device.set_shade_model(GL_FLAT);
            draw_tristrip_emitter(device, tristrip, step,
                                  [](const int* list, const auto& h, const auto* p) {
                                      emit_segment_rgb(list, h.segment_rgb, p);
                                  });
        } else if (c.vertex_normals_usable) {
            device.set_shade_model(c.lit ? GL_SMOOTH : GL_FLAT);
            draw_tristrip_emitter(
                device, tristrip, step, [](const int* list, const auto& h, const auto* p) {
                    emit_segment_rgb_vertex_normals(list, h.segment_normals, h.segment_rgb, p,
                                                    h.vertex_normals, nullptr);
                });
        } else if (g.segment_normals) {
            device.set_shade_model(GL_FLAT);
            draw_tristrip_emitter(device, tristrip, step,
                                  [](const int* list, const auto& h, const auto* p) {
                                      emit_segment_rgb_segment_normals(list, h.segment_normals,
                                                                       h.segment_rgb, p, nullptr);
                                  });
        } else {
            return false;
        }
        return true;
    }
    if (!by_normals || c.vertex_normals_usable) {
        device.set_shade_model(c.lit ? GL_SMOOTH : GL_FLAT);
        draw_tristrip_arrays(device, tristrip, c.culling, c.lit, false, step);
    } else if (g.segment_normals) {
        device.set_shade_model(GL_FLAT);
        draw_tristrip_emitter(device, tristrip, step,
                              [](const int* list, const auto& h, const auto* p) {
                                  emit_segment_normals(list, h.segment_normals, p, nullptr);
                              });
    }
    return false;
}

// The whole surface once, unlit, in the current colour. Culled, it faces its triangles as the
// surface's own pass does: by the cache cut to the vertex normals, or by the facet normals
// where there are no vertex normals.
template <class Step>
void draw_contrast_pass(OGL_Device& device, const HT_Tristrip& tristrip, bool culling, Step step) {
    if (!culling || tristrip->vertex_normals || !tristrip->segment_normals) {
        draw_tristrip_arrays(device, tristrip, culling, false, false, step);
        return;
    }
    draw_tristrip_emitter(device, tristrip, step,
                          [](const int* list, const auto& h, const auto* p) {
                              emit_segment_normals(list, h.segment_normals, p, nullptr);
                          });
}

// Everything after the view and the cutting planes: culling, the contrast pass,
// the stipple, lighting and material, then the row of the path table.
template <class Step, class Host>
void draw_tristrip_body(OGL_Device& device, const HT_Rendition_Data& r, const HT_Tristrip& tristrip,
                        Step step, Host host) {
    validate_tristrip_colors(tristrip);
    const HT_Segment_Set_Data& g = *tristrip.data;
    const bool has_normals = g.vertex_normals || g.segment_normals;
    Tristrip_Case c;
    c.lit = has_normals && device.light_state == 1;
    // lighting by facet normals falls back to the vertex normals when there are none
    c.vertex_normals_usable =
        g.vertex_normals && (r.pattern_style->lighting_normals != 1 || !g.segment_normals);
    c.culling = r.pattern_style->cull_back_faces && has_normals;

    cull_back_faces(device, c.culling);

    const int pattern = r.face->pattern;
    const int mode = r.pattern_style->mode;
    if (pattern != HT_SOLID_FACE_PATTERN && (mode & 1)) {
        set_contrast_state(device, r,
                           [&] { select_polygon_stipple(device, HT_SOLID_FACE_PATTERN); });
        draw_contrast_pass(device, tristrip, c.culling, step);
    }
    select_polygon_stipple(device, (mode & 2) ? ~pattern : pattern);
    if (pattern != HT_SOLID_FACE_PATTERN) glEnable(GL_POLYGON_STIPPLE);

    // read again: the contrast pass's cache may have given the tristrip its own record
    const HT_Segment_Set_Data& h = *tristrip.data;
    light_strip(device, r, c.lit, h.vertex_rgb || h.segment_rgb);
    if (draw_tristrip_row(device, tristrip, c, step, host)) device.current_color = 0;
    if (pattern != HT_SOLID_FACE_PATTERN) glDisable(GL_POLYGON_STIPPLE);
}

// The stereo frame both tristrip paths draw in: the same fall-back tests, then
// body(step, host) with every drawing step and host call once per eye.
template <class Body>
void draw_tristrip_stereo_frame(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_Tristrip* tristrip, bool facet_front_face, Body body) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    draw_strip_stereo(
        renderer, rendition, tristrip, HD_Standard_Draw_3D_Tristrip, facet_front_face,
        [&] {
            classify_lights(device, r);
            return tristrip_drawable(device, r, *tristrip->data);
        },
        [&](const OGL_Strip_Frame& frame) {
            body([&frame](const auto& draw) { frame.each_eye(draw); },
                 [&] { frame.host(HD_Standard_Draw_3D_Tristrip, tristrip); });
        });
}
