// Device-coordinate polygons and polytriangles: face patterns in the four
// pattern-style modes bit for bit against the host's patterns, per-triangle
// and per-vertex colours, and the state the areas leave behind.
#include "test_dc_calls.h"

#include <algorithm>
#include <cmath>

namespace {

using DcAreaTest = DcTest;

const HT_RGB32 black = rgb32(0, 0, 0), white = rgb32(255, 255, 255), red = rgb32(255, 0, 0),
               green = rgb32(0, 255, 0), blue = rgb32(0, 0, 255), grey = rgb32(60, 60, 60),
               yellow = rgb32(255, 255, 0);

// The host's face pattern has ink where its bit is clear; bit 7 is the leftmost
// pixel and byte r the row r of every 8-row block from the window's bottom.
bool ink(int pattern, int x, int y) {
    // The pattern is anchored to the window, not to the shape: pixel (9, 10) reads row 2 with mask
    // 0x40 wherever the area starts. Coordinates must not be negative, or the remainders would be
    // too.
    return !(REVIV.face_patterns[pattern][y % 8] & (0x80 >> (x % 8)));
}

// the colour a patterned pixel shows in each mode, over a background
HT_RGB32 patterned(int mode, bool inked, HT_RGB32 fill, HT_RGB32 contrast, HT_RGB32 background) {
    // Modes 0 and 1 paint the ink in the fill colour and differ in the gaps, which show the
    // background or the contrast colour. Modes 2 and 3 are the same two with ink and gaps
    // exchanged. Callers pass only 0 to 3, so the default stands for 3.
    switch (mode) {
        case 0:
            return inked ? fill : background;
        case 1:
            return inked ? fill : contrast;
        case 2:
            return inked ? background : fill;
        default:
            return inked ? contrast : fill;
    }
}

// Fill and contrast get different colours, so a pixel tells which of the two was drawn there.
HT_Rendition patterned_rendition(int pattern, int mode) {
    HT_Rendition r = HI_Make_Rendition(64, 48);
    HI_Modify_Face(r)->pattern = pattern;
    HI_Modify_Pattern_Style(r)->mode = mode;
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = red;
    colors->contrast_color = blue;
    return r;
}

const Dc_Action& action_named(const char* name) {
    for (const Dc_Action& a : dc_actions())
        if (std::string(a.host_routine) == name) return a;
    // A misspelt name ends the test with an exception instead of silently dropping a case. The
    // returned reference stays valid because the table is static.
    throw std::runtime_error(name);
}

TEST_F(DcAreaTest, FacePatternsInTheFourModesMatchTheHostsPatternsBitForBit) {
    // diagonal hatches both ways and staggered blocks: none is its own mirror image
    const int patterns[] = {13, 20, 70};
    finish_picture();
    for (const char* name :
         {"HD_Standard_Draw_DC_Polygon", "HD_Standard_Draw_2DI_Polygon",
          "HD_Standard_Draw_DCI_Polytriangle", "HD_Standard_Draw_2D_Gouraud_Polytriangle"}) {
        const Dc_Action& action = action_named(name);
        SCOPED_TRACE(name);
        next_picture();
        clear_to(grey);
        // a 16 x 16 square per case: patterns across, modes up
        for (int p = 0; p < 3; ++p) {
            for (int mode = 0; mode < 4; ++mode) {
                HT_Rendition r = patterned_rendition(patterns[p], mode);
                // The squares are 12 high, so modes 1 and 3 start at rows 12 and 36, in the middle
                // of an 8-row block. A pattern that restarted at the corner of the shape would be
                // off by 4 rows there.
                const int left = 16 * p, bottom = 12 * mode;
                // The same red reaches every kind: as the polygon's own colour, as the colour of
                // each vertex, or, for the plain polytriangle, from the rendition.
                Dc_Arguments arguments(rectangle(action, left, bottom, left + 16, bottom + 12),
                                       red);
                action.call(arguments.call(device, &r));
            }
        }
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
        finish_picture();
        for (int p = 0; p < 3; ++p) {
            for (int mode = 0; mode < 4; ++mode) {
                SCOPED_TRACE("pattern " + std::to_string(patterns[p]) + ", mode " +
                             std::to_string(mode));
                // Ends both loops at the first differing pixel, so the other pixels of the 192 in
                // a square are not probed.
                bool good = true;
                for (int y = 12 * mode; good && y < 12 * mode + 12; ++y)
                    for (int x = 16 * p; good && x < 16 * p + 16; ++x)
                        good = probe_pixel_rgba(
                            x, y,
                            rgba_of(patterned(mode, ink(patterns[p], x, y), red, blue, grey)));
            }
        }
    }
}

struct Pass_Case {
    int pattern, mode;
    size_t draws;
    int stipple_after;  // the stipple index left selected
};

TEST_F(DcAreaTest, PassesPerPatternAndMode) {
    // Pattern 64 takes one draw whatever the mode, even 9. For the others, modes 1 and 3 need a
    // second draw for the contrast colour. Modes 2 and 3 select the inverted stipple under the
    // index -pattern - 1, so 5 becomes -6 and 0 becomes -1, which keeps the inverse of pattern 0
    // distinct from pattern 0 itself.
    const Pass_Case cases[] = {{64, 0, 1, 64}, {64, 1, 1, 64}, {64, 3, 1, 64}, {64, 9, 1, 64},
                               {5, 0, 1, 5},   {5, 1, 2, 5},   {5, 2, 1, -6},  {5, 3, 2, -6},
                               {0, 3, 2, -1},  {72, 1, 2, 72}};
    const std::vector<HT_Point> square = {{4, 4, 0}, {20, 4, 0}, {20, 20, 0}, {4, 20, 0}};
    for (const Pass_Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern) + ", mode " + std::to_string(c.mode));
        HT_Rendition r = patterned_rendition(c.pattern, c.mode);
        zp::Trace trace;
        // With no colour passed, the polygon falls back to the rendition's red, which the last
        // check of the loop expects.
        HI_Draw_DC_Polygon(device, &r, 4, square.data(), nullptr);
        EXPECT_EQ(trace.count("glDrawArrays"), c.draws);
        EXPECT_EQ(ogl->polygon_stipple, c.stipple_after);
        const auto texts = trace.texts();
        // Two-draw cases still switch the stipple on only once, and every enable is paired with a
        // disable, so later draws are not patterned by accident.
        const auto enables = std::count(texts.begin(), texts.end(), "glEnable(GL_POLYGON_STIPPLE)");
        EXPECT_EQ(enables, c.pattern == 64 ? 0 : 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "glDisable(GL_POLYGON_STIPPLE)"), enables);
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
        EXPECT_EQ(ogl->current_color, red) << "the fill colour is the last one sent";
    }
}

