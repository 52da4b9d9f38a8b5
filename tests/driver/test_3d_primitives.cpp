// The unlit 3D primitives: installation, hand-over to the host, minimum counts,
// passes, stipples on pixels and point precisions.
#include "test_3d_support.h"

#include <functional>

namespace {

using PrimitiveTest = View3DTest;

// The tests below index this list and their saved copies of the slots by the same k.
const int driver_slots[] = {HT_ACTION_3D_POLYTRIANGLE, HT_ACTION_3D_POLYLINE,
                            HT_ACTION_3D_POLYMARKER, HT_ACTION_3D_POLYGON};

// Setting the option and establishing again must not take the actions back. The slots are copied
// by value beforehand, because establish works on the device's own table; the picture is closed
// around it and opened again.
TEST_F(PrimitiveTest, EstablishInstallsTheFourActionsAndDisable3dLeavesThemInstalled) {
    for (int slot : driver_slots) {
        EXPECT_EQ(device->actions[slot].enabled, 1) << slot;
        EXPECT_EQ(device->actions[slot].owner, device) << slot;
    }
    HT_Action_Slot before[4];
    for (int k = 0; k < 4; ++k) before[k] = device->actions[driver_slots[k]];
    end_picture();
    set_option(device, "Disable 3d", true);
    device->establish();
    begin_picture();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(device->actions[driver_slots[k]].routine, before[k].routine) << driver_slots[k];
        EXPECT_EQ(device->actions[driver_slots[k]].enabled, 1) << driver_slots[k];
    }
}

// One action call on a rendition, with its primitive made inside.
struct Call {
    // Serves as the trace label too, and is no more than a label in the test of too few points,
    // where no host call is expected.
    const char* routine;  // the host routine it replaces
    std::function<uintptr_t(HT_Device_Data*, const HT_Rendition&)> draw;  // returns the handle
};

// Builds a Call for one primitive kind, with the handle type and the host's dispatch function
// fixed at compile time. The points zigzag, so that triangles made from them have an area: four
// points are (0, 0), (0.1, 0.3), (0.2, 0) and (0.3, 0.3). A count of 0 gives an empty primitive.
template <class Handle,
          void (*Dispatch)(const HT_Renderer_Data*, const HT_Rendition*, const Handle*)>
Call call(const char* routine, int points) {
    return {routine, [points](HT_Device_Data* d, const HT_Rendition& r) {
                std::vector<HT_Point> p;
                for (int k = 0; k < points; ++k)
                    p.push_back({0.1f * float(k), 0.3f * float(k % 2), 0});
                const Handle handle = make_geometry<Handle>(p);
                Dispatch(d, &r, &handle);
                // The handle is gone once the lambda returns. The number is only good for
                // comparing with the address in the journal and must not be turned back into a
                // pointer.
                return uintptr_t(&handle);
            }};
}

// The point counts lie above those that FewerPointsThanAKindNeedsReachNobody shows to be dropped,
// so these calls get past the count check.
const Call polyline = call<HT_Polyline, HI_Draw_3D_Polyline>("HD_Standard_Draw_3D_Polyline", 3);
const Call polygon = call<HT_Polygon, HI_Draw_3D_Polygon>("HD_Standard_Draw_3D_Polygon", 4);
const Call polytriangle =
    call<HT_Polytriangle, HI_Draw_3D_Polytriangle>("HD_Standard_Draw_3D_Polytriangle", 4);
const Call polymarker =
    call<HT_Polymarker, HI_Draw_3D_Polymarker>("HD_Standard_Draw_3D_Polymarker", 2);

// A condition to hand over: change alters one thing in a fresh rendition, and action draws with
// it.
struct Handover_Case {
    const char* what;
    Call action;
    std::function<void(const HT_Rendition&)> change;
};

