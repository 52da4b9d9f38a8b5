#include "bench_session.h"

#include <utility>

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
    rendition = HT_Rendition();
    HI_Destroy_Device(device);
    ReleaseDC(window, dc);
    zp::destroy_window(window);
}
