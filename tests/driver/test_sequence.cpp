// A primitive draws the same pixels whatever the device drew before it: earlier
// pictures, other renditions of the window, other windows, lights switched off.
#include "test_sequence_support.h"
#include "test_stereo_support.h"

namespace {

// Runs a primitive twice, first alone and then after some earlier drawing, each time on a newly
// opened device, and compares the presented images eye by eye. The helpers below draw lit,
// coloured, clipped or culled shapes, and the table functions combine them into rows for
// materials, lights, renditions, clips and other state. The earlier drawing must not show in the
// result, so a row draws it out of view, draws it in black, or presents it and starts the next
// picture. What can still differ is state left behind in the device.
TEST_P(SequenceTest, ThePrimitiveDrawsAsItDoesAlone) {
    const std::vector<zp::Image> alone = picture_of(nullptr);
    // The pixel count takes no image and looks at the picture presented last, so this check has to
    // run before the second picture_of replaces it. Without it, a primitive that drew nothing by
    // mistake would match itself and pass.
    if (GetParam().draws_nothing)
        EXPECT_EQ(lit_pixel_count(), 0) << "the primitive alone draws nothing";
    else
        ASSERT_GT(lit_pixel_count(), 0) << "the primitive alone must draw something to compare";
    const std::vector<zp::Image> after = picture_of(&GetParam().before);
    // The loop indexes both vectors by eye, so a differing number of images must stop the test
    // here.
    ASSERT_EQ(after.size(), alone.size());
    for (size_t eye = 0; eye < alone.size(); ++eye) {
        SCOPED_TRACE(eye == 0 ? "front (left eye)" : "right eye");
        // front_matches compares the fixture's own front image, so the picture of this eye is put
        // there first. Index 0 is the left eye; index 1 exists only when a right front buffer
        // could be read.
        front = after[eye];
        EXPECT_TRUE(front_matches(alone[eye])) << "after the sequence, against the primitive alone";
    }
}

// Lit from the camera's side and, dimmer, from everywhere.
void light(const HT_Rendition& r, HT_RGB32 color) {
    set_lights(r, {headlight(), HI_Make_Light(HT_LIGHT_AMBIENT, {0.6f, 0.6f, 0.6f}, {0, 0, 0})});
    HI_Modify_Colors(r)->color = color;
}

// A light at an angle, so that the shininess shapes the highlight.
void light_at_an_angle(const HT_Rendition& r) {
    // The direction has unit length: 0.6 squared plus 0.8 squared is 1.
    set_lights(r, {distant({1, 1, 1}, {0.6f, 0.0f, -0.8f})});
    HI_Modify_Colors(r)->color = rgb32(90, 90, 90);
}

HT_Material_Specular* glossy(float gloss) {
    return new HT_Material_Specular({0.5f, 0.5f, 0.5f}, gloss);
}

// With out_of_sight the square moves 40 units along x. It still goes through the whole drawing
// path and sets its material and lights, but leaves no pixel to spoil the comparison.
void lit_square_with(Sequence_Context& c, HT_Material_Data* material, bool out_of_sight) {
    HT_Rendition r = same_window(c.rendition);
    light(r, rgb32(120, 160, 200));
    set_material(r, material);
    draw_lit_square(c, r, out_of_sight ? out_of_view : 0.0f);
}

void glossy_square(Sequence_Context& c, float gloss, bool out_of_sight) {
    // The changes go into a copy that shares the window record, so the rendition in the context
    // keeps its own colours for the steps that follow.
    HT_Rendition r = same_window(c.rendition);
    light_at_an_angle(r);
    set_material(r, glossy(gloss));
    draw_lit_square(c, r, out_of_sight ? out_of_view : 0.0f);
}

void vertex_coloured_square(Sequence_Context& c, bool out_of_sight) {
    HT_Rendition r = same_window(c.rendition);
    light(r, opaque_white);
    const float x = out_of_sight ? out_of_view : 0.0f;
    // Four points of a strip 1.2 wide starting at x - 0.6 and running from -0.6 to 0.6 in y: the
    // same square that draw_lit_square draws at this x.
    const std::vector<HT_Point> p = zigzag(4, x - 0.6f, 1.2f, -0.6f, 0.6f);
    HT_Tristrip t = make_tristrip(p);
    t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    // The rendition colour is white while the vertices are green, so the square looks green only
    // if the vertex colours really take part in the lighting.
    const std::vector<HT_RGB32> colors(p.size(), green);
    t->set_vertex_colors(colors.data());
    HI_Draw_3D_Tristrip(c.device, &r, &t);
}

// Most state is tried in two ways. With next_picture the earlier shape is visible but presented
// and cleared away, which shows what survives from one picture to the next; without it the shape
// is out of view, which shows what survives between two primitives of one picture.
std::vector<Sequence_Case> material_cases() {
    return {
        {"plain_material_after_an_emissive_picture",
         {},
         [](Sequence_Context& c) {
             lit_square_with(c, new HT_Material_Emissive({0, 0, 0}, {0.7f, 0, 0}, 0, 1), false);
             c.next_picture();
         },
         [](Sequence_Context& c) { lit_square_with(c, matte(), false); }},
        {"plain_material_after_an_emissive_one",
         {},
         [](Sequence_Context& c) {
             lit_square_with(c, new HT_Material_Emissive({0, 0, 0}, {0.7f, 0, 0}, 0, 1), true);
         },
         [](Sequence_Context& c) { lit_square_with(c, matte(), false); }},
        {"gloss_0_after_a_gloss_10_picture",
         {},
         [](Sequence_Context& c) {
             glossy_square(c, 10, false);
             c.next_picture();
         },
         [](Sequence_Context& c) { glossy_square(c, 0, false); }},
        {"gloss_40_after_gloss_10",
         {},
         [](Sequence_Context& c) { glossy_square(c, 10, true); },
         [](Sequence_Context& c) { glossy_square(c, 40, false); }},
        {"no_material_after_a_colour_material_picture",
         {},
         [](Sequence_Context& c) {
             vertex_coloured_square(c, false);
             c.next_picture();
         },
         [](Sequence_Context& c) { lit_square_with(c, nullptr, false); }},
        {"no_material_after_colour_material",
         {},
         [](Sequence_Context& c) { vertex_coloured_square(c, true); },
         [](Sequence_Context& c) { lit_square_with(c, nullptr, false); }},
        {"vertex_colours_after_an_unlit_green_line",
         {},
         [](Sequence_Context& c) {
             draw_dc_line(c, c.rendition, {2, 2, 0}, {60, 2, 0}, green);
             c.next_picture();
         },
         [](Sequence_Context& c) { vertex_coloured_square(c, false); }},
    };
}
// ValuesIn copies the rows, so the temporary vector may go. The row names become test names and
// must be unique within one instantiation, while the first argument keeps the topics apart.
INSTANTIATE_TEST_SUITE_P(Materials, SequenceTest, ::testing::ValuesIn(material_cases()),
                         sequence_case_name);

// A lit line of markers coloured per vertex, lit by its normals, as the
// `strips` scene draws its ball.
void coloured_markers(Sequence_Context& c, float x) {
    HT_Rendition r = same_window(c.rendition);
    light(r, opaque_white);
    std::vector<HT_Point> p;
    // Twelve markers 0.1 apart, from x - 0.6 to x + 0.5.
    for (int k = 0; k < 12; ++k) p.push_back({x - 0.6f + 0.1f * float(k), 0.4f, 0});
    HT_Markerstrip m = make_geometry<HT_Markerstrip>(p);
    m->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    const std::vector<HT_RGB32> colors(p.size(), green);
    m->set_vertex_colors(colors.data());
    HI_Draw_3D_Markerstrip(c.device, &r, &m);
}

// A lit linestrip in the rendition colour with normals per vertex, as the helix.
void lit_line(Sequence_Context& c) {
    HT_Rendition r = same_window(c.rendition);
    // A colour unlike the green of the markers, so a vertex colour left over from them would
    // change the pixels of the line.
    light(r, rgb32(90, 170, 255));
    const std::vector<HT_Point> p = {{-0.8f, -0.5f, 0}, {0, 0.2f, 0}, {0.8f, -0.5f, 0}};
    HT_Linestrip l = make_geometry<HT_Linestrip>(p);
    l->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    HI_Draw_3D_Linestrip(c.device, &r, &l);
}

// The same square with its normals but no lights: drawn unlit.
void unlit_square_with_normals(Sequence_Context& c, float x) {
    HT_Rendition r = same_window(c.rendition);
    // Assigning a null list takes the lights away from this copy, while the normals are still sent
    // by draw_lit_square. Lighting left on by an earlier primitive would therefore show at once.
    HI_Assign(HI_Modify_Colors(r)->lights, static_cast<HT_Light_List*>(nullptr));
    HI_Modify_Colors(r)->color = blue;
    draw_lit_square(c, r, x);
}

// The rows cross from lit to unlit and back, and from colour per vertex to one colour per
// rendition. The stereo row repeats the marker case with two eyes, so the right image is compared
// too.
std::vector<Sequence_Case> light_cases() {
    return {
        {"lit_line_after_a_picture_of_coloured_markers",
         {},
         [](Sequence_Context& c) {
             coloured_markers(c, 0);
             c.next_picture();
         },
         lit_line},
        {"lit_line_after_coloured_markers",
         {},
         [](Sequence_Context& c) { coloured_markers(c, out_of_view); },
         lit_line},
        {"lit_square_after_lights_were_switched_off",
         {},
         [](Sequence_Context& c) {
             lit_square_with(c, matte(), true);
             unlit_square_with_normals(c, out_of_view);
         },
         [](Sequence_Context& c) { lit_square_with(c, matte(), false); }},
        {"stereo_lit_line_after_a_picture_of_coloured_markers",
         [](Sequence_Context& c) {
             // Set-up runs in both runs, so the picture drawn alone is in stereo with the same
             // separation and convergence as the one after the markers.
             HT_Window_Data* window = HI_Modify_Window(c.rendition);
             window->stereo_separation = 2;
             window->stereo_convergence = 0.5f;
         },
         [](Sequence_Context& c) {
             coloured_markers(c, 0);
             c.next_picture();
         },
         lit_line,
         false,
         {stereo_format()}},
        {"unlit_square_after_a_lit_one",
         {},
         [](Sequence_Context& c) { lit_square_with(c, matte(), true); },
         [](Sequence_Context& c) { unlit_square_with_normals(c, 0); }},
    };
}
INSTANTIATE_TEST_SUITE_P(Lights, SequenceTest, ::testing::ValuesIn(light_cases()),
                         sequence_case_name);

// Another rendition of the same window: the view stays, the modes must follow.
HT_Rendition antialiased(const HT_Rendition& r) {
    HT_Rendition aa = same_window(r);
    HI_Modify_Pattern_Style(aa)->flags = HT_STYLE_ANTIALIAS;
    return aa;
}

void dc_line(Sequence_Context& c, const HT_Rendition& r, HT_RGB32 color) {
    draw_dc_line(c, r, {4.5f, 6.5f, 0}, {58.5f, 41.0f, 0}, color);
}

void line_3d(Sequence_Context& c, const HT_Rendition& r, HT_RGB32 color) {
    // This writes the colour into the rendition it is given, so the rows pass a copy made by
    // same_window or antialiased and not the context's own.
    HI_Modify_Colors(r)->color = color;
    const HT_Polyline line = make_geometry<HT_Polyline>({{-1.1f, -0.8f, 0}, {1.0f, 0.7f, 0}});
    HI_Draw_3D_Polyline(c.device, &r, &line);
}

// The earlier line lies exactly where the white one will go, but is black on a black window and so
// leaves no visible pixel. Smoothing carried over in either direction would change the edge pixels
// of the white line.
std::vector<Sequence_Case> rendition_cases() {
    return {
        {"dc_antialiased_line_after_a_plain_rendition",
         {},
         [](Sequence_Context& c) { dc_line(c, c.rendition, black); },
         [](Sequence_Context& c) { dc_line(c, antialiased(c.rendition), opaque_white); }},
        {"dc_plain_line_after_an_antialiased_rendition",
         {},
         [](Sequence_Context& c) { dc_line(c, antialiased(c.rendition), black); },
         [](Sequence_Context& c) { dc_line(c, same_window(c.rendition), opaque_white); }},
        {"antialiased_line_after_a_plain_rendition",
         {},
         [](Sequence_Context& c) { line_3d(c, same_window(c.rendition), black); },
         [](Sequence_Context& c) { line_3d(c, antialiased(c.rendition), opaque_white); }},
        {"plain_line_after_an_antialiased_rendition",
         {},
         [](Sequence_Context& c) { line_3d(c, antialiased(c.rendition), black); },
         [](Sequence_Context& c) { line_3d(c, same_window(c.rendition), opaque_white); }},
    };
}
INSTANTIATE_TEST_SUITE_P(Renditions, SequenceTest, ::testing::ValuesIn(rendition_cases()),
                         sequence_case_name);

// A region smaller than the window and a clip box smaller than the region.
void region_under_small_clip(Sequence_Context& c) {
    // The region spans 8 to 56 by 6 to 42 in window pixels, and the clip box 24 to 40 by 18 to 30
    // lies wholly inside it, so the two limits can be told apart.
    const std::vector<HT_Point> square = {{8, 6, 0}, {56, 6, 0}, {56, 42, 0}, {8, 42, 0}};
    HT_Window_Data* window = HI_Modify_Window(c.rendition);
    HI_Assign(window->clip_region, HI_Make_Contour_Set(4, square.data()));
    window->clip = {24, 40, 18, 30};
}

void whole_window_dc(Sequence_Context& c) {
    // The box covers the whole window, so the red that appears traces the clipping in force:
    // pixels outside the limits turn red if clipping is lost, and pixels inside stay black if it
    // is too tight.
    draw_dc_box(c, c.rendition, 0, 0, float(c.width), float(c.height), red);
}

std::vector<Sequence_Case> clip_cases() {
    return {
        {"dc_polygon_after_a_2d_polygon_under_a_region", region_under_small_clip,
         [](Sequence_Context& c) { draw_2d_box(c, c.rendition, 0, 0, 64, 48, black); },
         whole_window_dc},
        {"dc_polygon_after_a_3d_polygon_under_a_region", region_under_small_clip,
         [](Sequence_Context& c) {
             HI_Modify_Colors(c.rendition)->color = black;
             const HT_Polygon p = make_geometry<HT_Polygon>(square(0, 0, 0.9f));
             HI_Draw_3D_Polygon(c.device, &c.rendition, &p);
         },
         whole_window_dc},
        {"dc_polygon_after_a_2d_polygon_under_a_region_on_a_16_bit_board",
         region_under_small_clip,
         [](Sequence_Context& c) { draw_2d_box(c, c.rendition, 0, 0, 64, 48, black); },
         whole_window_dc,
         false,
         {make_pfd(board_flags, 16, 16, 8)}},
        {"empty_clip_after_a_clip",
         {},
         [](Sequence_Context& c) {
             // Each step takes a window record of its own, so setting the clip here does not alter
             // the one the primitive starts from.
             HT_Rendition r = new_window(c.rendition);
             set_clip(r, {5, 20, 5, 20});
             draw_2d_box(c, r, 0, 0, 64, 48, black);
         },
         [](Sequence_Context& c) {
             HT_Rendition r = new_window(c.rendition);
             // Left 30 is greater than right 10, so the clip is empty and nothing may be drawn. If
             // the earlier box 5 to 20 were still in force, red would show there; the final true
             // in this row expects a black window.
             set_clip(r, {30, 10, 5, 20});
             draw_2d_box(c, r, 0, 0, 64, 48, red);
         },
         true},
    };
}
INSTANTIATE_TEST_SUITE_P(Clips, SequenceTest, ::testing::ValuesIn(clip_cases()),
                         sequence_case_name);

// Two DC boxes, one wound each way: neither may be culled.
void both_windings(Sequence_Context& c) {
    draw_dc_box(c, c.rendition, 4, 4, 28, 40, yellow);
    // The corners go up the left side first and then across, the reverse of the order in
    // draw_dc_box. Culling of either face would lose one of the two boxes.
    const HT_Point cw[4] = {{36, 4, 0}, {36, 40, 0}, {60, 40, 0}, {60, 4, 0}};
    HI_Draw_DC_Polygon(c.device, &c.rendition, 4, cw, &blue);
}

// A near green square drawn before a larger far red one: the red shows only round it.
void near_then_far(Sequence_Context& c, const HT_Rendition& r) {
    HI_Modify_Colors(r)->color = green;
    // The smaller square at z = -1 is nearer and is drawn first. Without a working depth test the
    // larger red one at z = 1, drawn second, would cover it completely.
    const HT_Polygon near_square = make_geometry<HT_Polygon>(square(0, 0, 0.3f, -1));
    HI_Draw_3D_Polygon(c.device, &r, &near_square);
    HI_Modify_Colors(r)->color = red;
    const HT_Polygon far_square = make_geometry<HT_Polygon>(square(0, 0, 0.6f, 1));
    HI_Draw_3D_Polygon(c.device, &r, &far_square);
}

std::vector<Sequence_Case> state_cases() {
    return {
        {"dc_polygons_after_a_culled_surface",
         {},
         [](Sequence_Context& c) {
             HT_Rendition r = same_window(c.rendition);
             // Culling is asked for on a copy and the square is out of view, so only a cull state
             // left on in the device can affect the two boxes that follow.
             HI_Modify_Pattern_Style(r)->cull_back_faces = true;
             draw_lit_square(c, r, out_of_view);
         },
         both_windings},
        {"depth_after_a_clip_region_was_built",
         {},
         [](Sequence_Context& c) {
             HT_Rendition r = new_window(c.rendition);
             // A triangle with legs of 6 pixels in the corner of the window. The black box drawn
             // through it puts the region to use without leaving a visible pixel, and the
             // primitive then takes a new window record without this region.
             const std::vector<HT_Point> corner = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}};
             HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(3, corner.data()));
             draw_dc_box(c, r, 0, 0, 64, 48, black);
         },
         [](Sequence_Context& c) { near_then_far(c, new_window(c.rendition)); }},
        {"opaque_pattern_lit_after_a_lit_surface",
         {},
         [](Sequence_Context& c) { lit_square_with(c, matte(), true); },
         [](Sequence_Context& c) {
             HT_Rendition r = same_window(c.rendition);
             light(r, opaque_white);
             set_material(r, matte());
             HI_Modify_Face(r)->pattern = 5;
             HI_Modify_Pattern_Style(r)->mode = 1;
             // Red against the white rendition colour keeps the two colours of the pattern apart
             // in the comparison.
             HI_Modify_Colors(r)->contrast_color = red;
             draw_lit_square(c, r);
         }},
    };
}
INSTANTIATE_TEST_SUITE_P(State, SequenceTest, ::testing::ValuesIn(state_cases()),
                         sequence_case_name);

}  // namespace
