// Linestrips and markerstrips in a stereo window: every draw step once per eye
// with one eye switch between, the host path per eye, the eye they end on, and
// orthographic views drawn once for both eyes.
#include "test_stereo_support.h"
#include "test_strips_support.h"

namespace {

using StripStereoTest = StereoTest;

// The renditions and the expected places from eye_box and eye_pixel use this one setting; they
// must share it for the pictures to agree.
const Stereo_Setting setting{5, 0.5f};

// Points on the target plane; the two eyes see them shifted apart.
const std::vector<HT_Point> line_points = {{-0.8f, -0.2f, 0}, {0, -0.2f, 0}, {0.8f, -0.2f, 0}};

// Only which buffer is drawn and what is drawn, as short words.
std::vector<std::string> eye_steps(const zp::Trace& trace) {
    // Buffer selections are matched by their full text, so glDrawBuffer with another buffer leaves
    // no word, while draws are matched by name whatever their arguments. The words keep the order
    // of the calls, and "begin" apart from "draw" shows immediate mode.
    std::vector<std::string> out;
    for (const zp::GLCall& c : trace.calls()) {
        if (c.text == "glDrawBuffer(GL_BACK_LEFT)") out.push_back("left");
        if (c.text == "glDrawBuffer(GL_BACK_RIGHT)") out.push_back("right");
        if (c.name == "glDrawArrays" || c.name == "glDrawElements") out.push_back("draw");
        if (c.name == "glBegin") out.push_back("begin");
    }
    return out;
}

// The draw steps for a primitive that starts on the left eye with GL_BACK selected.
std::vector<std::string> steps(std::initializer_list<const char*> words) {
    return std::vector<std::string>(words.begin(), words.end());
}

// Each case is drawn from the same start, left eye and GL_BACK. A linestrip of one pass ends on
// the other eye; with two passes the second takes the eyes in reverse and returns to the first.
struct Step_Case {
    const char* what;
    std::function<void(const HT_Rendition&, const HT_Linestrip&)> give;
    std::vector<std::string> steps;
    bool ends_on_other_eye;
};

TEST_F(StripStereoTest, EveryLinestripDrawStepIsRepeatedForTheOtherEye) {
    const Step_Case cases[] = {
        {"solid, from arrays", [](const HT_Rendition&, const HT_Linestrip&) {},
         steps({"left", "draw", "right", "draw"}), true},
        {"opaque dashes: each pass for both eyes",
         [](const HT_Rendition& r, const HT_Linestrip&) {
             // Four draws need three buffer selections: left and right for the first pass, then
             // the second starts on the right eye without selecting it again and goes over to the
             // left.
             HI_Modify_Line(r)->pattern = 2;
             HI_Modify_Pattern_Style(r)->mode = 1;
         },
         steps({"left", "draw", "right", "draw", "draw", "left", "draw"}), false},
        {"segment colours through the emitter",
         [](const HT_Rendition&, const HT_Linestrip& l) {
             const HT_RGB32 c[2] = {green, blue};
             l->set_segment_colors(2, c);
         },
         steps({"left", "begin", "right", "begin"}), true},
        {"a strip list through the cache",
         [](const HT_Rendition&, const HT_Linestrip& l) {
             // The three points become a strip of two and a strip of one. The single point makes
             // no segment, so one draw for each eye remains.
             const int strips[2] = {2, 1};
             l->set_strips(2, strips);
         },
         steps({"left", "draw", "right", "draw"}), true},
    };
    for (const Step_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // every case starts on the left eye with GL_BACK selected
        const HT_Polyline mono_line = make_geometry<HT_Polyline>(line_points);
        // Without hidden surfaces an orthographic view is drawn once for both eyes, which leaves
        // GL_BACK selected. Otherwise a case would find the buffer of the eye on which the case
        // before ended, and a selection could be missing from its steps.
        HT_Rendition ortho = HI_Make_Rendition(width, height);
        Camera_Setup orthographic;
        orthographic.projection = 1;
        ortho.set_camera(make_camera(orthographic), false);
        HI_Modify_Window(ortho)->hidden_surfaces = false;
        HI_Draw_3D_Polyline(device, &ortho, &mono_line);
        // The case before may have ended on either eye, so the start is set by hand.
        ogl->left_eye = true;

        HT_Rendition r = stereo_rendition(setting, green);
        HT_Linestrip linestrip = make_geometry<HT_Linestrip>(line_points);
        c.give(r, linestrip);
        // Tracing begins only now, after the orthographic polyline, whose own draw would add a
        // step.
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        EXPECT_EQ(eye_steps(trace), c.steps);
        EXPECT_EQ(ogl->left_eye, !c.ends_on_other_eye);
        EXPECT_FALSE(ogl->stereo_pass);
        EXPECT_FALSE(ogl->back_buffer_selected);
        // The dashed case must leave no stipple behind for the next primitive.
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
        EXPECT_TRUE(HI_Journal().empty());
    }
}

TEST_F(StripStereoTest, ALinestripLandsWhereEachEyeSeesIt) {
    HT_Rendition r = stereo_rendition(setting, green);
    HT_Linestrip linestrip = make_geometry<HT_Linestrip>(line_points);
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &r, &linestrip);
    // one modelview between the eyes, the other eye's
    const std::vector<std::string> texts = trace.texts();
    // Matrix loads are counted from the first draw on, which leaves out those that set up the
    // first eye. The single one allowed is for the second eye, so the first eye's matrix is not
    // put back afterwards.
    const auto first = std::find(texts.begin(), texts.end(), "glDrawArrays(GL_LINE_STRIP, 0, 3)");
    ASSERT_NE(first, texts.end());
    EXPECT_EQ(std::count(first, texts.end(), "glLoadMatrixf(ptr)"), 1);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const Pixel_Box seen = lit_box(image_of(eye)),
                        expected = eye_box(line_points, setting, eye);
        EXPECT_TRUE(boxes_agree(seen, expected)) << "seen " << seen << ", expected " << expected;
    }
    EXPECT_NE(lit_box(left_image).left, lit_box(right_image).left) << "the eyes differ";
}

