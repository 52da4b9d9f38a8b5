// Region images drawn back, colour rasters copied or drawn as a depth span, depth rasters, and
// round trips from a capture back into the window.
#include <algorithm>
#include <cstring>

#include "test_images_support.h"

namespace {

using ImageTest = DriverTest;
using RegionImageTest = RegionTest;

const HT_RGB32 red = rgb32(255, 0, 0), green = rgb32(0, 255, 0), blue = rgb32(0, 0, 255),
               black = rgb32(0, 0, 0);

// Gives the full text of the calls with this name in the order they were made, so comparing the
// result with a list checks arguments, number and order at once.
std::vector<std::string> texts_of(const zp::Trace& trace, const char* name) {
    std::vector<std::string> out;
    for (const zp::GLCall& call : trace.named(name)) out.push_back(call.text);
    return out;
}

// Matches the whole text of a call, arguments included: "glEnable(GL_DEPTH_TEST)" is not found if
// some other capability was enabled.
bool traced(const zp::Trace& trace, const std::string& text) {
    const auto texts = trace.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The second image has the region format but was built by hand with null data, so the format alone
// must not make the driver treat it as its own. The empty trace shows that no OpenGL call comes
// before the host routine.
TEST_F(RegionImageTest, ImagesThatAreNotRegionImagesGoToTheHostUntouched) {
    const HT_RGB32 pixels[4] = {red, green, blue, black};
    const HT_Shared_Image images[] = {
        HI_Make_RGB32_Image(2, 2, pixels),
        HT_Shared_Image(2, 2, HT_IMAGE_FORMAT_REGION, 1, nullptr, false),  // not the driver's
    };
    const HT_DCI_Point position{3, 4, 0};
    for (const HT_Shared_Image& image : images) {
        // Cleared for each image, so that the single journal entry expected below belongs to this
        // draw.
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_DCI_Image(device, &rendition, &position, &image);
        EXPECT_EQ(trace.calls().size(), 0u) << "format " << image->format;
        const auto journal = HI_Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].routine, "HD_Standard_Draw_DCI_Image");
        // Compares addresses, not contents: the host must get the caller's own position and image,
        // which is why the loop takes the images by reference.
        EXPECT_EQ(journal[0].raw,
                  (std::vector<uintptr_t>{uintptr_t(device), uintptr_t(&rendition),
                                          uintptr_t(&position), uintptr_t(&image)}));
    }
}

TEST_F(RegionImageTest, DestinationIsCountedFromTheTopRow) {
    // The corners are inclusive, upper left first: x 0 to 3 and rows 9 down to 7 make a region of
    // 4 x 3 pixels.
    HT_Shared_Image image =
        capture(HI_Get_Image, device, rendition, {0, 9, 0}, {3, 7, 0}, HT_IMAGE_FORMAT_REGION);
    zp::Trace trace;
    const HT_DCI_Point position{10, 20, 0};
    HI_Draw_DCI_Image(device, &rendition, &position, &image);
    const auto draws = trace.named("glDrawBufferRegion");
    // The comparison below starts at the second argument because the first is the region's handle,
    // known only at run time. The rest are source x and y, width, height and destination x and y.
    ASSERT_EQ(draws.size(), 1u);
    // in a window 480 rows high this is (10, 459)
    EXPECT_EQ(std::vector<std::string>(draws[0].args.begin() + 1, draws[0].args.end()),
              (std::vector<std::string>{"0", "0", "4", "3", "10", std::to_string(height - 21)}));
    EXPECT_FALSE(ogl->scissor_test_on);
    // The key of the device-coordinate view is the window's id negated.
    EXPECT_EQ(ogl->view_key, -rendition->window->id) << "the device-coordinate view is loaded";
}

