/*
 * Takes a driver test from a loaded device and window to a checked picture. Unless a test opens
 * things by hand, set-up opens the device and begins a picture. finish_picture ends it, updates
 * the window and copies the colours into front, which the pixel probes read, so drawing done later
 * is not seen until it runs again. picture_open records whether an end_picture is still owed,
 * which keeps a picture from being ended twice.
 */
#include "fixture.h"

#include <cstdio>
#include <cstdlib>

std::string driver_path() {
    return ZEVA_HDI_PATH;
}

void DriverTest::SetUp() {
    zp::reset_for_tests();
    HI_Clear_Journal();
    if (!manual_open()) {
        open_device();
        begin_picture();
        picture_open = true;
    }
}

void DriverTest::TearDown() {
    close_device();
    zp::reset_for_tests();
}

// Releases in order of dependence: the picture ends and the rendition goes while the device still
// exists, and the dc is released before its window. Everything is cleared afterwards, so a second
// call, as from TearDown after a test closed the device itself, finds nothing to do.
void DriverTest::close_device() {
    if (picture_open) end_picture();
    picture_open = false;
    rendition = HT_Rendition();
    if (device) HI_Destroy_Device(device);
    device = nullptr;
    ogl = nullptr;
    if (window) {
        ReleaseDC(window, dc);
        zp::destroy_window(window);
    }
    window = nullptr;
    dc = nullptr;
}

void DriverTest::create_device() {
    window = formats_.empty() ? zp::create_window(width, height)
                              : zp::create_window(width, height, formats_);
    dc = GetDC(window);
    device = HI_Load_Device(driver_path().c_str());
    // A fatal assertion returns from here, before a null device is cast or attached.
    ASSERT_NE(device, nullptr) << "cannot load " << driver_path();
    ogl = static_cast<OGL_Device*>(device);
    HI_Attach_Window(device, window, dc, width, height);
}

// Also sets the probe tolerance. At 16 bits or fewer a five-bit channel moves in steps of 255 /
// 31, about 8.2, so 9 covers one step.
void DriverTest::establish() {
    device->establish();
    // the probes allow one step of the format's coarsest channel
    tolerance = ogl->color_bits <= 16 ? 9 : 1;
    rendition = HI_Make_Rendition(width, height);
}

void DriverTest::finish_picture() {
    if (picture_open) end_picture();
    picture_open = false;
    // The bounds are inclusive: a width of 100 gives 0 to 99.
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
    front = zp::read_color(window);
}

// Compares whole names, so one that merely begins with the given name is kept. "A B C" without "B"
// gives "A C"; a null list gives an empty string.
std::string extensions_without(const char* listed, const std::string& name) {
    std::string kept, token;
    for (const char* c = listed ? listed : "";; ++c) {
        if (*c && *c != ' ') {
            token += *c;
            continue;
        }
        if (!token.empty() && token != name) kept += (kept.empty() ? "" : " ") + token;
        token.clear();
        // The end is tested after the token is handled, so the last name is not lost.
        if (!*c) break;
    }
    return kept;
}

void DriverTest::drop_extension(const std::string& name) {
    const bool reopen = picture_open;
    // glGetString needs a current context, so a picture is begun for the query if none is open.
    if (!picture_open) begin_picture();
    const std::string kept =
        extensions_without(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
    end_picture();
    picture_open = false;
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, kept});
    // Establishing again follows the change of strings; it also makes a new rendition, so settings
    // a test put on the old one are gone.
    establish();
    if (reopen) {
        begin_picture();
        picture_open = true;
    }
}

RGBA DriverTest::pixel(int x, int y) const {
    // Red is the lowest byte and alpha the highest: 0xFF0000FF reads as 255 0 0 255.
    const uint32_t p = front.pixel(x, y);
    return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF), int(p >> 24)};
}

// Alpha is masked off, so opaque black, 0xFF000000, does not count as lit.
int DriverTest::lit_pixel_count() const {
    int n = 0;
    for (int y = 0; y < front.height; ++y)
        for (int x = 0; x < front.width; ++x)
            if (front.pixel(x, y) & 0xFFFFFF) ++n;
    return n;
}

// Walks the size of front, so other should cover at least that area. The first mismatch ends the
// walk, leaving one reported failure instead of one per pixel.
bool DriverTest::front_matches(const zp::Image& other) {
    for (int y = 0; y < front.height; ++y) {
        for (int x = 0; x < front.width; ++x) {
            const uint32_t p = other.pixel(x, y);
            const RGBA expected{int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF),
                                int(p >> 24)};
            if (!probe_pixel_rgba(x, y, expected)) return false;
        }
    }
    return true;
}

namespace {

bool close(int a, int b, int tolerance) {
    return std::abs(a - b) <= tolerance;
}

void report_probe(int x, int y, RGBA expected, RGBA observed) {
    ADD_FAILURE() << "Probe color at (" << x << "," << y << ")\n"
                  << "  Expected: " << expected.r << " " << expected.g << " " << expected.b << " "
                  << expected.a << "\n"
                  << "  Observed: " << observed.r << " " << observed.g << " " << observed.b << " "
                  << observed.a;
}

}  // namespace

bool DriverTest::probe_pixel_rgba(int x, int y, RGBA expected) {
    return probe_rect_rgba(x, y, 1, 1, expected);
}

// stops at the first bad pixel
bool DriverTest::probe_rect_rgba(int x, int y, int w, int h, RGBA expected) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const RGBA o = pixel(i, j);
            if (!close(o.r, expected.r, tolerance) || !close(o.g, expected.g, tolerance) ||
                !close(o.b, expected.b, tolerance) || !close(o.a, expected.a, tolerance)) {
                report_probe(i, j, expected, o);
                return false;
            }
        }
    }
    return true;
}
