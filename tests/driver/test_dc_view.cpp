// The device-coordinate view, the clip rules, clears and dots.
#include "fixture.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

using DcViewTest = DriverTest;

const HT_RGB32 red = rgb32(255, 0, 0), green = rgb32(0, 255, 0), blue = rgb32(0, 0, 255);

HT_Rendition clipped_rendition(int width, int height, HT_Int_Rectangle clip) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Modify_Window(r)->clip = clip;
    return r;
}

TEST_F(DcViewTest, TwoDcActionsInARowSetTheViewOnce) {
    zp::Trace trace;
    HT_Point a{3, 3, 0}, b{5, 5, 0};
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    HI_Draw_DC_Dot(device, &rendition, &b, &red);
    EXPECT_EQ(trace.count("glViewport"), 1u);
    EXPECT_EQ(trace.count("glLoadMatrixf"), 1u);
    EXPECT_EQ(trace.count("glColor4ub"), 1u) << "the same colour is sent once";
    // A device-coordinate view is recorded as the negated id of the window. The second dot finds
    // this key and skips the viewport and the matrix.
    EXPECT_EQ(ogl->view_key, -rendition->window->id);
}

TEST_F(DcViewTest, ColourZeroIsSentEveryTime) {
    zp::Trace trace;
    const HT_RGB32 none = 0;
    HT_DCI_Point a{3, 3, 0};
    HI_Draw_DCI_Dot(device, &rendition, &a, &none);
    // A colour with all four bytes 0 looks the same as the record's value for an unknown colour.
    // The driver cannot tell the two apart, so it sends this colour again rather than skip one it
    // needs.
    HI_Draw_DCI_Dot(device, &rendition, &a, &none);
    EXPECT_EQ(trace.count("glColor4ub"), 2u);
}

TEST_F(DcViewTest, ColourBytesGoOutAsRedGreenBlueAlpha) {
    zp::Trace trace;
    HT_DCI_Point a{3, 3, 0};
    // In a little-endian int the lowest byte comes first in memory: 00, 00, FF, 80. The driver has
    // to swap the first and third to get red first for glColor4ub.
    const HT_RGB32 c = 0x80FF0000u;  // blue 0, green 0, red 255, alpha 128 in memory
    HI_Draw_DCI_Dot(device, &rendition, &a, &c);
    ASSERT_EQ(trace.named("glColor4ub").size(), 1u);
    EXPECT_EQ(trace.named("glColor4ub")[0].text, "glColor4ub(255, 0, 0, 128)");
}

TEST_F(DcViewTest, ViewWithoutDepthIsSetUpAgainByTheNextAction) {
    const std::vector<HT_Point> square = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    HI_Assign(HI_Modify_Window(rendition)->clip_region, HI_Make_Contour_Set(4, square.data()));
    // With a clip region the clear sets up a view without depth. It leaves key 0, which stands for
    // no view, so that the dot after it cannot take that view for its own.
    HI_Clear_Window(device, &rendition);
    EXPECT_EQ(ogl->view_key, 0);
    zp::Trace trace;
    HT_Point a{3, 3, 0};
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    EXPECT_EQ(trace.count("glViewport"), 1u);
}

TEST_F(DcViewTest, WindowWithoutHiddenSurfacesGetsNoDepthButTheKey) {
    HI_Modify_Window(rendition)->hidden_surfaces = false;
    zp::Trace trace;
    HT_Point a{3, 3, 0};
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    EXPECT_EQ(ogl->depth_test_on, 0);
    // The key is recorded here too, because the view is complete for this window: having no depth
    // is the window's own wish, not a passing state.
    EXPECT_EQ(ogl->view_key, -rendition->window->id);
    ASSERT_EQ(trace.named("glLoadMatrixf").size(), 1u);
    const auto texts = trace.texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "glEnable(GL_DEPTH_TEST)"), texts.end());
}

