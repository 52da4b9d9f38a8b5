// The geometry record: owned arrays, copies, derived colours and the cache.
#include "reviv/geometry.h"

#include <algorithm>

namespace {

// Keeps the arrays of point, vertex and segment sets, each record owning its own heap copies.
// Setters go through replace, which copies the caller's array before freeing the old one, and copy
// constructors go through duplicate. Setting data gives the record a new id, and changes to
// points, normals, strips or connectivity also drop the cached data. Float colours are derived
// from the packed ones on demand by the validate methods. The per-vertex setters read point_count,
// so points have to be set first.
template <class T>
T* duplicate(const T* source, int count) {
    if (!source || count <= 0) return nullptr;
    T* result = new T[count];
    std::copy(source, source + count, result);
    return result;
}

// Copying before deleting lets source be the field's own current array. A null source or a count
// of zero or less leaves the field null.
template <class T>
void replace(T*& field, const T* source, int count) {
    T* fresh = duplicate(source, count);
    delete[] field;
    field = fresh;
}

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored.
// 0xFF8000 gives about (1, 0.502, 0).
HT_RGB* derive_rgb(const HT_RGB32* colors, int count) {
    if (!colors || count <= 0) return nullptr;
    HT_RGB* result = new HT_RGB[count];
    const float scale = 1.0f / 255.0f;
    for (int i = 0; i < count; ++i)
        result[i] = {((colors[i] >> 16) & 0xFF) * scale, ((colors[i] >> 8) & 0xFF) * scale,
                     (colors[i] & 0xFF) * scale};
    return result;
}

}  // namespace

HT_Cached_Data::~HT_Cached_Data() = default;

// The cache is not handed to the copy: the record that holds it deletes it, so sharing the pointer
// would delete it twice.
HT_Point_Set_Data::HT_Point_Set_Data(const HT_Point_Set_Data& other)
    : HT_Counted(other),
      points(duplicate(other.points, other.point_count)),
      points_d(duplicate(other.points_d, other.point_count)),
      point_count(other.point_count) {}

HT_Point_Set_Data::~HT_Point_Set_Data() {
    invalidate_cached_data();
    delete[] points;
    delete[] points_d;
}

void HT_Point_Set_Data::set_cached_data(HT_Cached_Data* cache) {
    // Without this test, setting the same cache again would delete it and then store the dead
    // pointer.
    if (cache == cached_data) return;
    invalidate_cached_data();
    cached_data = cache;
}

void HT_Point_Set_Data::invalidate_cached_data() {
    delete cached_data;
    cached_data = nullptr;
}

void HT_Point_Set_Data::set_points(int count, const HT_Point* source) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(points, source, count);
    // The double points belonged to the old positions, so they go too; set_points_d has to be
    // called after this, and it relies on the point_count set here.
    delete[] points_d;
    points_d = nullptr;
    point_count = count;
}

void HT_Point_Set_Data::set_points_d(const HT_Point_D* source) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(points_d, source, point_count);
}

// Each array is copied by its own count, not by point_count, because set_points can change
// point_count while colours, normals and extras keep their earlier length.
HT_Vertex_Set_Data::HT_Vertex_Set_Data(const HT_Vertex_Set_Data& other)
    : HT_Point_Set_Data(other),
      vertex_rgb(duplicate(other.vertex_rgb, other.vertex_color_count)),
      vertex_colors(duplicate(other.vertex_colors, other.vertex_color_count)),
      vertex_normals(duplicate(other.vertex_normals, other.vertex_normal_count)),
      vertex_extras(duplicate(other.vertex_extras, other.vertex_extra_count)),
      connectivity(duplicate(other.connectivity, other.connectivity_length)),
      natural(other.natural),
      connectivity_length(other.connectivity_length),
      strip_count(other.strip_count),
      strip_lengths(duplicate(other.strip_lengths, other.strip_count)),
      vertex_color_count(other.vertex_color_count),
      vertex_normal_count(other.vertex_normal_count),
      vertex_extra_count(other.vertex_extra_count) {}

