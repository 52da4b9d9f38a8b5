// zeva-render's windows on the platform layer: offscreen windows whose front buffer is read
// after update.
#include "render_target.h"

#include <zeva_platform.h>

#include <algorithm>
#include <unistd.h>

#include "scene.h"

// open_target makes this on the heap and close_target frees it, so a pointer is valid only between
// those two calls. The device context is kept beside its window because both are needed to release
// it, and the stereo flag tells read_picture whether a second eye has to be read.
struct Render_Target {
    HWND window;
    HDC dc;
    bool stereo;
};

std::string program_directory() {
    char self[4096];
    // readlink adds no terminating zero, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return "";
    self[n] = '\0';
    const std::string path(self);
    // Cutting one past the last slash keeps the separator: /opt/bin/tool gives /opt/bin/.
    return path.substr(0, path.rfind('/') + 1);
}

zp::Image side_by_side(const zp::Image& left, const zp::Image& right) {
    zp::Image both;
    both.width = 2 * left.width;
    both.height = left.height;
    // resize fills with zeros, and that is what the right half keeps when the right image is
    // empty.
    both.rgba.resize(size_t(both.width) * both.height * 4);
    const size_t row = size_t(left.width) * 4;
    for (int y = 0; y < left.height; ++y) {
        // Each output row holds a left row, then a right one. With images 100 wide a row is 400
        // bytes, so row 3 goes to bytes 2400 and 2800. A right image that isn't empty must have
        // the left one's size.
        std::copy_n(left.rgba.begin() + ptrdiff_t(y * row), row,
                    both.rgba.begin() + ptrdiff_t(2 * y * row));
        if (!right.rgba.empty())
            std::copy_n(right.rgba.begin() + ptrdiff_t(y * row), row,
                        both.rgba.begin() + ptrdiff_t((2 * y + 1) * row));
    }
    return both;
}

namespace {

std::vector<PIXELFORMATDESCRIPTOR> stereo_formats() {
    std::vector<PIXELFORMATDESCRIPTOR> formats;
    for (const PIXELFORMATDESCRIPTOR& f : zp::default_pixel_formats())
        if (f.dwFlags & PFD_STEREO) formats.push_back(f);
    return formats;
}

// the presented picture; for a stereo window the left eye, then the right one beside it
zp::Image picture_of(HWND window, bool stereo) {
    const zp::Image left = zp::read_color(window);
    if (!stereo) return left;
    return side_by_side(left, zp::read_color(window, zp::Buffer::front_right));
}

}  // namespace

Render_Target* open_target(int width, int height, bool stereo) {
    HWND window = stereo ? zp::create_window(width, height, stereo_formats())
                         : zp::create_window(width, height);
    return new Render_Target{window, GetDC(window), stereo};
}

HWND target_window(const Render_Target* target) {
    return target->window;
}

HDC target_dc(const Render_Target* target) {
    return target->dc;
}

void offer_emulated_board(Render_Target* target) {
    zp::set_gl_strings(target->window,
                       {std::nullopt, std::nullopt,
                        std::string("GL_EXT_bgra GL_KTX_buffer_region "
                                    "GL_Vuzadade_facet_normal GL_Vuzadade_facet_arrays "
                                    "GL_Vuzadade_stereo_depth")});
    zp::emulate_board_extensions(target->window, true);
}

// Nothing to do at this point: read_picture takes the pixels from the front buffer after update.
void picture_drawn(Render_Target*) {}

Picture read_picture(Render_Target* target) {
    zp::Image image = picture_of(target->window, target->stereo);
    return Picture{image.width, image.height, std::move(image.rgba)};
}

bool write_picture(const Picture& picture, const std::string& path) {
    return zp::write_png(zp::Image{picture.width, picture.height, picture.rgba}, path);
}

void close_target(Render_Target* target) {
    // The context is released while its window still exists, and the target is deleted last
    // because both handles are read from it.
    ReleaseDC(target->window, target->dc);
    zp::destroy_window(target->window);
    delete target;
}