// With the mirror's depth test off, drawing a depth region must switch it on and off again; with
// the test already on, it must send neither call.
TEST_F(RegionImageTest, DepthRegionsAreDrawnWithTheDepthTestOnAndTheMirrorUntouched) {
    HT_Shared_Image depth = capture(HI_Get_Depth_Image, device, rendition, {0, 9, 0}, {3, 7, 0},
                                    HT_IMAGE_FORMAT_REGION);
    HT_Shared_Image color =
        capture(HI_Get_Image, device, rendition, {0, 9, 0}, {3, 7, 0}, HT_IMAGE_FORMAT_REGION);
    const HT_DCI_Point position{0, 9, 0};
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "depth test on" : "depth test off");
        HI_Modify_Window(rendition)->hidden_surfaces = hidden;
        // Changing hidden_surfaces alters the rendition; the mirror follows at the next draw. This
        // colour draw takes that switch before the trace starts, so the trace holds just what the
        // depth region causes.
        HI_Draw_DCI_Image(device, &rendition, &position, &color);
        ASSERT_EQ(ogl->depth_test_on, int(hidden));
        zp::Trace trace;
        HI_Draw_DCI_Image(device, &rendition, &position, &depth);
        // A colour draw after the depth one, still traced: had the depth region left the mirror
        // wrong, this draw would send a further switch and the list would not match.
        HI_Draw_DCI_Image(device, &rendition, &position, &color);
        const std::vector<std::string> expected =
            hidden
                ? std::vector<std::string>{}
                : std::vector<std::string>{"glEnable(GL_DEPTH_TEST)", "glDisable(GL_DEPTH_TEST)"};
        // Enables are gathered first and disables after them, so this list does not show which
        // came first. The glIsEnabled check below does: with the test off at the start, it must be
        // off again at the end.
        std::vector<std::string> switches = texts_of(trace, "glEnable");
        const auto off = texts_of(trace, "glDisable");
        switches.insert(switches.end(), off.begin(), off.end());
        EXPECT_EQ(switches, expected) << "only around the depth region";
        EXPECT_EQ(ogl->depth_test_on, int(hidden));
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), hidden);
    }
}

// A background with a 4 x 3 picture of three colours at rows 20 to 22 from x = 10.
void paint_picture(HT_Device_Data* device) {
    // The order matters, since later rectangles cover earlier ones: blue ground, red picture, then
    // green on its two upper left pixels. The green corner makes the picture differ from its
    // mirror image and from its upside-down copy.
    paint(device, {0, 63, 0, 47}, blue);
    paint(device, {10, 13, 20, 22}, red);
    paint(device, {10, 11, 22, 22}, green);
}

