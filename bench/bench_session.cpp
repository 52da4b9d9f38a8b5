/*
 * Sets up and tears down the device that the benchmarks draw with, and builds their test surface.
 * The constructor attaches a fresh window to the device, establishes it and opens a picture, so a
 * benchmark body can draw at once. The destructor undoes these steps, closing the picture while
 * device and window still exist.
 */
#include "bench_session.h"

#include <utility>
#include <vector>

Bench_Session::Bench_Session(int w, int h) : Bench_Session(w, h, zp::default_pixel_formats()) {}

Bench_Session::Bench_Session(int w, int h, std::vector<PIXELFORMATDESCRIPTOR> formats)
    : width(w), height(h) {
    window = zp::create_window(width, height, std::move(formats));
    dc = GetDC(window);
    device = HI_Load_Device(ZEVA_HDI_PATH);
    HI_Attach_Window(device, window, dc, width, height);
    device->establish();
    rendition = HI_Make_Rendition(width, height);
    device->begin_picture(nullptr);
}

Bench_Session::~Bench_Session() {
    device->end_picture();
    // Assigning an empty handle gives up the session's rendition while the device still exists;
    // the member itself would be destroyed only after this body.
    rendition = HT_Rendition();
    HI_Destroy_Device(device);
    ReleaseDC(window, dc);
    zp::destroy_window(window);
}

HT_Tristrip grid_tristrip(int n) {
    std::vector<HT_Point> points;
    std::vector<int> lengths;
    // For n = 8 this makes 7 strips of 16 points, 112 in all, since inner rows are stored once for
    // each strip they border. An n below 2 leaves both arrays empty.
    for (int row = 0; row + 1 < n; ++row) {
        for (int col = 0; col < n; ++col) {
            points.push_back({float(col) / float(n) - 0.5f, float(row) / float(n) - 0.5f, 0});
            points.push_back({float(col) / float(n) - 0.5f, float(row + 1) / float(n) - 0.5f, 0});
        }
        lengths.push_back(2 * n);
    }
    return HI_Make<HT_Tristrip>(int(points.size()), points.data(), int(lengths.size()),
                                lengths.data());
}
