// Window background and depth clear, both limited to the clip rectangle.
#include "dc/dc_actions.h"
#include "dc/dc_view.h"

void OGL_Clear_Depth(const HT_Renderer_Data* renderer, const HT_Rendition* rendition) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Int_Rectangle& clip = rendition_data(rendition).window->clip;
    device.set_scissor(clip);
    // in stereo both eyes' depth is cleared
    device.select_back_buffer();
    glClear(GL_DEPTH_BUFFER_BIT);
    device.clear_other_eye_depth(clip);
}

void OGL_Clear_Window(const HT_Renderer_Data* renderer, const HT_Rendition* rendition) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const uint32_t background = r.colors->window_color;
    const float scale = 1.0f / 255.0f;
    const float red = float((background >> 16) & 0xFF) * scale;
    const float green = float((background >> 8) & 0xFF) * scale;
    const float blue = float(background & 0xFF) * scale;
    const float alpha = float(background >> 24) * scale;

    const HT_Int_Rectangle& clip = r.window->clip;
    device.set_scissor(clip);
    device.select_back_buffer();
    if (!r.window->clip_region) {
        glClearColor(red, green, blue, alpha);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }

    // glClear ignores the stencil mask, so a clip region is filled as a rectangle
    device.set_shade_model(GL_FLAT);
    set_dc_view(device, r, false);
    const auto byte = [](float f) { return uint32_t(f * 255.99f); };
    device.set_color(ogl_rgb32(byte(red), byte(green), byte(blue), byte(alpha)));
    if (device.polygon_stipple != 64) device.set_polygon_stipple(64);
    // the background replaces the pixels: an antialiased rendition's blending would mix it in
    // by its alpha, which is 0 for most backgrounds; the next view set-up turns it on again
    ogl_enable(device.blend_on, GL_BLEND, false);
    // the scissor holds the clip box, so the window's rectangle fills just the box
    glRecti(0, 0, device.window_width, device.window_height);
    device.view_key = 0;
}
