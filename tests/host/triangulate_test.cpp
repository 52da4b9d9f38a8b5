// Triangulation of contour sets, drawn on Mesa with additive blending: every
// pixel of the region must be covered exactly once, none outside it.
#include <reviv/reviv.h>
#include <zeva_platform.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The window is this many pixels on each side, and the projection in draw() makes one unit of the
// region one pixel.
const int size = 64;
// With additive blending a pixel covered once reads 64, twice 128 and three times 192, and four or
// more clamp at 255. Gaps and overlaps therefore give values different from 64.
const int once = 64;  // colour each triangle adds

// The contours lie one after another in points, and lengths says how many points belong to each;
// the lengths must add up to the number of points. A contour closes itself, so its first point is
// not repeated.
struct Region_Case {
    const char* name;
    std::vector<HT_Point> points;
    std::vector<int> lengths;
};

void PrintTo(const Region_Case& c, std::ostream* os) {
    *os << c.name;
}

// even-odd rule over all contours
bool inside(const Region_Case& c, double x, double y) {
    bool in = false;
    int first = 0;
    for (int length : c.lengths) {
        for (int i = 0; i < length; ++i) {
            const HT_Point& a = c.points[first + i];
            const HT_Point& b = c.points[first + (i + 1) % length];
            // Counts crossings of a ray running towards greater x. The half-open test on y counts
            // a shared vertex once and skips horizontal edges, which also keeps the divisor from
            // being zero. In the square with a hole, (20.5, 20.5) crosses the edges at x = 48 and
            // x = 60, an even number, so it is outside.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
        }
        first += length;
    }
    return in;
}

// a pixel centre on the region's outline may go either way
bool on_outline(const Region_Case& c, double x, double y) {
    int first = 0;
    for (int length : c.lengths) {
        for (int i = 0; i < length; ++i) {
            const HT_Point& a = c.points[first + i];
            const HT_Point& b = c.points[first + (i + 1) % length];
            const double dx = b.x - a.x, dy = b.y - a.y;
            // Position of the nearest point along the edge, 0 at a and 1 at b. It is clamped below
            // so that distances beyond either end are measured to the end point.
            const double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
            const double px = a.x + std::fmin(1.0, std::fmax(0.0, t)) * dx - x;
            const double py = a.y + std::fmin(1.0, std::fmax(0.0, t)) * dy - y;
            // Compares squared distance, so the limit is a thousandth of a pixel. The arrow's edge
            // from (4, 30) to (30, 4) runs through the centre (4.5, 29.5), for example, where
            // rasterisation may choose either side.
            if (px * px + py * py < 1e-6) return true;
        }
        first += length;
    }
    return false;
}

// Runs between glBegin and glEnd, so apart from counting it may only issue vertex calls. Each
// glVertex3fv reads three consecutive floats starting at x.
void vertex_triangle(const HT_Point* a, const HT_Point* b, const HT_Point* c, void* count) {
    glVertex3fv(&a->x);
    glVertex3fv(&b->x);
    glVertex3fv(&c->x);
    ++*static_cast<int*>(count);
}

PIXELFORMATDESCRIPTOR rgba_format() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 32;
    // Eight alpha bits are needed as well as the colours, since the test compares the sum in all
    // four channels.
    p.cRedBits = p.cGreenBits = p.cBlueBits = p.cAlphaBits = 8;
    p.cRedShift = 16, p.cGreenShift = 8, p.cAlphaShift = 24;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