TEST_F(DcViewTest, PolygonOffsetIsSentOnceAndSwitchedOffAtZero) {
    HI_Modify_Face(rendition)->offset = 3;
    // A second rendition with an equal offset shows that the driver compares the value and not the
    // rendition it came from.
    HT_Rendition same = HI_Make_Rendition(width, height);
    HI_Modify_Face(same)->offset = 3;
    HT_Rendition none = HI_Make_Rendition(width, height);
    zp::Trace trace;
    HT_Point a{3, 3, 0};
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    HI_Draw_DC_Dot(device, &same, &a, &red);
    EXPECT_EQ(trace.count("glPolygonOffset"), 1u);
    // The offset of 3 goes out as the units, with a fixed factor of 1.
    EXPECT_EQ(trace.named("glPolygonOffset")[0].text, "glPolygonOffset(1, 3)");
    HI_Draw_DC_Dot(device, &none, &a, &red);
    EXPECT_FALSE(ogl->polygon_offset_on);
    const auto texts = trace.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "glDisable(GL_POLYGON_OFFSET_FILL)"),
              texts.end());
}

// The reset value of the box matches no real box: a one-pixel clip at (0, 0) is sent.
TEST_F(DcViewTest, ScissorOfZeroBoxAfterForgetIsSentOnce) {
    // Right and top belong to the box, so four zeros mean one pixel, not an empty box.
    HT_Rendition zero = clipped_rendition(width, height, {0, 0, 0, 0});
    zp::Trace trace;
    HI_Clear_Depth(device, &zero);
    HI_Clear_Depth(device, &zero);
    ASSERT_EQ(trace.count("glScissor"), 1u);
    EXPECT_EQ(trace.named("glScissor")[0].text, "glScissor(0, 0, 1, 1)");
    trace.clear();
    // {1, 9, 2, 8} is left, right, bottom, top: 9 - 1 + 1 = 9 wide and 8 - 2 + 1 = 7 high.
    HT_Rendition other = clipped_rendition(width, height, {1, 9, 2, 8});
    HI_Clear_Depth(device, &other);
    HI_Clear_Depth(device, &other);
    ASSERT_EQ(trace.count("glScissor"), 1u);
    EXPECT_EQ(trace.named("glScissor")[0].text, "glScissor(1, 2, 9, 7)");
}

// What a clip rectangle lets through, boxes no window has included: an empty
// one draws nothing, a huge one the whole window, and no size overflows.
struct Clip_Case {
    const char* what;
    HT_Int_Rectangle clip;
    int left, bottom, w, h;  // the box drawn; w 0 for none
};

// The expected boxes are the rectangles cut to the 64 x 48 window. "up to INT_MAX" keeps columns
// 60 to 63 and rows 40 to 47, so 4 x 8. For "every int" right - left + 1 does not fit an int, so
// the cut has to come before the subtraction.
const Clip_Case clip_cases[] = {
    {"one pixel at the origin", {0, 0, 0, 0}, 0, 0, 1, 1},
    {"right left of left", {30, 10, 5, 20}, 0, 0, 0, 0},
    {"top below bottom", {5, 20, 30, 10}, 0, 0, 0, 0},
    {"every int", {INT_MIN, INT_MAX, INT_MIN, INT_MAX}, 0, 0, 64, 48},
    {"from INT_MIN", {INT_MIN, 9, INT_MIN, 4}, 0, 0, 10, 5},
    {"up to INT_MAX", {60, INT_MAX, 40, INT_MAX}, 60, 40, 4, 8},
    {"INT_MAX left of INT_MIN", {INT_MAX, INT_MIN, 0, 10}, 0, 0, 0, 0},
};

// Every kind of action that clips to the rectangle, in red over the whole window.
struct Clipped_Action {
    const char* what;
    // The rendition is const, yet some of the actions write to its data through HI_Modify_ calls.
    // The test therefore makes a new one for each round.
    void (*draw)(HT_Device_Data* device, const HT_Rendition& r);
};

// One pixel larger than the window on each side, so that the clip rectangle, not the shape's edge,
// decides which pixels turn red.
const HT_Point whole_window[4] = {{-1, -1, 0}, {65, -1, 0}, {65, 49, 0}, {-1, 49, 0}};

