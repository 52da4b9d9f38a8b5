// Ready-made pixels into the window: region images back from the board, rows of colours into the
// colour buffer, rows of depth values into the depth buffer.
#include "core/extensions.h"
#include "core/eye_passes.h"
#include "dc/dc_view.h"
#include "dc/image_actions.h"
#include "dc/region_image.h"

#include <climits>

namespace {

// One row at one depth from start to end, each pixel a point at its own interpolated depth.
void draw_depth_span(const HT_DCI_Point& start, const HT_DCI_Point& end, const HT_RGB32* pixels) {
    const auto emit = [&](int k, int z) {
        const HT_RGB32 c = pixels[k];
        glColor4ub(GLubyte(c >> 16), GLubyte(c >> 8), GLubyte(c), GLubyte(c >> 24));
        const HT_DCI_Point p{start.x + k, start.y, z};
        glVertex3iv(&p.x);
    };
    glBegin(GL_POINTS);
    emit(0, start.z);
    const int n = end.x - start.x;
    if (n > 0) {
        const float step = float(end.z - start.z) / float(n);
        float zf = float(start.z) + 0.5f;
        for (int k = 1; k <= n; ++k) {
            zf += step;
            emit(k, int(zf));
        }
    }
    glEnd();
}

// Rows of width pixels of pixel_bytes each, the top one first, stride bytes apart; draw_row(n,
// row) draws n pixels at the raster position. A row starting left of the window would put the
// raster position outside it, where OpenGL draws nothing: the visible part starts at the edge.
template <typename DrawRow>
void draw_raster_rows(const HT_DCI_Point& start, const HT_DCI_Point& end, int stride,
                      int pixel_bytes, const void* pixels, DrawRow draw_row) {
    const long long skip = start.x < 0 ? -static_cast<long long>(start.x) : 0;
    const long long width = static_cast<long long>(end.x) - start.x + 1 - skip;
    if (width <= 0 || width > INT_MAX) return;
    const auto* row = static_cast<const unsigned char*>(pixels) + skip * pixel_bytes;
    for (int y = start.y; y >= end.y; --y, row += stride) {
        glRasterPos2i(int(start.x + skip), y);
        draw_row(int(width), row);
    }
}

// Depth pixels are written only while the depth test is on; the mirror is left as it was.
template <typename Value, GLenum gl_type>
void draw_depth_rasters(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                        const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,
                        const Value* values) {
    OGL_Device& device = *ogl_device(renderer);
    // raster positions are window pixels only through the device-coordinate view, which the
    // first action of a picture or one after a 3D action would not find loaded
    ensure_dc_view(device, rendition_data(rendition));
    const bool switched = device.depth_test_on != 1;
    if (switched) glEnable(GL_DEPTH_TEST);
    device.view_key = 0;
    device.scissor_off();
    const int width = end->x - start->x + 1;
    if (stride <= 0) stride = int(sizeof(Value)) * width;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    // in stereo the rows are the depth of both eyes
    draw_each_eye(device, [&] {
        draw_raster_rows(
            *start, *end, stride, int(sizeof(Value)), values,
            [](int n, const void* row) { glDrawPixels(n, 1, GL_DEPTH_COMPONENT, gl_type, row); });
    });
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // depth writes stay on, as every other action expects them
    if (switched) glDisable(GL_DEPTH_TEST);
}

}  // namespace

void OGL_Draw_DCI_Image(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                        const HT_DCI_Point* position, const HT_Shared_Image* image) {
    OGL_Device& device = *ogl_device(renderer);
    const OGL_Region_Image* region = region_image_of(image->data, device);
    if (!region) {
        HD_Standard_Draw_DCI_Image(renderer, rendition, position, image);
        return;
    }
    delete_deferred_regions(device);
    ensure_dc_view(device, rendition_data(rendition));
    const bool switched = region->region_type == OGL_REGION_DEPTH && device.depth_test_on != 1;
    if (switched) glEnable(GL_DEPTH_TEST);
    device.scissor_off();
    // the destination is counted from the window's top row; in stereo each eye gets its own
    // depth back
    const auto put_back = [&] {
        const bool right = !device.left_eye && region->right_region;
        device.extension_entry_points.glDrawBufferRegion(
            right ? region->right_region : region->region, 0, 0, region->width, region->height,
            position->x, device.window_height - position->y - 1);
    };
    if (region->region_type == OGL_REGION_DEPTH)
        draw_each_eye(device, put_back);
    else
        put_back();
    if (switched) glDisable(GL_DEPTH_TEST);
}

void OGL_Draw_DCI_RGB32_Rasters(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,
                                const HT_RGB32* pixels) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    device.set_shade_model(GL_FLAT);
    device.scissor_off();
    ensure_dc_view(device, r);
    if (start->y == end->y && start->z != end->z && r.window->hidden_surfaces) {
        // in stereo each eye's span is tested against and written into that eye's depth
        draw_each_eye(device, [&] { draw_depth_span(*start, *end, pixels); });
        device.current_color = 0;
        return;
    }
    // copied pixels leave the depth buffer as it is
    glDepthMask(GL_FALSE);
    draw_raster_rows(
        *start, *end, stride, int(sizeof(HT_RGB32)), pixels,
        [](int n, const void* row) { glDrawPixels(n, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, row); });
    glDepthMask(GL_TRUE);
}

void OGL_Draw_DCI_Depth16_Rasters(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,
                                  const unsigned short* values) {
    draw_depth_rasters<unsigned short, GL_UNSIGNED_SHORT>(renderer, rendition, start, end, stride,
                                                          values);
}

void OGL_Draw_DCI_Depth32_Rasters(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,
                                  const unsigned int* values) {
    draw_depth_rasters<unsigned int, GL_UNSIGNED_INT>(renderer, rendition, start, end, stride,
                                                      values);
}
