// Stereo views: the eye cameras and renditions made from the host's rendition,
// where each eye's picture lands, the eye protocol between primitives, the host
// path once per eye, and orthographic views drawn once for both eyes.
#include "test_stereo_support.h"

namespace {

// a square facing the camera at depth z
std::vector<HT_Point> far_square(float half = 0.4f, float z = 5) {
    // The default depth of 5 lies behind the target plane z = 0, ten units from the default eye at
    // z = -5, so a turn of the cameras moves the square apart in the two pictures. With separation
    // 5 and convergence 1 its centre lands at x = 22.4 for the left eye and 41.6 for the right.
    return square(0, 0, half, z);
}

// Draws through the host's dispatch, so the stereo handling runs as it does for a host action. The
// polygon lives for this one call, so nothing may be compared with its address afterwards.
void draw_polygon(HT_Device_Data* device, const HT_Rendition& r, const std::vector<HT_Point>& p) {
    const HT_Polygon polygon = make_geometry<HT_Polygon>(p);
    HI_Draw_3D_Polygon(device, &r, &polygon);
}

// The cast is unchecked and holds for a camera record of precision 1. The host cameras in these
// tests are single precision records, so this must be given an eye camera and not the host's.
const HT_Camera_Double_Data& double_camera(const HT_Camera& camera) {
    return *static_cast<const HT_Camera_Double_Data*>(camera.data);
}

// Draws one polygon per case, because the eye cameras come into being while a primitive is drawn,
// then compares both with values worked out from the settings. The host's camera must come through
// with the same record, id and obliquity.
TEST_F(StereoTest, EyeCamerasAreOffsetAndTurnedBySeparationAndConvergence) {
    struct Case {
        const char* what;
        Stereo_Setting setting;
        HT_Camera_Obliquity obliquity;  // of the host's camera
    };
    // Separation 5 gives an offset of 0.8 and a turn of atan(0.16), about 0.159. Convergence
    // scales the sideways move and leaves the turn alone: at 1 the cameras stay at x = 0, at 0
    // they move by the full 0.8. Separation 2.5 with convergence 0.5 gives offset 0.4, move 0.2
    // and turn atan(0.08).
    const Case cases[] = {
        {"no separation: both eyes see the mono camera", {0, 0.5f}, {0, 0}},
        {"full convergence: turned, not moved", {5, 1}, {0, 0}},
        {"no convergence: moved by the whole offset", {5, 0}, {0, 0}},
        {"half convergence", {2.5f, 0.5f}, {0, 0}},
        {"an oblique camera keeps its obliquity beside the turn", {5, 1}, {0.1f, -0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = stereo_rendition(c.setting);
        HT_Camera camera = make_camera({});
        static_cast<HT_Camera_Single_Data*>(camera.data)->obliquity = c.obliquity;
        r.set_camera(camera, false);
        // The record's address and id are noted before drawing; a copy made on write would show in
        // the first, a change in place in the second.
        const HT_Camera_Data* host_camera = r->window->camera.data;
        const int host_camera_id = host_camera->id;

        draw_polygon(device, r, far_square());

        const double s = c.setting.offset(), k = 1.0 - c.setting.convergence;
        // The 5.0 is the distance from the default eye to its target, so a case with another
        // camera position would need its own distance here.
        const double theta = std::atan2(s, 5.0);
        struct Expected {
            const HT_Camera& camera;
            double sign;  // the left eye turns by -theta and moves right
        };
        // The references bind to the device's own handles, so this list must be built after the
        // draw that fills them.
        for (const Expected& e : {Expected{ogl->left_camera, -1}, Expected{ogl->right_camera, 1}}) {
            ASSERT_NE(e.camera.data, nullptr);
            // Must hold before double_camera reads the record, as its cast relies on it.
            ASSERT_EQ(e.camera->precision, 1);
            EXPECT_NE(e.camera.data, host_camera) << "each eye has a camera of its own";
            const HT_Camera_Double_Data& eye = double_camera(e.camera);
            // The turn is added to the host's obliquity: for 0.1 and a turn of 0.159 the left eye
            // gets about -0.059 and the right 0.259. The float 0.1f is widened to double and not
            // written as 0.1, since the two differ by about 1.5e-9, far more than the tolerance.
            EXPECT_NEAR(eye.obliquity.x, double(c.obliquity.x) + e.sign * theta, 1e-12);
            EXPECT_NEAR(eye.obliquity.y, double(c.obliquity.y), 1e-12);
            // Position and target move by the same amount, so the line of sight stays parallel to
            // the host's. The left eye has sign -1 and so moves to positive x.
            EXPECT_NEAR(eye.position.x, -e.sign * k * s, 1e-12);
            EXPECT_NEAR(eye.target.x, -e.sign * k * s, 1e-12);
            EXPECT_NEAR(eye.position.z, -5.0, 1e-12);
            EXPECT_NEAR(eye.target.z, 0.0, 1e-12);
        }
        EXPECT_NE(ogl->left_camera.data, ogl->right_camera.data);
        EXPECT_EQ(r->window->camera.data, host_camera) << "the host's camera is not changed";
        EXPECT_EQ(host_camera->id, host_camera_id);
        EXPECT_EQ(static_cast<const HT_Camera_Single_Data*>(host_camera)->obliquity.x,
                  c.obliquity.x);
    }
}

// Draws a far and a near square for several settings and checks each eye's picture against
// eye_pixel, which works out the projection independently of the driver.
TEST_F(StereoTest, EachEyeSeesItsOwnPictureAndTheTargetPlaneLiesOnTheScreen) {
    const Stereo_Setting settings[] = {{0, 1}, {5, 1}, {5, 0}, {2.5f, 0.5f}};
    for (const Stereo_Setting& s : settings) {
        SCOPED_TRACE(testing::Message()
                     << "separation " << s.separation << ", convergence " << s.convergence);
        HT_Rendition far = stereo_rendition(s, red);
        // The copy shares the window record and changes colours alone, so both squares are drawn
        // through the same view.
        HT_Rendition near = far;
        HI_Modify_Colors(near)->color = green;
        // the red square behind the target, a small green one on the target plane
        draw_polygon(device, far, far_square());
        // This square sits at y = -0.6, on rows 7 to 12 or so, while the red one covers rows 19 to
        // 28. They cannot hide each other, whatever the eye offsets do to x.
        draw_polygon(device, near, square(0, -0.6f, 0.1f, 0));
        finish_stereo_picture();
        for (Eye eye : {Eye::left, Eye::right}) {
            SCOPED_TRACE(eye_name(eye));
            look_at(eye);
            const HT_Point centre = eye_pixel({0, 0, 5}, s, eye);
            EXPECT_TRUE(probe_pixel_rgba(int(centre.x), int(centre.y), rgba_of(red)));
            // On the plane z = 0 the turn has no effect and the dolly alone moves the point. With
            // convergence 1 both eyes see it at x = 32; with separation 5 and convergence 0 they
            // see it at 12.8 and 51.2.
            const HT_Point on_screen = eye_pixel({0, -0.6f, 0}, s, eye);
            EXPECT_TRUE(probe_pixel_rgba(int(on_screen.x), int(on_screen.y), rgba_of(green)));
            // the far square covers the pixels the eye's camera puts it on
            Pixel_Box red_box;
            // Matches opaque red exactly instead of using lit_box, because the green square would
            // stretch the box downwards.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (front.pixel(x, y) == 0xFF0000FFu) red_box.add(x, y);
            const Pixel_Box expected = eye_box(far_square(), s, eye);
            EXPECT_TRUE(boxes_agree(red_box, expected))
                << "drawn " << red_box << ", expected " << expected;
        }
        // With separation 0 both the turn and the dolly are 0, so the two cameras are equal and
        // the pictures can be compared pixel by pixel without slack.
        if (s.separation == 0) {
            bool same = true;
            for (int y = 0; y < height && same; ++y)
                for (int x = 0; x < width && same; ++x)
                    same = left_image.pixel(x, y) == right_image.pixel(x, y);
            EXPECT_TRUE(same) << "without separation both eyes see the mono picture";
        }
        // The next setting needs a cleared picture, or red pixels left from this one would widen
        // its box.
        next_picture();
    }
}

// An eye rendition replaces just the window, which holds the eye's camera, and the pattern style,
// which carries the mark. Other parts are checked by address to show that they are shared and not
// copied.
TEST_F(StereoTest, EyeRenditionsAreMarkedCopiesThatLeaveTheHostsRenditionAlone) {
    HT_Rendition r = stereo_rendition({5, 0.5f});
    HI_Modify_Pattern_Style(r)->flags = HT_STYLE_ANTIALIAS;
    const HT_Rendition_Data* record = r.data;
    const int id = record->id, window_id = record->window->id;
    const HT_Pattern_Style_Data* style = record->pattern_style;

    draw_polygon(device, r, far_square());

    EXPECT_EQ(ogl->stereo_key, id);
    struct Eye_Case {
        const HT_Rendition& rendition;
        const HT_Camera& camera;
    };
    for (const Eye_Case& e : {Eye_Case{ogl->left_rendition, ogl->left_camera},
                              Eye_Case{ogl->right_rendition, ogl->right_camera}}) {
        ASSERT_NE(e.rendition.data, nullptr);
        EXPECT_NE(e.rendition.data, record);
        // Bit 0 of the flags marks an eye rendition; it is added to the host's flags, so the
        // antialias style has to survive beside it.
        EXPECT_EQ(e.rendition->pattern_style->flags, uint32_t(HT_STYLE_ANTIALIAS) | 1u);
        EXPECT_EQ(e.rendition->window->camera.data, e.camera.data);
        EXPECT_NE(e.rendition->window, record->window);
        EXPECT_EQ(e.rendition->colors, record->colors) << "what the eye does not change is shared";
        EXPECT_EQ(e.rendition->face, record->face);
    }
    EXPECT_NE(ogl->left_rendition.data, ogl->right_rendition.data);
    EXPECT_EQ(r.data, record);
    EXPECT_EQ(record->id, id);
    EXPECT_EQ(record->window->id, window_id);
    EXPECT_EQ(record->pattern_style, style);
    EXPECT_EQ(style->flags, uint32_t(HT_STYLE_ANTIALIAS));
    EXPECT_EQ(ogl->view_key, window_id) << "the key is the drawn rendition's window";
}

// Two keys decide what is made again: the rendition's id for the eye renditions and the window's
// id for the view and the eye cameras. A change of colour alters the first alone, a change of
// separation alters both.
TEST_F(StereoTest, ANewRenditionOfTheSameViewKeepsTheEyeCamerasAndANewViewRebuildsThem) {
    HT_Rendition first = stereo_rendition({5, 0.5f});
    draw_polygon(device, first, far_square());
    const HT_Camera_Data* left = ogl->left_camera.data;
    // The ids are kept as numbers because the records may be released by a later draw, and a new
    // record could then appear at an old address.
    const int left_id = left->id, right_id = ogl->right_camera->id;
    const int first_left_eye = ogl->left_rendition->id;

    HT_Rendition recoloured = first;
    HI_Modify_Colors(recoloured)->color = green;
    // Precondition of the next checks: if changing the colour also copied the window, the view
    // would rightly be built again.
    ASSERT_EQ(recoloured->window, first->window);
    {
        zp::Trace trace;
        draw_polygon(device, recoloured, far_square());
        EXPECT_EQ(trace.count("glViewport"), 0u) << "the view stays loaded";
    }
    EXPECT_EQ(ogl->stereo_key, recoloured->id);
    EXPECT_NE(ogl->left_rendition->id, first_left_eye) << "eye renditions made again";
    EXPECT_EQ(ogl->left_rendition->colors, recoloured->colors);
    EXPECT_EQ(ogl->left_camera.data, left);
    EXPECT_EQ(ogl->left_camera->id, left_id);
    EXPECT_EQ(ogl->right_camera->id, right_id);

    HT_Rendition wider = first;
    HI_Modify_Window(wider)->stereo_separation = 10;
    draw_polygon(device, wider, far_square());
    EXPECT_NE(ogl->left_camera->id, left_id);
    EXPECT_NE(ogl->right_camera->id, right_id);
    const Stereo_Setting wider_setting{10, 0.5f};
    // Separation 10 gives an offset of 1.6, and convergence 0.5 halves it, so the left camera
    // stands at x = 0.8.
    EXPECT_NEAR(double_camera(ogl->left_camera).position.x, wider_setting.dolly(), 1e-12);
}

// The steps run in order on one device and each depends on the eye the one before ended on.
// Starting on the current eye saves a buffer switch: after the first primitive, two eyes cost one
// glDrawBuffer instead of two.
TEST_F(StereoTest, EachPrimitiveDrawsBothEyesAndTheNextStartsOnTheEyeItEndedOn) {
    HT_Rendition r = stereo_rendition({5, 1});
    const HT_Polymarker dots = make_geometry<HT_Polymarker>({{0, 0, 5}});
    const std::string draw = "glDrawArrays(GL_POINTS, 0, 1)";
    struct Step {
        const char* what;
        bool left_first;
        std::vector<std::string> calls;
        size_t viewports;
    };
    // The colour is sent in the first step alone, since it is the same for both eyes and for the
    // later primitives. A case put in between with another colour or view would change the calls
    // expected after it.
    const Step steps[] = {
        {"first: the left buffer, the view, both eyes",
         true,
         {"glDrawBuffer(GL_BACK_LEFT)", "glColor4ub(255, 0, 0, 255)", draw,
          "glDrawBuffer(GL_BACK_RIGHT)", draw},
         1},
        {"second: the same view, the right eye first",
         false,
         {draw, "glDrawBuffer(GL_BACK_LEFT)", draw},
         0},
        {"third: the left eye first again", true, {draw, "glDrawBuffer(GL_BACK_RIGHT)", draw}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(ogl->left_eye, step.left_first);
        zp::Trace trace;
        HI_Draw_3D_Polymarker(device, &r, &dots);
        EXPECT_EQ(pass_calls(trace), step.calls);
        EXPECT_EQ(trace.count("glViewport"), step.viewports);
        // the switch loads the modelview of the eye switched to
        const std::vector<zp::GLCall> loads = trace.named("glLoadMatrixf");
        ASSERT_FALSE(loads.empty());
        const float* eye_modelview = step.left_first ? ogl->right_modelview : ogl->left_modelview;
        // Compares the address handed to OpenGL, not the matrix values, so the load must come
        // straight from the device's stored array for that eye.
        EXPECT_EQ(loads.back().raw[0], uintptr_t(eye_modelview));
        EXPECT_NE(ogl->left_eye, step.left_first);
        EXPECT_FALSE(ogl->stereo_pass);
        EXPECT_FALSE(ogl->back_buffer_selected);
    }
}

// Without hidden surfaces an orthographic view costs nothing extra in stereo.
TEST_F(StereoTest, OrthographicViewsDrawOnceIntoBothBackBuffers) {
    // The separation is not zero, so a single draw here follows from the projection and the
    // switched off hidden surfaces, not from equal eyes.
    HT_Rendition ortho = stereo_rendition({5, 0.5f});
    Camera_Setup orthographic;
    orthographic.projection = 1;
    ortho.set_camera(make_camera(orthographic), false);
    HI_Modify_Window(ortho)->hidden_surfaces = false;
    const HT_Polygon polygon = make_geometry<HT_Polygon>(far_square(0.4f, 0));
    {
        zp::Trace trace;
        HI_Draw_3D_Polygon(device, &ortho, &polygon);
        EXPECT_EQ(trace.count("glDrawBuffer"), 0u) << "GL_BACK is still selected";
        EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    }
    // A key of 0 with empty handles shows that no eye records were made for this view.
    EXPECT_EQ(ogl->stereo_key, 0);
    EXPECT_EQ(ogl->left_rendition.data, nullptr);
    EXPECT_EQ(ogl->left_camera.data, nullptr);
    finish_stereo_picture();
    const Pixel_Box left = lit_box(left_image), right = lit_box(right_image);
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(left.left, right.left);
    EXPECT_EQ(left.right, right.right);
    next_picture();

    // after a stereo primitive the first orthographic one selects GL_BACK again, once
    HT_Rendition perspective = stereo_rendition({5, 0.5f});
    // This leaves the buffer of a single eye selected, so the next orthographic polygon has to
    // select GL_BACK or it would reach one eye alone. The second one finds it selected and sends
    // no call, hence 1 and then 0.
    draw_polygon(device, perspective, far_square());
    for (size_t expected : {1u, 0u}) {
        zp::Trace trace;
        HI_Draw_3D_Polygon(device, &ortho, &polygon);
        EXPECT_EQ(count_text(trace, "glDrawBuffer(GL_BACK)"), expected);
        EXPECT_EQ(trace.count("glDrawBuffer"), expected);
    }
}

// With hidden surfaces each eye's depth must hold and hide an orthographic view:
// it is drawn once per eye, the eye whose depth the board holds first, and ends
// with the other eye current, as a stereo primitive does. On the one-depth-buffer board the
// second eye costs one exchange of depth; with a depth buffer per eye none.
TEST_F(StereoTest, OrthographicViewsWithHiddenSurfacesDrawOncePerEye) {
    HT_Rendition ortho = stereo_rendition({5, 0.5f});
    Camera_Setup orthographic;
    orthographic.projection = 1;
    ortho.set_camera(make_camera(orthographic), false);
    const HT_Polygon polygon = make_geometry<HT_Polygon>(far_square(0.4f, 0));
    // The order of the two rounds matters: the first starts with the left eye's depth on the board
    // and ends holding the right eye's, which is where the second starts.
    for (const char* first : {"GL_BACK_LEFT", "GL_BACK_RIGHT"}) {
        SCOPED_TRACE(first);
        const bool left_first = first == std::string("GL_BACK_LEFT");
        // depth_eye is 0 for the left eye and 1 for the right. Starting with the eye whose depth
        // is already held keeps the cost to one exchange per primitive instead of two.
        ASSERT_EQ(ogl->depth_eye, left_first ? 0 : 1);
        zp::Trace trace;
        HI_Draw_3D_Polygon(device, &ortho, &polygon);
        const std::vector<zp::GLCall> buffers = trace.named("glDrawBuffer");
        ASSERT_EQ(buffers.size(), 3u);
        EXPECT_EQ(buffers[0].args[0], first);
        EXPECT_EQ(buffers[1].args[0], left_first ? "GL_BACK_RIGHT" : "GL_BACK_LEFT");
        EXPECT_EQ(buffers[2].args[0], "GL_BACK") << "for the actions that follow";
        EXPECT_EQ(trace.count("glDrawArrays"), 2u);
        EXPECT_EQ(trace.count("glReadPixels"), 1u) << "one exchange of depth";
        EXPECT_EQ(trace.count("glDrawPixels"), 1u);
        EXPECT_EQ(ogl->left_eye, !left_first) << "the other eye is current, its depth held";
        EXPECT_EQ(ogl->depth_eye, left_first ? 1 : 0);
        EXPECT_TRUE(ogl->back_buffer_selected);
        EXPECT_FALSE(ogl->eye_passes);
    }
    EXPECT_EQ(ogl->stereo_key, 0) << "no eye renditions";
    finish_stereo_picture();
    const Pixel_Box left = lit_box(left_image), right = lit_box(right_image);
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(left.left, right.left);
    EXPECT_EQ(left.right, right.right);
}

// Each case changes one setting of a fresh rendition and expects two host calls in the journal,
// one per eye, with the eye's rendition in place of the host's.
TEST_F(StereoTest, CasesOpenGLCannotDrawReachTheHostOncePerEyeWithTheEyeRenditions) {
    struct Case {
        const char* what;
        Stereo_Call action;
        std::function<void(const HT_Rendition&)> change;
    };
    const std::vector<HT_Point> points = far_square();
    const Stereo_Call polyline =
        stereo_call<HT_Polyline, HI_Draw_3D_Polyline>("HD_Standard_Draw_3D_Polyline", points);
    const Stereo_Call polygon =
        stereo_call<HT_Polygon, HI_Draw_3D_Polygon>("HD_Standard_Draw_3D_Polygon", points);
    const Stereo_Call polytriangle = stereo_call<HT_Polytriangle, HI_Draw_3D_Polytriangle>(
        "HD_Standard_Draw_3D_Polytriangle", points);
    const Stereo_Call polymarker =
        stereo_call<HT_Polymarker, HI_Draw_3D_Polymarker>("HD_Standard_Draw_3D_Polymarker", points);
    // Captured by reference in a case below, so it has to outlive the loop over the cases.
    const std::vector<HT_Plane_D> nine(9, HT_Plane_D{0, 0, 1, -10});
    const Case cases[] = {
        {"line pattern 4", polyline, [](const HT_Rendition& r) { HI_Modify_Line(r)->pattern = 4; }},
        {"face pattern 73", polygon,
         [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = 73; }},
        {"negative face pattern", polytriangle,
         [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = -1; }},
        {"marker symbol 1", polymarker,
         [](const HT_Rendition& r) { HI_Modify_Marker(r)->symbol = 1; }},
        {"more cutting planes than OpenGL has", polygon,
         [&nine](const HT_Rendition& r) { set_planes(r, nine); }},
        {"a camera at its target", polyline,
         [](const HT_Rendition& r) {
             // With the eye on its target there is no viewing direction from which to build a
             // view.
             Camera_Setup at_target;
             at_target.position = at_target.target;
             r.set_camera(make_camera(at_target), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = stereo_rendition({5, 0.5f});
        c.change(r);
        // Read before the draw, because the device is shared by all cases and each one ends on the
        // other eye; the expected order therefore alternates from case to case.
        const bool left_first = ogl->left_eye;
        // Entries of the case before would otherwise count towards the two expected here.
        HI_Clear_Journal();
        zp::Trace trace;
        // The primitive is gone once this returns, so the handle is a number to compare with the
        // journal and must not be used as a pointer.
        const uintptr_t handle = c.action.draw(device, r);
        const std::vector<HI_Journal_Entry> journal = HI_Journal();
        ASSERT_EQ(journal.size(), 2u);
        // These must stay references: the journal holds the address of the device's own handles,
        // and a copy would have another address.
        const HT_Rendition& first = left_first ? ogl->left_rendition : ogl->right_rendition;
        const HT_Rendition& second = left_first ? ogl->right_rendition : ogl->left_rendition;
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(journal[k].routine, c.action.routine);
            const HT_Rendition& eye = k == 0 ? first : second;
            EXPECT_EQ(journal[k].raw,
                      (std::vector<uintptr_t>{uintptr_t(device), uintptr_t(&eye), handle}))
                << "call " << k << ": the device, the eye's rendition, the primitive unchanged";
        }
        EXPECT_EQ(trace.count("glDrawArrays"), 0u) << "nothing drawn first";
        const std::vector<zp::GLCall> buffers = trace.named("glDrawBuffer");
        ASSERT_FALSE(buffers.empty());
        EXPECT_EQ(buffers.back().args[0], left_first ? "GL_BACK_RIGHT" : "GL_BACK_LEFT");
        EXPECT_NE(ogl->left_eye, left_first) << "the other eye is current afterwards";
        EXPECT_FALSE(ogl->stereo_pass);
        EXPECT_EQ(ogl->stereo_key, r->id);
    }
}

// Mixes the two paths: a polygon by OpenGL ends on the right eye, a patterned line by the host
// ends on the left, and the red polygon then starts on the left. Were the right eye's view still
// in use there, the square would land near x = 41 of the left picture instead of 22.
TEST_F(StereoTest, AfterTheHostPathThePrimitiveThatFollowsDrawsItsEyeThroughThatEyesView) {
    const Stereo_Setting s{5, 1};
    HT_Rendition r = stereo_rendition(s, green);
    // drawn by OpenGL: the view is loaded and ends on the right eye
    draw_polygon(device, r, square(0, 0, 0.1f, 0));
    HT_Rendition patterned = r;
    HI_Modify_Line(patterned)->pattern = 4;
    const HT_Polyline line = make_geometry<HT_Polyline>(far_square());
    HI_Draw_3D_Polyline(device, &patterned, &line);
    ASSERT_TRUE(ogl->left_eye) << "the host path ended on the left eye";

    HT_Rendition far = r;
    HI_Modify_Colors(far)->color = red;
    draw_polygon(device, far, far_square(0.2f));
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        look_at(eye);
        const HT_Point centre = eye_pixel({0, 0, 5}, s, eye);
        EXPECT_TRUE(probe_pixel_rgba(int(centre.x), int(centre.y), rgba_of(red)));
        // The place where the other eye sees the square must be black, which shows a picture drawn
        // through the wrong view. With half width 0.2 the square spans about x 20 to 25 on the
        // left and 39 to 44 on the right, so the two never overlap, and the green square around x
        // = 32 touches neither.
        const HT_Point other = eye_pixel({0, 0, 5}, s, eye == Eye::left ? Eye::right : Eye::left);
        EXPECT_TRUE(probe_pixel_rgba(int(other.x), int(other.y), rgba_of(black)));
    }
}

// OpenGL transforms a plane by the modelview current at the glClipPlane call, so the plane has to
// be sent again after the switch of eyes. The enable does not depend on the matrix and carries
// over to the second eye.
TEST_F(StereoTest, CuttingPlanesAreSentUnderEachEyesViewEnabledOnceAndCutBothEyes) {
    HT_Rendition r = stereo_rendition({5, 1});
    // the host cuts away y > 0
    set_planes(r, {{0, 1, 0, 0}});
    zp::Trace trace;
    draw_polygon(device, r, far_square());
    EXPECT_EQ(trace.count("glClipPlane"), 2u);
    EXPECT_EQ(count_text(trace, "glEnable(GL_CLIP_PLANE0)"), 1u);
    finish_stereo_picture();
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const Pixel_Box box = lit_box(image_of(eye));
        Pixel_Box expected = eye_box(far_square(), {5, 1}, eye);
        // The plane y = 0 falls on the pixel edge 24, so the highest row left is 23 instead of 28.
        expected.top = 23;
        EXPECT_TRUE(boxes_agree(box, expected)) << "drawn " << box << ", expected " << expected;
    }
}

// The first polygon makes the eye renditions; the flag is then raised by hand to act as a stereo
// routine in progress. A second round of both eyes started inside it would switch the buffer and
// replace the key, so both must stay as they were.
TEST_F(StereoTest, APrimitiveTheHostDrawsInsideAStereoRoutineIsDrawnOnceForTheEyeInProgress) {
    HT_Rendition r = stereo_rendition({5, 1});
    draw_polygon(device, r, far_square());
    const int key = ogl->stereo_key;
    const bool eye = ogl->left_eye;
    const HT_Polygon polygon = make_geometry<HT_Polygon>(far_square());
    ogl->stereo_pass = true;
    zp::Trace trace;
    HI_Draw_3D_Polygon(device, &ogl->left_rendition, &polygon);
    ogl->stereo_pass = false;
    EXPECT_EQ(trace.count("glDrawBuffer"), 0u) << "the eye's buffer stays selected";
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    EXPECT_EQ(ogl->stereo_key, key);
    EXPECT_EQ(ogl->left_eye, eye);
}

// Counts references before and after the device closes, which would show both a leaked reference
// and one released twice.
TEST_F(StereoTest, TheDeviceHoldsOneReferenceToEachEyeRecordUntilItIsDestroyed) {
    HT_Rendition r = stereo_rendition({5, 0.5f});
    draw_polygon(device, r, far_square());
    // These handles take a reference of their own, which keeps the records alive to be read after
    // close_device.
    const HT_Rendition left(ogl->left_rendition.data), right(ogl->right_rendition.data);
    const HT_Camera left_camera(ogl->left_camera.data), right_camera(ogl->right_camera.data);
    // held here, by the device, and the cameras by their eye's window as well
    EXPECT_EQ(left->reference_count, 2);
    EXPECT_EQ(right->reference_count, 2);
    EXPECT_EQ(left_camera->reference_count, 3);
    EXPECT_EQ(right_camera->reference_count, 3);
    close_device();
    EXPECT_EQ(left->reference_count, 1);
    EXPECT_EQ(right->reference_count, 1);
    // One reference is held here and one by the window of the eye rendition, which the handles
    // above still keep alive.
    EXPECT_EQ(left_camera->reference_count, 2);
    EXPECT_EQ(right_camera->reference_count, 2);
}

// The view key alone cannot tell whether eye cameras exist: a draw inside a stereo pass loads the
// view of the same window without making them. The second draw finds a matching key and must still
// build both cameras.
TEST_F(StereoTest, EyeCamerasAreMadeWhenNoneExistEvenIfTheViewIsLoaded) {
    HT_Rendition r = stereo_rendition({5, 1});
    const HT_Polygon polygon = make_geometry<HT_Polygon>(far_square());
    // drawn once for the eye in progress: the mono view of r is loaded
    ogl->stereo_pass = true;
    HI_Draw_3D_Polygon(device, &r, &polygon);
    ogl->stereo_pass = false;
    ASSERT_EQ(ogl->view_key, r->window->id);
    ASSERT_EQ(ogl->left_camera.data, nullptr);

    HI_Draw_3D_Polygon(device, &r, &polygon);
    ASSERT_NE(ogl->left_camera.data, nullptr);
    ASSERT_NE(ogl->right_camera.data, nullptr);
    EXPECT_EQ(ogl->left_rendition->window->camera.data, ogl->left_camera.data);
    const Stereo_Setting setting{5, 1};
    EXPECT_NEAR(double_camera(ogl->left_camera).obliquity.x, -setting.turn(), 1e-12);
}

}  // namespace
