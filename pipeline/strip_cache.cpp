#include "pipeline/strip_cache.h"

#include <cstdlib>
#include <cstring>

namespace {

// Collects the output in the device's scratch buffers, which only grow.
struct Strip_Builder {
    OGL_Device& device;
    int index_count = 0;
    int strip_count = 0;

    void index(int vertex, int facet, bool facet_form) {
        *device.scratch_a.at(index_count) = vertex;
        if (facet_form) *device.scratch_b.at(index_count) = facet;
        ++index_count;
    }
    void start_strip() { *device.scratch_c.at(strip_count++) = index_count; }
};

// Walks kind 1 (lead 1) or kind 2 (lead 2) lists: begin() before each strip,
// vertex(index, facet) for each of its vertices, facet 0 for the leading ones.
template <class Begin, class Vertex>
void walk_list(const int* list, int lead, Begin begin, Vertex vertex) {
    for (;;) {
        begin();
        for (int k = 0; k < lead; ++k) vertex(*list++, 0);
        for (;;) {
            const int v = *list++;
            const int f = *list++;
            vertex(v < 0 ? ~v : v, f < 0 ? ~f : f);
            if (v < 0) {
                if (f < 0) return;
                break;
            }
        }
    }
}

void copy_plain(Strip_Builder& out, const int* list, int kind, bool facet_form) {
    if (kind == OGL_MARKER_STRIPS) {
        for (;; ++list) {
            out.index(*list < 0 ? ~*list : *list, 0, false);
            if (*list < 0) return;
        }
    }
    walk_list(
        list, kind == OGL_LINE_STRIPS ? 1 : 2, [&] { out.start_strip(); },
        [&](int v, int f) { out.index(v, f, facet_form); });
}

// Re-cuts triangle strips so that every triangle, as OpenGL winds it, faces
// the normal of its middle vertex; edge-on and degenerate triangles go.
template <class P>
void orient_strips(Strip_Builder& out, const int* list, const P* points, const HT_Vector* normals) {
    int window[3] = {0, 0, 0};
    int seen = 0;
    bool open = false, odd = false;
    auto close = [&] { open = odd = false; };
    auto triangle = [&](int a, int b, int c) {
        float d = triangle_facing(points, a, b, c, normals[b]);
        if (open && odd) d = -d;
        if (d > OGL_FACING_THRESHOLD) {
            if (open) {
                out.index(c, 0, false);
                odd = !odd;
            } else {
                out.start_strip();
                out.index(a, 0, false);
                out.index(b, 0, false);
                out.index(c, 0, false);
                open = odd = true;
            }
        } else if (d >= -OGL_FACING_THRESHOLD) {
            close();
        } else {
            const bool odd_position = open && odd;
            close();
            out.start_strip();
            out.index(odd_position ? a : b, 0, false);
            out.index(odd_position ? b : a, 0, false);
            out.index(c, 0, false);
        }
    };
    walk_list(
        list, 2,
        [&] {
            close();
            seen = 0;
        },
        [&](int v, int) {
            window[0] = window[1];
            window[1] = window[2];
            window[2] = v;
            if (++seen >= 3) triangle(window[0], window[1], window[2]);
        });
}

template <class T>
T* exact_copy(const int32_t* source, int count) {
    T* out = static_cast<T*>(std::malloc(sizeof(T) * (count > 0 ? count : 1)));
    if (out && count > 0) std::memcpy(out, source, sizeof(T) * count);
    return out;
}

}  // namespace

OGL_Cached_Data::~OGL_Cached_Data() = default;

OGL_Strip_Cache::~OGL_Strip_Cache() {
    std::free(strip_starts);
    std::free(indices);
    std::free(facets);
}

HT_Segment_Set_Data* modify_geometry(const OGL_Geometry_Handle& geometry) {
    return geometry.modify();
}

void build_strip_cache(OGL_Device& device, const OGL_Geometry_Handle& geometry, int kind,
                       bool facet_form) {
    OGL_Strip_Cache* cache = new OGL_Strip_Cache(&device);
    if (!cache) return;
    HT_Segment_Set_Data* record = modify_geometry(geometry);
    if (!record) {
        delete cache;
        return;
    }
    if (record->cached_data) record->invalidate_cached_data();

    Strip_Builder out{device};
    const int* list = record->connectivity;
    const bool oriented = kind == OGL_TRIANGLE_STRIPS && !facet_form && record->vertex_normals;
    if (list && oriented) {
        if (record->points_d)
            orient_strips(out, list, record->points_d, record->vertex_normals);
        else
            orient_strips(out, list, record->points, record->vertex_normals);
    } else if (list) {
        copy_plain(out, list, kind, facet_form);
    }

    cache->index_count = out.index_count;
    cache->indices = exact_copy<uint32_t>(device.scratch_a.elements, out.index_count);
    if (kind != OGL_MARKER_STRIPS) {
        cache->strip_count = out.strip_count;
        cache->strip_starts = exact_copy<int32_t>(device.scratch_c.elements, out.strip_count);
        if (facet_form)
            cache->facets = exact_copy<int32_t>(device.scratch_b.elements, out.index_count);
    }
    // a cache missing an array would be read past; without one the caller rebuilds
    const bool complete = cache->indices && (kind == OGL_MARKER_STRIPS || cache->strip_starts) &&
                          (!facet_form || kind == OGL_MARKER_STRIPS || cache->facets);
    if (!complete) {
        delete cache;
        return;
    }
    record->set_cached_data(cache);
}

const OGL_Strip_Cache* device_strip_cache(OGL_Device& device, const OGL_Geometry_Handle& geometry,
                                          int kind, bool facet_form) {
    auto* cache = dynamic_cast<OGL_Strip_Cache*>(geometry->cached_data);
    if (cache && cache->owner == &device) return cache;
    build_strip_cache(device, geometry, kind, facet_form);
    return dynamic_cast<OGL_Strip_Cache*>(geometry->cached_data);
}
