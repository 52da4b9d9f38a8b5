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
};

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