TEST_F(StripStereoTest, TheHostDrawsEachEyeWithItsRendition) {
    struct Case {
        const char* what;
        bool extras;  // else a pattern without stipple
    };
    for (const Case& c : {Case{"line pattern 4", false}, Case{"vertex extras", true}}) {
        SCOPED_TRACE(c.what);
        HI_Clear_Journal();
        HT_Rendition r = stereo_rendition(setting);
        HT_Linestrip linestrip = make_geometry<HT_Linestrip>(line_points);
        if (c.extras) {
            const HT_Parameter extras[3] = {};
            linestrip->set_vertex_extras(extras);
        } else {
            HI_Modify_Line(r)->pattern = 4;
        }
        // Either eye will do as the start. It is read before the draw, since the draw itself
        // changes it, and the expected order follows from it.
        const bool started_left = ogl->left_eye;
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        const std::vector<HI_Journal_Entry> journal = HI_Journal();
        ASSERT_EQ(journal.size(), 2u);
        // The host gets the device's own rendition for each eye in place of the caller's r; the
        // linestrip is passed on as it came.
        const HT_Rendition* first = started_left ? &ogl->left_rendition : &ogl->right_rendition;
        const HT_Rendition* second = started_left ? &ogl->right_rendition : &ogl->left_rendition;
        EXPECT_EQ(journal[0].raw, (std::vector<uintptr_t>{uintptr_t(device), uintptr_t(first),
                                                          uintptr_t(&linestrip)}));
        EXPECT_EQ(journal[1].raw, (std::vector<uintptr_t>{uintptr_t(device), uintptr_t(second),
                                                          uintptr_t(&linestrip)}));
        EXPECT_EQ(ogl->left_eye, !started_left) << "the host path ends on the other eye";
        EXPECT_EQ(trace.count("glDrawArrays") + trace.count("glBegin"), 0u);
        EXPECT_FALSE(ogl->stereo_pass);
    }
}

// without hidden surfaces; with them it is drawn once per eye
TEST_F(StripStereoTest, AnOrthographicLinestripIsDrawnOnceIntoBothBackBuffers) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    Camera_Setup orthographic;
    orthographic.projection = 1;
    r.set_camera(make_camera(orthographic), false);
    HI_Modify_Window(r)->hidden_surfaces = false;
    HI_Modify_Colors(r)->color = green;
    HT_Linestrip linestrip = make_geometry<HT_Linestrip>(line_points);
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &r, &linestrip);
    // One draw serves both eyes because GL_BACK writes to both back buffers in a stereo context.
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    EXPECT_EQ(ogl->stereo_key, 0) << "no eye renditions";
    finish_stereo_picture();
    // Checked first because two empty boxes could agree as well.
    EXPECT_FALSE(lit_box(left_image).empty());
    EXPECT_TRUE(boxes_agree(lit_box(left_image), lit_box(right_image)));
}

TEST_F(StripStereoTest, AMarkerstripDrawsOnceForEachEyeAndEndsOnTheOtherOne) {
    HT_Rendition r = stereo_rendition(setting, green);
    HT_Markerstrip markers = make_geometry<HT_Markerstrip>(line_points);
    const HT_RGB32 colors[3] = {red, green, blue};
    markers->set_vertex_colors(colors);
    const bool started_left = ogl->left_eye;
    zp::Trace trace;
    HI_Draw_3D_Markerstrip(device, &r, &markers);
    EXPECT_EQ(eye_steps(trace), started_left ? steps({"left", "draw", "right", "draw"})
                                             : steps({"right", "draw", "left", "draw"}));
    EXPECT_EQ(ogl->left_eye, !started_left);
    // OpenGL leaves its current colour undefined after a draw with the colour array on, so the
    // device may not go on relying on the colour it remembered; here that shows as 0.
    EXPECT_EQ(ogl->current_color, 0u);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        look_at(eye);
        // One pixel for each marker and no more: a draw that reached the wrong eye's buffer would
        // add shifted ones.
        EXPECT_EQ(lit_pixel_count(), 3);
        for (size_t k = 0; k < line_points.size(); ++k) {
            const HT_Point p = eye_pixel(line_points[k], setting, eye);
            EXPECT_TRUE(probe_pixel_rgba(int(p.x), int(p.y), rgba_of(colors[k]))) << k;
        }
    }
}

TEST_F(StripStereoTest, AMarkerstripTheHostDrawsGoesToItOncePerEye) {
    HT_Rendition r = stereo_rendition(setting);
    HI_Modify_Marker(r)->symbol = 1;
    HT_Markerstrip markers = make_geometry<HT_Markerstrip>(line_points);
    HI_Draw_3D_Markerstrip(device, &r, &markers);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].routine, "HD_Standard_Draw_3D_Markerstrip");
    // Argument 1 is the rendition and differs between the entries; argument 2 is the caller's own
    // markerstrip, still so in the second entry.
    EXPECT_NE(journal[0].raw[1], journal[1].raw[1]) << "one eye rendition each";
    EXPECT_EQ(journal[1].raw[2], uintptr_t(&markers));
}

}  // namespace
