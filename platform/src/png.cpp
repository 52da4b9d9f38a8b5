// PNG output of a read-back image, top row first as image files are.
#include <png.h>

#include <cstdio>

#include "zeva_platform.h"

namespace zp {

bool write_png(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // A libpng error in the calls below jumps back here with a non-zero value, so the cleanup at
    // the end still runs.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are stored bottom first, so the last is written first: in a 3x2 image that is row
        // 1, at byte 1 * 3 * 4 = 12.
        for (int y = image.height - 1; y >= 0; --y)
            png_write_row(png, &image.rgba[size_t(y) * image.width * 4]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // fclose runs even after a failure, and its own error, such as a failed final flush, also
    // makes the result false.
    return std::fclose(file) == 0 && ok;
}

}  // namespace zp
