// The stereo routines of the unlit 3D primitives: the passes of each eye in
// order, and what each eye's buffer shows.
#include "test_stereo_support.h"

namespace {

// These two colours are the blue and yellow that styled() sets as colour and contrast colour, so
// the expected calls and the rendition have to change together.
const std::string fill = "glColor4ub(0, 0, 255, 255)";
const std::string contrast = "glColor4ub(255, 255, 0, 255)";
const std::string left_buffer = "glDrawBuffer(GL_BACK_LEFT)";
const std::string right_buffer = "glDrawBuffer(GL_BACK_RIGHT)";
// 13107 is 0x3333, two bits set and two clear; the factor 2 stretches that to four pixels drawn
// and four skipped. 65535 has all sixteen bits set, so an enabled stipple with it still draws an
// unbroken line.
const std::string dashes = "glLineStipple(2, 13107)";
const std::string solid_line = "glLineStipple(1, 65535)";
const std::string line_on = "glEnable(GL_LINE_STIPPLE)";
const std::string line_off = "glDisable(GL_LINE_STIPPLE)";
// A bare name without arguments, so the expected lists show only that a pattern is loaded. Which
// one was loaded last is checked through ogl->polygon_stipple.
const std::string polygon_stipple = "glPolygonStipple";
const std::string area_on = "glEnable(GL_POLYGON_STIPPLE)";
const std::string area_off = "glDisable(GL_POLYGON_STIPPLE)";

// the row centre above the middle of the window at depth 5
const float row = 1.0f / 24;

const std::vector<HT_Point> line_points = {{-0.4f, row, 5}, {0.4f, row, 5}};
const std::vector<HT_Point> area_points = square(0, 0, 0.4f, 5);
// Strip order, not outline order: the first three points make one half of the square, the last
// three the other half.
const std::vector<HT_Point> strip_points = {
    {-0.4f, -0.4f, 5}, {-0.4f, 0.4f, 5}, {0.4f, -0.4f, 5}, {0.4f, 0.4f, 5}};
const std::vector<HT_Point> marker_points = {
    {-0.4f, row, 5}, {-0.2f, row, 5}, {0, row, 5}, {0.2f, row, 5}, {0.4f, row, 5}};

enum class Kind { polyline, polygon, polytriangle, polymarker };

// Binds each kind to its routine and to one fixed set of points. Tests that compute an expected
// place must use the same set.
Stereo_Call action(Kind kind) {
    switch (kind) {
        case Kind::polyline:
            return stereo_call<HT_Polyline, HI_Draw_3D_Polyline>("HD_Standard_Draw_3D_Polyline",
                                                                 line_points);
        case Kind::polygon:
            return stereo_call<HT_Polygon, HI_Draw_3D_Polygon>("HD_Standard_Draw_3D_Polygon",
                                                               area_points);
        case Kind::polytriangle:
            return stereo_call<HT_Polytriangle, HI_Draw_3D_Polytriangle>(
                "HD_Standard_Draw_3D_Polytriangle", strip_points);
        case Kind::polymarker:
            // Markers leave the switch for the return below it, which gives the function a result
            // on every path.
            break;
    }
    return stereo_call<HT_Polymarker, HI_Draw_3D_Polymarker>("HD_Standard_Draw_3D_Polymarker",
                                                             marker_points);
}

// One style and the exact calls it must produce. Calls that would repeat the current state are
// absent: a solid line sends its colour for the left eye only, because the same colour still holds
// when the right eye is drawn.
struct Pass_Case {
    const char* name;
    Kind kind;
    int pattern;  // line pattern for polylines, face pattern for areas
    int mode;
    std::vector<std::string> calls;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Pass_Case& c, std::ostream* os) {
    *os << c.name;
}

class StereoPasses : public StereoTest, public testing::WithParamInterface<Pass_Case> {};

std::string draw(const char* primitive, size_t n) {
    return std::string("glDrawArrays(") + primitive + ", 0, " + std::to_string(n) + ")";
}

// The counts are the sizes of the point sets above: 2 for the line, 4 for the area and the strip,
// 5 for the markers. These strings must stay above pass_cases, which copies them while the globals
// are initialised from top to bottom.
const std::string strip = draw("GL_LINE_STRIP", 2);
const std::string polygon = draw("GL_POLYGON", 4);
const std::string triangles = draw("GL_TRIANGLE_STRIP", 4);
const std::string points = draw("GL_POINTS", 5);

// The first eye is the left one; the mirror starts with line stipple 0,
// polygon stipple 64 and no colour.
const Pass_Case pass_cases[] = {
    {"solid_line", Kind::polyline, 0, 1, {left_buffer, fill, strip, right_buffer, strip}},
    {"dashed_opaque_line_keeps_the_stipple_on_and_solid_for_the_second_pre_pass",
     Kind::polyline,
     2,
     1,
     {left_buffer, contrast, strip, fill, dashes, line_on, strip, right_buffer, contrast,
      solid_line, strip, fill, dashes, strip, line_off}},
    {"dashed_line_of_mode_3_has_no_pre_pass",
     Kind::polyline,
     2,
     3,
     {left_buffer, fill, dashes, line_on, strip, right_buffer, strip, line_off}},
    {"solid_area_repeats_only_its_draw",
     Kind::polygon,
     64,
     1,
     {left_buffer, fill, polygon, right_buffer, polygon}},
    {"opaque_pattern_draws_background_and_pattern_for_each_eye",
     Kind::polygon,
     5,
     1,
     {left_buffer, contrast, polygon, polygon_stipple, area_on, fill, polygon, area_off,
      right_buffer, contrast, polygon_stipple, polygon, polygon_stipple, area_on, fill, polygon,
      area_off}},
    {"mode_beyond_3_draws_nothing_but_switches_the_eye",
     Kind::polygon,
     5,
     4,
     {left_buffer, right_buffer}},
    {"complemented_strip",
     Kind::polytriangle,
     3,
     2,
     {left_buffer, polygon_stipple, area_on, fill, triangles, area_off, right_buffer, area_on,
      triangles, area_off}},
    {"solid_strip",
     Kind::polytriangle,
     64,
     0,
     {left_buffer, fill, triangles, right_buffer, triangles}},
    {"markers_once_into_each_buffer",
     Kind::polymarker,
     0,
     0,
     {left_buffer, fill, points, right_buffer, points}},
};

// Takes the rendition by value and returns the styled one. The pattern number goes to the line for
// polylines and to the face for every other kind, markers included.
HT_Rendition styled(HT_Rendition r, const Pass_Case& c) {
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = blue;
    colors->contrast_color = yellow;
    if (c.kind == Kind::polyline)
        HI_Modify_Line(r)->pattern = c.pattern;
    else
        HI_Modify_Face(r)->pattern = c.pattern;
    HI_Modify_Pattern_Style(r)->mode = c.mode;
    return r;
}

// In the opaque dashed case the left eye draws a solid contrast line, then the dashes over it. The
// stipple is still enabled when the right eye starts, so its contrast line needs the solid pattern
// loaded first and the dashes loaded again after it.
TEST_P(StereoPasses, EachEyeGetsThePassesInOrder) {
    const Pass_Case& c = GetParam();
    HT_Rendition r = styled(stereo_rendition({5, 1}), c);
    // Forgets the current colour, so that the first pass has to send its own and the recorded list
    // does not depend on what was drawn before.
    ogl->current_color = 0;
    zp::Trace trace;
    action(c.kind).draw(device, r);
    EXPECT_EQ(pass_calls(trace), c.calls);
    EXPECT_EQ(trace.count("glVertexPointer"), 1u) << "one pointer for both eyes";
    EXPECT_FALSE(ogl->left_eye) << "the right eye is current afterwards";
    if (c.kind == Kind::polygon || c.kind == Kind::polytriangle) {
        // The pattern the mirror must hold at the end. It stays 64 when nothing is stippled, is
        // the pattern itself up to mode 1, and its bitwise complement in modes 2 and 3: pattern 3
        // in mode 2 gives -3 - 1 = -4. Complements are negative, so they cannot be mistaken for a
        // plain pattern.
        const int stipple = c.mode > 3 || c.pattern == 64 ? 64
                            : c.mode <= 1                 ? c.pattern
                                                          : -c.pattern - 1;
        EXPECT_EQ(ogl->polygon_stipple, stipple);
    }
    EXPECT_TRUE(HI_Journal().empty());
}

INSTANTIATE_TEST_SUITE_P(Stereo, StereoPasses, testing::ValuesIn(pass_cases),
                         [](const testing::TestParamInfo<Pass_Case>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the list and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

struct Picture_Case {
    const char* name;
    Kind kind;
    // Used only to compute the expected boxes; action() draws its own points, and the two must be
    // the same set.
    std::vector<HT_Point> points;
};

void PrintTo(const Picture_Case& c, std::ostream* os) {
    *os << c.name;
}

class StereoPictures : public StereoTest, public testing::WithParamInterface<Picture_Case> {};

// Compares the bounding box of the lit pixels in each eye's image with the box of the points
// projected through that eye's camera.
TEST_P(StereoPictures, EachEyeShowsThePrimitiveWhereItsCameraSeesIt) {
    const Picture_Case& c = GetParam();
    const Stereo_Setting s{5, 0.5f};
    HT_Rendition r = stereo_rendition(s, green);
    action(c.kind).draw(device, r);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const Pixel_Box drawn = lit_box(image_of(eye)), expected = eye_box(c.points, s, eye);
        EXPECT_TRUE(boxes_agree(drawn, expected)) << "drawn " << drawn << ", expected " << expected;
    }
    // Without this check, equal expected boxes would let one picture copied into both buffers
    // pass.
    const Pixel_Box left = eye_box(c.points, s, Eye::left);
    const Pixel_Box right = eye_box(c.points, s, Eye::right);
    EXPECT_GT(right.left, left.right) << "the eyes' pictures lie apart: the case shows the eyes";
}

INSTANTIATE_TEST_SUITE_P(
    Stereo, StereoPictures,
    testing::Values(Picture_Case{"polyline", Kind::polyline, line_points},
                    Picture_Case{"polygon", Kind::polygon, area_points},
                    Picture_Case{"polytriangle", Kind::polytriangle, strip_points},
                    Picture_Case{"polymarker", Kind::polymarker, marker_points}),
    [](const testing::TestParamInfo<Picture_Case>& info) { return std::string(info.param.name); });

TEST_F(StereoTest, EveryMarkerLandsOnceInEachBuffer) {
    const Stereo_Setting s{5, 0.5f};
    HT_Rendition r = stereo_rendition(s, green);
    action(Kind::polymarker).draw(device, r);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        look_at(eye);
        EXPECT_EQ(lit_pixel_count(), int(marker_points.size()));
    }
}

TEST_F(StereoTest, AnOpaqueDashedLineIsUnbrokenInBothEyes) {
    const Stereo_Setting s{5, 1};
    // styled() reads only the kind, pattern and mode, so the name and the calls stay empty.
    HT_Rendition r = styled(stereo_rendition(s), {"", Kind::polyline, 2, 1, {}});
    action(Kind::polyline).draw(device, r);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const zp::Image& image = image_of(eye);
        const Pixel_Box box = lit_box(image);
        ASSERT_FALSE(box.empty());
        // Dashes are blue and gaps yellow. A background pixel inside the line counts among the
        // others, which is what a contrast line drawn with the dash pattern would leave.
        int dashes = 0, gaps = 0, others = 0;
        for (int x = box.left; x <= box.right; ++x) {
            // The mask drops the top byte. Red is in the lowest byte, so blue reads 0xFF0000 and
            // yellow 0x00FFFF.
            const uint32_t p = image.pixel(x, box.bottom) & 0xFFFFFF;
            if (p == 0xFF0000u)
                ++dashes;
            else if (p == 0x00FFFFu)
                ++gaps;
            else
                ++others;
        }
        EXPECT_EQ(others, 0) << "every pixel of the line is a dash or a gap";
        EXPECT_GT(dashes, 0);
        EXPECT_GT(gaps, 0) << "the second eye's pre-pass is solid under the enabled stipple";
    }
}

