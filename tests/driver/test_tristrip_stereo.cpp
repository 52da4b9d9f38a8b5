// Tristrips in a stereo window: perspective views drawn once per eye, each
// drawing step switching the eye once; other cameras drawn once to both.
#include "test_stereo_support.h"
#include "test_tristrip_support.h"

namespace {

// Compared whole with the recorded text of a call, so the spelling has to match the trace's own
// form, function name and argument without spaces.
const std::string left_buffer = "glDrawBuffer(GL_BACK_LEFT)";
const std::string right_buffer = "glDrawBuffer(GL_BACK_RIGHT)";

// at depth 5, where both eyes see it
const std::vector<HT_Point> strip_points = zigzag(4, -0.4f, 0.8f, -0.4f, 0.4f, 5);

class TristripStereoTest : public StereoTest {
  protected:
    // the drawing calls and buffer selections, in order
    static std::vector<std::string> sequence(const zp::Trace& trace) {
        std::vector<std::string> out;
        for (const zp::GLCall& c : trace.calls()) {
            // A buffer selection is kept with its argument, because that tells which eye follows.
            // Drawing calls are kept by name alone, so vertex counts and pointers don't matter to
            // the comparison.
            if (c.name == "glDrawBuffer") out.push_back(c.text);
            if (c.name == "glDrawArrays" || c.name == "glDrawElements" || c.name == "glBegin")
                out.push_back(c.name);
        }
        return out;
    }