// Each case must arrive at the host's standard routine with the same device, rendition and handle
// addresses that were passed in. The empty trace matters as much: the driver has to decide before
// its first OpenGL call, or a primitive it gives away would leave state behind. The values of -1
// check the lower end of the pattern range.
TEST_F(PrimitiveTest, CasesOpenGLCannotDrawReachTheHostRoutineUnchanged) {
    const Handover_Case cases[] = {
        {"line pattern 4", polyline, [](const HT_Rendition& r) { HI_Modify_Line(r)->pattern = 4; }},
        {"negative line pattern", polyline,
         [](const HT_Rendition& r) { HI_Modify_Line(r)->pattern = -1; }},
        {"wide line with round caps", polyline,
         [](const HT_Rendition& r) {
             // Weight alone is no reason to hand over, as AWideLineWithPlainCapsIsDrawnWide shows;
             // it takes a cap or a join along with it.
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 3;
             line->cap_start = line->cap_end = 1;
         }},
        {"wide line with one cap", polyline,
         [](const HT_Rendition& r) {
             // Here only the end cap is set, so a test of the start cap alone would miss the case.
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 2;
             line->cap_end = 2;
         }},
        {"wide line with a join", polyline,
         [](const HT_Rendition& r) {
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 2;
             line->join = 1;
         }},
        {"polygon face pattern 73", polygon,
         [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = 73; }},
        {"polygon negative face pattern", polygon,
         [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = -1; }},
        {"polytriangle face pattern 73", polytriangle,
         [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = 73; }},
        {"marker symbol 1", polymarker,
         [](const HT_Rendition& r) { HI_Modify_Marker(r)->symbol = 1; }},
    };
    for (const Handover_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HI_Clear_Journal();
        // A new rendition for each case keeps one change from leaking into the next.
        HT_Rendition r = HI_Make_Rendition(width, height);
        c.change(r);
        zp::Trace trace;
        const uintptr_t handle = c.action.draw(device, r);
        journal_has_one(c.action.routine, {uintptr_t(device), uintptr_t(&r), handle});
        EXPECT_TRUE(trace.calls().empty()) << "the host gets it before anything is set";
    }
}

TEST_F(PrimitiveTest, TooManyPlanesSendEveryKindToTheHost) {
    // With a limit of 1, the two planes below are already too many, whatever the board offers.
    ogl->max_clip_planes = 1;
    for (const Call& action : {polyline, polygon, polytriangle, polymarker}) {
        SCOPED_TRACE(action.routine);
        HI_Clear_Journal();
        HT_Rendition r = HI_Make_Rendition(width, height);
        set_planes(r, {{0, 0, 1, -5}, {0, 1, 0, -5}});
        const uintptr_t handle = action.draw(device, r);
        journal_has_one(action.routine, {uintptr_t(device), uintptr_t(&r), handle});
    }
}

// Primitives with too few points are dropped outright: no OpenGL call and no host call. The count
// has to be looked at before the attributes, or the polyline case with its pattern 9 would end up
// in the journal.
TEST_F(PrimitiveTest, FewerPointsThanAKindNeedsReachNobody) {
    const Call cases[] = {
        call<HT_Polyline, HI_Draw_3D_Polyline>("polyline of 1", 1),
        call<HT_Polygon, HI_Draw_3D_Polygon>("polygon of 2", 2),
        call<HT_Polytriangle, HI_Draw_3D_Polytriangle>("polytriangle of 1", 1),
        call<HT_Polymarker, HI_Draw_3D_Polymarker>("polymarker of 0", 0),
    };
    for (const Call& c : cases) {
        SCOPED_TRACE(c.routine);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HI_Modify_Line(r)->pattern = 9;  // would go to the host if it were looked at
        zp::Trace trace;
        c.draw(device, r);
        EXPECT_TRUE(trace.calls().empty());
    }
    // Nothing clears the journal between the cases, so this one check covers all four.
    EXPECT_TRUE(HI_Journal().empty());
}