// A stipple is aligned to the window: pixel (x, y) takes bit 7 - x % 8 of the
// host pattern's row y % 8, and a set bit there is a gap in the pattern.
bool host_gap(int pattern, int x, int y) {
    // For x = 10 the column is 2 and the shift 5, so the leftmost pixel of each group of eight
    // takes the top bit. Coordinates must not be negative, or the remainders would be too.
    return (REVIV.face_patterns[pattern][y % 8] >> (7 - x % 8) & 1) != 0;
}

TEST_F(StereoTest, AnOpaquePatternLandsOnTheHostPatternInBothEyes) {
    const int pattern = 5;
    HT_Rendition r = styled(stereo_rendition({5, 1}), {"", Kind::polygon, pattern, 1, {}});
    action(Kind::polygon).draw(device, r);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        look_at(eye);
        const Pixel_Box box = lit_box(front);
        ASSERT_FALSE(box.empty());
        bool ok = true;
        // Leaves out the outermost pixels of the box and stops at the first mismatch. Gaps must
        // show the yellow background pass, all other pixels the blue pattern pass.
        for (int y = box.bottom + 1; y < box.top && ok; ++y)
            for (int x = box.left + 1; x < box.right && ok; ++x)
                ok = probe_pixel_rgba(x, y, rgba_of(host_gap(pattern, x, y) ? yellow : blue));
    }
}

}  // namespace
