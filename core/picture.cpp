// The picture cycle: begin and end under the device lock, present with a swap.
#include "core/extensions.h"
#include "core/ogl_device.h"

namespace {

bool is_empty(const HT_Int_Rectangle& r) {
    return r.left > r.right || r.bottom > r.top;
}

}  // namespace

void OGL_Device::begin_picture(HT_Document_Info*) {
    // GDI drawing queued on the window lands before OpenGL draws over it
    GdiFlush();
    forget_cached_state();
    EnterCriticalSection(&device_lock);
    if (!wglGetCurrentContext()) wglMakeCurrent(dc, gl_context);
}

void OGL_Device::end_picture() {
    wglMakeCurrent(nullptr, nullptr);
    LeaveCriticalSection(&device_lock);
}

void OGL_Device::update(const HT_Int_Rectangle& area) {
    if (is_empty(area)) return;
    if (has_swap_hint)
        extension_entry_points.glAddSwapHintRectWIN(
            area.left, area.bottom, area.right - area.left + 1, area.top - area.bottom + 1);
    glFlush();
    SwapBuffers(dc);
}

// The host calls this through the address stored in "Valid Backing Store"; it
// may come inside an open picture on the same thread, where the lock re-enters.
// The flag is read under the lock: an establish on another thread rewrites it.
bool WINAPI valid_backing_store(OGL_Device* device, const HT_Int_Rectangle* r) {
    if (is_empty(*r)) return true;
    EnterCriticalSection(&device->device_lock);
    GLboolean valid = GL_FALSE;
    if (device->has_back_buffer_hint) {
        const bool made_current = !wglGetCurrentContext();
        if (made_current) wglMakeCurrent(device->dc, device->gl_context);
        valid = device->extension_entry_points.glValidBackBufferHint(
            r->left, r->bottom, r->right - r->left + 1, r->top - r->bottom + 1);
        if (made_current) wglMakeCurrent(nullptr, nullptr);
    }
    LeaveCriticalSection(&device->device_lock);
    return valid == 1;
}