// Unlike a call with too few points, this one still changes driver state: the scissor is set and
// the view key becomes the negated window id, although no vertex is sent.
TEST_F(DcAreaTest, AModeAboveThreeDrawsNothingButSetsScissorAndView) {
    HT_Rendition r = patterned_rendition(5, 4);
    HI_Modify_Window(r)->clip = {2, 30, 3, 40};
    const std::vector<HT_DCI_Point> square = {{4, 4, 0}, {20, 4, 0}, {20, 20, 0}, {4, 20, 0}};
    zp::Trace trace;
    HI_Draw_2DI_Polygon(device, &r, 4, square.data(), nullptr);
    EXPECT_EQ(trace.count("glDrawArrays"), 0u);
    EXPECT_EQ(trace.count("glScissor"), 1u);
    EXPECT_EQ(ogl->view_key, -r->window->id);
}

TEST_F(DcAreaTest, PolygonFillsWithItsColourOrTheRenditionColour) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Modify_Colors(r)->color = green;
    const std::vector<HT_Point> left = {{4, 4, 0}, {20, 4, 0}, {20, 20, 0}, {4, 20, 0}};
    const std::vector<HT_Point> right = {{30, 4, 0}, {50, 4, 0}, {40, 30, 0}};
    HI_Draw_DC_Polygon(device, &r, 4, left.data(), &yellow);
    HI_Draw_DC_Polygon(device, &r, 3, right.data(), nullptr);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(4, 4, 16, 16, rgba_of(yellow)));
    // The probe stays clear of the slanted edges: at y = 12, its upper limit, the triangle reaches
    // from about 33.1 to 46.9, and the probe covers 36 to 44.
    EXPECT_TRUE(probe_rect_rgba(36, 6, 8, 6, rgba_of(green)));
}

// Five points, three triangles side by side.
const std::vector<HT_Point> five_point_strip = {
    {4, 4, 0}, {4, 36, 0}, {24, 4, 0}, {24, 36, 0}, {44, 4, 0}};