const Clipped_Action clipped_actions[] = {
    {"2D polygon",
     [](HT_Device_Data* device, const HT_Rendition& r) {
         HI_Draw_2D_Polygon(device, &r, 4, whole_window, &red);
     }},
    {"3D polygon",
     [](HT_Device_Data* device, const HT_Rendition& r) {
         // This call has no colour argument, so red has to come from the rendition. Without hidden
         // surfaces there is no depth test that could reject the polygon.
         HI_Modify_Colors(r)->color = red;
         HI_Modify_Window(r)->hidden_surfaces = false;
         const std::vector<HT_Point> big = {{-9, -9, 0}, {9, -9, 0}, {9, 9, 0}, {-9, 9, 0}};
         const HT_Polygon q = HI_Make<HT_Polygon>(4, big.data());
         HI_Draw_3D_Polygon(device, &r, &q);
     }},
    {"background under a clip region",
     [](HT_Device_Data* device, const HT_Rendition& r) {
         // The region covers the whole window and so takes nothing away. It is there to send the
         // clear down its clip-region path.
         HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(4, whole_window));
         HI_Modify_Colors(r)->window_color = red;
         HI_Clear_Window(device, &r);
     }},
};

TEST_F(DcViewTest, AClipRectangleLetsThroughExactlyItsBox) {
    for (const Clipped_Action& a : clipped_actions) {
        for (const Clip_Case& c : clip_cases) {
            SCOPED_TRACE(std::string(a.what) + ", " + c.what);
            HI_Modify_Colors(rendition)->window_color = 0xFF000000u;
            HI_Clear_Window(device, &rendition);
            const HT_Rendition clipped = clipped_rendition(width, height, c.clip);
            zp::Trace trace;
            a.draw(device, clipped);
            // OpenGL refuses a negative width or height and keeps the scissor box it had, so an
            // inverted rectangle passed on as it is would draw into the previous box.
            for (const zp::GLCall& call : trace.named("glScissor"))
                EXPECT_TRUE(std::stoi(call.args.at(2)) >= 0 && std::stoi(call.args.at(3)) >= 0)
                    << call.text;
            finish_picture();
            // The count finds red outside the box, the probe below a gap inside it; together they
            // fix the box exactly. For an empty box the count of 0 is enough.
            EXPECT_EQ(lit_pixel_count(), c.w * c.h);
            if (c.w > 0) {
                EXPECT_TRUE(probe_rect_rgba(c.left, c.bottom, c.w, c.h, rgba_of(red)));
            }
            // finish_picture() has ended the picture, so the next round needs a new one, and the
            // flag is set by hand to agree with it.
            begin_picture();
            picture_open = true;
        }
    }
}

