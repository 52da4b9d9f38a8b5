// Binding the device to its window: pixel format, the one context, options,
// the 3D actions and the extensions.
#include "core/extensions.h"
#include "core/ogl_device.h"
#include "core/start_up.h"

#include <cmath>
#include <cstring>

namespace {

// The highest integer a depth buffer of this many bits can hold: 16 bits give 65535 and 24 give
// 16777215. From 32 bits up the result stays at 4294967295.
double largest_depth_value(int bits) {
    return bits >= 32 ? 4294967295.0 : std::ldexp(1.0, bits) - 1.0;
}

}  // namespace

int OGL_Device::establish() {
    forget_cached_state();
    EnterCriticalSection(&device_lock);

    window = device_window();
    dc = device_context();
    // the palette selected into the DC is recorded, the selection left as it was
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_PALETTE));
    SelectObject(dc, previous);
    dc_palette = static_cast<HPALETTE>(previous);
    const HT_Int_XY size = current_window_size();
    window_width = size.x;
    window_height = size.y;

    stereo_requested = read_option("Stereo Requested");
    choose_pixel_format();

    // A repeated establish keeps the existing context and skips init_gl_state, so that context's
    // OpenGL state carries over. Either branch must make the context current before the OpenGL
    // calls below.
    if (gl_context) {
        wglMakeCurrent(dc, gl_context);
    } else {
        gl_context = wglCreateContext(dc);
        wglMakeCurrent(dc, gl_context);
        init_gl_state();
    }

    GLint bits_read = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits_read);
    depth_bits = current_buffer_depth();
    // The smaller depth wins: if current_buffer_depth() says 32 and the context reports 24, both
    // the member and the recorded buffer depth become 24, and depth_scale is then computed from
    // 24.
    if (bits_read < depth_bits) {
        depth_bits = bits_read;
        set_constructed_buffer_depth(bits_read);
    }
    depth_scale = largest_depth_value(depth_bits);

    if (!read_option("Disable 3d")) install_3d_actions();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    normalize_wanted = !read_option("Disable Normalize");
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, read_option("Local Viewpoint") ? 1 : 0);

    // exchange reads and clears the flag in one step, so two threads can't both see it true.
    if (first_establish.exchange(false)) choose_language_and_warn(*this);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer && std::strncmp(renderer, "GDI Generic", 11) == 0)
        set_option_true("Software Emulation");

    // The context must still be current here, as wglGetProcAddress looks entries up for the
    // current context. The log and the facet array block below read the flags this call sets.
    probe_extensions();
    write_context_log(*this);

    // the client arrays are switched off whatever the mirror believed
    vertex_array_on = normal_array_on = color_array_on = texcoord_array_on = false;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Without the extension these two tokens are unknown to OpenGL and would raise
    // GL_INVALID_ENUM.
    if (has_facet_arrays) {
        facet_normal_array_on = facet_color_array_on = false;
        glDisableClientState(OGL_FACET_NORMAL_ARRAY);
        glDisableClientState(OGL_FACET_COLOR_ARRAY);
    }

    // A context can be current in only one thread at a time, so it is released before the lock
    // lets another thread in.
    wglMakeCurrent(nullptr, nullptr);
    LeaveCriticalSection(&device_lock);
    return 0;
}
