// Each eye of a stereo picture is the mono picture of that eye's camera: with
// hidden surfaces, surfaces overlapping at different depths, cutting planes and
// lights, from the first picture of a device to the later ones. The eye cameras
// are built here from the host's camera operations, and the mono pictures drawn
// on a fresh mono device.
#include <functional>

#include "test_stereo_support.h"
#include "test_tristrip_support.h"

namespace {

void draw_polygon(HT_Device_Data* device, const HT_Rendition& r, const std::vector<HT_Point>& p) {
    const HT_Polygon polygon = make_geometry<HT_Polygon>(p);
    HI_Draw_3D_Polygon(device, &r, &polygon);
}

HT_Rendition colored(const HT_Rendition& r, HT_RGB32 color) {
    HT_Rendition out = r;
    HI_Modify_Colors(out)->color = color;
    return out;
}

// A matte surface lit by a point light just in front of it: how the light falls
// depends on where each eye's view puts the light.
void draw_point_lit_surface(HT_Device_Data* device, const HT_Rendition& base) {
    HT_Rendition r = colored(base, rgb32(240, 200, 120));
    set_lights(r, {HI_Make_Light(HT_LIGHT_AMBIENT, {0.3f, 0.3f, 0.3f}, {}),
                   HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {0.3f, 0, 0.7f})});
    set_material(r, matte());
    const std::vector<HT_Point> p = zigzag(8, -1.2f, 0.8f, -0.8f, 0.8f, 1);
    HT_Tristrip t = make_tristrip(p);
    t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
    HI_Draw_3D_Tristrip(device, &r, &t);
}

// The same orthographic camera in the stereo picture and in the mono ones: the
// view is the same for both eyes.
HT_Rendition orthographic(const HT_Rendition& r, HT_RGB32 color) {
    HT_Rendition out = colored(r, color);
    Camera_Setup camera;
    camera.projection = 1;
    out.set_camera(make_camera(camera), false);
    return out;
}

// A card leaning from near on the left to far on the right; the orthographic
// view's depth puts it in front of the perspective cards.
void draw_leaning_card(HT_Device_Data* d, const HT_Rendition& r) {
    draw_polygon(d, r, {{-0.9f, -0.5f, -4}, {0.9f, -0.5f, 4}, {0.9f, 0.5f, 4}, {-0.9f, 0.5f, -4}});
}

// Window pixels: a block of depth rows at half depth (16 bits), and a row of
// colours whose depth runs from the nearest to the farthest value (24 bits).
void draw_depth_rows(HT_Device_Data* d, const HT_Rendition& r) {
    const std::vector<unsigned short> values(20 * 10, 0x8000);
    const HT_DCI_Point start{14, 34, 0}, end{33, 25, 0};
    HI_Draw_DCI_Depth16_Rasters(d, &r, &start, &end, 0, values.data());
}

void draw_depth_span(HT_Device_Data* d, const HT_Rendition& r) {
    const std::vector<HT_RGB32> pixels(48, rgb32(0, 200, 255));
    const HT_DCI_Point start{8, 22, 0}, end{55, 22, (1 << 24) - 1};
    HI_Draw_DCI_RGB32_Rasters(d, &r, &start, &end, 0, pixels.data());
}

struct Eye_Case {
    const char* name;
    std::function<void(HT_Device_Data*, const HT_Rendition&)> draw;
};

