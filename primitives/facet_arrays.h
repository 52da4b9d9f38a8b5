// What the facet paths of linestrips and tristrips share: the rows of their
// path table, the five client arrays a row switches, and the draw of a strip
// set from those arrays, one glDrawArrays for a natural strip, otherwise one
// glDrawFacetElements per strip of the facet-form cache.
#pragma once

#include "core/extensions.h"
#include "pipeline/strip_cache.h"
#include "primitives/draw_3d.h"

// Which client arrays a row draws from; the vertex array always.
struct OGL_Facet_Arrays {
    bool facet_normals, facet_colors, normals, colors;
};

struct OGL_Facet_Row {
    GLenum shade_model;
    OGL_Facet_Arrays arrays;
};

// Rows 2 to 10 by colour source (vertex, segment, rendition) and lighting (lit
// with usable vertex normals, lit without, unlit); row 1 is the host's.
inline int facet_row(const HT_Segment_Set_Data& g, bool lit, bool vertex_normals_usable) {
    const int colors = g.vertex_rgb ? 0 : g.segment_rgb ? 1 : 2;
    const int lighting = !lit ? 2 : vertex_normals_usable ? 0 : 1;
    return 2 + 3 * colors + lighting;
}

// Rows up to 7 send colours of their own.
constexpr int OGL_LAST_COLORED_FACET_ROW = 7;
// The plain facet-normal row, which the contrast pass draws too.
constexpr int OGL_FACET_NORMALS_ROW = 10;

inline const OGL_Facet_Row& facet_row_data(int row) {
    static const OGL_Facet_Row rows[] = {
        {GL_SMOOTH, {true, false, true, true}},   // 2
        {GL_SMOOTH, {true, false, false, true}},  // 3
        {GL_SMOOTH, {true, false, false, true}},  // 4
        {GL_SMOOTH, {true, true, true, false}},   // 5
        {GL_FLAT, {true, true, false, false}},    // 6
        {GL_FLAT, {true, true, false, false}},    // 7
        {GL_SMOOTH, {true, false, true, false}},  // 8
        {GL_FLAT, {true, false, false, false}},   // 9
        {GL_FLAT, {true, false, false, false}},   // 10
    };
    return rows[row - 2];
}

// The record's row of the table in its shade model, drawn by draw(row); a row
// that sent colours of its own leaves the current colour unknown.
template <class Draw>
void draw_facet_table_row(OGL_Device& device, const HT_Rendition_Data& r,
                          const HT_Segment_Set_Data& g, bool lit, Draw draw) {
    // the facet normals always exist here, so lighting_normals 1 leaves them alone
    const bool vertex_normals_usable = g.vertex_normals && r.pattern_style->lighting_normals != 1;
    const int row = facet_row(g, lit, vertex_normals_usable);
    device.set_shade_model(facet_row_data(row).shade_model);
    draw(row);
    if (row <= OGL_LAST_COLORED_FACET_ROW) device.current_color = 0;
}

// Every one of the five arrays on or off as the row says, each pointed at the
// record as it is now.
inline void set_facet_arrays(OGL_Device& device, const HT_Segment_Set_Data& g,
                             const OGL_Facet_Arrays& a) {
    ogl_client_state(device.facet_normal_array_on, OGL_FACET_NORMAL_ARRAY, a.facet_normals);
    if (a.facet_normals)
        device.extension_entry_points.glFacetNormalPointer(GL_FLOAT, 0, g.segment_normals);
    ogl_client_state(device.facet_color_array_on, OGL_FACET_COLOR_ARRAY, a.facet_colors);
    if (a.facet_colors)
        device.extension_entry_points.glFacetColorPointer(3, GL_FLOAT, 0, g.segment_rgb);
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, a.normals);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, a.colors);
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, true);
    point_pointer(g);
    if (a.normals) glNormalPointer(GL_FLOAT, 0, g.vertex_normals);
    if (a.colors) glColorPointer(3, GL_FLOAT, 0, g.vertex_rgb);
}

// The facet-form cache of this device; a cache of the plain form (built while
// the extension was missing) is rebuilt rather than read past its arrays.
inline const OGL_Strip_Cache* facet_strip_cache(OGL_Device& device,
                                                const OGL_Geometry_Handle& geometry, int kind) {
    const OGL_Strip_Cache* cache = device_strip_cache(device, geometry, kind, true);
    if (cache && !cache->facets) {
        build_strip_cache(device, geometry, kind, true);
        cache = dynamic_cast<const OGL_Strip_Cache*>(geometry->cached_data);
    }
    return cache && cache->facets ? cache : nullptr;
}

// The row's arrays, then one natural strip with glDrawArrays or the cache's
// strips last first; list() builds the strip list and says whether there is one.
// step runs a draw once, or once per eye.
template <class List, class Step>
void draw_facet_arrays(OGL_Device& device, const OGL_Geometry_Handle& geometry, GLenum mode,
                       int kind, const OGL_Facet_Arrays& arrays, List list, Step step) {
    if (geometry->natural) {
        set_facet_arrays(device, *geometry.data, arrays);
        const int n = geometry->point_count;
        step([mode, n] { glDrawArrays(mode, 0, n); });
        return;
    }
    if (!list()) return;
    const OGL_Strip_Cache* cache = facet_strip_cache(device, geometry, kind);
    if (!cache) return;
    set_facet_arrays(device, *geometry.data, arrays);
    const auto draw_facet_elements = device.extension_entry_points.glDrawFacetElements;
    step([mode, cache, draw_facet_elements] {
        for (int i = cache->strip_count - 1, end = cache->index_count; i >= 0; --i) {
            const int start = cache->strip_starts[i];
            draw_facet_elements(mode, end - start, GL_UNSIGNED_INT, cache->indices + start,
                                cache->facets + start);
            end = start;
        }
    });
}