// The polytriangle's minimum is two points, not three. OpenGL accepts a strip of two vertices and
// makes no triangle of it. The routine name is left empty because nothing reads it here.
TEST_F(PrimitiveTest, TwoPointPolytriangleReachesOpenGLAndShowsNothing) {
    zp::Trace trace;
    call<HT_Polytriangle, HI_Draw_3D_Polytriangle>("", 2).draw(device, rendition);
    EXPECT_TRUE(has_call(trace, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 2)"));
    EXPECT_TRUE(HI_Journal().empty());
}

// What one combination of pattern and mode should draw. colors and stippled run in parallel, with
// one entry for each expected glDrawArrays.
struct Pass_Case {
    const char* what;
    int pattern, mode;
    std::vector<std::string> colors;  // one per draw, in order
    std::vector<bool> stippled;
    int stipple_index;  // polygon_stipple or line_stipple left behind; unchanged = keep
};

// Lies outside the stipple indices that the cases expect, which run from -6 to 64.
constexpr int unchanged = 1000;

// each draw with the last colour sent before it and whether the stipple test was on
std::vector<std::pair<std::string, bool>> passes(const zp::Trace& trace, GLenum stipple) {
    // Replays the trace in order, keeping the last colour and the state of the stipple test, and
    // notes both at each draw. The colour stays empty until a glColor4ub is seen, so callers must
    // make the driver send one.
    const std::string on =
        stipple == GL_LINE_STIPPLE ? "glEnable(GL_LINE_STIPPLE)" : "glEnable(GL_POLYGON_STIPPLE)";
    const std::string off =
        stipple == GL_LINE_STIPPLE ? "glDisable(GL_LINE_STIPPLE)" : "glDisable(GL_POLYGON_STIPPLE)";
    std::vector<std::pair<std::string, bool>> out;
    std::string color;
    bool stippled = false;
    for (const zp::GLCall& c : trace.calls()) {
        if (c.name == "glColor4ub") color = c.text;
        if (c.text == on) stippled = true;
        if (c.text == off) stippled = false;
        if (c.name == "glDrawArrays") out.push_back({color, stippled});
    }
    // This check runs for every caller, so a stipple test left on fails the case even when its
    // passes are right.
    EXPECT_FALSE(stippled) << "the stipple test is off on return";
    return out;
}

// These texts must match the colours set by use_colors: blue as the fill, yellow as the contrast.
const std::string fill_text = "glColor4ub(0, 0, 255, 255)";
const std::string contrast_text = "glColor4ub(255, 255, 0, 255)";

void use_colors(const HT_Rendition& r) {
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = blue;
    colors->contrast_color = yellow;
}

// Mode 1 puts a solid line in the contrast colour under the dashes, which then fill it in with the
// line's own colour. A solid line has no gaps to show contrast through and needs one pass. Mode 3
// gives lines no contrast pass, unlike the faces in AreaFacePatternPasses.
TEST_F(PrimitiveTest, PolylinePatternsAndTheirOpaquePass) {
    const Pass_Case cases[] = {
        {"solid, opaque: one pass", 0, 1, {fill_text}, {false}, 0},
        {"dashed, opaque: solid contrast, then dashes",
         2,
         1,
         {contrast_text, fill_text},
         {false, true},
         2},
        {"dashed, complemented opaque: dashes only", 2, 3, {fill_text}, {true}, 2},
        {"dotted, transparent", 1, 0, {fill_text}, {true}, 1},
    };
    for (const Pass_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        use_colors(r);
        HI_Modify_Line(r)->pattern = c.pattern;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        ogl->current_color = 0;  // every colour goes out, so the trace shows it
        zp::Trace trace;
        polyline.draw(device, r);
        const auto drawn = passes(trace, GL_LINE_STIPPLE);
        // Stops here on a wrong number of passes, because the loop indexes the expectations by the
        // passes found.
        ASSERT_EQ(drawn.size(), c.colors.size());
        for (size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k].first, c.colors[k]) << "pass " << k;
            EXPECT_EQ(drawn[k].second, c.stippled[k]) << "pass " << k;
        }
        EXPECT_EQ(ogl->line_stipple, c.stipple_index);
    }
}

// Two equal draws send glLineWidth once: the driver remembers the width it has set.
TEST_F(PrimitiveTest, AWideLineWithPlainCapsIsDrawnWide) {
    HT_Line_Data* line = HI_Modify_Line(rendition);
    line->weight = 3;
    zp::Trace trace;
    polyline.draw(device, rendition);
    polyline.draw(device, rendition);
    EXPECT_EQ(trace.named("glLineWidth").size(), 1u);
    EXPECT_TRUE(has_call(trace, "glLineWidth(3)"));
    EXPECT_TRUE(HI_Journal().empty());
}

// OpenGL rejects a width of 0 and would keep the old one, so a weight of 0 sent as it is would
// draw 3 pixels wide. The driver has to send 1 instead. The wide line is drawn before the trace
// starts, so the one call recorded is the change back.
TEST_F(PrimitiveTest, AWeightBelowOneAfterAWideLineDrawsThin) {
    HI_Modify_Line(rendition)->weight = 3;
    polyline.draw(device, rendition);
    HT_Rendition thin = HI_Make_Rendition(width, height);
    HI_Modify_Line(thin)->weight = 0;
    zp::Trace trace;
    polyline.draw(device, thin);
    ASSERT_EQ(trace.named("glLineWidth").size(), 1u);
    EXPECT_TRUE(has_call(trace, "glLineWidth(1)"));
}

