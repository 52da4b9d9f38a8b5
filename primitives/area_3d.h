// Polygons and polytriangles: one filled area of world points, unlit and flat,
// in the rendition's colour and face pattern.
#pragma once

#include "primitives/draw_3d.h"
#include "primitives/face_pattern_passes.h"

template <class H, void (*Host)(const HT_Renderer_Data*, const HT_Rendition*, const H*),
          GLenum Primitive, int Minimum>
struct OGL_Area_3D {
    using Handle = H;
    static constexpr auto host = Host;
    static constexpr int minimum_points = Minimum;

    static bool accepts(const HT_Rendition_Data& r) { return has_face_stipple(r.face->pattern); }
    static void prepare(OGL_Device&, const HT_Rendition_Data&) {}

    static void draw(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        const auto draw_area = [n] { glDrawArrays(Primitive, 0, n); };
        face_pattern_passes(device, r, draw_area, [&] {
            device.set_color(r.colors->color);
            draw_area();
        });
    }

    static void draw_stereo(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        draw(device, r, n);
        switch_eye(device);
        // a solid area repeats only its draw: colour and stipple are still in place
        if (r.face->pattern == HT_SOLID_FACE_PATTERN)
            glDrawArrays(Primitive, 0, n);
        else
            draw(device, r, n);
    }
};