const Eye_Case eye_cases[] = {
    // each eye sees the near card in front of a part of the far one that the
    // other eye sees elsewhere
    {"near_card_then_far_card",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.3f, 0));
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
     }},
    {"far_card_then_near_card",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.3f, 0));
     }},
    {"depth_cleared_between_the_cards",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.3f, 0));
         HI_Clear_Depth(d, &r);
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
     }},
    {"lines_markers_strips_and_areas_through_each_other",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         const HT_Polyline line = make_geometry<HT_Polyline>({{-1.5f, -0.5f, -1}, {1.5f, 0.5f, 6}});
         const HT_Rendition orange_r = colored(r, rgb32(255, 128, 0));
         HI_Draw_3D_Polyline(d, &orange_r, &line);
         draw_polygon(d, colored(r, blue), square(-0.3f, 0.2f, 0.6f, 2));
         const HT_Polytriangle triangles =
             make_geometry<HT_Polytriangle>({{-1, -1, 3}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 3}});
         const HT_Rendition yellow_r = colored(r, yellow);
         HI_Draw_3D_Polytriangle(d, &yellow_r, &triangles);
         std::vector<HT_Point> dots;
         for (int k = 0; k < 40; ++k)
             dots.push_back({-1.0f + 0.05f * float(k), 0.1f, float(k) / 8});
         const HT_Polymarker markers = make_geometry<HT_Polymarker>(dots);
         const HT_Rendition white_r = colored(r, rgb32(255, 255, 255));
         HI_Draw_3D_Polymarker(d, &white_r, &markers);
     }},
    {"lit_surface_behind_a_card",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_point_lit_surface(d, r);
         draw_polygon(d, colored(r, green), square(-0.4f, 0.3f, 0.25f, -0.5f));
     }},
    {"cards_inside_a_clip_region",
     [](HT_Device_Data* d, const HT_Rendition& base) {
         HT_Rendition r = base;
         const std::vector<HT_Point> region = {{4, 2, 0}, {60, 6, 0}, {30, 46, 0}};
         HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(3, region.data()));
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.3f, 0));
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
     }},
    // an orthographic view is drawn for both eyes at once, but each eye's depth
    // must hold it and hide it
    {"perspective_card_then_orthographic_card_over_it",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_leaning_card(d, orthographic(r, blue));
         draw_polygon(d, colored(r, red), square(-0.2f, 0, 1.5f, 2));
     }},
    {"orthographic_card_then_perspective_cards_behind_it",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_leaning_card(d, orthographic(r, blue));
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
     }},
    // window pixels with depth reach both eyes' depth
    {"depth_rows_between_cards",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_depth_rows(d, r);
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 1));
     }},
    {"a_depth_span_between_cards",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_depth_span(d, r);
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 1));
     }},
    // the rows that follow a span find the window's view loaded: both eyes get them
    {"a_depth_span_then_colour_rows",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_depth_span(d, r);
         const std::vector<HT_RGB32> pixels(30 * 4, rgb32(255, 0, 255));
         const HT_DCI_Point start{20, 12, 0}, end{49, 9, 0};
         HI_Draw_DCI_RGB32_Rasters(d, &r, &start, &end, 0, pixels.data());
     }},
    // a capture in the middle of the picture leaves each eye's depth as it was
    {"depth_captured_between_cards",
     [](HT_Device_Data* d, const HT_Rendition& r) {
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         const HT_DCI_Point upper_left{0, 47, 0}, lower_right{63, 0, 0};
         HT_Shared_Image image;
         HI_Get_Depth_Image(d, &r, &upper_left, &lower_right, HT_IMAGE_FORMAT_DEPTH16, &image);
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 1));
     }},
    {"cut_by_a_plane",
     [](HT_Device_Data* d, const HT_Rendition& base) {
         // the host cuts away x > 0.2 (z / 4)
         HT_Rendition r = base;
         set_planes(r, {{1, 0, -0.25, -0.2}});
         draw_polygon(d, colored(r, green), square(0.3f, 0, 0.5f, 0));
         draw_polygon(d, colored(r, red), square(0, 0, 1.5f, 4));
     }},
};

void PrintTo(const Eye_Case& c, std::ostream* os) {
    *os << c.name;
}

const Stereo_Setting setting{5, 0.5f};

// The eye's camera from the host's camera operations: turned by the angle the
// eye offset makes at the eye distance, moved sideways by what convergence leaves.
HT_Camera eye_camera(Eye eye) {
    HT_Camera camera = make_camera({});
    camera.convert_to_double();
    auto* c = static_cast<HT_Camera_Double_Data*>(camera.data);
    const double sign = eye == Eye::left ? -1.0 : 1.0;
    c->set_obliquity({sign * setting.turn(), 0});
    c->dolly({-sign * setting.dolly(), 0, 0});
    return camera;
}

// A stereo window, and on request one whose board gives each eye a depth buffer.
class StereoBoardTest : public StereoTest {
  protected:
    void reopen_with_depth_per_eye() { reopen_board(true, false); }

    // the emulated stereo board, with a depth buffer per eye or one for both, with
    // buffer regions or without
    void reopen_board(bool depth_per_eye, bool regions) {
        close_device();
        use_formats({stereo_format()});
        create_device();
        zp::emulate_board_extensions(window, true);
        std::string extensions = regions ? "GL_KTX_buffer_region " : "";
        if (depth_per_eye) extensions += "GL_Vuzadade_stereo_depth";
        zp::set_gl_strings(window, {std::nullopt, std::nullopt, extensions});
        establish();
        ASSERT_TRUE(ogl->stereo_on);
        ASSERT_EQ(ogl->has_eye_depth, depth_per_eye);
        ASSERT_EQ(ogl->has_buffer_region, regions);
        begin_picture();
        picture_open = true;
        clear();
    }