// Runs the same table for polygons and polytriangles. Opaque modes 1 and 3 draw a solid contrast
// pass and then a stippled fill pass; modes 0 and 2 draw the stippled one alone. A complemented
// pattern is remembered as -1 - pattern, so 5 gives -6 and 3 gives -4, which keeps it apart from
// the plain one.
TEST_F(PrimitiveTest, AreaFacePatternPasses) {
    const Pass_Case cases[] = {
        {"solid with an opaque style: one pass", 64, 1, {fill_text}, {false}, 64},
        {"pattern 5 opaque", 5, 1, {contrast_text, fill_text}, {false, true}, 5},
        {"pattern 5 complemented opaque", 5, 3, {contrast_text, fill_text}, {false, true}, -6},
        {"pattern 3 complemented", 3, 2, {fill_text}, {true}, -4},
        {"pattern 3 transparent", 3, 0, {fill_text}, {true}, 3},
        {"a mode beyond 3 draws nothing", 3, 4, {}, {}, unchanged},
    };
    for (const Call& action : {polygon, polytriangle}) {
        for (const Pass_Case& c : cases) {
            SCOPED_TRACE(testing::Message() << action.routine << ": " << c.what);
            HT_Rendition r = HI_Make_Rendition(width, height);
            use_colors(r);
            HI_Modify_Face(r)->pattern = c.pattern;
            HI_Modify_Pattern_Style(r)->mode = c.mode;
            // The index carries over from case to case: the mode 4 case starts with the 3 left by
            // the case before and must leave it alone. The solid case of the second kind then has
            // to bring it from 3 to 64.
            const int stipple_before = ogl->polygon_stipple;
            // Neither blue nor yellow is 0, since both have alpha 255, so the driver cannot skip
            // the first colour as already set.
            ogl->current_color = 0;
            zp::Trace trace;
            action.draw(device, r);
            const auto drawn = passes(trace, GL_POLYGON_STIPPLE);
            ASSERT_EQ(drawn.size(), c.colors.size());
            for (size_t k = 0; k < drawn.size(); ++k) {
                EXPECT_EQ(drawn[k].first, c.colors[k]) << "pass " << k;
                EXPECT_EQ(drawn[k].second, c.stippled[k]) << "pass " << k;
            }
            EXPECT_EQ(ogl->polygon_stipple,
                      c.stipple_index == unchanged ? stipple_before : c.stipple_index);
            // Holds for mode 4 as well: the pointer is set once although no draw follows.
            EXPECT_EQ(trace.count("glVertexPointer"), 1u) << "one pointer for all passes";
        }
    }
}

// A stipple is aligned to the window: pixel (x, y) takes bit 7 - x % 8 of the
// host pattern's row y % 8, and a set bit there is a gap in the pattern.
bool host_gap(int pattern, int x, int y) {
    // Pixel (10, 13), for example, reads bit 7 - 2 = 5 of row 5.
    return (REVIV.face_patterns[pattern][y % 8] >> (7 - x % 8) & 1) != 0;
}

// Compares every pixel of the window with the host's own pattern table, which catches a stipple
// that is shifted, mirrored or upside down and which the call trace would not reveal.
TEST_F(PrimitiveTest, StipplesLandOnThePixelsOfTheHostPattern) {
    struct Case {
        int mode;
        bool complemented;
    };
    const int pattern = 5;
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.mode);
        HT_Rendition r = HI_Make_Rendition(width, height);
        use_colors(r);
        HI_Modify_Face(r)->pattern = pattern;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        // a quad over the whole window at the target's depth
        HT_Polygon quad = make_geometry<HT_Polygon>(square(0, 0, 2));
        HI_Draw_3D_Polygon(device, &r, &quad);
        finish_picture();
        bool ok = true;
        // Both loops end at the first pixel that differs.
        for (int y = 0; y < height && ok; ++y)
            for (int x = 0; x < width && ok; ++x) {
                // In mode 1 a gap shows the contrast colour and the rest the fill; complemented,
                // the gaps take the fill instead.
                const bool fill = host_gap(pattern, x, y) == c.complemented;
                ok = probe_pixel_rgba(x, y, rgba_of(fill ? blue : yellow));
            }
        next_picture();
    }
}

