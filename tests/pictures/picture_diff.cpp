// Compares a picture with its reference: a pixel differs when one of its channels is off by more
// than the channel tolerance, and the picture passes while no more than the allowed share of its
// pixels differ. Prints the count and the first differing pixel.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

bool read_png(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

int channel_difference(const unsigned char* a, const unsigned char* b) {
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: picture_diff REFERENCE PICTURE CHANNEL_TOLERANCE SHARE\n");
        return 2;
    }
    Picture reference, picture;
    if (!read_png(argv[1], reference) || !read_png(argv[2], picture)) {
        std::fprintf(stderr, "picture_diff: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    if (reference.width != picture.width || reference.height != picture.height) {
        std::fprintf(stderr, "picture_diff: %s is %dx%d, its reference %dx%d\n", argv[2],
                     picture.width, picture.height, reference.width, reference.height);
        return 1;
    }
    const int tolerance = std::atoi(argv[3]);
    const long pixels = long(picture.width) * picture.height;
    const long allowed = long(std::atof(argv[4]) * double(pixels));
    long differing = 0, first = -1;
    for (long i = 0; i < pixels; ++i) {
        if (channel_difference(&reference.rgba[4 * i], &picture.rgba[4 * i]) <= tolerance) continue;
        if (differing++ == 0) first = i;
    }
    std::printf("%s: %ld of %ld pixels differ from the reference by more than %d (allowed %ld)\n",
                argv[2], differing, pixels, tolerance, allowed);
    if (first >= 0) {
        const unsigned char* e = &reference.rgba[4 * first];
        const unsigned char* o = &picture.rgba[4 * first];
        // y counted from the bottom row, as the window's pixels are
        std::printf("Probe color at (%ld,%ld)\n  Expected: %d %d %d %d\n  Observed: %d %d %d %d\n",
                    first % picture.width, picture.height - 1 - first / picture.width, e[0], e[1],
                    e[2], e[3], o[0], o[1], o[2], o[3]);
    }
    return differing <= allowed ? 0 : 1;
}
