// Planes and lights live in eye space: two views of one picture that share a
// plane or light list must each draw as that view alone, and a view that did
// not change must not send them again.
#include <functional>

#include "test_tristrip_support.h"

namespace {

// View A looks from the front at the left half; view B looks from the side of
// +x, at the right half. The picture differs between them wherever something
// in eye space was left under the other view.
const Camera_Setup front_camera{};
const Camera_Setup side_camera{{3, 0, -4}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0};
const HT_Int_Rectangle left_half{0, 31, 0, 47};
const HT_Int_Rectangle right_half{32, 63, 0, 47};

// A matte orange square facing the front camera.
void draw_lit_square(HT_Device_Data* device, const HT_Rendition& r) {
    const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
    HT_Tristrip t = make_tristrip(p);
    t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    HI_Draw_3D_Tristrip(device, &r, &t);
}

void draw_flat_square(HT_Device_Data* device, const HT_Rendition& r) {
    const HT_Polygon polygon = make_geometry<HT_Polygon>(square(0, 0, 0.6f));
    HI_Draw_3D_Polygon(device, &r, &polygon);
}

// What both views share, given to the first and copied into the second.
struct Share_Case {
    const char* what;
    std::function<void(const HT_Rendition&)> give;
    std::function<void(const HT_Rendition& from, const HT_Rendition& to)> share;
    std::function<void(HT_Device_Data*, const HT_Rendition&)> draw;
    const char* load_call;  // the call that puts the shared list into eye space
};

const Share_Case share_cases[] = {
    {"a light list: a distant light from the upper right",
     [](const HT_Rendition& r) {
         set_lights(r, {distant({1, 1, 1}, {1, 1, -1})});
         set_material(r, matte());
         HI_Modify_Colors(r)->color = rgb32(255, 160, 40);
     },
     [](const HT_Rendition& from, const HT_Rendition& to) {
         HI_Assign(HI_Modify_Colors(to)->lights, from->colors->lights);
         HI_Assign(HI_Modify_Colors(to)->material, from->colors->material);
         HI_Modify_Colors(to)->color = from->colors->color;
     },
     draw_lit_square, "glLightfv"},
    {"a plane list: the host cuts away x > 0.2",
     [](const HT_Rendition& r) {
         set_planes(r, {{1, 0, 0, -0.2}});
         HI_Modify_Colors(r)->color = green;
     },
     [](const HT_Rendition& from, const HT_Rendition& to) {
         HI_Assign(HI_Modify_Pattern_Style(to)->cutting_planes,
                   from->pattern_style->cutting_planes);
         HI_Modify_Colors(to)->color = from->colors->color;
     },
     draw_flat_square, "glClipPlane"},
};

void PrintTo(const Share_Case& c, std::ostream* os) {
    *os << c.what;
}

class EyeSpaceTest : public View3DTest, public testing::WithParamInterface<Share_Case> {
  protected:
    void SetUp() override {
        View3DTest::SetUp();
        const Share_Case& c = GetParam();
        view_a = view_rendition(width, height, front_camera, left_half);
        view_b = view_rendition(width, height, side_camera, right_half);
        c.give(view_a);
        c.share(view_a, view_b);
    }

    // the views drawn in this order into a fresh device's first picture
    zp::Image fresh_picture(const std::vector<const HT_Rendition*>& views) {
        close_device();
        open_device();
        begin_picture();
        picture_open = true;
        clear();
        for (const HT_Rendition* v : views) GetParam().draw(device, *v);
        finish_picture();
        return front;
    }

    // every pixel of the extent in the front buffer against the same pixels of another picture
    bool extent_matches(const zp::Image& other, const HT_Int_Rectangle& e) {
        for (int y = e.bottom; y <= e.top; ++y)
            for (int x = e.left; x <= e.right; ++x)
                if (!probe_pixel_rgba(x, y, rgba_of_pixel(other.pixel(x, y)))) return false;
        return true;
    }

    static RGBA rgba_of_pixel(uint32_t p) {
        return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF), int(p >> 24)};
    }

    HT_Rendition view_a, view_b;
};

TEST_P(EyeSpaceTest, EachViewSharingTheListDrawsAsItDoesAlone) {
    const zp::Image alone_a = fresh_picture({&view_a});
    const zp::Image alone_b = fresh_picture({&view_b});
    ASSERT_GT(lit_pixel_count(), 100) << "view B shows the square";
    const std::vector<std::vector<const HT_Rendition*>> sequences = {
        {&view_a, &view_b}, {&view_b, &view_a}, {&view_a, &view_b, &view_a}};
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(testing::Message() << sequence.size() << " views, first "
                                        << (sequence[0] == &view_a ? "A" : "B"));
        fresh_picture(sequence);
        EXPECT_TRUE(extent_matches(alone_a, left_half)) << "view A";
        EXPECT_TRUE(extent_matches(alone_b, right_half)) << "view B";
    }
}

TEST_P(EyeSpaceTest, AnUnchangedViewSendsTheListOnceWhateverIsDrawnBetween) {
    const Share_Case& c = GetParam();
    fresh_picture({});
    begin_picture();
    picture_open = true;
    c.draw(device, view_a);
    const HT_Polyline line = make_geometry<HT_Polyline>({{-1, -1, 0}, {1, 1, 0}});
    const HT_Point dc_points[2] = {{1, 1, 0}, {5, 5, 0}};
    {
        zp::Trace trace;
        c.draw(device, view_a);
        HI_Draw_3D_Polyline(device, &view_a, &line);
        HI_Draw_DC_Polyline(device, &view_a, 2, dc_points);
        c.draw(device, view_a);
        EXPECT_EQ(trace.count(c.load_call), 0u) << "the view did not change";
    }
    zp::Trace trace;
    c.draw(device, view_b);
    const size_t sent_for_b = trace.count(c.load_call);
    EXPECT_GT(sent_for_b, 0u) << "another view takes the list into its own eye space";
    c.draw(device, view_b);
    EXPECT_EQ(trace.count(c.load_call), sent_for_b) << "and keeps it there";
}

INSTANTIATE_TEST_SUITE_P(Views, EyeSpaceTest, testing::ValuesIn(share_cases),
                         [](const testing::TestParamInfo<Share_Case>& info) {
                             return info.index == 0 ? "LightList" : "PlaneList";
                         });

}  // namespace