TEST_F(PrimitiveTest, FivePointsMakeThreeTrianglesOfBothWindings) {
    HI_Modify_Colors(rendition)->color = green;
    // With corners at 0 and 63, 0 and 47, the centre is (31.5, 23.5), and one unit is 47 / 2 =
    // 23.5 pixels.
    HI_Modify_Window(rendition)->extent = {0, 63, 0, 47};
    // triangles over x -1..0, -0.5..0.5 and 0..1 (23.5 px per unit around 31.5)
    HT_Polytriangle strip = make_geometry<HT_Polytriangle>(
        {{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}, {1, -1, 0}});
    HI_Draw_3D_Polytriangle(device, &rendition, &strip);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(10, 20, rgba_of(green)));  // first triangle
    EXPECT_TRUE(probe_pixel_rgba(31, 40, rgba_of(green)));  // second, the other winding
    EXPECT_TRUE(probe_pixel_rgba(40, 20, rgba_of(green)));  // third
    // This pixel is about (0.87, 0.70) in world units, beyond the slanted edge from (0, 1) to (1,
    // -1); a sixth point at (1, 1) would have covered it.
    EXPECT_TRUE(probe_pixel_rgba(52, 40, rgba_of(black))) << "no fourth triangle";
}

// The float and double points differ on purpose. The doubles land at 31.5 + 11.75 = 43.25, pixel
// 43, and 23.5 + 11.75 = 35.25, pixel 35; the float ones would light pixels on the other side of
// the centre.
TEST_F(PrimitiveTest, DoublePointsAreDrawnInsteadOfTheFloatOnes) {
    HI_Modify_Window(rendition)->extent = {0, 63, 0, 47};
    HI_Modify_Colors(rendition)->color = green;
    HT_Polymarker dots = make_geometry<HT_Polymarker>({{-0.5f, 0, 0}, {0, -0.5f, 0}});
    const HT_Point_D doubles[2] = {{0.5, 0, 0}, {0, 0.5, 0}};
    dots.modify()->set_points_d(doubles);
    zp::Trace trace;
    HI_Draw_3D_Polymarker(device, &rendition, &dots);
    const std::vector<zp::GLCall> pointers = trace.named("glVertexPointer");
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].args[1], "GL_DOUBLE");
    // The pointer must be the primitive's own array, so the doubles go to OpenGL without a
    // converted copy.
    EXPECT_EQ(pointers[0].raw[3], uintptr_t(dots->points_d));
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(43, 23, rgba_of(green)));
    EXPECT_TRUE(probe_pixel_rgba(31, 35, rgba_of(green)));
    // Exactly two lit pixels rule out that the float points were drawn as well.
    EXPECT_EQ(lit_pixel_count(), 2);
}

TEST_F(PrimitiveTest, UnlitPrimitivesLeaveLightingAndCullingOffAndTheStippleTestsOff) {
    // The driver's record and the real OpenGL state are set together. With the record left at
    // false, the driver would take lighting, normalizing and culling as already off and send no
    // glDisable.
    ogl->lighting_on = true;
    ogl->normalize_on = true;
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    ogl->cull_face_on = true;
    glEnable(GL_CULL_FACE);
    // A dotted line makes the driver switch the line stipple on during the draw, so the last check
    // has something to prove.
    HI_Modify_Line(rendition)->pattern = 1;
    zp::Trace trace;
    polyline.draw(device, rendition);
    EXPECT_TRUE(has_call(trace, "glDisable(GL_LIGHTING)"));
    EXPECT_TRUE(has_call(trace, "glDisable(GL_NORMALIZE)"));
    EXPECT_TRUE(has_call(trace, "glDisable(GL_CULL_FACE)"));
    EXPECT_FALSE(ogl->lighting_on || ogl->normalize_on || ogl->cull_face_on);
    EXPECT_EQ(ogl->shade_model, GLenum(GL_FLAT));
    EXPECT_TRUE(ogl->vertex_array_on);
    EXPECT_FALSE(ogl->color_array_on || ogl->normal_array_on);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

}  // namespace
