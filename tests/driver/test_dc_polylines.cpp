// Device-coordinate polylines: stipple runs, the opaque pre-pass, per-segment
// and per-vertex colours, line widths, and the state they leave behind.
#include "test_dc_calls.h"

#include <algorithm>
#include <cmath>

namespace {

using DcPolylineTest = DcTest;

const HT_RGB32 black = rgb32(0, 0, 0), white = rgb32(255, 255, 255), red = rgb32(255, 0, 0),
               green = rgb32(0, 255, 0), blue = rgb32(0, 0, 255), grey = rgb32(90, 90, 90);

// Pixel centres, so the fragments are pixels 2 to 61 of the row whatever the edge rule.
std::vector<HT_Point> row_line(int row) {
    // The half pixel puts the line in the middle of its row: row 10 gives y = 10.5.
    return {{2.5f, float(row) + 0.5f, 0}, {62.5f, float(row) + 0.5f, 0}};
}

// White is the ink and blue the contrast colour, so that ink, filled gaps and the black background
// can be told apart. The size is written out because a free function has no access to the
// fixture's width and height.
HT_Rendition styled_line(int pattern, int mode) {
    HT_Rendition r = HI_Make_Rendition(64, 48);
    HI_Modify_Line(r)->pattern = pattern;
    HI_Modify_Pattern_Style(r)->mode = mode;
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = white;
    colors->contrast_color = blue;
    return r;
}

struct Stipple_Case {
    int pattern, mode;
    // True where the gaps must come out blue, false where the black background must stay visible.
    bool gaps_in_contrast;
};

// the line-stipple table as the driver is given it: factor, then pattern, first bit first
const OGL_Line_Stipple stipples[4] = {{1, 0xFFFF}, {2, 0x1F1F}, {2, 0x3333}, {2, 0x31FF}};

TEST_F(DcPolylineTest, StippleRunsFollowFactorAndPatternAndOnlyModeOneFillsTheGaps) {
    clear_to(black);
    // Mode 1 fills the gaps of patterns 1 to 3, while modes 0, 2 and 3 leave them open. The last
    // case pairs mode 1 with the solid pattern, which has no gaps to fill.
    const Stipple_Case cases[] = {{1, 0, false}, {2, 0, false}, {3, 0, false},
                                  {1, 1, true},  {2, 1, true},  {3, 1, true},
                                  {2, 2, false}, {2, 3, false}, {0, 1, false}};
    int row = 2;
    for (const Stipple_Case& c : cases) {
        HT_Rendition r = styled_line(c.pattern, c.mode);
        const std::vector<HT_Point> line = row_line(row);
        // The nine lines go into one picture, five rows apart from row 2 to row 42. The checking
        // loop below steps through the rows in the same way, so both steps must change together.
        HI_Draw_DC_Polyline(device, &r, 2, line.data());
        row += 5;
    }
    finish_picture();
    row = 2;
    for (const Stipple_Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern) + ", mode " + std::to_string(c.mode));
        const OGL_Line_Stipple& s = stipples[c.pattern];
        for (int x = 2; x <= 61; ++x) {
            // The stipple starts at bit 0 on the line's first pixel, x = 2, and each bit lasts
            // `factor` pixels. For pattern 2 (factor 2, 0x3333) x = 2 to 5 use bits 0 and 1 and
            // are on; x = 6 gives (6 - 2) / 2 = 2, a clear bit, so a gap begins there.
            const bool on = (s.pattern >> ((x - 2) / s.factor % 16)) & 1;
            const RGBA expected = on ? rgba_of(white) : rgba_of(c.gaps_in_contrast ? blue : black);
            // Stops at the first wrong pixel of a row, because a shifted run would otherwise fail
            // again and again along it.
            if (!probe_pixel_rgba(x, row, expected)) break;
        }
        EXPECT_TRUE(probe_pixel_rgba(30, row + 1, rgba_of(black))) << "one pixel wide";
        row += 5;
    }
}

struct Pass_Case {
    int pattern, mode;
    size_t draws;
};

TEST_F(DcPolylineTest, OpaquePatternedLineIsTwoDrawsAndTheStippleIsOffAfterwards) {
    // A second draw is expected only where a pattern with gaps meets mode 1, the case {2, 1, 2}.
    // The solid pattern under mode 1 and pattern 2 under modes 3 and 0 take one draw.
    const Pass_Case cases[] = {{0, 1, 1}, {2, 1, 2}, {2, 3, 1}, {2, 0, 1}, {3, 2, 1}};
    const std::vector<HT_Point> line = row_line(10);
    for (const Pass_Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern) + ", mode " + std::to_string(c.mode));
        HT_Rendition r = styled_line(c.pattern, c.mode);
        zp::Trace trace;
        HI_Draw_2D_Polyline(device, &r, 2, line.data());
        EXPECT_EQ(trace.count("glDrawArrays"), c.draws);
        const auto texts = trace.texts();
        // Comparing the two counts, not fixed numbers, lets one check serve the solid pattern and
        // the stippled ones alike.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "glEnable(GL_LINE_STIPPLE)"),
                  std::count(texts.begin(), texts.end(), "glDisable(GL_LINE_STIPPLE)"));
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
        // The driver's record keeps the pattern although stippling is off in OpenGL. That record
        // is what lets a following line with the same pattern do without another glLineStipple.
        EXPECT_EQ(ogl->line_stipple, c.pattern);
    }
}

