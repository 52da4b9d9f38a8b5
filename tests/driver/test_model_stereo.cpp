// A real model drawn once in a stereo window, as the main job's --stereo draws it: each eye is
// the mono picture of that eye's camera, hidden surfaces on, in every picture of the device,
// on a board with one depth buffer for both eyes and on one with a depth buffer per eye.
#include <cmath>

#include "test_model_support.h"

namespace {

std::vector<PIXELFORMATDESCRIPTOR> stereo_formats() {
    std::vector<PIXELFORMATDESCRIPTOR> formats;
    for (const PIXELFORMATDESCRIPTOR& f : zp::default_pixel_formats())
        if (f.dwFlags & PFD_STEREO) formats.push_back(f);
    return formats;
}

enum class Eye { left, right };

// The eye's camera from the host's camera operations on the window's own camera (its field
// fitted to the window): turned by the angle the eye offset makes at the eye distance, moved
// sideways by what convergence leaves. The offset grows with the field.
HT_Camera eye_camera(const HT_Window_Data& window, Eye eye) {
    HT_Camera camera = window.camera;
    camera.convert_to_double();
    auto* c = static_cast<HT_Camera_Double_Data*>(camera.modify());
    const double s = window.stereo_separation * camera.field().width * 0.08;
    const double turn = std::atan2(s, camera.eye_distance());
    const double sign = eye == Eye::left ? -1.0 : 1.0;
    c->set_obliquity({sign * turn, 0});
    c->dolly({-sign * (1.0 - window.stereo_convergence) * s, 0, 0});
    return camera;
}

// The model's window is stereo; a second window of the board's first format shows the eyes'
// mono pictures.
class ModelStereoTest : public ModelTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        mono_window = window;
        mono_dc = dc;
        window = zp::create_window(width, height, stereo_formats());
        dc = GetDC(window);
    }

    void TearDown() override {
        close_device();
        ReleaseDC(window, dc);
        zp::destroy_window(window);
        window = mono_window;
        dc = mono_dc;
        ModelTest::TearDown();
    }

    // a stereo device on the main job's board or on one with a depth buffer per eye;, "Stereo
    // Requested" set as the main job sets it
    void open_stereo_device(bool depth_per_eye) {
        open_device();
        if (depth_per_eye) {
            zp::emulate_board_extensions(window, true);
            zp::set_gl_strings(window, {std::nullopt, std::nullopt, "GL_Vuzadade_stereo_depth"});
        }
        set_option(device, "Stereo Requested", true);
        device->establish();
    }

    // one picture through the host; both eyes
    void stereo_picture(const HT_Rendition& r, const HT_Tristrip& tristrip, zp::Image eyes[2]) {
        eyes[0] = picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
        eyes[1] = zp::read_color(window, zp::Buffer::front_right);
    }

    // the model through the eye's camera, on a mono device of its own
    zp::Image mono_picture(HT_Rendition r, const HT_Tristrip& tristrip) {
        close_device();
        std::swap(window, mono_window);
        std::swap(dc, mono_dc);
        open_device();
        const zp::Image image = picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
        close_device();
        std::swap(window, mono_window);
        std::swap(dc, mono_dc);
        return image;
    }

    HWND mono_window = nullptr;
    HDC mono_dc = nullptr;
};

TEST_P(ModelStereoTest, EachEyeIsTheMonoPictureOfItsCamera) {
    Model_Mesh mesh;
    std::string error;
    ASSERT_TRUE(load_model(test_model("OBJ/spider.obj"), mesh, error)) << error;
    const HT_Tristrip tristrip = model_tristrip(mesh);
    const float turns[] = {0.0f, 2.1f, 4.2f};
    zp::Image eyes[3][2];
    open_stereo_device(GetParam());
    for (int k = 0; k < 3; ++k) {
        HT_Rendition r = model_rendition(mesh, model_camera(mesh, turns[k]), width, height);
        set_model_stereo(r);
        stereo_picture(r, tristrip, eyes[k]);
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "picture " << k + 1);
        const HT_Rendition stereo =
            model_rendition(mesh, model_camera(mesh, turns[k]), width, height);
        set_model_stereo(stereo);
        zp::Image mono[2];
        for (Eye eye : {Eye::left, Eye::right}) {
            SCOPED_TRACE(eye == Eye::left ? "left eye" : "right eye");
            HT_Rendition r = stereo;
            r.set_camera(eye_camera(*stereo->window, eye), false);
            mono[int(eye)] = mono_picture(r, tristrip);
            EXPECT_GT(covered_pixels(mono[int(eye)], background), width * height / 20);
            EXPECT_LE(differing_pixels(eyes[k][int(eye)], mono[int(eye)]), 8);
        }
        EXPECT_GT(differing_pixels(mono[0], mono[1]), 100) << "the eyes see the model apart";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ModelStereoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DepthPerEye" : "OneDepthForBothEyes");
                         });

}  // namespace