    HT_Rendition stereo_view() {
        HT_Rendition r = stereo_rendition(setting);
        r.set_camera(make_camera({}), false);
        return r;
    }

    // a fresh mono device, its picture open and cleared; the rendition looks
    // through the eye's camera
    HT_Rendition open_mono(Eye eye) {
        close_device();
        use_formats({});
        open_device();
        begin_picture();
        picture_open = true;
        clear();
        HT_Rendition r = HI_Make_Rendition(width, height);
        r.set_camera(eye_camera(eye), false);
        return r;
    }

    // the whole window's depth, as a 16-bit capture reads it
    std::vector<unsigned char> depth_capture(const HT_Rendition& r) {
        const HT_DCI_Point upper_left{0, height - 1, 0}, lower_right{width - 1, 0, 0};
        HT_Shared_Image image;
        HI_Get_Depth_Image(device, &r, &upper_left, &lower_right, HT_IMAGE_FORMAT_DEPTH16, &image);
        if (!image.data) return {};
        const unsigned char* rows = image->rows[0];
        return {rows, rows + size_t(image->row_bytes) * size_t(image->height)};
    }
};

class StereoEyesTest : public StereoBoardTest, public testing::WithParamInterface<Eye_Case> {
  protected:
    // the case alone, drawn through the eye's camera on a fresh mono device
    zp::Image mono_picture(Eye eye) {
        GetParam().draw(device, open_mono(eye));
        finish_picture();
        return front;
    }
};

