// The vertex-array draws of the device-coordinate lines and areas: one colour,
// one colour per segment or triangle, one colour per vertex.
#pragma once

#include "core/ogl_device.h"

#include <cstddef>
#include <type_traits>

template <typename Point>
constexpr GLenum vertex_type() {
    static_assert(std::is_same<Point, HT_Point>::value || std::is_same<Point, HT_DCI_Point>::value,
                  "device-coordinate points are HT_Point or HT_DCI_Point");
    return std::is_same<Point, HT_Point>::value ? GL_FLOAT : GL_INT;
}

template <typename Point>
void draw_plain(OGL_Device& device, GLenum primitive, int count, const Point* points) {
    device.use_vertex_array_only();
    glVertexPointer(3, vertex_type<Point>(), 0, points);
    glDrawArrays(primitive, 0, count);
}

// A colour array of RGBA bytes for one draw. It comes from the host's allocator
// and is taken before anything is drawn, so a failure can still hand the call on.
class OGL_Color_Array {
  public:
    explicit OGL_Color_Array(int entries);
    ~OGL_Color_Array();
    OGL_Color_Array(const OGL_Color_Array&) = delete;
    OGL_Color_Array& operator=(const OGL_Color_Array&) = delete;

    bool ready() const { return wanted == 0 || bytes != nullptr; }

    std::size_t wanted;
    GLubyte* bytes = nullptr;
};

// Host colours lie blue, green, red, alpha in memory; OpenGL takes red, green, blue, alpha.
void convert_to_rgba(GLubyte* rgba, const void* bgra, int count);

// Colour, vertex and no normal array, pointing at rgba. OpenGL's current colour
// is undefined after such a draw, so the mirror forgets it.
void use_color_array(OGL_Device& device, const GLubyte* rgba);

// How a line or an area is coloured.
struct OGL_Fill {
    enum Kind { one_color, per_primitive, per_vertex };
    Kind kind;
    HT_RGB32 color;          // one_color
    const HT_RGB32* colors;  // per_primitive, per_vertex

    GLenum shade_model() const { return kind == per_vertex ? GL_SMOOTH : GL_FLAT; }
    int array_entries(int count) const { return kind == one_color ? 0 : count; }
};

// The fill an action's colour arguments give: none, (colors, single_color) or (colors).
inline OGL_Fill fill_of(const HT_Rendition_Data& rendition) {
    return {OGL_Fill::one_color, rendition.colors->color, nullptr};
}
inline OGL_Fill fill_of(const HT_Rendition_Data&, const HT_RGB32* colors, bool single_color) {
    if (single_color) return {OGL_Fill::one_color, colors[0], nullptr};
    return {OGL_Fill::per_primitive, 0, colors};
}
inline OGL_Fill fill_of(const HT_Rendition_Data&, const HT_RGB32* colors) {
    return {OGL_Fill::per_vertex, 0, colors};
}

// Flat shading takes a segment's colour from its second vertex and a strip
// triangle's from its third, so colors[i] goes to the last vertex of primitive i.
template <typename Point>
void draw_flat_colored(OGL_Device& device, GLenum primitive, int count, const Point* points,
                       const HT_RGB32* colors, OGL_Color_Array& array) {
    const int first = primitive == GL_TRIANGLE_STRIP ? 2 : 1;
    convert_to_rgba(array.bytes + 4 * first, colors, count - first);
    // the leading entries are never shown; they only must not be left undefined
    for (int k = 0; k < 4 * first; ++k) array.bytes[k] = array.bytes[4 * first + k % 4];
    use_color_array(device, array.bytes);
    glVertexPointer(3, vertex_type<Point>(), 0, points);
    glDrawArrays(primitive, 0, count);
}

template <typename Point>
void draw_smooth_colored(OGL_Device& device, GLenum primitive, int count, const Point* points,
                         const HT_RGB32* colors, OGL_Color_Array& array) {
    convert_to_rgba(array.bytes, colors, count);
    use_color_array(device, array.bytes);
    glVertexPointer(3, vertex_type<Point>(), 0, points);
    glDrawArrays(primitive, 0, count);
}

// The draw in the fill colours; array holds fill.array_entries(count) entries.
template <typename Point>
void draw_fill(OGL_Device& device, GLenum primitive, int count, const Point* points,
               const OGL_Fill& fill, OGL_Color_Array& array) {
    switch (fill.kind) {
        case OGL_Fill::one_color:
            device.set_color(fill.color);
            draw_plain(device, primitive, count, points);
            break;
        case OGL_Fill::per_primitive:
            draw_flat_colored(device, primitive, count, points, fill.colors, array);
            break;
        case OGL_Fill::per_vertex:
            draw_smooth_colored(device, primitive, count, points, fill.colors, array);
            break;
    }
}
