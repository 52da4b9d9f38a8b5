// The geometry record shared by the 3D primitives, its handles, and contour sets.
#pragma once

#include "reviv/base.h"

// Data a renderer attaches to a geometry record; the record destroys it when it
// changes or dies.
class REVIV_API HT_Cached_Data : public HT_Object {
  public:
    HT_Cached_Data() = default;
    HT_Cached_Data(const HT_Cached_Data&) = delete;
    HT_Cached_Data& operator=(const HT_Cached_Data&) = delete;
    virtual ~HT_Cached_Data();
};

// The record owns every array it points at; a copy duplicates them, never the cache.
class REVIV_API HT_Point_Set_Data : public HT_Counted {
  public:
    HT_Point_Set_Data() = default;
    HT_Point_Set_Data(const HT_Point_Set_Data& other);
    ~HT_Point_Set_Data() override;

    // replaces the cache; the old one is destroyed
    void set_cached_data(HT_Cached_Data* cache);
    void invalidate_cached_data();

    // host edits: each drops the cache and renews the identity
    void set_points(int count, const HT_Point* source);
    void set_points_d(const HT_Point_D* source);

    HT_Point* points = nullptr;
    HT_Point_D* points_d = nullptr;  // preferred when set
    int point_count = 0;
    HT_Cached_Data* cached_data = nullptr;
};

// Strip lists (connectivity), int32, ends marked by one's complements:
//   kind 0, markers:   i0, i1, ..., ~ilast
//   kind 1, lines:     per strip i0, then (ik, segment) pairs; the last ik complemented,
//                      the segment after it complemented when the strip is the last
//   kind 2, triangles: per strip i0, i1, then (ik, facet) pairs, ends as for lines
class REVIV_API HT_Vertex_Set_Data : public HT_Point_Set_Data {
  public:
    HT_Vertex_Set_Data() = default;
    HT_Vertex_Set_Data(const HT_Vertex_Set_Data& other);
    ~HT_Vertex_Set_Data() override;

    // vertex_rgb from vertex_colors
    void validate_vertex_rgb();
    // builds connectivity of the kind from the strips (one strip of all points
    // when none were given); segments and facets are numbered in list order
    void set_natural_connectivity(int kind);

    void set_vertex_colors(const HT_RGB32* source);
    void set_vertex_normals(const HT_Vector* source);
    void set_vertex_extras(const HT_Parameter* source);
    // strip lengths in vertices, the strips taking the points in order
    void set_strips(int count, const int* lengths);
    void set_connectivity(int length, const int* list);

    HT_RGB* vertex_rgb = nullptr;
    HT_RGB32* vertex_colors = nullptr;
    HT_Vector* vertex_normals = nullptr;
    HT_Parameter* vertex_extras = nullptr;
    int* connectivity = nullptr;
    bool natural = true;  // the vertices in order form one single strip

    int connectivity_length = 0;
    int strip_count = 0;
    int* strip_lengths = nullptr;
    // the points each vertex array was given for; set_points may change the count
    int vertex_color_count = 0;   // vertex_colors and vertex_rgb
    int vertex_normal_count = 0;  // vertex_normals
    int vertex_extra_count = 0;   // vertex_extras
};

class REVIV_API HT_Segment_Set_Data : public HT_Vertex_Set_Data {
  public:
    HT_Segment_Set_Data() = default;
    HT_Segment_Set_Data(const HT_Segment_Set_Data& other);
    ~HT_Segment_Set_Data() override;
    HT_Segment_Set_Data* copy() const override;

    // segment_rgb from segment_colors
    void validate_segment_rgb();

    void set_segment_colors(int count, const HT_RGB32* source);
    void set_segment_normals(int count, const HT_Vector* source);

    HT_RGB* segment_rgb = nullptr;
    HT_RGB32* segment_colors = nullptr;
    HT_Vector* segment_normals = nullptr;

    int segment_count = 0;         // of the segment array set last
    int segment_color_count = 0;   // segment_colors and segment_rgb
    int segment_normal_count = 0;  // segment_normals
};

// The forms a record is drawn in: its points alone, or by a strip list of kind
// 0 (markers), 1 (line strips) or 2 (triangle strips).
enum HT_Record_Form {
    HT_FORM_POINTS = -1,
    HT_FORM_MARKERS = 0,
    HT_FORM_LINES = 1,
    HT_FORM_TRIANGLES = 2
};

// Why the record cannot be drawn in the form (points missing, vertex arrays for
// fewer points, strip lengths or a strip list that disagree with the points,
// fewer segment colours or normals than segments), or null when its counts and lists agree with its
// arrays. A record without points is consistent: there is nothing to draw. Reads nothing outside
// the record's arrays.
REVIV_API const char* HT_Record_Fault(const HT_Segment_Set_Data& record, int form);

#define HT_GEOMETRY_HANDLE(Name)                                          \
    class Name : public HT_Handle<HT_Segment_Set_Data> {                  \
      public:                                                             \
        Name() = default;                                                 \
        explicit Name(HT_Segment_Set_Data* record) : HT_Handle(record) {} \
    }

HT_GEOMETRY_HANDLE(HT_Tristrip);
HT_GEOMETRY_HANDLE(HT_Linestrip);
HT_GEOMETRY_HANDLE(HT_Markerstrip);
HT_GEOMETRY_HANDLE(HT_Polyline);
HT_GEOMETRY_HANDLE(HT_Polygon);
HT_GEOMETRY_HANDLE(HT_Polytriangle);
HT_GEOMETRY_HANDLE(HT_Polymarker);

#undef HT_GEOMETRY_HANDLE

typedef void (*HT_Triangle_Action)(const HT_Point* a, const HT_Point* b, const HT_Point* c,
                                   void* user);

// Closed contours in window pixels; the region is what the even-odd rule fills.
class REVIV_API HT_Contour_Set_Data : public HT_Counted {
  public:
    HT_Contour_Set_Data(int point_count, const HT_Point* points, int contour_count,
                        const int* contour_lengths);
    HT_Contour_Set_Data(const HT_Contour_Set_Data& other);
    ~HT_Contour_Set_Data() override;
    HT_Contour_Set_Data* copy() const override;

    // triangles covering the region exactly once
    void triangulate(HT_Triangle_Action action, void* user) const;

    HT_Point* points;
    int point_count;
    int* contour_lengths;
    int contour_count;
};