class Triangulation : public testing::TestWithParam<Region_Case> {
  protected:
    // The order is fixed: a context can be created only once the device context has its pixel
    // format. A failed ASSERT leaves this method early and skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        window_ = zp::create_window(size, size, {rgba_format()});
        dc_ = GetDC(window_);
        const PIXELFORMATDESCRIPTOR format = rgba_format();
        // Pixel formats are numbered from 1, and the window was created with a list of just one.
        ASSERT_TRUE(SetPixelFormat(dc_, 1, &format));
        context_ = wglCreateContext(dc_);
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc_, context_));
    }
    void TearDown() override {
        // The context is released from the thread before it is deleted, and the window goes last
        // because the device context belongs to it.
        wglMakeCurrent(nullptr, nullptr);
        if (context_) wglDeleteContext(context_);
        ReleaseDC(window_, dc_);
        zp::destroy_window(window_);
    }

    // draws every triangle adding `once` to the pixels it covers
    int draw(const HT_Contour_Set_Data& region) {
        glViewport(0, 0, size, size);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Maps 0 to 64 onto 64 pixels with y upwards, so pixel (x, y) has its centre at (x + 0.5,
        // y + 0.5), the point the test asks inside() about.
        glOrtho(0, size, 0, size, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDrawBuffer(GL_BACK);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Source and destination are both taken at full weight, so overlapping triangles add up
        // instead of replacing each other.
        glBlendFunc(GL_ONE, GL_ONE);
        glColor4ub(once, once, once, once);
        int triangles = 0;
        glBegin(GL_TRIANGLES);
        region.triangulate(&vertex_triangle, &triangles);
        glEnd();
        glFinish();
        // Reads the back buffer that was drawn to; the buffers are not swapped, since a swap may
        // leave its contents undefined.
        image_ = zp::read_color(window_, zp::Buffer::back_left);
        return triangles;
    }

    bool probe_pixel_rgba(int x, int y, uint32_t expected) const {
        const uint32_t observed = image_.pixel(x, y);
        if (observed == expected) return true;
        report(x, y, expected, observed);
        return false;
    }

    // Unpacks the channels from the lowest byte up. A pixel covered twice is reported as expected
    // 64 64 64 64, observed 128 128 128 128.
    static void report(int x, int y, uint32_t expected, uint32_t observed) {
        auto channels = [](uint32_t c) {
            char text[32];
            std::snprintf(text, sizeof text, "%u %u %u %u", c & 0xFF, (c >> 8) & 0xFF,
                          (c >> 16) & 0xFF, c >> 24);
            return std::string(text);
        };
        ADD_FAILURE() << "Probe color at (" << x << "," << y << ")\n"
                      << "  Expected: " << channels(expected) << "\n"
                      << "  Observed: " << channels(observed);
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    zp::Image image_;
};

TEST_P(Triangulation, CoversTheRegionExactlyOnce) {
    const Region_Case& c = GetParam();
    HT_Contour_Set_Data* region = HI_Make_Contour_Set(int(c.points.size()), c.points.data(),
                                                      int(c.lengths.size()), c.lengths.data());
    // The test holds its own reference while it draws and gives it up right after; region must not
    // be used beyond the release.
    HT_Add_Reference(region);
    EXPECT_GT(draw(*region), 0);
    HT_Release(region);
    ASSERT_EQ(image_.width, size);

    // Gives 0x40404040. The cast makes the top shift unsigned, so a value of 128 or more would not
    // run into the sign bit of an int.
    const uint32_t covered = once | once << 8 | once << 16 | uint32_t(once) << 24;
    int inside_pixels = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            if (on_outline(c, cx, cy)) continue;
            const bool in = inside(c, cx, cy);
            inside_pixels += in;
            // Stops at the first wrong pixel, since one error in the triangulation could otherwise
            // report thousands of them.
            if (!probe_pixel_rgba(x, y, in ? covered : 0)) return;
        }
    // Keeps the test from passing because both sides agree on a region that is nearly empty.
    EXPECT_GT(inside_pixels, 100) << "the case should cover a fair part of the window";
}

// Arrow and comb run counterclockwise, the star clockwise, and the last case alternates: outer
// square counterclockwise, hole clockwise, island counterclockwise. All coordinates stay inside
// the window so that nothing is clipped.
INSTANTIATE_TEST_SUITE_P(Regions, Triangulation,
                         testing::Values(Region_Case{"ConcaveArrow",
                                                     {{4, 30, 0},
                                                      {30, 4, 0},
                                                      {30, 20, 0},
                                                      {60, 20, 0},
                                                      {60, 40, 0},
                                                      {30, 40, 0},
                                                      {30, 58, 0}},
                                                     {7}},
                                         Region_Case{"Comb",
                                                     {{2, 2, 0},
                                                      {62, 2, 0},
                                                      {62, 60, 0},
                                                      {50, 60, 0},
                                                      {50, 15, 0},
                                                      {38, 15, 0},
                                                      {38, 60, 0},
                                                      {26, 60, 0},
                                                      {26, 15, 0},
                                                      {14, 25, 0},
                                                      {9, 61, 0}},
                                                     {11}},
                                         Region_Case{"ClockwiseStar",
                                                     {{32, 62, 0},
                                                      {39, 41, 0},
                                                      {61, 41, 0},
                                                      {43, 28, 0},
                                                      {50, 6, 0},
                                                      {32, 19, 0},
                                                      {14, 6, 0},
                                                      {21, 28, 0},
                                                      {3, 41, 0},
                                                      {25, 41, 0}},
                                                     {10}},
                                         Region_Case{"SquareWithAHoleAndAnIsland",
                                                     {{4, 4, 0},
                                                      {60, 4, 0},
                                                      {60, 60, 0},
                                                      {4, 60, 0},
                                                      {16, 16, 0},
                                                      {16, 48, 0},
                                                      {48, 48, 0},
                                                      {48, 16, 0},
                                                      {26, 26, 0},
                                                      {38, 27, 0},
                                                      {33, 37, 0}},
                                                     {4, 4, 3}}),
                         [](const testing::TestParamInfo<Region_Case>& info) {
                             return info.param.name;
                         });

}  // namespace
