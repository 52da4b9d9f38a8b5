// The two textured device-coordinate polytriangles: the material's texture on
// one GL_TRIANGLE_STRIP through the face-pattern passes, loaded into OpenGL
// only when the material changes.
#include "dc/dc_primitives.h"
#include "dc/dc_view.h"
#include "dc/colored_draw.h"
#include "primitives/face_pattern_passes.h"

namespace {

bool drawable_wrap(int wrap) {
    return wrap == HT_WRAP_CLAMP || wrap == HT_WRAP_REPEAT;
}

// A pattern under a style mode without passes would draw nothing at all.
bool drawable_pattern(const HT_Rendition_Data& rendition) {
    const int pattern = rendition.face->pattern;
    const int mode = rendition.pattern_style->mode;
    return has_face_stipple(pattern) &&
           (pattern == HT_SOLID_FACE_PATTERN || (mode >= 0 && mode <= 3));
}

// OpenGL refuses an image wider or taller than its limit, and an empty one textures nothing.
bool uploadable(const OGL_Device& device, const HT_Image_Data& image) {
    return image.width > 0 && image.height > 0 && image.width <= device.max_texture_size &&
           image.height <= device.max_texture_size;
}

// The host keeps the other wrap and texture modes, lit strips and anything
// without a 32-bit colour image OpenGL can take.
bool textured_accepted(const OGL_Device& device, const HT_Rendition_Data& rendition,
                       const HT_Texture& texture, const HT_Shared_Image& image,
                       const HT_Vector* normals) {
    if (!drawable_pattern(rendition) || rendition.pattern_style->texture_mode != 0 || normals)
        return false;
    if (!texture.data || !image.data || image->format != HT_IMAGE_FORMAT_RGB32) return false;
    if (!uploadable(device, *image.data)) return false;
    return drawable_wrap(texture->wrap_s) && drawable_wrap(texture->wrap_t);
}

// The image's top row becomes the texture's last row, so t grows upwards as y does.
bool load_texture(const HT_Image_Data& image, bool repeat_s, bool repeat_t) {
    const std::size_t row_bytes = std::size_t(image.width) * 4;
    const std::size_t size = row_bytes * std::size_t(image.height);
    auto* texels = static_cast<GLubyte*>(HT_Object::operator new(size));
    if (!texels) return false;
    for (int i = 0; i < image.height; ++i)
        convert_to_rgba(texels + row_bytes * std::size_t(image.height - 1 - i), image.rows[i],
                        image.width);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels);
    HT_Object::operator delete(texels);
    const GLfloat border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat_s ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat_t ? GL_REPEAT : GL_CLAMP);
    return true;
}

// One textured draw; rgba null draws the texels unchanged (white under GL_MODULATE).
template <typename Point>
void draw_texture_pass(OGL_Device& device, int count, const Point* points,
                       const HT_Parameter* parameters, const GLubyte* rgba) {
    // texels of alpha 0 leave the pixel alone
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    if (rgba) {
        use_color_array(device, rgba);
    } else {
        device.use_vertex_array_only();
        device.set_color(ogl_rgb32(255, 255, 255, 255));
    }
    ogl_client_state(device.texcoord_array_on, GL_TEXTURE_COORD_ARRAY, true);
    glTexCoordPointer(3, GL_FLOAT, 0, parameters);
    glVertexPointer(3, vertex_type<Point>(), 0, points);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    ogl_client_state(device.texcoord_array_on, GL_TEXTURE_COORD_ARRAY, false);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

template <typename Point>
void draw_textured(void (*host)(const HT_Renderer_Data*, const HT_Rendition*, int, const Point*,
                                const HT_RGB32*, const HT_Parameter*, const float*,
                                const HT_Vector*),
                   const HT_Renderer_Data* renderer, const HT_Rendition* rendition, int count,
                   const Point* points, const HT_RGB32* colors, const HT_Parameter* parameters,
                   const float* extras, const HT_Vector* normals) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const HT_Material_Data* material = r.colors->material;
    const HT_Texture texture = material ? material->texture() : HT_Texture();
    const HT_Shared_Image image = texture.data ? texture->image(0, 0) : HT_Shared_Image();
    const auto hand_over = [&] {
        host(renderer, rendition, count, points, colors, parameters, extras, normals);
    };
    if (!textured_accepted(device, r, texture, image, normals)) return hand_over();
    if (count < 3) return;
    const bool vertex_colors = texture->use_vertex_colors && colors;
    OGL_Color_Array array(vertex_colors ? count : 0);
    if (!array.ready()) return hand_over();
    // the identity is kept only once the image really is in OpenGL
    const int texture_key = -material->id;
    if (device.applied_texture_id != texture_key) {
        if (!load_texture(*image.data, texture->wrap_s == HT_WRAP_REPEAT,
                          texture->wrap_t == HT_WRAP_REPEAT))
            return hand_over();
        device.applied_texture_id = texture_key;
    }
    if (vertex_colors) convert_to_rgba(array.bytes, colors, count);

    device.set_shade_model(GL_SMOOTH);
    device.scissor_off();
    ensure_dc_view(device, r);
    const GLubyte* rgba = vertex_colors ? array.bytes : nullptr;
    face_pattern_passes(
        device, r, [&] { draw_plain(device, GL_TRIANGLE_STRIP, count, points); },
        [&] { draw_texture_pass(device, count, points, parameters, rgba); });
}

}  // namespace

using namespace ogl_dc;

void OGL_Draw_DC_Textured_Polytriangle(Renderer d, Rendition r, int n, Points p, Colors c,
                                       const HT_Parameter* t, const float* e, const HT_Vector* v) {
    draw_textured(HD_Standard_Draw_DC_Textured_Polytriangle, d, r, n, p, c, t, e, v);
}
void OGL_Draw_DCI_Textured_Polytriangle(Renderer d, Rendition r, int n, DCI_Points p, Colors c,
                                        const HT_Parameter* t, const float* e, const HT_Vector* v) {
    draw_textured(HD_Standard_Draw_DCI_Textured_Polytriangle, d, r, n, p, c, t, e, v);
}
