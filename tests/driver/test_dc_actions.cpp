// All thirty line and area actions: installed by construction, drawn by the
// driver, clipped only in the 2D kinds, and the same pixels for float and
// integer points.
#include "test_dc_calls.h"

#include <reviv/device.h>

namespace {

using DcActionsTest = DcTest;

const HT_RGB32 black = rgb32(0, 0, 0), red = rgb32(255, 0, 0);

// A line across the window over row 20, or an area over most of it.
std::vector<HT_DCI_Point> wide_shape(const Dc_Action& action) {
    // The area spans 4 to 60 by 4 to 44 and so surrounds the clip rectangle used below on all four
    // sides; the line passes it only on the left and right.
    if (action.is_line()) return {{2, 21, 0}, {62, 21, 0}};
    return rectangle(action, 4, 4, 60, 44);
}

TEST_F(DcActionsTest, ConstructionInstallsTheThirty) {
    const int slots[] = {HT_ACTION_2D_POLYTRIANGLE,
                         HT_ACTION_DCI_GOURAUD_POLYTRIANGLE,
                         HT_ACTION_DC_TEXTURED_POLYTRIANGLE,
                         HT_ACTION_DCI_TEXTURED_POLYTRIANGLE,
                         HT_ACTION_2D_POLYLINE,
                         HT_ACTION_DCI_GOURAUD_POLYLINE,
                         HT_ACTION_2D_POLYGON,
                         HT_ACTION_DCI_POLYGON};
    // The loops walk consecutive action numbers, so they rely on the host numbering each group
    // without gaps between its first and last name.
    for (int first = HT_ACTION_2D_POLYTRIANGLE; first <= HT_ACTION_DCI_GOURAUD_POLYTRIANGLE;
         ++first)
        EXPECT_EQ(device->actions[first].enabled, 1) << "slot " << first;
    for (int first = HT_ACTION_2D_POLYLINE; first <= HT_ACTION_DCI_GOURAUD_POLYLINE; ++first)
        EXPECT_EQ(device->actions[first].enabled, 1) << "slot " << first;
    for (int slot : slots) {
        EXPECT_EQ(device->actions[slot].enabled, 1) << "slot " << slot;
        EXPECT_EQ(device->actions[slot].owner, static_cast<void*>(ogl)) << "slot " << slot;
    }
    // These two kinds are not among the thirty, and construction must leave them disabled.
    EXPECT_EQ(device->actions[HT_ACTION_2D_PHONG_POLYTRIANGLE].enabled, 0);
    EXPECT_EQ(device->actions[HT_ACTION_2D_TEXTURED_POLYTRIANGLE].enabled, 0);
}

TEST_F(DcActionsTest, EveryActionDrawsAndOnlyTheTwoDKindsClip) {
    // Each round below opens a picture of its own, so the current one has to be finished first.
    finish_picture();
    for (const Dc_Action& action : dc_actions()) {
        SCOPED_TRACE(action.host_routine);
        next_picture();
        clear_to(black);
        HT_Rendition r = HI_Make_Rendition(width, height);
        // The order is left, right, bottom, top, as the probes show: x = 30 lies within 16 to 47,
        // while 8 and 55 lie outside; y = 20 lies within 12 to 35, while 40 and 6 lie outside.
        HI_Modify_Window(r)->clip = {16, 47, 12, 35};
        // three pixels wide, so the row does not hang on how a pixel edge is rounded
        HI_Modify_Line(r)->weight = 3;
        HI_Modify_Colors(r)->color = red;
        // One red texel under red vertex colours keeps the expected pixel red for the textured
        // kinds too.
        if (action.form == Dc_Form::textured) use_texture(r, 1, 1, {red});
        const Dc_Arguments arguments(wide_shape(action), red);
        // Journal and trace both start after the setup, so the clearing and the rendition changes
        // do not count. An entry in the journal afterwards would mean the driver passed the action
        // on to the host's routine.
        HI_Clear_Journal();
        zp::Trace trace;
        action.call(arguments.call(device, &r));
        EXPECT_EQ(trace.count("glDrawArrays"), 1u);
        EXPECT_TRUE(HI_Journal().empty()) << "handed to " << HI_Journal()[0].routine;
        finish_picture();
        EXPECT_TRUE(probe_pixel_rgba(30, 20, rgba_of(red))) << "inside the clip rectangle";
        // The shape covers all the outside probes that apply to it, so an unclipped action must
        // paint them red and a clipped one must leave the cleared black.
        const RGBA outside = action.clipped ? rgba_of(black) : rgba_of(red);
        EXPECT_TRUE(probe_pixel_rgba(8, 20, outside)) << "left of the clip rectangle";
        EXPECT_TRUE(probe_pixel_rgba(55, 20, outside)) << "right of the clip rectangle";
        // A line stays near row 20 and never reaches rows 40 and 6, clipped or not.
        if (!action.is_line()) {
            EXPECT_TRUE(probe_pixel_rgba(30, 40, outside)) << "above the clip rectangle";
            EXPECT_TRUE(probe_pixel_rgba(30, 6, outside)) << "below the clip rectangle";
        }
    }
}

// Slanted edges, so every rasterisation rule is exercised.
std::vector<HT_DCI_Point> slanted_shape(const Dc_Action& action) {
    // The same kind of corners in three orders: a path for lines, a convex ring for polygons, and
    // a zigzag for strips, whose five points make three triangles.
    if (action.is_line()) return {{3, 5, 0}, {40, 30, 0}, {60, 8, 0}, {9, 43, 0}};
    if (action.form == Dc_Form::polygon) return {{3, 5, 0}, {60, 8, 0}, {40, 30, 0}, {9, 43, 0}};
    return {{3, 5, 0}, {60, 8, 0}, {9, 43, 0}, {40, 30, 0}, {22, 46, 0}};
}

TEST_F(DcActionsTest, FloatAndIntegerPointsLandOnTheSamePixels) {
    finish_picture();
    const std::vector<Dc_Action>& actions = dc_actions();
    for (const Dc_Action& float_action : actions) {
        if (float_action.integer) continue;
        for (const Dc_Action& integer_action : actions) {
            // A pair agrees in everything but the point type, for instance 2D_Polyline with
            // 2DI_Polyline. The is_line check is needed because lines and polytriangles share the
            // forms points, colorized and gouraud.
            if (!integer_action.integer || integer_action.form != float_action.form ||
                integer_action.clipped != float_action.clipped ||
                integer_action.is_line() != float_action.is_line())
                continue;
            SCOPED_TRACE(std::string(float_action.host_routine) + " against " +
                         integer_action.host_routine);
            std::vector<uint8_t> images[2];
            const Dc_Action* pair[2] = {&float_action, &integer_action};
            for (int k = 0; k < 2; ++k) {
                next_picture();
                clear_to(black);
                HT_Rendition r = HI_Make_Rendition(width, height);
                HI_Modify_Colors(r)->color = red;
                if (float_action.form == Dc_Form::textured) use_texture(r, 1, 1, {red});
                // Both actions get the shape of the float one; Dc_Arguments converts the integers
                // to floats, which is exact for values this small, so any difference in the images
                // comes from the drawing.
                Dc_Arguments arguments(slanted_shape(float_action), red);
                pair[k]->call(arguments.call(device, &r));
                finish_picture();
                // Copied because the next round's picture replaces the front image.
                images[k] = front.rgba;
            }
            EXPECT_TRUE(images[0] == images[1]);
            int lit = 0;
            // Two blank images would be equal as well. Every fourth byte is the red channel, 255
            // where the shape was drawn and 0 on the black background.
            for (size_t i = 0; i < images[0].size(); i += 4) lit += images[0][i] == 255;
            EXPECT_GT(lit, 20) << "drew nothing";
        }
    }
}

}  // namespace