HT_Vertex_Set_Data::~HT_Vertex_Set_Data() {
    delete[] vertex_rgb;
    delete[] vertex_colors;
    delete[] vertex_normals;
    delete[] vertex_extras;
    delete[] connectivity;
    delete[] strip_lengths;
}

void HT_Vertex_Set_Data::validate_vertex_rgb() {
    // Does nothing when the float colours exist already or there are no packed ones to derive them
    // from.
    if (vertex_rgb || !vertex_colors) return;
    vertex_rgb = derive_rgb(vertex_colors, vertex_color_count);
}

void HT_Vertex_Set_Data::set_vertex_colors(const HT_RGB32* source) {
    id = HT_New_Id();
    replace(vertex_colors, source, point_count);
    // The float colours came from the old packed ones; dropping them makes the next
    // validate_vertex_rgb derive them again.
    delete[] vertex_rgb;
    vertex_rgb = nullptr;
    // The count follows the array, so a null source, which clears the colours, also gives 0.
    vertex_color_count = vertex_colors ? point_count : 0;
}

void HT_Vertex_Set_Data::set_vertex_normals(const HT_Vector* source) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(vertex_normals, source, point_count);
    vertex_normal_count = vertex_normals ? point_count : 0;
}

void HT_Vertex_Set_Data::set_vertex_extras(const HT_Parameter* source) {
    id = HT_New_Id();
    replace(vertex_extras, source, point_count);
    vertex_extra_count = vertex_extras ? point_count : 0;
}

void HT_Vertex_Set_Data::set_strips(int count, const int* lengths) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(strip_lengths, lengths, count);
    // With null lengths the count becomes 0 whatever was passed; set_natural_connectivity reads
    // strip_count entries and depends on this.
    strip_count = strip_lengths ? count : 0;
    // Natural means one strip through the points in order: no strips given, or a single one that
    // covers them. With 6 points, {6} is natural and {3, 3} is not.
    natural = strip_count == 0 || (strip_count == 1 && strip_lengths[0] == point_count);
    // The old list described the previous strips; set_natural_connectivity can build one for the
    // new lengths.
    delete[] connectivity;
    connectivity = nullptr;
    connectivity_length = 0;
}

void HT_Vertex_Set_Data::set_connectivity(int length, const int* list) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(connectivity, list, length);
    connectivity_length = connectivity ? length : 0;
    natural = false;
}

HT_Segment_Set_Data::HT_Segment_Set_Data(const HT_Segment_Set_Data& other)
    : HT_Vertex_Set_Data(other),
      segment_rgb(duplicate(other.segment_rgb, other.segment_color_count)),
      segment_colors(duplicate(other.segment_colors, other.segment_color_count)),
      segment_normals(duplicate(other.segment_normals, other.segment_normal_count)),
      segment_count(other.segment_count),
      segment_color_count(other.segment_color_count),
      segment_normal_count(other.segment_normal_count) {}

HT_Segment_Set_Data::~HT_Segment_Set_Data() {
    delete[] segment_rgb;
    delete[] segment_colors;
    delete[] segment_normals;
}

HT_Segment_Set_Data* HT_Segment_Set_Data::copy() const {
    return new HT_Segment_Set_Data(*this);
}

void HT_Segment_Set_Data::validate_segment_rgb() {
    if (segment_rgb || !segment_colors) return;
    segment_rgb = derive_rgb(segment_colors, segment_color_count);
}

void HT_Segment_Set_Data::set_segment_colors(int count, const HT_RGB32* source) {
    id = HT_New_Id();
    replace(segment_colors, source, count);
    delete[] segment_rgb;
    segment_rgb = nullptr;
    // Colours and normals share segment_count and the last setter wins, so both should be given
    // the same count.
    segment_count = count;
    segment_color_count = segment_colors ? count : 0;
}

void HT_Segment_Set_Data::set_segment_normals(int count, const HT_Vector* source) {
    invalidate_cached_data();
    id = HT_New_Id();
    replace(segment_normals, source, count);
    segment_count = count;
    segment_normal_count = segment_normals ? count : 0;
}