// The reset value of the mirror's box is no box: a one-pixel clip at (0, 0)
// as the first action of a picture is sent.
TEST_F(DcViewTest, AOnePixelClipAtTheOriginFirstInAPictureDrawsOnePixel) {
    HI_Modify_Colors(rendition)->window_color = 0xFF000000u;
    HI_Clear_Window(device, &rendition);
    // Ending this picture and beginning another resets the driver's records. The polygon is then
    // the first action to send a box, with no clear before it that would send one.
    finish_picture();
    begin_picture();
    picture_open = true;
    const HT_Rendition clipped = clipped_rendition(width, height, {0, 0, 0, 0});
    HI_Draw_2D_Polygon(device, &clipped, 4, whole_window, &red);
    device->end_picture();
    picture_open = false;
    const zp::Image back = zp::read_color(window, zp::Buffer::back_left);
    // The probes look at `front`, so the image read from the back buffer is put there before they
    // run.
    front = back;
    EXPECT_TRUE(probe_pixel_rgba(0, 0, rgba_of(red)));
    EXPECT_TRUE(probe_pixel_rgba(1, 0, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(0, 1, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(63, 47, {0, 0, 0, 255}));
}

TEST_F(DcViewTest, BackgroundFillsOnlyTheClipRectangle) {
    HI_Modify_Colors(rendition)->window_color = rgb32(10, 10, 10);
    HI_Clear_Window(device, &rendition);
    // Columns 10 to 29 and rows 5 to 19, so 20 x 15 pixels. The four single probes below lie one
    // pixel outside: left, right, above and below.
    HT_Rendition inner = clipped_rendition(width, height, {10, 29, 5, 19});
    HI_Modify_Colors(inner)->window_color = rgb32(30, 20, 10);  // bytes blue 10, green 20, red 30
    zp::Trace trace;
    HI_Clear_Window(device, &inner);
    EXPECT_EQ(trace.count("glBegin"), 0u) << "no geometry without a clip region";
    EXPECT_EQ(trace.count("glRecti"), 0u);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(10, 5, 20, 15, {30, 20, 10, 255}));
    EXPECT_TRUE(probe_pixel_rgba(9, 5, {10, 10, 10, 255}));
    EXPECT_TRUE(probe_pixel_rgba(30, 19, {10, 10, 10, 255}));
    EXPECT_TRUE(probe_pixel_rgba(10, 20, {10, 10, 10, 255}));
    EXPECT_TRUE(probe_pixel_rgba(10, 4, {10, 10, 10, 255}));
}

TEST_F(DcViewTest, BackgroundWithAClipRegionFillsOnlyInsideBoth) {
    HI_Modify_Colors(rendition)->window_color = rgb32(0, 0, 0);
    HI_Clear_Window(device, &rendition);
    // a triangle region over the left part of the window, clip rectangle its lower half
    HT_Rendition r = clipped_rendition(width, height, {0, width - 1, 0, 23});
    // The slanted side is the line x + y = 40. (5, 30) is inside it but above row 23; (35, 20) is
    // below row 23 but outside it, so each limit is tested without the other.
    const std::vector<HT_Point> triangle = {{0, 0, 0}, {40, 0, 0}, {0, 40, 0}};
    HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(3, triangle.data()));
    HI_Modify_Colors(r)->window_color = rgb32(0, 200, 0);
    HI_Clear_Window(device, &r);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(2, 2, 10, 10, {0, 200, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(5, 30, {0, 0, 0, 255})) << "inside the region, above the clip";
    EXPECT_TRUE(probe_pixel_rgba(35, 20, {0, 0, 0, 255})) << "inside the clip, outside the region";
    EXPECT_TRUE(probe_pixel_rgba(50, 5, {0, 0, 0, 255}));
}

// Antialiasing switches blending on; the background must replace the pixels all the same,
// whatever its alpha, and the next antialiased action blends again.
TEST_F(DcViewTest, BackgroundWithAClipRegionPaintsUnderTheAntialiasBit) {
    // Blended over black, alpha 0 would leave the background invisible and 128 would show it at
    // half strength. With 255 blending makes no difference.
    for (unsigned alpha : {0u, 128u, 255u}) {
        SCOPED_TRACE("background alpha " + std::to_string(alpha));
        HI_Modify_Colors(rendition)->window_color = rgb32(0, 0, 0);
        HI_Clear_Window(device, &rendition);
        HT_Rendition r = clipped_rendition(width, height, {0, width - 1, 0, height - 1});
        const std::vector<HT_Point> square = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
        HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(4, square.data()));
        // Bit 2 is the antialias flag; the other flags stay as they are.
        HI_Modify_Pattern_Style(r)->flags |= 2;
        HI_Modify_Colors(r)->window_color = rgb32(0, 200, 100, alpha);
        HI_Clear_Window(device, &r);
        const std::vector<HT_Point> points = {{2, 2, 0}, {2, 8, 0}};
        // The clear has to paint without blending, and this line shows that it did not leave the
        // driver believing blending to be off for good.
        HI_Draw_DC_Polyline(device, &r, 2, points.data());
        EXPECT_TRUE(ogl->blend_on) << "the polyline after it blends";
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        finish_picture();
        EXPECT_TRUE(probe_rect_rgba(10, 10, 8, 8, {0, 200, 100, 255}));
        EXPECT_TRUE(probe_pixel_rgba(30, 30, {0, 0, 0, 255})) << "outside the region";
        begin_picture();
        picture_open = true;
    }
}

