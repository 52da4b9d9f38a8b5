// Hidden surfaces in stereo. The actions draw each primitive for one eye and
// then the other. A board with a depth buffer per eye ("GL_Vuzadade_stereo_depth")
// tests each eye against its own. On a board with one depth buffer for both eyes
// the second eye's fragments would be tested against the first eye's depth, so
// there the board's buffer holds the eye being drawn, the other eye's waits in
// the device, and the two change places when drawing with depth moves to the
// other eye. Either way each eye's buffer is the mono picture of its camera.
#include "core/ogl_device.h"

#include <algorithm>

namespace {

int eye_of(GLenum buffer) {
    return buffer == GL_BACK_RIGHT ? 1 : 0;
}

bool is_eye_buffer(GLenum buffer) {
    return buffer == GL_BACK_LEFT || buffer == GL_BACK_RIGHT;
}

// Writes depth values into the whole window, leaving colour, stencil and every
// other state as it was: the window's lower-left corner is reached from the
// viewport's through an empty bitmap.
void draw_depth(int width, int height, int clip_planes, const GLfloat* depth) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (GLenum cap : {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND, GL_TEXTURE_2D})
        glDisable(cap);
    for (int k = 0; k < clip_planes; ++k) glDisable(GLenum(GL_CLIP_PLANE0 + k));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glRasterPos2f(-1.0f, -1.0f);
    glBitmap(0, 0, 0, 0, GLfloat(-viewport[0]), GLfloat(-viewport[1]), nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPixelZoom(1.0f, 1.0f);
    glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace

void OGL_Device::select_draw_buffer(GLenum buffer) {
    glDrawBuffer(buffer);
    if (is_eye_buffer(buffer) && depth_test_on) follow_eye_depth(eye_of(buffer));
}

void OGL_Device::select_eye(int eye) {
    left_eye = eye == 0;
    back_buffer_selected = false;
    glDrawBuffer(eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT);
    follow_eye_depth(eye);
}

// GL_BACK reaches the left eye's depth on a board with a depth buffer per eye.
void OGL_Device::select_left_eye_depth() {
    if (!stereo_on || stereo_pass) return;
    select_back_buffer();
    follow_eye_depth(0);
}

// A store of the window's size starts as a cleared depth buffer.
void OGL_Device::follow_eye_depth(int eye) {
    if (!stereo_on || has_eye_depth || eye == depth_eye) return;
    const size_t size = size_t(window_width) * size_t(window_height);
    for (std::vector<GLfloat>& store : eye_depth)
        if (store.size() != size) store.assign(size, 1.0f);
    if (size == 0) return;
    glReadPixels(0, 0, window_width, window_height, GL_DEPTH_COMPONENT, GL_FLOAT,
                 eye_depth[depth_eye].data());
    draw_depth(window_width, window_height, clip_plane_count, eye_depth[eye].data());
    depth_eye = eye;
}

void OGL_Device::clear_other_eye_depth(const HT_Int_Rectangle& box) {
    std::vector<GLfloat>& store = eye_depth[1 - depth_eye];
    if (!stereo_on || has_eye_depth || store.size() != size_t(window_width) * size_t(window_height))
        return;
    const int left = std::max(box.left, 0), right = std::min(box.right, window_width - 1);
    const int bottom = std::max(box.bottom, 0), top = std::min(box.top, window_height - 1);
    for (int y = bottom; y <= top; ++y)
        for (int x = left; x <= right; ++x)
            store[size_t(y) * size_t(window_width) + size_t(x)] = 1.0f;
}
