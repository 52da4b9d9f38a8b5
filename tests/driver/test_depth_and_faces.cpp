// Depth in every kind of view, the face offset of each rendition of one window,
// and back faces lit from their own side, each pinned to exact pixels.
#include "test_tristrip_support.h"

namespace {

class DepthTest : public View3DTest {
  protected:
    // a near green square of half side 0.3 and a far red one of half side 0.6
    void draw_squares(const HT_Rendition& r, bool near_first) {
        for (int k = 0; k < 2; ++k) {
            const bool near = (k == 0) == near_first;
            HI_Modify_Colors(r)->color = near ? green : red;
            const HT_Polygon p =
                make_geometry<HT_Polygon>(near ? square(0, 0, 0.3f, -1) : square(0, 0, 0.6f, 1));
            HI_Draw_3D_Polygon(device, &r, &p);
        }
    }

    // the centre pixel, where the squares overlap, and one inside the far square only
    void expect_centre_and_ring(RGBA centre) {
        EXPECT_TRUE(probe_pixel_rgba(31, 23, centre));
        EXPECT_TRUE(probe_pixel_rgba(31, 23 + 10, rgba_of(red)));
    }
};

const Camera_Setup orthographic{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 1};

TEST_F(DepthTest, AnOrthographicViewHidesTheFarSquareInEitherOrder) {
    for (const bool near_first : {true, false}) {
        SCOPED_TRACE(near_first ? "near first" : "far first");
        const HT_Rendition r = view_rendition(width, height, orthographic, {0, 64, 0, 48});
        draw_squares(r, near_first);
        finish_picture();
        expect_centre_and_ring(rgba_of(green));
        next_picture();
    }
}

// Without hidden surfaces the later square covers the earlier one, even when a
// window with hidden surfaces drew just before in the same picture.
TEST_F(DepthTest, AWindowWithoutHiddenSurfacesDrawsInOrder) {
    for (const Camera_Setup& camera : {Camera_Setup{}, orthographic}) {
        SCOPED_TRACE(camera.projection ? "orthographic" : "perspective");
        const HT_Rendition hidden = view_rendition(width, height, camera, {0, 64, 0, 48});
        HI_Modify_Colors(hidden)->color = black;
        const HT_Polygon corner = make_geometry<HT_Polygon>(square(-0.9f, -0.9f, 0.05f));
        HI_Draw_3D_Polygon(device, &hidden, &corner);
        const HT_Rendition r = view_rendition(width, height, camera, {0, 64, 0, 48});
        HI_Modify_Window(r)->hidden_surfaces = false;
        draw_squares(r, true);
        finish_picture();
        expect_centre_and_ring(rgba_of(red));
        next_picture();
    }
}

// Each rendition of one window brings its own face offset, also when the view
// is already in place: a green square first, then red at the same depth. The
// red one shows only where no offset pushes it behind the green one.
struct Offset_Case {
    const char* what;
    int first_offset, second_offset;
    bool device_coordinates;
};

const Offset_Case offset_cases[] = {
    {"DC: the second rendition is offset", 0, 4000, true},
    {"DC: the first rendition is offset towards the eye", -4000, 0, true},
    {"3D: the second rendition is offset", 0, 4000, false},
    {"3D: the first rendition is offset towards the eye", -4000, 0, false},
};

TEST_F(DepthTest, EachRenditionOfOneWindowHasItsOwnFaceOffset) {
    for (const Offset_Case& c : offset_cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition first = rendition;
        HI_Modify_Face(first)->offset = c.first_offset;
        HT_Rendition second = first;
        HI_Modify_Face(second)->offset = c.second_offset;
        ASSERT_EQ(first->window->id, second->window->id) << "one window record";
        const HT_Rendition* both[2] = {&first, &second};
        for (int k = 0; k < 2; ++k) {
            HT_RGB32 color = k == 0 ? green : red;
            HI_Modify_Colors(*both[k])->color = color;
            if (c.device_coordinates) {
                const float z = float(ogl->depth_scale / 2);
                const HT_Point p[4] = {{10, 10, z}, {50, 10, z}, {50, 40, z}, {10, 40, z}};
                HI_Draw_DC_Polygon(device, both[k], 4, p, &color);
            } else {
                const HT_Polygon p = make_geometry<HT_Polygon>(square(0, 0, 0.5f));
                HI_Draw_3D_Polygon(device, both[k], &p);
            }
        }
        finish_picture();
        EXPECT_TRUE(probe_rect_rgba(28, 20, 8, 8, rgba_of(green)));
        next_picture();
    }
}

// A strip that shows the camera its back, with normals on its back side: lit
// from both sides, the back face takes the reversed normal and the full light.
TEST_F(DepthTest, ABackFaceIsLitFromItsOwnSide) {
    set_lights(rendition, {headlight()});
    set_material(rendition, matte());
    const HT_RGB32 color = rgb32(200, 120, 40);
    HI_Modify_Colors(rendition)->color = color;
    const std::vector<HT_Point> p = zigzag(4, 0.6f, -1.2f, -0.6f, 0.6f);
    HT_Tristrip t = make_tristrip(p);
    t->set_vertex_normals(same_normals(p.size(), away_from_camera).data());
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(pixel_x(-0.4f), pixel_y(-0.4f), 18, 18, rgba_of(color)));
}

}  // namespace
