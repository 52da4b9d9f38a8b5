// Image capture: a rectangle of the window read back into a host image, or kept on the board in a
// region image where buffer regions are usable.
#include "dc/image_actions.h"
#include "dc/region_image.h"

#include <utility>

namespace {

// What differs between colour and depth captures.
struct Capture_Kind {
    // read_rows produces this format, and get_image serves a request for it when buffer regions
    // don't apply.
    HT_Image_Format plain_format;
    GLenum gl_format, gl_type;
    bool swap_red_and_blue;  // OpenGL's red, green, blue, alpha to HT_RGB32's memory order
    // Gives the distance from one image row to the next, padding included.
    int (*row_bytes)(int width);
};

const Capture_Kind color_capture = {HT_IMAGE_FORMAT_RGB32, GL_RGBA, GL_UNSIGNED_BYTE, true,
                                    [](int width) { return 4 * width; }};
// Depth rows are padded to a multiple of four bytes: three pixels take 6 bytes, and (6 + 3) & ~3
// makes that 8.
const Capture_Kind depth_capture = {HT_IMAGE_FORMAT_DEPTH16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                                    false, [](int width) { return (2 * width + 3) & ~3; }};

int region_type_of_draw_buffer() {
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    return buffer == GL_FRONT ? OGL_REGION_FRONT : OGL_REGION_BACK;
}

// Rows top first: image row 0 is window row upper_left.y.
void read_rows(const Capture_Kind& kind, const HT_DCI_Point& upper_left,
               const HT_DCI_Point& lower_right, HT_Shared_Image* result) {
    // Both corners belong to the rectangle and y grows upwards: (10, 20) to (13, 18) is 4 wide and
    // 3 high.
    const int width = lower_right.x - upper_left.x + 1;
    const int height = upper_left.y - lower_right.y + 1;
    const int row_bytes = kind.row_bytes(width);
    HT_Shared_Image image(width, height, kind.plain_format, row_bytes, nullptr, false);
    if (!image.data) {
        HT_Release(result->data);
        return;
    }
    result->set(image.data);
    unsigned char* row = image.data->rows[0];
    // glReadPixels delivers the bottom row first, so reading the whole rectangle at once would
    // turn the image upside down. One call per row, with y going down, puts the top row first.
    for (int y = upper_left.y; y >= lower_right.y; --y, row += row_bytes) {
        glReadPixels(upper_left.x, y, width, 1, kind.gl_format, kind.gl_type, row);
        if (!kind.swap_red_and_blue) continue;
        for (unsigned char* pixel = row; pixel < row + 4 * width; pixel += 4)
            std::swap(pixel[0], pixel[2]);
    }
}

// kind is a compile-time reference, so comparing its address tells a depth capture from a colour
// one.
template <const Capture_Kind& kind>
void get_image(const HT_Renderer_Data* renderer, const HT_Rendition*,
               const HT_DCI_Point* upper_left, const HT_DCI_Point* lower_right,
               const HT_Image_Format& format, HT_Shared_Image* result) {
    OGL_Device& device = *ogl_device(renderer);
    const bool any = format == HT_IMAGE_FORMAT_ANY;
    // This comes before the choice of path, so region and row captures of depth both start from
    // the left eye.
    if (&kind == &depth_capture) device.select_left_eye_depth();
    // HT_IMAGE_FORMAT_ANY prefers a region and falls back to plain rows where buffer regions are
    // unusable.
    if (device.has_buffer_region && (format == HT_IMAGE_FORMAT_REGION || any)) {
        device.scissor_off();
        const int type = &kind == &depth_capture ? OGL_REGION_DEPTH : region_type_of_draw_buffer();
        capture_region(device, type, *upper_left, *lower_right, result);
    } else if (format == kind.plain_format || any) {
        device.scissor_off();
        read_rows(kind, *upper_left, *lower_right, result);
    } else {
        // Neither path fits, for example when a region is asked for without buffer region support,
        // so the result's data is released.
        HT_Release(result->data);
    }
}

}  // namespace

void OGL_Get_Image(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                   const HT_DCI_Point* upper_left, const HT_DCI_Point* lower_right,
                   const HT_Image_Format& format, HT_Shared_Image* result) {
    get_image<color_capture>(renderer, rendition, upper_left, lower_right, format, result);
}

void OGL_Get_Depth_Image(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                         const HT_DCI_Point* upper_left, const HT_DCI_Point* lower_right,
                         const HT_Image_Format& format, HT_Shared_Image* result) {
    get_image<depth_capture>(renderer, rendition, upper_left, lower_right, format, result);
}
