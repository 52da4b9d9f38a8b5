// The tristrip's perspective stereo path: the mono path's tests and table, each
// drawing step run for the current eye, then the other.
#include "primitives/tristrip.h"

#include "primitives/tristrip_draw.h"

void draw_tristrip_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    draw_tristrip_stereo_frame(renderer, rendition, tristrip, false, [&](auto step, auto host) {
        draw_tristrip_body(device, r, *tristrip, step, host);
    });
}
