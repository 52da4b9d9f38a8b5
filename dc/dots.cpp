// Single one-pixel dots; every call is drawn by the driver.
#include "dc/dc_actions.h"
#include "dc/dc_view.h"

namespace {

// The address of x serves as an array of three, so x, y and z must lie side by side.
inline void emit_vertex(const HT_Point& p) { glVertex3fv(&p.x); }
inline void emit_vertex(const HT_DCI_Point& p) { glVertex3iv(&p.x); }

// The bounds are converted to the point's type, not the point to int. With right = 10, a float x
// of 10 is inside and 10.5 is outside; cutting it to 10 would let it in.
template <typename Point>
bool inside_clip(const HT_Int_Rectangle& clip, const Point& p) {
    using T = decltype(p.x);
    return T(clip.left) <= p.x && p.x <= T(clip.right) && T(clip.bottom) <= p.y &&
           p.y <= T(clip.top);
}

// 2D dots test the point against the clip rectangle and leave the scissor alone;
// DC dots switch the scissor test off.
template <typename Point, OGL_Clip clip>
void draw_dot(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const Point* point,
              const HT_RGB32* color) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    if (clip == OGL_Clip::scissor) {
        // A rejected dot returns before any device state is touched.
        if (!inside_clip(r.window->clip, *point)) return;
    } else {
        device.scissor_off();
    }
    // The view has to be complete before glBegin, as OpenGL refuses matrix and mode changes until
    // glEnd.
    ensure_dc_view(device, r);
    device.set_color(color ? *color : r.colors->color);
    glBegin(GL_POINTS);
    emit_vertex(*point);
    glEnd();
}

}  // namespace

void OGL_Draw_2D_Dot(const HT_Renderer_Data* d, const HT_Rendition* r, const HT_Point* p,
                     const HT_RGB32* c) {
    draw_dot<HT_Point, OGL_Clip::scissor>(d, r, p, c);
}
void OGL_Draw_DC_Dot(const HT_Renderer_Data* d, const HT_Rendition* r, const HT_Point* p,
                     const HT_RGB32* c) {
    draw_dot<HT_Point, OGL_Clip::none>(d, r, p, c);
}
// Integer points take the same path, with the clip test done in integers.
void OGL_Draw_2DI_Dot(const HT_Renderer_Data* d, const HT_Rendition* r, const HT_DCI_Point* p,
                      const HT_RGB32* c) {
    draw_dot<HT_DCI_Point, OGL_Clip::scissor>(d, r, p, c);
}
void OGL_Draw_DCI_Dot(const HT_Renderer_Data* d, const HT_Rendition* r, const HT_DCI_Point* p,
                      const HT_RGB32* c) {
    draw_dot<HT_DCI_Point, OGL_Clip::none>(d, r, p, c);
}