TEST_F(DcPolylineTest, TheSameStippleIsNotSentAgain) {
    HT_Rendition r = styled_line(2, 0);
    const std::vector<HT_Point> line = row_line(10);
    zp::Trace trace;
    HI_Draw_DC_Polyline(device, &r, 2, line.data());
    HI_Draw_DC_Polyline(device, &r, 2, line.data());
    ASSERT_EQ(trace.count("glLineStipple"), 1u);
    // The trace writes the pattern in decimal: 13107 is 0x3333, the entry for pattern 2 in the
    // table above, with its factor 2.
    EXPECT_EQ(trace.named("glLineStipple")[0].text, "glLineStipple(2, 13107)");
    EXPECT_EQ(trace.count("glColor4ub"), 1u);
    EXPECT_EQ(trace.count("glViewport"), 1u);
}

TEST_F(DcPolylineTest, ColorizedSegmentsTakeTheirOwnColours) {
    clear_to(black);
    // Four points make three segments, and segment i runs from point i to point i + 1 in
    // colors[i]. That is why three colours are enough.
    const std::vector<HT_Point> points = {
        {2.5f, 10.5f, 0}, {22.5f, 10.5f, 0}, {42.5f, 10.5f, 0}, {62.5f, 10.5f, 0}};
    const std::vector<HT_RGB32> colors = {red, green, blue};  // no colour for the last point
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Draw_DC_Colorized_Polyline(device, &r, 4, points.data(), colors.data(), false);
    EXPECT_EQ(ogl->current_color, 0u) << "a colour-array draw leaves the colour unknown";

    const std::vector<HT_Point> single = {{2.5f, 30.5f, 0}, {32.5f, 30.5f, 0}, {62.5f, 30.5f, 0}};
    // The last argument is single_color. With it set, colors[0] goes out as the current colour, so
    // the driver knows the colour afterwards, unlike after the colour-array draw above.
    HI_Draw_DC_Colorized_Polyline(device, &r, 3, single.data(), colors.data(), true);
    EXPECT_EQ(ogl->current_color, red);
    finish_picture();
    // The segments meet at x = 22.5 and 42.5. Each probe is 16 pixels wide and starts two pixels
    // inside its segment, so the joints themselves are not judged.
    EXPECT_TRUE(probe_rect_rgba(4, 10, 16, 1, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(24, 10, 16, 1, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(44, 10, 16, 1, rgba_of(blue)));
    EXPECT_TRUE(probe_rect_rgba(2, 30, 60, 1, rgba_of(red))) << "single_color: colors[0] for all";
}

TEST_F(DcPolylineTest, TheNextPlainLineSendsItsColourAfterAColourArray) {
    const std::vector<HT_Point> line = row_line(10);
    const std::vector<HT_RGB32> colors = {white, white};
    HT_Rendition r = HI_Make_Rendition(width, height);
    // Puts white into the driver's colour record. The arrays below are white too, so a driver that
    // trusted the old record after an array draw would leave out glColor4ub, and the count of 1
    // would fail.
    HI_Draw_DC_Polyline(device, &r, 2, line.data());
    for (bool gouraud : {false, true}) {
        if (gouraud)
            HI_Draw_DC_Gouraud_Polyline(device, &r, 2, line.data(), colors.data());
        else
            HI_Draw_DC_Colorized_Polyline(device, &r, 2, line.data(), colors.data(), false);
        // Started after the array draw, so both counts belong to the plain line alone. That line
        // also puts white back on record for the second round.
        zp::Trace trace;
        HI_Draw_DC_Polyline(device, &r, 2, line.data());
        EXPECT_EQ(trace.count("glColor4ub"), 1u) << (gouraud ? "after Gouraud" : "after Colorized");
        EXPECT_EQ(trace.count("glDisableClientState"), 1u) << "the colour array goes off";
    }
}

TEST_F(DcPolylineTest, GouraudLineInterpolatesItsEndColours) {
    clear_to(black);
    const std::vector<HT_Point> line = row_line(10);
    const std::vector<HT_RGB32> colors = {red, blue};
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Draw_DC_Gouraud_Polyline(device, &r, 2, line.data(), colors.data());
    // Smooth shading is what blends the ends; flat shading would give the whole segment one
    // colour.
    EXPECT_EQ(ogl->shade_model, GLenum(GL_SMOOTH));
    finish_picture();
    for (int x : {2, 17, 32, 47, 61}) {
        // t is the position of the pixel centre along the 60 pixels of the line. For x = 17 it is
        // 15 / 60 = 0.25, which gives red 191 and blue 64.
        const double t = (x + 0.5 - 2.5) / 60.0;  // x = 32 is the midpoint
        const int r_ = int(std::lround(255 * (1 - t))), b = int(std::lround(255 * t));
        EXPECT_TRUE(probe_pixel_rgba(x, 10, {r_, 0, b, 255}));
    }
}

TEST_F(DcPolylineTest, ConsecutiveTwoDLinesSetTheScissorOnceAndADcLineSwitchesItOff) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    // The clip lists left, right, bottom, top, with right and top included. The scissor is
    // therefore 40 - 5 + 1 = 36 wide and 30 - 6 + 1 = 25 high, as checked below.
    HI_Modify_Window(r)->clip = {5, 40, 6, 30};
    const std::vector<HT_Point> line = row_line(10);
    zp::Trace trace;
    HI_Draw_2D_Polyline(device, &r, 2, line.data());
    // The temporary vector lives until the end of the full expression, so its data stays valid
    // during the call.
    HI_Draw_2DI_Polyline(device, &r, 2, std::vector<HT_DCI_Point>{{2, 8, 0}, {60, 8, 0}}.data());
    ASSERT_EQ(trace.count("glScissor"), 1u);
    EXPECT_EQ(trace.named("glScissor")[0].text, "glScissor(5, 6, 36, 25)");
    EXPECT_TRUE(ogl->scissor_test_on);
    // The same rendition with the same clip: a DC line ignores the rectangle, so the scissor left
    // on by the 2D lines has to go off.
    HI_Draw_DC_Polyline(device, &r, 2, line.data());
    EXPECT_FALSE(ogl->scissor_test_on);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DcPolylineTest, WideLinesAndAWeightBelowOneAfterThem) {
    clear_to(black);
    HT_Rendition wide = HI_Make_Rendition(width, height);
    HI_Modify_Line(wide)->weight = 5;
    HT_Rendition hairline = HI_Make_Rendition(width, height);
    HI_Modify_Line(hairline)->weight = 0;
    zp::Trace trace;
    const std::vector<HT_Point> upper = row_line(30), lower = row_line(10);
    // The wide line must come first. Only then would a width of 0, refused by OpenGL, leave the
    // second line visibly five pixels wide.
    HI_Draw_DC_Polyline(device, &wide, 2, upper.data());
    HI_Draw_DC_Polyline(device, &hairline, 2, lower.data());
    ASSERT_EQ(trace.count("glLineWidth"), 2u);
    EXPECT_EQ(trace.named("glLineWidth")[0].text, "glLineWidth(5)");
    EXPECT_EQ(trace.named("glLineWidth")[1].text, "glLineWidth(1)")
        << "OpenGL refuses 0 and would keep drawing five pixels wide";
    finish_picture();
    // Five pixels around row 30 are rows 28 to 32, so rows 27 and 33 must have stayed black.
    EXPECT_TRUE(probe_rect_rgba(10, 28, 40, 5, rgba_of(white)));
    EXPECT_TRUE(probe_pixel_rgba(30, 27, rgba_of(black)));
    EXPECT_TRUE(probe_pixel_rgba(30, 33, rgba_of(black)));
    EXPECT_TRUE(probe_rect_rgba(10, 10, 40, 1, rgba_of(white)));
    EXPECT_TRUE(probe_pixel_rgba(30, 9, rgba_of(black)));
    EXPECT_TRUE(probe_pixel_rgba(30, 11, rgba_of(black)));
}

TEST_F(DcPolylineTest, FewerThanTwoPointsDrawNothingAndReadNoColours) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    const HT_Point one[1] = {{3, 3, 0}};
    const HT_DCI_Point dci_one[1] = {{3, 3, 0}};
    zp::Trace trace;
    HI_Draw_DC_Polyline(device, &r, 1, one);
    // The colour pointers are null on purpose: the point count has to be checked before a colour
    // is read. Counts 1 and 0 are spread over plain, colorized and Gouraud lines.
    HI_Draw_2D_Colorized_Polyline(device, &r, 1, one, nullptr, true);
    HI_Draw_DCI_Colorized_Polyline(device, &r, 0, dci_one, nullptr, false);
    HI_Draw_2DI_Gouraud_Polyline(device, &r, 1, dci_one, nullptr);
    // Not even the view may be set up for such a line, and the host must not be given it either.
    EXPECT_TRUE(trace.calls().empty());
    EXPECT_TRUE(HI_Journal().empty());
}

}  // namespace
