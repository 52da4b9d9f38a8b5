// Planes and lights live in eye space: a view that shares a plane or light list
// with another view of the same picture draws as it does alone, and a view that
// did not change sends neither again.
#include <functional>

#include "test_sequence_support.h"

namespace {

// Looks at the origin from the side of +x.
const Camera_Setup side_camera{{3, 0, -4}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0};

// A light from the upper right that lights a matte orange.
void give_lights(const HT_Rendition& r) {
    set_lights(r, {distant({1, 1, 1}, {1, 1, -1})});
    set_material(r, matte());
    HI_Modify_Colors(r)->color = rgb32(255, 160, 40);
}

// The host cuts away x > 0.2.
void give_planes(const HT_Rendition& r) {
    set_planes(r, {{1, 0, 0, -0.2}});
    HI_Modify_Colors(r)->color = green;
}

void draw_flat_square(HT_Device_Data* device, const HT_Rendition& r, float cx = 0) {
    const HT_Polygon polygon = make_geometry<HT_Polygon>(square(cx, 0, 0.6f));
    HI_Draw_3D_Polygon(device, &r, &polygon);
}

// Another view of the window, from the side, with the lists of r.
HT_Rendition side_view_sharing(const HT_Rendition& r) {
    HT_Rendition side = view_rendition(64, 48, side_camera, {0, 64, 0, 48});
    HI_Assign(HI_Modify_Colors(side)->lights, r->colors->lights);
    HI_Assign(HI_Modify_Colors(side)->material, r->colors->material);
    HI_Assign(HI_Modify_Pattern_Style(side)->cutting_planes, r->pattern_style->cutting_planes);
    HI_Modify_Colors(side)->color = r->colors->color;
    return side;
}

std::vector<Sequence_Case> view_cases() {
    return {
        {"lights_loaded_under_a_view_from_the_side",
         [](Sequence_Context& c) { give_lights(c.rendition); },
         [](Sequence_Context& c) {
             draw_lit_square(c, side_view_sharing(c.rendition), out_of_view);
         },
         [](Sequence_Context& c) { draw_lit_square(c, c.rendition); }},
        {"planes_loaded_under_a_view_from_the_side",
         [](Sequence_Context& c) { give_planes(c.rendition); },
         [](Sequence_Context& c) {
             draw_flat_square(c.device, side_view_sharing(c.rendition), out_of_view);
         },
         [](Sequence_Context& c) { draw_flat_square(c.device, c.rendition); }},
        {"planes_loaded_under_the_view_the_side_view_followed",
         [](Sequence_Context& c) { give_planes(c.rendition); },
         [](Sequence_Context& c) {
             draw_flat_square(c.device, c.rendition, out_of_view);
             draw_flat_square(c.device, side_view_sharing(c.rendition), out_of_view);
         },
         [](Sequence_Context& c) { draw_flat_square(c.device, c.rendition); }},
    };
}
INSTANTIATE_TEST_SUITE_P(Views, SequenceTest, ::testing::ValuesIn(view_cases()),
                         sequence_case_name);

// What a view shares, the primitive it draws and the call that takes the list
// into eye space.
struct Share_Case {
    const char* name;
    std::function<void(const HT_Rendition&)> give;
    std::function<void(HT_Device_Data*, const HT_Rendition&)> draw;
    const char* load_call;
};

void PrintTo(const Share_Case& c, std::ostream* os) {
    *os << c.name;
}

const Share_Case share_cases[] = {
    {"LightList", give_lights,
     [](HT_Device_Data* d, const HT_Rendition& r) {
         const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
         HT_Tristrip t = make_tristrip(p);
         t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
         HI_Draw_3D_Tristrip(d, &r, &t);
     },
     "glLightfv"},
    {"PlaneList", give_planes,
     [](HT_Device_Data* d, const HT_Rendition& r) { draw_flat_square(d, r); }, "glClipPlane"},
};

class EyeSpaceCallsTest : public View3DTest, public ::testing::WithParamInterface<Share_Case> {};

TEST_P(EyeSpaceCallsTest, AnUnchangedViewSendsTheListOnceWhateverIsDrawnBetween) {
    const Share_Case& c = GetParam();
    c.give(rendition);
    const HT_Rendition side = side_view_sharing(rendition);
    c.draw(device, rendition);
    const HT_Polyline line = make_geometry<HT_Polyline>({{-1, -1, 0}, {1, 1, 0}});
    const HT_Point dc_points[2] = {{1, 1, 0}, {5, 5, 0}};
    {
        zp::Trace trace;
        c.draw(device, rendition);
        HI_Draw_3D_Polyline(device, &rendition, &line);
        HI_Draw_DC_Polyline(device, &rendition, 2, dc_points);
        c.draw(device, rendition);
        EXPECT_EQ(trace.count(c.load_call), 0u) << "the view did not change";
    }
    zp::Trace trace;
    c.draw(device, side);
    const size_t sent_for_side = trace.count(c.load_call);
    EXPECT_GT(sent_for_side, 0u) << "another view takes the list into its own eye space";
    c.draw(device, side);
    EXPECT_EQ(trace.count(c.load_call), sent_for_side) << "and keeps it there";
}

INSTANTIATE_TEST_SUITE_P(Views, EyeSpaceCallsTest, ::testing::ValuesIn(share_cases),
                         [](const ::testing::TestParamInfo<Share_Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
