// The tristrip's perspective stereo path: the mono path's tests and table, each
// drawing step run for the current eye, then the other.
#include "primitives/tristrip.h"

#include "pipeline/stereo.h"
#include "primitives/tristrip_draw.h"

void draw_tristrip_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const auto both_eyes = [&device](const auto& draw) {
        draw();
        switch_eye(device);
        draw();
    };
    draw_stereo(
        renderer, rendition, tristrip, HD_Standard_Draw_3D_Tristrip, false,
        [&] {
            classify_lights(device, r);
            return tristrip_drawable(device, r, *tristrip->data);
        },
        [&] {
            draw_tristrip_body(device, r, *tristrip, both_eyes, [&] {
                draw_stereo_host(device, renderer, *rendition, tristrip,
                                 HD_Standard_Draw_3D_Tristrip);
            });
        });
}
