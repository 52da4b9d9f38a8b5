// The initial state of a new context; afterwards the mirror and OpenGL agree.
#include "core/ogl_device.h"

namespace {

// Each entry is a repeat factor and a 16-bit pattern read from the lowest bit. Entry 0 is solid;
// {2, 0x1F1F} draws 10 pixels and skips 6, as the factor doubles its runs of 5 and 3.
const OGL_Line_Stipple defined_line_stipples[4] = {
    {1, 0xFFFF}, {2, 0x1F1F}, {2, 0x3333}, {2, 0x31FF}};

}  // namespace

// Each 8-byte host pattern is repeated four times across and four times down.
void OGL_Device::build_stipple_tables() {
    for (int n = 0; n < 73; ++n) {
        const unsigned char* pattern = REVIV.face_patterns[n];
        for (int r = 0; r < 32; ++r) {
            for (int b = 0; b < 4; ++b) {
                // Four bytes make one 32-pixel row, and r % 8 starts the pattern again every eight
                // rows: row 9 fills bytes 36 to 39 from pattern[1].
                stipple_patterns[n].rows[4 * r + b] = pattern[r % 8];
                // The complement is computed as an int, so the cast keeps just the low byte: 0x0F
                // becomes 0xF0.
                stipple_inverses[n].rows[4 * r + b] = GLubyte(~pattern[r % 8]);
            }
        }
    }
}

// Needs the new context to be current. Each mirror member is set beside the OpenGL call it
// reflects; changing one without the other would make later state tracking start from a wrong
// value.
void OGL_Device::init_gl_state() {
    glGetIntegerv(GL_MAX_CLIP_PLANES, &max_clip_planes);
    glGetIntegerv(GL_MAX_LIGHTS, &max_lights);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);

    for (int k = 0; k < 4; ++k) line_stipples[k] = defined_line_stipples[k];
    // Has to come before the glPolygonStipple call below, which reads stipple_inverses[64].
    build_stipple_tables();

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    glStencilMask(1);
    // Once the test is enabled, drawing passes only where the lowest stencil bit is 1, and the
    // KEEP operations leave the stencil unchanged.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    // the box stays the whole window until an action sets one
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    scissor_test_on = true;

    glDisable(GL_STENCIL_TEST);
    stencil_test_on = false;
    glDisable(GL_NORMALIZE);
    normalize_on = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_OFFSET_FILL);
    polygon_offset_on = false;
    // With GL_LEQUAL a fragment at exactly the stored depth still passes, so of two coincident
    // primitives the later one shows.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    depth_test_on = 0;

    glFrontFace(GL_CCW);
    front_face = front_face_saved = GL_CCW;
    glCullFace(GL_BACK);
    cull_face_mode = GL_BACK;
    glEnable(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    cull_face_on = false;

    glShadeModel(GL_FLAT);
    shade_model = GL_FLAT;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_POINT_SMOOTH);
    point_smooth_on = false;
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    blend_on = false;

    glLineWidth(1.0f);
    line_width = 1;
    line_stipple = 0;
    glLineStipple(1, 0xFFFF);
    glDisable(GL_LINE_STIPPLE);

    polygon_stipple = 64;
    glPolygonStipple(stipple_inverses[64].rows);
    glDisable(GL_POLYGON_STIPPLE);

    disable_clip_planes();
    glDisable(GL_COLOR_MATERIAL);
    color_material_on = false;
    glDisable(GL_LIGHTING);
    lighting_on = false;

    glFlush();
    GdiFlush();

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows of client pixel data are read without padding. Under OpenGL's default alignment of 4, a
    // 9-byte row of three RGB pixels would be taken as 12 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // OpenGL's default minifying filter expects mipmaps, and a texture with only its base level
    // would not be applied under it. These parameters belong to the texture object bound at this
    // moment, not to the context as a whole.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glDisable(GL_TEXTURE_2D);
}
