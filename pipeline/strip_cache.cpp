#include "pipeline/strip_cache.h"

#include <cstdlib>
#include <cstring>

namespace {

// Collects the output in the device's scratch buffers, which only grow; reserve
// makes room for a whole plain copy first, so that each index is a plain store.
struct Strip_Builder {
    OGL_Device& device;
    int index_count = 0;
    int strip_count = 0;
    int32_t* indices = nullptr;
    int32_t* facets = nullptr;
    int32_t* starts = nullptr;

    void reserve(int most_indices, int most_strips, bool facet_form) {
        device.scratch_a.at(most_indices);
        device.scratch_c.at(most_strips);
        if (facet_form) device.scratch_b.at(most_indices);
        indices = device.scratch_a.elements;
        facets = device.scratch_b.elements;
        starts = device.scratch_c.elements;
    }
    void index(int vertex) { indices[index_count++] = vertex; }
    void index(int vertex, int facet, bool facet_form) {
        if (facet_form) facets[index_count] = facet;
        indices[index_count++] = vertex;
    }
    void start_strip() { starts[strip_count++] = index_count; }
};

// The buffer's elements once it has more than `needed` of them; room becomes
// its capacity.
inline int32_t* with_room(OGL_Scratch_Buffer& buffer, int needed, int& room) {
    buffer.at(needed);
    room = buffer.capacity;
    return buffer.elements;
}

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

// Entries of a list up to and including its end mark.
int list_length(const int* list, int kind) {
    const int* p = list;
    if (kind == OGL_MARKER_STRIPS) {
        while (*p >= 0) ++p;
        return int(p - list) + 1;
    }
    const int lead = kind == OGL_LINE_STRIPS ? 1 : 2;
    for (;;) {
        p += lead;
        while (*p >= 0) p += 2;
        const int facet = p[1];
        p += 2;
        if (facet < 0) return int(p - list);
    }
}

void copy_plain(Strip_Builder& out, const int* list, int kind, bool facet_form) {
    if (kind == OGL_MARKER_STRIPS) {
        for (;; ++list) {
            out.index(*list < 0 ? ~*list : *list);
            if (*list < 0) return;
        }
    }
    walk_list(
        list, kind == OGL_LINE_STRIPS ? 1 : 2, [&] { out.start_strip(); },
        [&](int v, int f) { out.index(v, f, facet_form); });
}

enum Facing { FACES_AWAY = -1, EDGE_ON = 0, FACES = 1, NO_REFERENCE = 2 };

// An edge between two points, formed in their precision and then taken as floats.
struct Edge {
    float x, y, z;
};

template <class P>
inline Edge edge(const P& from, const P& to) {
    return {float(to.x - from.x), float(to.y - from.y), float(to.z - from.z)};
}

// triangle_facing's verdict against the threshold for the triangle with edges
// u = b - a and v = c - b, compared in squares so that no square root or
// division is needed per triangle. A zero vertex normal gives no side to face
// (a file may carry all-zero normals): NO_REFERENCE.
inline Facing facing_of(const Edge& u, const Edge& v, const HT_Vector& reference) {
    const float nx = u.y * v.z - u.z * v.y, ny = u.z * v.x - u.x * v.z, nz = u.x * v.y - u.y * v.x;
    const float dot = nx * reference.x + ny * reference.y + nz * reference.z;
    const float length2 = nx * nx + ny * ny + nz * nz;
    if (dot != dot) return FACES_AWAY;
    if (dot * dot > OGL_FACING_THRESHOLD * OGL_FACING_THRESHOLD * length2)
        return dot > 0 ? FACES : FACES_AWAY;
    const bool no_reference = reference.x == 0 && reference.y == 0 && reference.z == 0;
    return no_reference ? NO_REFERENCE : EDGE_ON;
}

// Walks a kind-2 list triangle by triangle: begin() before each strip, then
// triangle(a, b, c, u, v, odd) in list order with the edges u = b - a and
// v = c - b, odd for the strip's odd triangles. Each edge is formed once: a
// triangle's second edge is the next one's first.
template <class P, class Begin, class Triangle>
void for_each_triangle(const int* list, const P* points, Begin begin, Triangle triangle) {
    for (;;) {
        int a = list[0], b = list[1];
        list += 2;
        P pb = points[b];
        Edge u = edge(points[a], pb);
        begin();
        for (bool odd = false;; odd = !odd) {
            const int v = list[0], f = list[1];
            list += 2;
            const int c = v < 0 ? ~v : v;
            const P pc = points[c];
            const Edge w = edge(pb, pc);
            triangle(a, b, c, u, w, odd);
            a = b;
            b = c;
            pb = pc;
            u = w;
            if (v >= 0) continue;
            if (f < 0) return;
            break;
        }
    }
}

// Re-cuts triangle strips so that every triangle, as OpenGL winds it, faces
// the normal of its middle vertex; edge-on and zero-area triangles go, except
// that a triangle with a repeated vertex stays in an open strip. A triangle
// whose middle vertex has a zero normal is drawn as its strip winds it. The
// output cursor lives in locals: stores through the arrays cannot touch it.
template <class P>
void orient_strips(Strip_Builder& out, const int* list, const P* points, const HT_Vector* normals) {
    int n = 0, s = 0, index_room = 0, strip_room = 0;
    int32_t* indices = with_room(out.device.scratch_a, 3, index_room);
    int32_t* starts = with_room(out.device.scratch_c, 1, strip_room);
    bool open = false, odd = false;
    auto triangle = [&](int a, int b, int c, const Edge& u, const Edge& v, bool odd_in_list) {
        // room for the most one triangle adds: three indices and a strip
        if (n + 3 >= index_room) indices = with_room(out.device.scratch_a, n + 3, index_room);
        if (s + 1 >= strip_room) starts = with_room(out.device.scratch_c, s + 1, strip_room);
        // a repeated vertex turns a long strip (it draws nothing): the open strip takes it
        // too, so that it stays one strip
        if (a == b || b == c || a == c) {
            if (open) {
                indices[n++] = c;
                odd = !odd;
            }
            return;
        }
        int facing = facing_of(u, v, normals[b]);
        // without a normal the triangle keeps the winding its own strip gives it
        if (facing == NO_REFERENCE) facing = odd_in_list ? FACES_AWAY : FACES;
        if (open && odd) facing = -facing;
        if (facing == FACES) {
            if (!open) {
                starts[s++] = n;
                indices[n++] = a;
                indices[n++] = b;
                open = odd = false;
            }
            indices[n++] = c;
            open = true;
            odd = !odd;
        } else if (facing == EDGE_ON) {
            open = odd = false;
        } else {
            const bool odd_position = open && odd;
            starts[s++] = n;
            indices[n++] = odd_position ? a : b;
            indices[n++] = odd_position ? b : a;
            indices[n++] = c;
            open = odd = false;
        }
    };
    for_each_triangle(
        list, points, [&] { open = odd = false; }, triangle);
    out.index_count = n;
    out.strip_count = s;
}

template <class T>
T* exact_copy(const int32_t* source, int count) {
    T* out = static_cast<T*>(std::malloc(sizeof(T) * (count > 0 ? count : 1)));
    if (out && count > 0) std::memcpy(out, source, sizeof(T) * count);
    return out;
}

// The multi-draw arrays of a triangle-strip cache; false when they could not be allocated.
bool add_draw_order(OGL_Strip_Cache& cache) {
    const int s = cache.strip_count;
    cache.draw_counts = static_cast<GLsizei*>(std::malloc(sizeof(GLsizei) * (s > 0 ? s : 1)));
    cache.draw_starts =
        static_cast<const GLvoid**>(std::malloc(sizeof(const GLvoid*) * (s > 0 ? s : 1)));
    if (!cache.draw_counts || !cache.draw_starts) return false;
    int end = cache.index_count;
    for (int i = s - 1, k = 0; i >= 0; --i, ++k) {
        const int start = cache.strip_starts[i];
        cache.draw_counts[k] = end - start;
        cache.draw_starts[k] = cache.indices + start;
        end = start;
    }
    return true;
}

}  // namespace

OGL_Cached_Data::~OGL_Cached_Data() = default;

OGL_Strip_Cache::~OGL_Strip_Cache() {
    std::free(strip_starts);
    std::free(indices);
    std::free(facets);
    std::free(draw_counts);
    std::free(draw_starts);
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
    // a plain copy keeps the list's vertices and strips; the orientation pass makes room as it goes
    if (list && !oriented) {
        const int entries = list_length(list, kind);
        out.reserve(entries, entries / 2 + 2, facet_form);
    }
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
    bool complete = cache->indices && (kind == OGL_MARKER_STRIPS || cache->strip_starts) &&
                    (!facet_form || kind == OGL_MARKER_STRIPS || cache->facets);
    if (complete && kind == OGL_TRIANGLE_STRIPS && !facet_form) complete = add_draw_order(*cache);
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
