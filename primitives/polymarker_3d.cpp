// 3D polymarkers: symbol 0 is a one-pixel OpenGL point per marker; the host
// draws every other symbol.
#include "primitives/draw_3d.h"
#include "primitives/primitives_3d.h"

namespace {

// Gives draw_3d the marker's side of the action: which records it takes, the host routine for the
// rest, and the draw for one eye or two. It has nothing to prepare, since a draw needs only the
// current colour and one GL_POINTS call over n points.
struct Polymarker_3D {
    using Handle = HT_Polymarker;
    static constexpr auto host = HD_Standard_Draw_3D_Polymarker;
    static constexpr int minimum_points = 1;

    static bool accepts(const HT_Rendition_Data& r) { return r.marker->symbol == 0; }
    static void prepare(OGL_Device&, const HT_Rendition_Data&) {}

    static void draw(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        device.set_color(r.colors->color);
        glDrawArrays(GL_POINTS, 0, n);
    }

    static void draw_stereo(OGL_Device& device, const HT_Rendition_Data& r, int n) {
        draw(device, r, n);
        // The colour is not set again: the second eye draws in the one draw() left current.
        switch_eye(device);
        glDrawArrays(GL_POINTS, 0, n);
    }
};

}  // namespace

void OGL_Draw_3D_Polymarker(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                            const HT_Polymarker* polymarker) {
    draw_3d<Polymarker_3D>(renderer, rendition, polymarker);
}