TEST_F(DcViewTest, RegionMaskIsReusedForTheSameRegionIdentity) {
    const std::vector<HT_Point> square = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    HI_Assign(HI_Modify_Window(rendition)->clip_region, HI_Make_Contour_Set(4, square.data()));
    // A window without a region between the two dots switches the stencil test off but must leave
    // the finished mask in place.
    HT_Rendition plain = HI_Make_Rendition(width, height);
    zp::Trace trace;
    HT_Point a{3, 3, 0};
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    HI_Draw_DC_Dot(device, &plain, &a, &red);
    EXPECT_FALSE(ogl->stencil_test_on);
    HI_Draw_DC_Dot(device, &rendition, &a, &red);
    EXPECT_TRUE(ogl->stencil_test_on);
    // Building a mask takes two glStencilOp calls and one glClear, so a second build for the third
    // dot would raise both counts.
    EXPECT_EQ(trace.count("glStencilOp"), 2u) << "the mask was built once";
    EXPECT_EQ(trace.count("glClear"), 1u);
}

struct Dot_Case {
    const char* what;
    float x, y;
    bool drawn;
};

TEST_F(DcViewTest, TwoDDotsTestThePointAgainstTheClipRectangle) {
    HI_Modify_Colors(rendition)->window_color = rgb32(0, 0, 0);
    HI_Clear_Window(device, &rendition);
    // Columns and rows 10 to 20, edges included, so a dot at exactly 20 or exactly 10 is drawn.
    HT_Rendition clip = clipped_rendition(width, height, {10, 20, 10, 20});
    const Dot_Case cases[] = {{"on the right edge", 20, 15, true},
                              {"on the top edge", 15, 20, true},
                              {"on the left bottom corner", 10, 10, true},
                              {"half a pixel beyond the right edge", 20.5f, 30, false},
                              {"half a pixel beyond the top edge", 30, 20.5f, false}};
    for (const Dot_Case& c : cases) {
        HT_Point p{c.x, c.y, 0};
        HI_Draw_2D_Dot(device, &clip, &p, &green);
    }
    HT_DCI_Point outside{25, 15, 0};
    HI_Draw_2DI_Dot(device, &clip, &outside, &green);
    // Far outside the rectangle, but sent as a DC dot, and those do not look at the clip.
    HT_DCI_Point dc_outside{40, 40, 0};
    HI_Draw_DCI_Dot(device, &clip, &dc_outside, &blue);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(20, 15, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(15, 20, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(10, 10, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(20, 30, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(30, 20, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(25, 15, {0, 0, 0, 255}));
    EXPECT_TRUE(probe_pixel_rgba(40, 40, rgba_of(blue))) << "a DC dot is not clipped";
}

TEST_F(DcViewTest, DotWithoutColourTakesTheRenditionColour) {
    HI_Modify_Colors(rendition)->color = rgb32(0, 0, 255);
    HT_DCI_Point p{7, 8, 0};
    // A null colour pointer is allowed and means the rendition's colour.
    HI_Draw_DCI_Dot(device, &rendition, &p, nullptr);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(7, 8, {0, 0, 255, 255}));
}

TEST_F(DcViewTest, DotDepthIsDeviceDepth) {
    // a near dot hides a far one at the same pixel, whichever comes first
    HI_Clear_Depth(device, &rendition);
    // The smaller z is the nearer one. The near dot is drawn first, so without a working depth
    // test the green dot would cover it.
    HT_DCI_Point near_dot{12, 12, 1000}, far_dot{12, 12, 16000000};
    HI_Draw_DCI_Dot(device, &rendition, &near_dot, &red);
    HI_Draw_DCI_Dot(device, &rendition, &far_dot, &green);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(12, 12, rgba_of(red)));
}

}  // namespace
