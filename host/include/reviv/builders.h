// Convenience builders for host programs and tests.
#pragma once

#include "reviv/rendition.h"

// A rendition for a window of width x height: clip and extent the whole window,
// white on black, line pattern 0, face pattern 64 (solid), transparent style and
// a perspective camera at (0, 0, -5) looking at the origin, field 2 x 2.
REVIV_API HT_Rendition HI_Make_Rendition(int width, int height);

// The rendition made exclusive (copy on write) and then its sub-record, which
// comes back ready to change with a fresh id.
template <class S>
S* HI_Modify(const HT_Rendition& rendition, S* HT_Rendition_Data::*part) {
    HT_Rendition_Data* record = rendition.modify();
    return HT_Modify(record->*part);
}

inline HT_Window_Data* HI_Modify_Window(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::window);
}
inline HT_Color_Data* HI_Modify_Colors(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::colors);
}
inline HT_Line_Data* HI_Modify_Line(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::line);
}
inline HT_Face_Data* HI_Modify_Face(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::face);
}
inline HT_Marker_Data* HI_Modify_Marker(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::marker);
}
inline HT_Pattern_Style_Data* HI_Modify_Pattern_Style(const HT_Rendition& r) {
    return HI_Modify(r, &HT_Rendition_Data::pattern_style);
}

// Stores a counted record in a counted field: the new reference first.
template <class T>
void HI_Assign(T*& field, T* record) {
    if (record) HT_Add_Reference(record);
    HT_Release(field);
    field = record;
}

// A geometry record over count points, in one natural strip unless strips are
// given (strip_count lengths in vertices, taking the points in order).
REVIV_API HT_Segment_Set_Data* HI_Make_Geometry(int count, const HT_Point* points,
                                                int strip_count = 0,
                                                const int* strip_lengths = nullptr);

template <class Handle>
Handle HI_Make(int count, const HT_Point* points, int strip_count = 0,
               const int* strip_lengths = nullptr) {
    return Handle(HI_Make_Geometry(count, points, strip_count, strip_lengths));
}

// one contour, or several (lengths given), in window pixels
REVIV_API HT_Contour_Set_Data* HI_Make_Contour_Set(int count, const HT_Point* points,
                                                   int contour_count = 1,
                                                   const int* contour_lengths = nullptr);

// a single-precision camera; projection 0 perspective, other orthographic
REVIV_API HT_Camera HI_Make_Camera(const HT_Point& position, const HT_Point& target,
                                   const HT_Point& up, float field_width, float field_height,
                                   int projection);

REVIV_API HT_Matrix HI_Make_Matrix(const float elements[16]);
REVIV_API HT_Matrix HI_Make_Matrix_D(const double elements[16]);

// position: where a point or spot light stands; for a distant light the direction towards it
REVIV_API HT_Light_Data* HI_Make_Light(int type, const HT_RGB& color, const HT_Point& position,
                                       const HT_Point& direction = HT_Point{0, 0, 1},
                                       float spread = 0.5f, float concentration = 1.0f);

// lists with a fresh id, holding a reference to every element
REVIV_API HT_Light_List* HI_Make_Light_List(int count, HT_Light_Data* const* lights);
REVIV_API HT_Cutting_Plane_List* HI_Make_Plane_List(int count, const HT_Plane_D* planes);

// an image of format 2 (HT_RGB32 pixels, top row first) from width x height pixels
REVIV_API HT_Shared_Image HI_Make_RGB32_Image(int width, int height, const HT_RGB32* pixels);

// a texture over image with the wrap modes
REVIV_API HT_Texture HI_Make_Texture(const HT_Shared_Image& image, int wrap_s, int wrap_t,
                                     bool use_vertex_colors);