// Triangle i is made of points i, i + 1 and i + 2, so n points need n - 2 colours, here three.
// Reading one per point would run past the end of the array.
TEST_F(DcAreaTest, ColorizedStripFillsTriangleIWithColourI) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    const std::vector<HT_RGB32> colors = {red, green, blue};  // none for points 3 and 4
    HI_Draw_DC_Colorized_Polytriangle(device, &r, 5, five_point_strip.data(), colors.data(), false);
    // Drawing from a colour array leaves GL's current colour undefined, so the remembered colour
    // must not keep its old value.
    EXPECT_EQ(ogl->current_color, 0u);
    finish_picture();
    // near each triangle's centroid
    EXPECT_TRUE(probe_rect_rgba(9, 13, 3, 3, rgba_of(red)));
    // The centroid of points 1, 2 and 3 is about (17.3, 25.3), inside this 3 x 3 probe.
    EXPECT_TRUE(probe_rect_rgba(16, 24, 3, 3, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(29, 13, 3, 3, rgba_of(blue)));
}

TEST_F(DcAreaTest, ColorizedStripWithOneColourTakesTheFirst) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    const HT_RGB32 only = yellow;
    // The flag at the end says there is a single colour, so only the first may be read. The
    // temporary vector lives until the end of the full expression, which is long enough for the
    // call.
    HI_Draw_DCI_Colorized_Polytriangle(
        device, &r, 4,
        std::vector<HT_DCI_Point>{{4, 4, 0}, {40, 4, 0}, {4, 30, 0}, {40, 30, 0}}.data(), &only,
        true);
    // One colour for the whole strip needs no array, so here the remembered colour remains valid,
    // unlike in the test above.
    EXPECT_EQ(ogl->current_color, yellow);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(4, 4, 36, 26, rgba_of(yellow)));
}

TEST_F(DcAreaTest, GouraudStripUnderAPatternOverTheContrastBackground) {
    clear_to(black);
    HT_Rendition r = patterned_rendition(7, 1);
    // red on the left edge, blue on the right: x = 4 .. 60, so pixel x has t = (x + 0.5 - 4) / 56
    const std::vector<HT_Point> strip = {{4, 4, 0}, {60, 4, 0}, {4, 36, 0}, {60, 36, 0}};
    // Strip order alternates left and right, so the colours alternate with it and the blend
    // depends on x alone.
    const std::vector<HT_RGB32> colors = {red, blue, red, blue};
    HI_Draw_DC_Gouraud_Polytriangle(device, &r, 4, strip.data(), colors.data());
    EXPECT_EQ(ogl->current_color, 0u);
    finish_picture();
    // Steps of 3 from row 6 still visit all eight rows of the pattern, and the bounds keep the
    // probes off the edges of the strip.
    for (int y = 6; y < 34; y += 3) {
        for (int x = 5; x < 59; x += 2) {
            // Sampled at the pixel centre: for x = 31, t is 27.5 / 56, about 0.491, which gives
            // red 130 and blue 125. Inked pixels show this blend, the gaps the blue contrast
            // colour.
            const double t = (x + 0.5 - 4) / 56;
            const RGBA between = {int(std::lround(255 * (1 - t))), 0, int(std::lround(255 * t)),
                                  255};
            if (!probe_pixel_rgba(x, y, ink(7, x, y) ? between : rgba_of(blue))) return;
        }
    }
}

TEST_F(DcAreaTest, ThePlainDrawAfterAColourArraySendsItsColour) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    const std::vector<HT_RGB32> colors = {white, white, white, white, white};
    HI_Draw_DC_Gouraud_Polytriangle(device, &r, 5, five_point_strip.data(), colors.data());
    // Started after the Gouraud strip, so the counts belong to the plain draw alone. It has to
    // send its colour and shade model again, because the strip before it changed both.
    zp::Trace trace;
    HI_Draw_DC_Polytriangle(device, &r, 5, five_point_strip.data());
    EXPECT_EQ(trace.count("glColor4ub"), 1u);
    EXPECT_EQ(trace.count("glShadeModel"), 1u) << "back to GL_FLAT";
    // Left on, the array would override the current colour, and the plain strip would take its
    // colours from the previous call.
    EXPECT_FALSE(ogl->color_array_on);
}

// The count is checked before anything else: the null colour pointers must not be followed, no GL
// call is made, not even for the scissor, and nothing is handed to the host.
TEST_F(DcAreaTest, FewerThanThreePointsDrawNothingAndReadNoColours) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    zp::Trace trace;
    HI_Draw_DC_Polytriangle(device, &r, 2, five_point_strip.data());
    HI_Draw_DC_Colorized_Polytriangle(device, &r, 2, five_point_strip.data(), nullptr, true);
    HI_Draw_2D_Gouraud_Polytriangle(device, &r, 1, five_point_strip.data(), nullptr);
    HI_Draw_DC_Polygon(device, &r, 2, five_point_strip.data(), nullptr);
    EXPECT_TRUE(trace.calls().empty());
    EXPECT_TRUE(HI_Journal().empty());
}

}  // namespace