// Captures the painted picture, wipes the area and draws the image twice, once where it came from
// and once at another place.
TEST_F(RegionImageTest, ColourRoundTripPutsThePixelsBackAtTheUpperLeftCorner) {
    paint_picture(device);
    HT_Shared_Image image =
        capture(HI_Get_Image, device, rendition, {10, 22, 0}, {13, 20, 0}, HT_IMAGE_FORMAT_ANY);
    // Wipes the 64 x 48 area, so that red or green found later can come only from the image.
    paint(device, {0, 63, 0, 47}, black);
    // The position names the upper left pixel. Drawn at (40, 9), the three rows cover y 9 down to
    // 7, with the green pixels at x 40 and 41 of row 9.
    const HT_DCI_Point back{10, 22, 0}, elsewhere{40, 9, 0};
    HI_Draw_DCI_Image(device, &rendition, &back, &image);
    HI_Draw_DCI_Image(device, &rendition, &elsewhere, &image);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(10, 20, 4, 2, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(12, 22, 2, 1, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(10, 22, 2, 1, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(40, 7, 4, 2, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(40, 9, 2, 1, rgba_of(green)));
    // The black probes lie between the two copies, above the second and below both, so an image
    // drawn too large or shifted into them shows up.
    EXPECT_TRUE(probe_rect_rgba(14, 20, 26, 3, rgba_of(black)));
    EXPECT_TRUE(probe_rect_rgba(40, 10, 4, 10, rgba_of(black)));
    EXPECT_TRUE(probe_rect_rgba(0, 0, 64, 7, rgba_of(black)));
}

// Writes depth with two dots, captures it, clears the depth buffer and draws the capture back.
TEST_F(RegionImageTest, DepthRoundTripPutsTheDepthBack) {
    HI_Clear_Depth(device, &rendition);
    // Dots take their depth in device units from 0 to depth_scale, while read_depth gives 0 to 1,
    // so this z reads back as 0.25.
    const int z = int(ogl->depth_scale * 0.25);
    // The dots lie on a diagonal inside the captured rectangle. Flipped top to bottom, the dot in
    // row 20 would land in row 22; mirrored left to right, the two would swap columns.
    HT_DCI_Point a{11, 21, z}, b{12, 20, z};
    HI_Draw_DCI_Dot(device, &rendition, &a, &red);
    HI_Draw_DCI_Dot(device, &rendition, &b, &red);
    HT_Shared_Image image = capture(HI_Get_Depth_Image, device, rendition, {10, 22, 0}, {13, 20, 0},
                                    HT_IMAGE_FORMAT_ANY);
    // Back to 1.0 throughout, so a depth of 0.25 found later was brought by the image.
    HI_Clear_Depth(device, &rendition);
    const HT_DCI_Point position{10, 22, 0};
    HI_Draw_DCI_Image(device, &rendition, &position, &image);
    finish_picture();
    const std::vector<float> depth = zp::read_depth(window);
    ASSERT_EQ(depth.size(), size_t(width * height));
    // Goes one pixel beyond the 4 x 3 rectangle on each side, to see that the depth around it
    // stays at 1.0.
    for (int y = 19; y <= 23; ++y) {
        for (int x = 9; x <= 14; ++x) {
            const bool dot = (x == 11 && y == 21) || (x == 12 && y == 20);
            EXPECT_NEAR(depth[size_t(y) * width + x], dot ? 0.25f : 1.0f, 1e-6)
                << "depth at (" << x << "," << y << ")";
        }
    }
}

// The same picture without buffer regions: the capture is a plain pixel image, and its rows go
// back as rasters.
TEST_F(ImageTest, ColourRoundTripThroughAPlainImageAndRasters) {
    paint_picture(device);
    HT_Shared_Image image =
        capture(HI_Get_Image, device, rendition, {10, 22, 0}, {13, 20, 0}, HT_IMAGE_FORMAT_ANY);
    // The cast of rows[0] to HT_RGB32 below relies on this format, so the test stops here if it
    // differs.
    ASSERT_EQ(image->format, HT_IMAGE_FORMAT_RGB32);
    paint(device, {0, 63, 0, 47}, black);
    // Three rows, y 40 down to 38, of four pixels each. The picture moves by (20, 18) from where
    // it was painted, and rows[0] is its top row.
    const HT_DCI_Point start{30, 40, 0}, end{33, 38, 0};
    zp::Trace trace;
    HI_Draw_DCI_RGB32_Rasters(device, &rendition, &start, &end, image->row_bytes,
                              reinterpret_cast<const HT_RGB32*>(image->rows[0]));
    // One raster position per row, from the top row down, since the rows in memory run downwards
    // while OpenGL's y runs upwards.
    EXPECT_EQ(texts_of(trace, "glRasterPos2i"),
              (std::vector<std::string>{"glRasterPos2i(30, 40)", "glRasterPos2i(30, 39)",
                                        "glRasterPos2i(30, 38)"}));
    EXPECT_EQ(texts_of(trace, "glDrawPixels")[0],
              "glDrawPixels(4, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, ptr)");
    // Depth writes go off once before the rows and on once after them, not around each row.
    // Otherwise the pixels would write the depth of their raster position.
    EXPECT_EQ(texts_of(trace, "glDepthMask"),
              (std::vector<std::string>{"glDepthMask(GL_FALSE)", "glDepthMask(GL_TRUE)"}));
    finish_picture();
    // The green pair, painted in the top row, must be in row 40 again; in row 38 it would mean
    // that the rows were drawn upside down.
    EXPECT_TRUE(probe_rect_rgba(30, 38, 4, 2, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(32, 40, 2, 1, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(30, 40, 2, 1, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(34, 38, 4, 3, rgba_of(black)));
    EXPECT_TRUE(probe_rect_rgba(30, 41, 4, 3, rgba_of(black)));
}

// The stride may be larger than the row: here 12 bytes for two pixels of 4 bytes, which leaves one
// unused pixel at the end of each row.
TEST_F(ImageTest, RasterRowsFollowTheStrideAndLeaveTheDepthAlone) {
    HI_Clear_Depth(device, &rendition);
    // two rows of two pixels, 12 bytes apart
    const HT_RGB32 pixels[6] = {red, green, 0, blue, red, 0};
    // Row 6 takes pixels[0] and [1], row 5 takes pixels[3] and [4]. Taken as packed rows of 8
    // bytes, row 5 would start at pixels[2] and show 0 and blue instead of blue and red.
    const HT_DCI_Point start{5, 6, 100}, end{6, 5, 100};
    HI_Draw_DCI_RGB32_Rasters(device, &rendition, &start, &end, 12, pixels);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(5, 6, rgba_of(red)));
    EXPECT_TRUE(probe_pixel_rgba(6, 6, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(5, 5, rgba_of(blue)));
    EXPECT_TRUE(probe_pixel_rgba(6, 5, rgba_of(red)));
    // The row was given depth 100, yet the depth under it must still be the cleared 1.0.
    const std::vector<float> depth = zp::read_depth(window);
    EXPECT_EQ(depth[size_t(6) * width + 5], 1.0f);
}

struct Span_Case {
    const char* what;
    // The row starts at x = 2, so end_x 6 makes five pixels and end_x 2 makes one.
    int end_x, start_z, end_z;
    bool hidden_surfaces;
    unsigned points;  // 0: copied with glDrawPixels
};

// glDrawPixels gives a whole row the one depth of its raster position. A row whose two ends differ
// in depth therefore needs a point per pixel, but only if the depth is used at all.
TEST_F(ImageTest, OneRowAtTwoDepthsIsDrawnAsPointsOnlyWithDepthBuffering) {
    const Span_Case cases[] = {
        {"equal depths", 6, 1000, 1000, true, 0},
        {"two depths", 6, 1000, 9000, true, 5},
        {"one pixel at two depths", 2, 1000, 9000, true, 1},
        {"two depths without depth buffering", 6, 1000, 9000, false, 0},
    };
    const HT_RGB32 pixels[5] = {red, green, blue, red, green};
    for (const Span_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HI_Modify_Window(rendition)->hidden_surfaces = c.hidden_surfaces;
        const HT_DCI_Point start{2, 3, c.start_z}, end{c.end_x, 3, c.end_z};
        zp::Trace trace;
        HI_Draw_DCI_RGB32_Rasters(device, &rendition, &start, &end, 20, pixels);
        // A colour and a vertex are sent for each pixel: five for x 2 to 6, one for the row of a
        // single pixel.
        EXPECT_EQ(trace.count("glVertex3iv"), c.points);
        EXPECT_EQ(trace.count("glColor4ub"), c.points);
        EXPECT_EQ(trace.count("glDrawPixels"), c.points ? 0u : 1u);
        if (c.points) {
            // The direct glColor4ub calls make the colour last noted in the mirror stale, and
            // after them the mirror must read 0.
            EXPECT_EQ(ogl->current_color, 0u) << "colours were sent around the mirror";
        }
    }
}

// The depth runs evenly over the five points from 0.25 to 0.75, a step of 0.125: 0.25, 0.375, 0.5,
// 0.625, 0.75.
TEST_F(ImageTest, DepthSpanRunsFromTheStartDepthToTheEndDepth) {
    HI_Clear_Depth(device, &rendition);
    const int near_z = int(ogl->depth_scale * 0.25), far_z = int(ogl->depth_scale * 0.75);
    const HT_RGB32 pixels[5] = {red, green, blue, red, green};
    const HT_DCI_Point start{20, 30, near_z}, end{24, 30, far_z};
    HI_Draw_DCI_RGB32_Rasters(device, &rendition, &start, &end, 20, pixels);
    finish_picture();
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(probe_pixel_rgba(20 + k, 30, rgba_of(pixels[k])));
    const std::vector<float> depth = zp::read_depth(window);
    // One device depth step on the 0 to 1 scale. The tolerance of four steps allows for the depths
    // being cut to whole numbers and for the interpolation.
    const float unit = float(1.0 / ogl->depth_scale);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(depth[size_t(30) * width + 20 + k], 0.25f + 0.125f * float(k), 4 * unit)
            << "point " << k;
}

struct Depth_Raster_Case {
    const char* what;
    // Takes the values as const void* so that the 16-bit and 32-bit actions fit in one table.
    void (*action)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                   const HT_DCI_Point*, int, const void*);
    const char* type;
    // Bytes in a row of five values, 10 or 20. The size of one value is worked out from it as
    // row_step / 5.
    int row_step;
    double full;  // the largest value
};

// Wraps a typed raster action in a function with the signature the table needs. The action is a
// template argument, so pairing it with the wrong Value does not compile.
template <typename Value,
          void (*dispatch)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                           const HT_DCI_Point*, int, const Value*)>
void depth_rasters(const HT_Renderer_Data* d, const HT_Rendition* r, const HT_DCI_Point* s,
                   const HT_DCI_Point* e, int stride, const void* values) {
    dispatch(d, r, s, e, stride, static_cast<const Value*>(values));
}

const Depth_Raster_Case depth_raster_cases[] = {
    {"16-bit", depth_rasters<unsigned short, HI_Draw_DCI_Depth16_Rasters>, "GL_UNSIGNED_SHORT", 10,
     65535.0},
    {"32-bit", depth_rasters<unsigned int, HI_Draw_DCI_Depth32_Rasters>, "GL_UNSIGNED_INT", 20,
     4294967295.0},
};

// Two rows of five depth values, a quarter of the range in the top row, three quarters below.
std::vector<unsigned char> depth_rows(const Depth_Raster_Case& c) {
    std::vector<unsigned char> bytes(2 * size_t(c.row_step));
    const int size = c.row_step / 5;
    for (int i = 0; i < 10; ++i) {
        // The fraction is cut off: for 16 bits 0.25 x 65535 = 16383.75 becomes 16383, which reads
        // back as about 0.24999. The tolerance in expect_depth_rows allows for this.
        const double value = (i < 5 ? 0.25 : 0.75) * c.full;
        if (size == 2) {
            const auto v = static_cast<unsigned short>(value);
            std::memcpy(&bytes[size_t(i) * 2], &v, 2);
        } else {
            const auto v = static_cast<unsigned int>(value);
            std::memcpy(&bytes[size_t(i) * 4], &v, 4);
        }
    }
    return bytes;
}

// The depth_rows values in rows 12 and 11 of a window w wide from x0 to x1, none right of them.
void expect_depth_rows(HWND window, int w, int x0, int x1) {
    // Callers check while the picture is still open, so OpenGL has to finish its drawing before
    // the depth is read.
    glFinish();
    const std::vector<float> depth = zp::read_depth(window);
    for (int x = x0; x <= x1; ++x) {
        EXPECT_NEAR(depth[size_t(12 * w + x)], 0.25f, 1e-4) << "x " << x;
        EXPECT_NEAR(depth[size_t(11 * w + x)], 0.75f, 1e-4) << "x " << x;
    }
    // The column just right of the row must hold the cleared depth, so the caller has to clear the
    // depth buffer first.
    EXPECT_EQ(depth[size_t(12 * w + x1 + 1)], 1.0f);
    EXPECT_EQ(depth[size_t(11 * w + x1 + 1)], 1.0f);
}

// A stride of 0 means that the rows follow one another without a gap, so the driver works out the
// step from the width and the value size: 5 x 2 = 10 or 5 x 4 = 20 bytes.
TEST_F(ImageTest, DepthRastersWithStrideZeroStepOneRowOfValues) {
    for (const Depth_Raster_Case& c : depth_raster_cases) {
        SCOPED_TRACE(c.what);
        HI_Clear_Depth(device, &rendition);
        const std::vector<unsigned char> rows = depth_rows(c);
        const HT_DCI_Point start{8, 12, 0}, end{12, 11, 0};
        zp::Trace trace;
        // the first action of the picture: its raster positions still need the view
        c.action(device, &rendition, &start, &end, 0, rows.data());
        const auto draws = trace.named("glDrawPixels");
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].text,
                  std::string("glDrawPixels(5, 1, GL_DEPTH_COMPONENT, ") + c.type + ", ptr)");
        // The fifth argument of glDrawPixels is the pixel pointer. The first row is read straight
        // from the caller's memory, the second one step further on.
        EXPECT_EQ(draws[0].raw[4], uintptr_t(rows.data()));
        EXPECT_EQ(draws[1].raw[4] - draws[0].raw[4], uintptr_t(c.row_step));
        EXPECT_EQ(texts_of(trace, "glRasterPos2i"),
                  (std::vector<std::string>{"glRasterPos2i(8, 12)", "glRasterPos2i(8, 11)"}));
        // Depth pixels also carry the current raster colour, so colour writes go off before the
        // rows and on again after them.
        EXPECT_EQ(texts_of(trace, "glColorMask"),
                  (std::vector<std::string>{"glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE)",
                                            "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)"}));
        EXPECT_FALSE(ogl->scissor_test_on);
        EXPECT_EQ(ogl->view_key, 0) << "the next action sets its view up again";
        expect_depth_rows(window, width, 8, 12);
    }
}

// OpenGL writes depth only while the depth test is enabled, so the rasters need it on whatever the
// rendition says, and must then restore it.
TEST_F(ImageTest, DepthRastersLeaveTheDepthTestAsTheMirrorHasIt) {
    const unsigned short values[2] = {0, 0};
    const HT_DCI_Point start{1, 1, 0}, end{2, 1, 0};
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "depth test on" : "depth test off");
        HI_Modify_Window(rendition)->hidden_surfaces = hidden;
        // The dot brings the mirror in line with hidden_surfaces before the trace starts.
        HI_Draw_DCI_Dot(device, &rendition, &start, &red);
        ASSERT_EQ(ogl->depth_test_on, int(hidden));
        zp::Trace trace;
        HI_Draw_DCI_Depth16_Rasters(device, &rendition, &start, &end, 0, values);
        EXPECT_EQ(ogl->depth_test_on, int(hidden));
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), hidden);
        // The rasters send the enable themselves just when the test was off; a test already on is
        // not enabled twice.
        EXPECT_EQ(traced(trace, "glEnable(GL_DEPTH_TEST)"), !hidden);
    }
}