// Both boards: one depth buffer for both eyes, then a depth buffer per eye.
TEST_P(StereoEyesTest, EachEyeIsTheMonoPictureOfItsCameraInEveryPicture) {
    constexpr int pictures = 3;
    std::vector<zp::Image> eyes[2][2];  // board, eye
    for (int board = 0; board < 2; ++board) {
        if (board == 1) reopen_with_depth_per_eye();
        for (int k = 0; k < pictures; ++k) {
            GetParam().draw(device, stereo_view());
            finish_stereo_picture();
            eyes[board][0].push_back(left_image);
            eyes[board][1].push_back(right_image);
            next_picture();
        }
    }
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const zp::Image mono = mono_picture(eye);
        ASSERT_GT(lit_pixel_count(), 200) << "the case shows in the mono picture";
        for (int board = 0; board < 2; ++board) {
            SCOPED_TRACE(board ? "a depth buffer per eye" : "one depth buffer for both eyes");
            for (int k = 0; k < pictures; ++k) {
                SCOPED_TRACE(testing::Message() << "picture " << k + 1);
                front = eyes[board][eye == Eye::left ? 0 : 1][size_t(k)];
                EXPECT_TRUE(front_matches(mono));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stereo, StereoEyesTest, testing::ValuesIn(eye_cases),
                         [](const testing::TestParamInfo<Eye_Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A depth capture of a stereo picture reads the left eye's depth on both boards,
// whichever eye drew last.
TEST_F(StereoBoardTest, ADepthCaptureReadsTheLeftEyesDepth) {
    const auto draw = [this](const HT_Rendition& r) {
        draw_polygon(device, colored(r, green), square(0.3f, 0, 0.5f, 0));
        draw_polygon(device, colored(r, red), square(0, 0, 1.5f, 4));
        draw_polygon(device, colored(r, blue), square(-0.5f, 0.3f, 0.3f, 2));
    };
    std::vector<unsigned char> stereo[2];
    for (int board = 0; board < 2; ++board) {
        if (board == 1) reopen_with_depth_per_eye();
        const HT_Rendition r = stereo_view();
        draw(r);
        ASSERT_FALSE(ogl->left_eye) << "the right eye drew last";
        stereo[board] = depth_capture(r);
        next_picture();
    }
    const HT_Rendition right = open_mono(Eye::right);
    draw(right);
    const std::vector<unsigned char> right_depth = depth_capture(right);
    const HT_Rendition left = open_mono(Eye::left);
    draw(left);
    const std::vector<unsigned char> left_depth = depth_capture(left);
    ASSERT_FALSE(left_depth.empty());
    ASSERT_NE(left_depth, right_depth) << "the eyes see the cards in different places";
    EXPECT_TRUE(stereo[0] == left_depth) << "one depth buffer for both eyes";
    EXPECT_TRUE(stereo[1] == left_depth) << "a depth buffer per eye";
}

// A depth region captured in a stereo picture and put back after a depth clear
// gives each eye its own depth again: a far card drawn then is hidden in each eye
// where that eye's near cards are, as in the mono picture without the round trip.
TEST_F(StereoBoardTest, ADepthRegionPutBackGivesEachEyeItsOwnDepth) {
    const auto near_cards = [this](const HT_Rendition& r) {
        draw_polygon(device, colored(r, green), square(0.3f, 0, 0.5f, 0));
        draw_polygon(device, colored(r, blue), square(-0.5f, 0.3f, 0.3f, 2));
    };
    const auto far_card = [this](const HT_Rendition& r) {
        draw_polygon(device, colored(r, red), square(0, 0, 1.5f, 4));
    };
    const HT_DCI_Point upper_left{0, height - 1, 0}, lower_right{width - 1, 0, 0};
    zp::Image eyes[2][2];  // board, eye
    for (int board = 0; board < 2; ++board) {
        SCOPED_TRACE(board ? "a depth buffer per eye" : "one depth buffer for both eyes");
        reopen_board(board == 1, true);
        const HT_Rendition r = stereo_view();
        near_cards(r);
        HT_Shared_Image depth;
        HI_Get_Depth_Image(device, &r, &upper_left, &lower_right, HT_IMAGE_FORMAT_REGION, &depth);
        ASSERT_NE(depth.data, nullptr);
        HI_Clear_Depth(device, &r);
        HI_Draw_DCI_Image(device, &r, &upper_left, &depth);
        far_card(r);
        finish_stereo_picture();
        eyes[board][0] = left_image;
        eyes[board][1] = right_image;
    }
    for (Eye eye : {Eye::left, Eye::right}) {
        SCOPED_TRACE(eye_name(eye));
        const HT_Rendition r = open_mono(eye);
        near_cards(r);
        far_card(r);
        finish_picture();
        const zp::Image mono = front;
        for (int board = 0; board < 2; ++board) {
            SCOPED_TRACE(board ? "a depth buffer per eye" : "one depth buffer for both eyes");
            front = eyes[board][eye == Eye::left ? 0 : 1];
            EXPECT_TRUE(front_matches(mono));
        }
    }
}

// After the first primitive has loaded everything, each eye switch of the next
// one in the same view sends what lives in the eye's space and nothing else:
// the light's position, the plane, and the depth buffers' exchange when the
// picture has hidden surfaces and the board one depth buffer for both eyes.
TEST_F(StereoBoardTest, AnEyeSwitchSendsOnlyWhatFollowsTheEye) {
    struct Case {
        const char* what;
        bool hidden_surfaces, depth_per_eye;
        size_t depth_transfers;
    };
    const Case cases[] = {{"hidden surfaces", true, false, 1},
                          {"no hidden surfaces", false, false, 0},
                          {"hidden surfaces, a depth buffer per eye", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.depth_per_eye) reopen_with_depth_per_eye();
        HT_Rendition r = colored(stereo_rendition(setting), rgb32(240, 200, 120));
        HI_Modify_Window(r)->hidden_surfaces = c.hidden_surfaces;
        set_lights(r, {HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {0.3f, 0, 0.7f})});
        set_planes(r, {{1, 0, 0, -0.2}});
        const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
        HT_Tristrip t = make_tristrip(p);
        t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
        HI_Draw_3D_Tristrip(device, &r, &t);
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        EXPECT_EQ(trace.count("glLightfv"), 1u) << "the position, for the other eye";
        EXPECT_EQ(count_text(trace, "glLightfv(GL_LIGHT0, GL_POSITION, ptr)"), 1u);
        EXPECT_EQ(trace.count("glClipPlane"), 1u);
        for (const char* on :
             {"glEnable(GL_CLIP_PLANE0)", "glEnable(GL_LIGHT0)", "glEnable(GL_LIGHTING)"})
            EXPECT_EQ(count_text(trace, on), 0u) << "planes and lights stay enabled";
        EXPECT_EQ(trace.count("glReadPixels"), c.depth_transfers);
        EXPECT_EQ(trace.count("glDrawPixels"), c.depth_transfers);
        EXPECT_EQ(trace.count("glDrawArrays"), 2u);
        next_picture();
    }
}

}  // namespace
