// Cutting planes as OpenGL clip planes: what they keep, when they are loaded,
// switched and handed to the host.
#include "test_3d_support.h"

namespace {

using CuttingTest = View3DTest;

// Seen from +x, orthographic: screen right is world +z, the target z = 5 at the
// window's centre, 6 pixels per unit; the square in x = 0 spans z 1..9, y -2..2,
// that is pixels 8..55 across and 12..35 up.
const Camera_Setup side{{10, 0, 5}, {0, 0, 5}, {0, 1, 0}, 8, 8, 1};
const std::vector<HT_Point> side_square = {{0, -2, 1}, {0, -2, 9}, {0, 2, 9}, {0, 2, 1}};
// The equation is z - 5: a point at z = 4 gives -1 and stays, one at z = 6 gives 1 and goes.
const HT_Plane_D keep_z_up_to_5{0, 0, 1, -5};  // the host cuts away z > 5

// Draws the same square with and without a modelling matrix and finds the cut at the same pixel
// column. The left edge is 32 + (1 - 5) * 6 = 8 at first; moved by 2 in z it starts at 3, so 32 +
// (3 - 5) * 6 = 20. The plane at z = 5 stays at column 32 both times. glClipPlane keeps the side
// where its equation is not negative, the opposite of the host's sense.
TEST_F(CuttingTest, APlaneKeepsTheSideWhereItsEquationIsNotPositive) {
    struct Case {
        const char* what;
        std::vector<float> modelling;
        int left;  // first pixel column of the square
    };
    const Case cases[] = {
        {"no modelling matrix", {}, 8},
        {"the geometry moves, the plane stays in the world", translation(0, 0, 2), 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = view_rendition(width, height, side, {0, width, 0, height});
        if (!c.modelling.empty()) set_modelling(r, c.modelling);
        set_planes(r, {keep_z_up_to_5});
        HI_Modify_Colors(r)->color = green;
        HT_Polygon quad = make_geometry<HT_Polygon>(side_square);
        HI_Draw_3D_Polygon(device, &r, &quad);
        finish_picture();
        // The green probe stays one pixel inside the square and stops at column 30, so the
        // rasterizing of edges cannot decide the result.
        EXPECT_TRUE(probe_rect_rgba(c.left + 1, 13, 31 - c.left - 1, 22, rgba_of(green)));
        EXPECT_TRUE(probe_rect_rgba(32, 12, width - 32, 24, rgba_of(black))) << "z > 5 is cut";
        EXPECT_TRUE(probe_rect_rgba(0, 12, c.left, 24, rgba_of(black)));
        next_picture();
    }
}

// A device-coordinate dot between two 3D strips must not be cut by world planes. The trace starts
// before the first strip, so it holds the one load with its enable, the disable for the dot and
// the enable for the second strip.
TEST_F(CuttingTest, DeviceCoordinateDrawingSwitchesLoadedPlanesOffAndBackOnWithoutReloading) {
    set_planes(rendition, {keep_z_up_to_5});
    HT_Polytriangle strip = make_geometry<HT_Polytriangle>(square(0, 0, 0.5f));
    HT_Point p{3, 3, 0};
    zp::Trace trace;
    HI_Draw_3D_Polytriangle(device, &rendition, &strip);
    EXPECT_TRUE(ogl->cutting_active);
    HI_Draw_DC_Dot(device, &rendition, &p, &red);
    EXPECT_FALSE(ogl->cutting_active);
    HI_Draw_3D_Polytriangle(device, &rendition, &strip);
    EXPECT_EQ(trace.count("glClipPlane"), 1u) << "loaded once";
    EXPECT_EQ(count_text(trace, "glDisable(GL_CLIP_PLANE0)"), 1u);
    EXPECT_EQ(count_text(trace, "glEnable(GL_CLIP_PLANE0)"), 2u) << "on load, then again";
    // Equal counts of pushes and pops leave the matrix stack as deep as it was.
    EXPECT_EQ(trace.count("glPushMatrix"), 1u);
    EXPECT_EQ(trace.count("glPopMatrix"), 1u);
    EXPECT_TRUE(ogl->cutting_active);
    EXPECT_EQ(ogl->clip_plane_count, 1);
    EXPECT_EQ(ogl->applied_cutting_id, rendition->pattern_style->cutting_planes->id);
    EXPECT_TRUE(HI_Journal().empty());
}

// glClipPlane stores the plane in eye space, transformed by the modelview matrix of that moment,
// so a plane sent under the first view would be wrong under the second. Both renditions share one
// list here, which shows that the view alone causes the second load. The enable is independent of
// the view and stays in force.
TEST_F(CuttingTest, ANewViewWithTheSameListSendsThePlanesUnderItAndEnablesNothingAgain) {
    set_planes(rendition, {keep_z_up_to_5});
    HT_Rendition other = view_rendition(width, height, side, {0, width, 0, height});
    HI_Assign(HI_Modify_Pattern_Style(other)->cutting_planes,
              rendition->pattern_style->cutting_planes);
    HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
    zp::Trace trace;
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    HI_Draw_3D_Polymarker(device, &other, &dot);
    EXPECT_EQ(trace.count("glViewport"), 2u);
    EXPECT_EQ(trace.count("glClipPlane"), 2u) << "once under each view";
    EXPECT_EQ(count_text(trace, "glEnable(GL_CLIP_PLANE0)"), 1u);
}

TEST_F(CuttingTest, PlanesBeyondTheBoardsLimitGoToTheHost) {
    // Fixes the limit, so that six and seven planes fall on either side of it on any board.
    ogl->max_clip_planes = 6;
    struct Case {
        int planes;
        bool drawn;
    };
    for (const Case& c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.planes);
        HI_Clear_Journal();
        HT_Rendition r = HI_Make_Rendition(width, height);
        // The planes keep z up to 100, so they cut nothing from the line; only their number
        // matters, and equal planes count separately.
        set_planes(r, std::vector<HT_Plane_D>(size_t(c.planes), HT_Plane_D{0, 0, 1, -100}));
        HT_Polyline line = make_geometry<HT_Polyline>({{-1, -1, 0}, {1, 1, 0}});
        zp::Trace trace;
        HI_Draw_3D_Polyline(device, &r, &line);
        if (c.drawn) {
            EXPECT_TRUE(HI_Journal().empty());
            const std::vector<zp::GLCall> loads = trace.named("glClipPlane");
            ASSERT_EQ(loads.size(), 6u);
            EXPECT_EQ(loads[0].args[0], "GL_CLIP_PLANE0");
            EXPECT_EQ(loads[5].args[0], "GL_CLIP_PLANE5");
            EXPECT_EQ(ogl->clip_plane_count, 6);
            EXPECT_EQ(trace.count("glDrawArrays"), 1u);
        } else {
            EXPECT_EQ(ogl->cutting_state, 2);
            journal_has_one("HD_Standard_Draw_3D_Polyline",
                            {uintptr_t(device), uintptr_t(&r), uintptr_t(&line)});
            EXPECT_EQ(trace.count("glClipPlane"), 0u);
            EXPECT_EQ(trace.count("glDrawArrays"), 0u);
        }
    }
}

// The first dot loads two planes ahead of the trace, which therefore shows only what the empty
// list causes: both planes are disabled, nothing is loaded and the dot is still drawn.
TEST_F(CuttingTest, AnEmptyListSwitchesTheLoadedPlanesOff) {
    set_planes(rendition, {keep_z_up_to_5, {1, 0, 0, -3}});
    HT_Rendition empty = HI_Make_Rendition(width, height);
    set_planes(empty, {});
    HT_Polymarker dot = make_geometry<HT_Polymarker>({{0, 0, 0}});
    HI_Draw_3D_Polymarker(device, &rendition, &dot);
    zp::Trace trace;
    HI_Draw_3D_Polymarker(device, &empty, &dot);
    EXPECT_EQ(ogl->cutting_state, 0);
    EXPECT_FALSE(ogl->cutting_active);
    EXPECT_EQ(ogl->clip_plane_count, 2) << "the planes stay loaded";
    EXPECT_TRUE(has_call(trace, "glDisable(GL_CLIP_PLANE0)"));
    EXPECT_TRUE(has_call(trace, "glDisable(GL_CLIP_PLANE1)"));
    EXPECT_EQ(trace.count("glClipPlane"), 0u);
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
}

}  // namespace
