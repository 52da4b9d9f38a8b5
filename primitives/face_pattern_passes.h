// How a patterned area is drawn: solid in one pass, or an optional solid
// background in the contrast colour under the pattern's stipple. Shared by every
// area primitive, device-coordinate or 3D; the caller says what one draw is.
#pragma once

#include "core/ogl_device.h"

inline void select_polygon_stipple(OGL_Device& device, int index) {
    if (device.polygon_stipple != index) device.set_polygon_stipple(index);
}

inline bool has_face_stipple(int pattern) {
    return pattern >= 0 && pattern < HT_FACE_PATTERN_COUNT;
}

// draw(): one draw of the area in the current colour.
// paint(): the fill's draw, which sends its own colour (one colour, or an array).
template <class Draw, class Paint>
void face_pattern_passes(OGL_Device& device, const HT_Rendition_Data& rendition, Draw draw,
                         Paint paint) {
    const int pattern = rendition.face->pattern;
    if (pattern == HT_SOLID_FACE_PATTERN) {
        select_polygon_stipple(device, HT_SOLID_FACE_PATTERN);
        paint();
        return;
    }
    const int mode = rendition.pattern_style->mode;
    if (mode < 0 || mode > 3) return;
    if (mode == 1 || mode == 3) {
        device.set_color(rendition.colors->contrast_color);
        select_polygon_stipple(device, HT_SOLID_FACE_PATTERN);
        draw();
    }
    // complemented modes select the pattern itself, the others its complement
    select_polygon_stipple(device, mode <= 1 ? pattern : ~pattern);
    glEnable(GL_POLYGON_STIPPLE);
    paint();
    glDisable(GL_POLYGON_STIPPLE);
}
