// The one template behind the device-coordinate polygons and polytriangles.
#pragma once

#include "dc/dc_view.h"
#include "dc/colored_draw.h"
#include "primitives/face_pattern_passes.h"

inline OGL_Fill polygon_fill(const HT_Rendition_Data& rendition, const HT_RGB32* color) {
    return {OGL_Fill::one_color, color ? *color : rendition.colors->color, nullptr};
}

// A polygon's colour argument is one optional fill colour; a strip's are those of its form.
template <GLenum primitive, typename... Extra>
OGL_Fill area_fill(const HT_Rendition_Data& rendition, Extra... extra) {
    if constexpr (primitive == GL_POLYGON)
        return polygon_fill(rendition, extra...);
    else
        return fill_of(rendition, extra...);
}

template <GLenum primitive, OGL_Clip clip, typename Point, typename... Extra>
void draw_area(void (*host)(const HT_Renderer_Data*, const HT_Rendition*, int, const Point*,
                            Extra...),
               const HT_Renderer_Data* renderer, const HT_Rendition* rendition, int count,
               const Point* points, Extra... extra) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    if (!has_face_stipple(r.face->pattern))
        return host(renderer, rendition, count, points, extra...);
    if (count < 3) return;
    const OGL_Fill fill = area_fill<primitive>(r, extra...);
    OGL_Color_Array array(fill.array_entries(count));
    if (!array.ready()) return host(renderer, rendition, count, points, extra...);

    device.set_shade_model(fill.shade_model());
    apply_clip_rule(device, r, clip);
    ensure_dc_view(device, r);
    // the background of the opaque modes is one plain pass, even under GL_SMOOTH
    face_pattern_passes(
        device, r, [&] { draw_plain(device, primitive, count, points); },
        [&] { draw_fill(device, primitive, count, points, fill, array); });
}
