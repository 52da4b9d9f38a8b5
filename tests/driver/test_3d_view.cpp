// The 3D view: where a camera puts a world point, the extent larger than the
// window, precisions, winding, and when the view is loaded at all.
#include "test_3d_support.h"

namespace {

using ViewTest = View3DTest;

// One marker drawn through one camera, and the single pixel it has to light. The table fills the
// members by position.
struct Point_Case {
    const char* what;
    Camera_Setup camera;
    HT_Int_Rectangle extent;
    int handedness;
    std::vector<float> modelling;  // empty: none
    HT_Point point;
    int x, y;  // the pixel it lands on
};

// The extent {0, 63, 0, 47} has its centre on pixel (31, 23) at 31.5, 23.5. A
// 2 x 2 field kept in proportion fits the 47 rows: 23.5 pixels per world unit at
// the target's depth, so half a unit is 11.75 pixels; stretched, x gets 31.5.
const Camera_Setup perspective{};
// The 63 columns now serve 2 units by themselves: half a unit is 15.75 pixels in x, so 31.5 +
// 15.75 = 47.25 falls in pixel 47, while y keeps its 11.75.
const Camera_Setup stretched{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0, true};
// Without perspective the offset does not shrink with distance, so half a unit stays 11.75 pixels
// at z = 3 just as at z = -2.
const Camera_Setup orthographic{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 1};
// 63 / 1 pixels per unit would fit the width and 47 / 4 = 11.75 the height; the smaller wins, so
// that the whole field stays visible.
const Camera_Setup tall{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 1, 4, 0};  // 11.75 px per unit
// Here the width is the tighter side: 63 / 8 = 7.875 against 47 / 2 = 23.5. The point (2, 1, 0)
// goes 15.75 right and 7.875 up, to pixel (47, 31).
const Camera_Setup wide{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 8, 2, 0};  // 7.875 px per unit
// From here +z points to the right, which is why the case with z = 0.5 lands right of the centre.
const Camera_Setup side{{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0};   // looks along -x
// aimed at (1, 0.5, 2), not the origin: the view translates depth too
const Camera_Setup aside{{1, 0.5f, -3}, {1, 0.5f, 2}, {0, 1, 0}, 2, 2, 0};
// The case point (1.5, 1, 6) is half a unit off the target in x and y; its depth changes nothing.
const Camera_Setup aside_orthographic{{1, 0.5f, -3}, {1, 0.5f, 2}, {0, 1, 0}, 2, 2, 1};
// Odd sizes put the centre in the middle of a pixel. With 64 by 48 it would fall on the border
// between pixels, where rounding could decide the result.
const HT_Int_Rectangle odd{0, 63, 0, 47};

const Point_Case point_cases[] = {
    {"the target is the extent's centre", perspective, odd, 0, {}, {0, 0, 0}, 31, 23},
    {"half a unit right", perspective, odd, 0, {}, {0.5f, 0, 0}, 43, 23},
    {"half a unit up", perspective, odd, 0, {}, {0, 0.5f, 0}, 31, 35},
    {"twice as far, twice the offset", perspective, odd, 0, {}, {1, 0, 5}, 43, 23},
    {"stretched: the field fills the width", stretched, odd, 0, {}, {0.5f, 0.5f, 0}, 47, 35},
    {"mirrored", perspective, odd, 1, {}, {0.5f, 0.5f, 0}, 19, 35},
    {"orthographic ignores depth", orthographic, odd, 0, {}, {0.5f, 0.5f, 3}, 43, 35},
    {"orthographic mirrored", orthographic, odd, 1, {}, {0.5f, 0, -2}, 19, 23},
    {"a tall field fits the height", tall, odd, 0, {}, {1, 1, 0}, 43, 35},
    {"a wide field fits the width", wide, odd, 0, {}, {2, 1, 0}, 47, 31},
    {"a camera from the side", side, odd, 0, {}, {0, 0.5f, 0.5f}, 43, 35},
    {"a camera aimed away from the origin", aside, odd, 0, {}, {1.5f, 1, 2}, 43, 35},
    {"aimed away, twice as far", aside, odd, 0, {}, {2, 0.5f, 7}, 43, 23},
    {"aimed away, nearer than the target", aside, odd, 0, {}, {1.25f, 0.5f, -0.5f}, 43, 23},
    {"orthographic aimed away", aside_orthographic, odd, 0, {}, {1.5f, 1, 6}, 43, 35},
    {"an extent away from the origin",
     perspective,
     {10, 41, 5, 36},
     0,
     {},
     {0.5f, 0.5f, 0},
     33,
     28},
    {"the modelling matrix moves the point",
     perspective,
     odd,
     0,
     translation(0.5f, 0.5f, 0),
     {0, 0, 0},
     43,
     35},
    {"modelling scale, then translation",
     perspective,
     odd,
     0,
     {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.25f, 0, 0, 1},
     {0.125f, 0.25f, 0},
     43,
     35},
};

TEST_F(ViewTest, AWorldPointLandsOnThePixelTheProjectionGives) {
    for (const Point_Case& c : point_cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = view_rendition(width, height, c.camera, c.extent, c.handedness);
        // Rows without elements must not reach set_modelling, which would read sixteen floats from
        // an empty vector.
        if (!c.modelling.empty()) set_modelling(r, c.modelling);
        HI_Modify_Colors(r)->color = green;
        HT_Polymarker marker = make_geometry<HT_Polymarker>({c.point});
        HI_Draw_3D_Polymarker(device, &r, &marker);
        finish_picture();
        EXPECT_TRUE(probe_pixel_rgba(c.x, c.y, rgba_of(green)));
        // With the probe above, a count of one also rules out a marker that covers the right pixel
        // and spills onto others.
        EXPECT_EQ(lit_pixel_count(), 1);
        next_picture();
    }
    // Any marker handed back to the host would have left an entry, so the driver drew all the rows
    // itself.
    EXPECT_TRUE(HI_Journal().empty());
}

// The driver believes the window is one pixel larger, so that the same extent is
// its exact viewport; the real window shows the part both pictures share.
TEST_F(ViewTest, AnExtentLargerThanTheWindowDrawsWhatItsExactViewportDraws) {
    // Left, right, bottom, top. In the 64 x 48 window the first is one column too wide, the second
    // one row too high, and the third, 69 x 53, sticks out on all four sides.
    const HT_Int_Rectangle extents[] = {
        {0, width + 1, 0, height}, {0, width, 0, height + 1}, {-3, width + 2, -1, height + 4}};
    for (const HT_Int_Rectangle& e : extents) {
        SCOPED_TRACE(testing::Message()
                     << e.left << " " << e.right << " " << e.bottom << " " << e.top);
        // Both passes draw through this one function with a new rendition, so the size the driver
        // believes in is the one thing that differs between the pictures.
        const auto draw = [&] {
            HT_Rendition r = view_rendition(width, height, perspective, e);
            HI_Modify_Colors(r)->color = yellow;
            // The corners lie at four different depths, so an error in the perspective part of a
            // corrected projection would move the edges.
            HT_Polygon quad = make_geometry<HT_Polygon>(
                {{-0.71f, -0.43f, 0}, {0.83f, -0.6f, 1}, {0.52f, 0.77f, 0.5f}, {-0.9f, 0.6f, -1}});
            HI_Draw_3D_Polygon(device, &r, &quad);
            // Close to two opposite corners of the field, where a wrong scale shifts a point
            // furthest.
            HT_Polymarker dots =
                make_geometry<HT_Polymarker>({{0.95f, 0.9f, 0}, {-0.97f, -0.9f, 0}});
            HI_Modify_Colors(r)->color = red;
            HI_Draw_3D_Polymarker(device, &r, &dots);
        };
        zp::Trace trace;
        draw();
        ASSERT_EQ(trace.named("glViewport").size(), 1u);
        // The viewport stays at the window's size although the extent is larger, so the projection
        // has to make up for the difference.
        EXPECT_EQ(trace.named("glViewport")[0].text, "glViewport(0, 0, 64, 48)");
        finish_picture();
        // A copy, because the second pass replaces the front image.
        const zp::Image corrected = front;
        // Two blank pictures would match as well, so the first must show something.
        EXPECT_GT(lit_pixel_count(), 500);

        // The sums come down to the extent's own size: 69 by 53 for the third one.
        device->current_options.set_window_size(
            {width + (e.right - e.left - width), height + (e.top - e.bottom - height)});
        // The options are changed first and established afterwards; then a picture is opened and
        // cleared again before the second pass draws.
        device->establish();
        begin_picture();
        picture_open = true;
        clear();
        // Drops the calls made by reopening and clearing, so that the one viewport counted below
        // belongs to draw().
        trace.clear();
        draw();
        ASSERT_EQ(trace.named("glViewport").size(), 1u);
        // Proof that the second pass took the other path; with the same viewport the comparison
        // would show nothing.
        EXPECT_NE(trace.named("glViewport")[0].text, "glViewport(0, 0, 64, 48)");
        finish_picture();
        EXPECT_TRUE(front_matches(corrected));

        // Back to the true size, so that the next extent starts from the same state as the first.
        device->current_options.set_window_size({width, height});
        device->establish();
        begin_picture();
        picture_open = true;
        clear();
    }
}

TEST_F(ViewTest, AnExtentInsideTheWindowIsTheViewport) {
    const HT_Int_Rectangle extents[] = {{0, width, 0, height}, {5, 40, 3, 30}};
    // Origin, then size: {5, 40, 3, 30} starts at (5, 3) and measures 40 - 5 = 35 by 30 - 3 = 27.
    const char* expected[] = {"glViewport(0, 0, 64, 48)", "glViewport(5, 3, 35, 27)"};
    for (int k = 0; k < 2; ++k) {
        HT_Rendition r = view_rendition(width, height, perspective, extents[k]);
        HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
        // Started after the rendition and the geometry are made, so it holds the calls of the draw
        // alone.
        zp::Trace trace;
        HI_Draw_3D_Polymarker(device, &r, &dot);
        ASSERT_EQ(trace.named("glViewport").size(), 1u);
        EXPECT_EQ(trace.named("glViewport")[0].text, expected[k]);
    }
}

TEST_F(ViewTest, DoublePrecisionDrawsWhatItsSingleTwinDraws) {
    const HT_Int_Rectangle extent{2, 61, 1, 44};
    // The eye is off the target in x, y and z, so the viewing matrix both turns and translates,
    // and a mixed-up element shows.
    const Camera_Setup oblique{{3, 2.5f, -6}, {0.25f, -0.5f, 0.5f}, {0, 1, 0}, 2.5f, 2, 0};
    const auto draw = [&](const HT_Rendition& r) {
        HI_Modify_Colors(r)->color = blue;
        HT_Polytriangle strip = make_geometry<HT_Polytriangle>(
            {{-1, -1, 0}, {1, -1, 0.5f}, {-1, 1, 1}, {1, 1, -0.5f}, {0.2f, 1.4f, 0}});
        HI_Draw_3D_Polytriangle(device, &r, &strip);
    };
    HT_Rendition single = view_rendition(width, height, oblique, extent);
    // The rows (0.9, 0.1) and (-0.1, 0.9) turn and slightly shrink the strip; elements 12 and 13
    // then move it by 0.1 and 0.2.
    set_modelling(single, {0.9f, 0.1f, 0, 0, -0.1f, 0.9f, 0, 0, 0, 0, 1, 0, 0.1f, 0.2f, 0, 1});
    draw(single);
    float single_view[16];
    // Saved now because the twins' draws write their own matrix to the same array.
    std::copy(ogl->gl_view_matrix, ogl->gl_view_matrix + 16, single_view);
    finish_picture();
    const zp::Image picture = front;
    EXPECT_GT(lit_pixel_count(), 200);

    // Two ways for doubles to enter the view. Each row sets one flag, so a failure names the way
    // that broke.
    struct Twin {
        const char* what;
        bool double_camera;  // its viewing matrix comes out in doubles too
        bool double_matrix;  // single camera, the same elements as a double matrix
    };
    for (const Twin& t :
         {Twin{"double viewing matrix", false, true}, Twin{"double camera", true, false}}) {
        SCOPED_TRACE(t.what);
        next_picture();
        HT_Rendition twin = HI_Make_Rendition(width, height);
        HI_Modify_Window(twin)->extent = extent;
        HT_Camera camera = make_camera(oblique);
        // Converted before set_camera, since the viewing matrix is derived from the camera there
        // and takes over its precision.
        if (t.double_camera) camera.convert_to_double();
        twin.set_camera(camera, false);
        HT_Window_Data* window = HI_Modify_Window(twin);
        if (t.double_matrix) {
            const auto* m = static_cast<const HT_Matrix_Single_Data*>(window->view_matrix.data);
            // The elements are copied out before view_matrix is assigned, because that assignment
            // may release the record m points into. The cast holds because this branch runs with a
            // camera that was not converted.
            const std::vector<double> elements(m->elements, m->elements + 16);
            window->view_matrix = HI_Make_Matrix_D(elements.data());
        }
        // Without this a twin that stayed in single precision would pass the comparison without
        // testing anything.
        EXPECT_EQ(window->view_matrix->precision, 1);
        set_modelling_d(twin, {0.9f, 0.1f, 0, 0, -0.1f, 0.9f, 0, 0, 0, 0, 1, 0, 0.1f, 0.2f, 0, 1});
        draw(twin);
        // The matrix sent is single in both cases; the comparison allows the few last-place units
        // that rounding from doubles may cost.
        for (int k = 0; k < 16; ++k)
            EXPECT_FLOAT_EQ(ogl->gl_view_matrix[k], single_view[k]) << "element " << k;
        finish_picture();
        EXPECT_TRUE(front_matches(picture));
    }
}

TEST_F(ViewTest, HandlesWithoutDataGetTheHostDefaults) {
    HT_Window_Data* window = HI_Modify_Window(rendition);
    // Handles without a record behind them: the draw has to supply both before it can work out a
    // view.
    window->camera = HT_Camera();
    window->view_matrix = HT_Matrix();
    window->extent = odd;
    HI_Modify_Colors(rendition)->color = green;
    // the identity viewing matrix and the default camera five units away see the origin
    HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    EXPECT_NE(rendition->window->camera.data, nullptr);
    // Fatal, because the next line reads through the handle.
    ASSERT_NE(rendition->window->view_matrix.data, nullptr);
    EXPECT_EQ(rendition->window->view_matrix->precision, 1);
    finish_picture();
    // The origin falls on the centre of the extent, (31.5, 23.5), hence this pixel.
    EXPECT_TRUE(probe_pixel_rgba(31, 23, rgba_of(green)));
    EXPECT_EQ(lit_pixel_count(), 1);
}

// Three draws with an unchanged window: the first loads the view, the other two find its key and
// send their vertices at once.
TEST_F(ViewTest, PrimitivesInOneViewSetItUpOnce) {
    HT_Polyline line = make_geometry<HT_Polyline>({{-1, -1, 0}, {1, 1, 0}});
    HT_Polygon quad = make_geometry<HT_Polygon>(square(0, 0, 0.5f));
    zp::Trace trace;
    HI_Draw_3D_Polyline(device, &rendition, &line);
    HI_Draw_3D_Polyline(device, &rendition, &line);
    HI_Draw_3D_Polygon(device, &rendition, &quad);
    EXPECT_EQ(trace.count("glViewport"), 1u);
    EXPECT_EQ(trace.count("glLoadMatrixf"), 2u) << "projection and modelview, once";
    EXPECT_EQ(trace.count("glMatrixMode"), 2u);
    EXPECT_EQ(trace.count("glDrawArrays"), 3u);
    // The key is the id of the window record the view was loaded for; a draw whose window has the
    // same id may skip the setup.
    EXPECT_EQ(ogl->view_key, rendition->window->id);
}

TEST_F(ViewTest, ADeviceCoordinateViewBetweenTwo3DPrimitivesMakesTheSecondSetUpAgain) {
    HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
    HT_Point p{3, 3, 0};
    zp::Trace trace;
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    HI_Draw_DC_Dot(device, &rendition, &p, &red);
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    // One for the first marker, one for the dot's device-coordinate view, and one for the second
    // marker, whose view the dot displaced.
    EXPECT_EQ(trace.count("glViewport"), 3u);
    EXPECT_EQ(ogl->view_key, rendition->window->id);
}

TEST_F(ViewTest, TheSavedWindingComesBackOnAViewKeyHit) {
    HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    // The starting point of the test: the default view winds clockwise, and that is the value to
    // be restored.
    ASSERT_EQ(ogl->front_face, GLenum(GL_CW));
    // as a facet path leaves it
    ogl->front_face = OGL_FACET_FRONT_FACE;
    zp::Trace trace;
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    // The key still matches, so the draw skips the view setup but compares the winding with the
    // saved one and sends the difference.
    EXPECT_EQ(trace.count("glFrontFace"), 1u);
    EXPECT_TRUE(has_call(trace, "glFrontFace(GL_CW)"));
    EXPECT_EQ(trace.count("glLoadMatrixf"), 0u) << "the matrices stay";
    EXPECT_EQ(ogl->front_face, GLenum(GL_CW));
    trace.clear();
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    // Record and saved winding agree again, so a third draw has nothing to send.
    EXPECT_EQ(trace.count("glFrontFace"), 0u);
}

// Handedness 0 starts at GL_CW and 1 at GL_CCW; a modelling matrix with a negative determinant
// swaps the two. A mirror in a mirrored view therefore ends at GL_CW again.
struct Winding_Case {
    const char* what;
    int handedness;
    std::vector<float> modelling;  // empty: none
    bool flagged_identity;         // elements kept, flagged as the identity
    GLenum winding;
};

TEST_F(ViewTest, WindingFollowsHandednessAndTheModellingDeterminant) {
    const Winding_Case cases[] = {
        {"no modelling matrix", 0, {}, false, GL_CW},
        {"mirrored, no modelling matrix", 1, {}, false, GL_CCW},
        {"a rotation keeps the winding",
         0,
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         false,
         GL_CW},
        {"a mirror flips it", 0, scaling(-1, 1, 1), false, GL_CCW},
        {"a mirror in a mirrored view", 1, scaling(1, 1, -2), false, GL_CW},
        {"a flagged identity is not multiplied", 0, scaling(-1, 1, 1), true, GL_CW},
    };
    for (const Winding_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r =
            view_rendition(width, height, perspective, {0, width, 0, height}, c.handedness);
        if (!c.modelling.empty()) set_modelling(r, c.modelling);
        // Has to follow set_modelling, which makes the record that carries the flag. The elements
        // still describe a mirror, so GL_CW in this case shows that the flag is consulted before
        // the determinant.
        if (c.flagged_identity) HI_Modify_Window(r)->modelling_matrix->not_identity = 0;
        HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
        // Read before the draw, because a call is due just when the winding changes: from the
        // flipped view in row two to the rotation takes one, from row five to the flagged
        // identity, both GL_CW, takes none.
        const GLenum before = ogl->front_face;
        zp::Trace trace;
        HI_Draw_3D_Polymarker(device, &r, &dot);
        EXPECT_EQ(ogl->front_face, c.winding);
        EXPECT_EQ(ogl->front_face_saved, c.winding);
        EXPECT_EQ(trace.count("glFrontFace"), before == c.winding ? 0u : 1u);
    }
}

// A camera from which no projection can be worked out.
struct Degenerate_Case {
    const char* what;
    Camera_Setup camera;
};

TEST_F(ViewTest, ADegenerateCameraSendsThePrimitiveToTheHost) {
    // A zero field side leaves no pixels-per-unit ratio, as in 64 / 0, and an eye on its target
    // gives no viewing direction. The stretched row covers the branch that scales the sides
    // separately, the last row the branch without perspective.
    const Degenerate_Case cases[] = {
        {"zero field width", {{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0, 2, 0}},
        {"zero field height", {{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 0, 0}},
        {"zero field, stretched", {{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0, 2, 0, true}},
        {"zero eye distance", {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 2, 2, 0}},
        {"zero eye distance, orthographic", {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 2, 2, 1}},
    };
    for (const Degenerate_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // journal_has_one insists on a single entry, so those of the case before must go.
        HI_Clear_Journal();
        HT_Rendition r = view_rendition(width, height, c.camera, {0, width, 0, height});
        HT_Polyline line = make_geometry<HT_Polyline>({{-1, -1, 0}, {1, 1, 0}});
        zp::Trace trace;
        HI_Draw_3D_Polyline(device, &r, &line);
        journal_has_one("HD_Standard_Draw_3D_Polyline",
                        {uintptr_t(device), uintptr_t(&r), uintptr_t(&line)});
        // The view is judged before any of it is sent: a viewport loaded for a refused primitive
        // would already count here.
        EXPECT_EQ(trace.count("glViewport"), 0u);
        EXPECT_EQ(trace.count("glLoadMatrixf"), 0u);
        EXPECT_EQ(trace.count("glDrawArrays"), 0u);
    }
}

TEST_F(ViewTest, ZeroOrthographicDepthSendsThePrimitiveToTheHost) {
    HT_Rendition r = view_rendition(width, height, orthographic, {0, width, 0, height});
    // The depth is no argument of HI_Make_Camera, so it is zeroed in the record. The cast to the
    // single-precision type holds because make_camera's camera was not converted to double.
    static_cast<HT_Camera_Single_Data*>(HI_Modify_Window(r)->camera.modify())->ortho_depth = 0;
    HT_Polygon quad = make_geometry<HT_Polygon>(square(0, 0, 0.5f));
    zp::Trace trace;
    HI_Draw_3D_Polygon(device, &r, &quad);
    journal_has_one("HD_Standard_Draw_3D_Polygon",
                    {uintptr_t(device), uintptr_t(&r), uintptr_t(&quad)});
    // The host routine gets the quad instead, so the driver must not have drawn it as well.
    EXPECT_EQ(trace.count("glDrawArrays"), 0u);
}

}  // namespace