    void expect_both_eyes_lit() {
        // The picture has to be finished before left_image and right_image are read.
        finish_stereo_picture();
        EXPECT_FALSE(lit_box(left_image).empty());
        EXPECT_FALSE(lit_box(right_image).empty());
    }
};

struct Stereo_Case {
    const char* what;
    int pattern, mode;
    std::vector<int> strips;  // empty: one natural strip
    bool facet_colors;
    std::vector<std::string> calls;
    // The expected ogl->left_eye after the draw, which starts from true. One drawing step switches
    // once and ends on the right eye, giving false; the two steps of an opaque pattern switch
    // twice and come back to the left, giving true.
    bool same_eye_after;
};

TEST_F(TristripStereoTest, EveryDrawingStepRunsForOneEyeThenTheOther) {
    // A multi-draw call is not among the names sequence() collects. Without the extension the
    // strip set shows up as one glDrawElements per strip and eye, four in all.
    drop_extension("GL_EXT_multi_draw_arrays");
    const Stereo_Case cases[] = {
        {"solid",
         HT_SOLID_FACE_PATTERN,
         0,
         {},
         false,
         {left_buffer, "glDrawArrays", right_buffer, "glDrawArrays"},
         false},
        // the main pass starts on the eye the contrast pass ended on
        {"opaque pattern",
         5,
         1,
         {},
         false,
         {left_buffer, "glDrawArrays", right_buffer, "glDrawArrays", "glDrawArrays", left_buffer,
          "glDrawArrays"},
         true},
        {"two strips from the cache",
         HT_SOLID_FACE_PATTERN,
         0,
         {4, 3},
         false,
         {left_buffer, "glDrawElements", "glDrawElements", right_buffer, "glDrawElements",
          "glDrawElements"},
         false},
        {"facet colours through an emitter",
         HT_SOLID_FACE_PATTERN,
         0,
         {},
         true,
         {left_buffer, "glBegin", right_buffer, "glBegin"},
         false},
    };
    for (const Stereo_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = stereo_rendition({1, 1}, blue);
        HI_Modify_Face(r)->pattern = c.pattern;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        HI_Modify_Colors(r)->contrast_color = yellow;
        std::vector<HT_Point> p = strip_points;
        std::vector<int> strips;
        if (!c.strips.empty()) {
            // Strip lengths {4, 3} need seven vertices: the four of strip_points and three more at
            // x = 0.5, 0.5 and 0.7, clear of the first strip, which ends at x = 0.4.
            for (const HT_Point& q : zigzag(3, 0.5f, 0.2f, -0.4f, 0.4f, 5)) p.push_back(q);
            strips = c.strips;
        }
        HT_Tristrip t = make_tristrip(p, strips);
        if (c.facet_colors) {
            const HT_RGB32 facet[2] = {red, green};
            t->set_segment_colors(2, facet);
        }
        // Both flags are forced before each case. The start on the left eye fixes the order in
        // calls and the meaning of same_eye_after, and back_buffer_selected starts true so that
        // the check below shows the draw itself cleared it.
        ogl->left_eye = true;
        ogl->back_buffer_selected = true;
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        EXPECT_EQ(sequence(trace), c.calls);
        EXPECT_EQ(ogl->left_eye, c.same_eye_after);
        EXPECT_FALSE(ogl->stereo_pass);
        EXPECT_FALSE(ogl->back_buffer_selected);
        // An empty journal means that no host routine stood in for the driver, unlike in the
        // pattern 80 test below.
        EXPECT_TRUE(HI_Journal().empty());
        finish_stereo_picture();
        // The expected box is computed from p, so it takes in the second strip's points where a
        // case has them.
        for (Eye eye : {Eye::left, Eye::right})
            EXPECT_TRUE(boxes_agree(lit_box(image_of(eye)), eye_box(p, {1, 1}, eye)))
                << eye_name(eye) << ": " << lit_box(image_of(eye)) << " against "
                << eye_box(p, {1, 1}, eye);
        // The next case needs an open and empty picture: pixels left from this one would widen the
        // boxes that lit_box measures. picture_open is set by hand to keep the fixture's record in
        // step.
        begin_picture();
        picture_open = true;
        clear();
    }
}

// Without hidden surfaces nothing but the draw is sent (with them, see
// StereoTest.OrthographicViewsWithHiddenSurfacesDrawOncePerEye).
TEST_F(TristripStereoTest, AnOrthographicCameraDrawsOnceToBothBackBuffers) {
    Camera_Setup camera;
    camera.projection = 1;
    camera.field_width = camera.field_height = 4;
    HT_Rendition r = view_rendition(width, height, camera, {0, width, 0, height});
    HI_Modify_Window(r)->hidden_surfaces = false;
    const HT_Tristrip t = make_tristrip(strip_points);
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &r, &t);
    // sequence() would list a glDrawBuffer too, so the single entry also shows that no eye was
    // selected.
    EXPECT_EQ(sequence(trace), std::vector<std::string>{"glDrawArrays"});
    expect_both_eyes_lit();
}

TEST_F(TristripStereoTest, TheHostDrawsEachEyeWithItsRenditionWhenOpenGLCannot) {
    HT_Rendition r = stereo_rendition({1, 1});
    HI_Modify_Face(r)->pattern = 80;
    const HT_Tristrip t = make_tristrip(strip_points);
    // Starting on the left eye makes the left rendition the first journal entry and lets one
    // switch end on false.
    ogl->left_eye = true;
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &r, &t);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    // Asserted rather than expected, since the entries are indexed next.
    ASSERT_EQ(journal.size(), 2u);
    // The host is given the device's own per-eye renditions, not the caller's r, while device and
    // tristrip are passed through as they came.
    EXPECT_EQ(journal[0].raw[1], uintptr_t(&ogl->left_rendition));
    EXPECT_EQ(journal[1].raw[1], uintptr_t(&ogl->right_rendition));
    for (const HI_Journal_Entry& e : journal) {
        EXPECT_EQ(e.routine, "HD_Standard_Draw_3D_Tristrip");
        EXPECT_EQ(e.raw[0], uintptr_t(device));
        EXPECT_EQ(e.raw[2], uintptr_t(&t));
    }
    EXPECT_EQ(draw_call_count(trace), 0u);
    EXPECT_FALSE(ogl->left_eye) << "the host path switches the eye once";
    EXPECT_FALSE(ogl->stereo_pass);
}

}  // namespace
