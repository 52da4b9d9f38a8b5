/*
 * Prepares the colours of vertex-array draws: a block from the host's allocator is filled with
 * host colours, red and blue exchanged, and then handed to OpenGL.
 */
#include "dc/colored_draw.h"

// Zero or negative entries allocate nothing and still count as ready.
OGL_Color_Array::OGL_Color_Array(int entries) : wanted(entries > 0 ? std::size_t(entries) * 4 : 0) {
    if (wanted) bytes = static_cast<GLubyte*>(HT_Object::operator new(wanted));
}

OGL_Color_Array::~OGL_Color_Array() {
    HT_Object::operator delete(bytes);
}

void convert_to_rgba(GLubyte* rgba, const void* bgra, int count) {
    const auto* in = static_cast<const GLubyte*>(bgra);
    for (int i = 0; i < count; ++i, in += 4, rgba += 4) {
        rgba[0] = in[2];
        rgba[1] = in[1];
        rgba[2] = in[0];
        rgba[3] = in[3];
    }
}

// glColorPointer keeps just the address, so rgba must stay valid until the draw is done.
void use_color_array(OGL_Device& device, const GLubyte* rgba) {
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, true);
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, true);
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, false);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba);
    device.current_color = 0;
}
