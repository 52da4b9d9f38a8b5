// Host strip lists as plain OpenGL index arrays, built once per geometry record
// and device and kept with the record as its cached data.
#pragma once

#include <cstdint>

#include "core/ogl_device.h"

typedef HT_Handle<HT_Segment_Set_Data> OGL_Geometry_Handle;

class OGL_Cached_Data : public HT_Cached_Data {
  public:
    explicit OGL_Cached_Data(OGL_Device* builder) : owner(builder) {}
    ~OGL_Cached_Data() override;

    OGL_Device* owner;
};

// Strip i runs from strip_starts[i] to strip_starts[i + 1], the last to index_count.
class OGL_Strip_Cache : public OGL_Cached_Data {
  public:
    explicit OGL_Strip_Cache(OGL_Device* builder) : OGL_Cached_Data(builder) {}
    ~OGL_Strip_Cache() override;

    int32_t strip_count = 0;
    int32_t index_count = 0;
    int32_t* strip_starts = nullptr;
    uint32_t* indices = nullptr;
    int32_t* facets = nullptr;  // the facet form only
    // triangle strips without facet form, for one glMultiDrawElementsEXT: each
    // strip's length and first index, in drawing order (the last strip first)
    GLsizei* draw_counts = nullptr;
    const GLvoid** draw_starts = nullptr;
};

// How far triangle (a, b, c), in list order, faces the reference normal: edges in
// the points' precision, then floats. Above 0.001 it faces, below -0.001 (or not
// a number) it faces away, in between it is edge-on or degenerate.
constexpr float OGL_FACING_THRESHOLD = 0.001f;

template <class P>
float triangle_facing(const P* points, int a, int b, int c, const HT_Vector& reference) {
    const P& pa = points[a];
    const P& pb = points[b];
    const P& pc = points[c];
    const HT_Vector u{float(pb.x - pa.x), float(pb.y - pa.y), float(pb.z - pa.z)};
    const HT_Vector v{float(pc.x - pb.x), float(pc.y - pb.y), float(pc.z - pb.z)};
    HT_Vector n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    n.normalize();
    return n.x * reference.x + n.y * reference.y + n.z * reference.z;
}

enum OGL_Strip_Kind { OGL_MARKER_STRIPS = 0, OGL_LINE_STRIPS = 1, OGL_TRIANGLE_STRIPS = 2 };

// Copy on write of the handle's record: a private copy when shared, otherwise a
// fresh id. Null only when the copy could not be allocated.
HT_Segment_Set_Data* modify_geometry(const OGL_Geometry_Handle& geometry);

// Replaces the record's cached data by a cache built from its connectivity,
// which must exist. Kind 2 without facet form re-cuts the strips so that every
// triangle faces the normal of its middle vertex, when there are vertex normals.
void build_strip_cache(OGL_Device& device, const OGL_Geometry_Handle& geometry, int kind,
                       bool facet_form);

// The record's cache when this device built it, else a new build; null when
// the cache could not be allocated.
const OGL_Strip_Cache* device_strip_cache(OGL_Device& device, const OGL_Geometry_Handle& geometry,
                                          int kind, bool facet_form);