TEST_F(ImageTest, DepthWritesStayOnAfterDepthRasters) {
    HI_Clear_Depth(device, &rendition);
    const unsigned short values[1] = {0xFFFF};
    const HT_DCI_Point at{30, 30, 0};
    // Start and end are the same point, which makes a raster of one value. It lies away from the
    // dots, so it cannot affect them directly.
    HI_Draw_DCI_Depth16_Rasters(device, &rendition, &at, &at, 0, values);
    // a near dot must hide a far one drawn after it
    const HT_DCI_Point near_dot{20, 20, int(ogl->depth_scale * 0.25)},
        far_dot{20, 20, int(ogl->depth_scale * 0.75)};
    // If depth writes were still off, the red dot would leave no depth behind and the farther
    // green one would replace it.
    HI_Draw_DCI_Dot(device, &rendition, &near_dot, &red);
    HI_Draw_DCI_Dot(device, &rendition, &far_dot, &green);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(20, 20, rgba_of(red)));
}

// Rows starting left of the window: the part inside it appears, pixel for pixel, and the
// part left of it is dropped; a row wholly left of the window draws nothing.
TEST_F(ImageTest, ColourRowsStartingLeftOfTheWindowShowTheirVisiblePart) {
    paint(device, {0, width - 1, 0, height - 1}, black);
    // two rows of eight pixels from x = -3, each pixel's red byte its column in the row
    std::vector<HT_RGB32> pixels;
    // Red runs 10, 30, 50 up to 150 along a row, so a pixel's colour tells which column it came
    // from, and blue tells the rows apart.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 8; ++k)
            pixels.push_back(rgb32(unsigned(20 * k + 10), 0, row ? 200 : 0));
    // Eight pixels from x = -3 to 4, of which five are visible. OpenGL ignores glDrawPixels when
    // the raster position is clipped, so a row starting outside would vanish whole if its start
    // were passed on as it is.
    const HT_DCI_Point start{-3, 30, 0}, end{4, 29, 0};
    HI_Draw_DCI_RGB32_Rasters(device, &rendition, &start, &end, 8 * 4, pixels.data());
    const HT_DCI_Point outside_start{-9, 10, 0}, outside_end{-2, 10, 0};
    HI_Draw_DCI_RGB32_Rasters(device, &rendition, &outside_start, &outside_end, 8 * 4,
                              pixels.data());
    finish_picture();
    // The pixel at x comes from column x + 3: x = 0 shows column 3 with red 70, x = 4 shows column
    // 7 with red 150.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x <= 4; ++x)
            EXPECT_TRUE(probe_pixel_rgba(x, 30 - row, {20 * (x + 3) + 10, 0, row ? 200 : 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(5, 30, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_rect_rgba(0, 8, 8, 5, {0, 0, 0, 255})) << "the row left of the window";
}

TEST_F(ImageTest, DepthRowsStartingLeftOfTheWindowWriteTheirVisiblePart) {
    for (const Depth_Raster_Case& c : depth_raster_cases) {
        SCOPED_TRACE(c.what);
        HI_Clear_Depth(device, &rendition);
        // rows of five values from x = -2: three of each row land in columns 0 to 2; the two
        // left of the window hold a depth of their own, which must not appear
        std::vector<unsigned char> rows = depth_rows(c);
        const int size = c.row_step / 5;
        for (int row = 0; row < 2; ++row) {
            for (int k = 0; k < 2; ++k) {
                const double half = 0.5 * c.full;
                const auto v16 = static_cast<unsigned short>(half);
                const auto v32 = static_cast<unsigned int>(half);
                // Rows are packed, as the stride passed below is 0. With 16-bit values the second
                // value of the second row starts at byte 1 x 10 + 1 x 2 = 12.
                unsigned char* at = &rows[size_t(row * c.row_step + k * size)];
                if (size == 2)
                    std::memcpy(at, &v16, 2);
                else
                    std::memcpy(at, &v32, 4);
            }
        }
        const HT_DCI_Point start{-2, 12, 0}, end{2, 11, 0};
        c.action(device, &rendition, &start, &end, 0, rows.data());
        // Columns 0 to 2 take the third to fifth value of each row. The helper also checks that
        // column 3 is untouched, so the row must be shortened and not merely moved right.
        expect_depth_rows(window, width, 0, 2);
    }
}

}  // namespace
