// Real models from assimp's test set through the host's long strips and the driver.
#include <reviv/mesh_strips.h>

#include <algorithm>

#include "pipeline/strip_cache.h"

#include "test_model_support.h"

namespace {

Model_Mesh loaded(const char* name) {
    Model_Mesh mesh;
    std::string error;
    EXPECT_TRUE(load_model(test_model(name), mesh, error)) << error;
    return mesh;
}

class ModelPictureTest : public ModelTest, public ::testing::WithParamInterface<const char*> {};

// The driver's picture of the model and OpenGL's own render of the same triangles agree,
// from several sides.
TEST_P(ModelPictureTest, MatchesAFixedFunctionRenderOfTheSameTriangles) {
    const Model_Mesh mesh = loaded(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    open_device();
    const HT_Tristrip tristrip = model_tristrip(mesh);
    for (float turn : {0.0f, 2.1f, 4.2f}) {
        SCOPED_TRACE(testing::Message() << "camera turned by " << turn);
        const zp::Image driver = model_picture(mesh, tristrip, turn);
        const zp::Image reference = reference_picture(mesh, model_camera(mesh, turn));
        EXPECT_GT(covered_pixels(reference, background), width * height / 20);
        EXPECT_LE(differing_pixels(driver, reference), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Assimp, ModelPictureTest,
                         ::testing::Values("OBJ/spider.obj", "PLY/Wuson.ply",
                                           "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Drawn unlit, the strips of a file whose normals are all zero cover the same pixels as the
// same strips without normals: no triangle is lost for having no side to face.
TEST_F(ModelTest, AMeshWithAllNormalsZeroDraws) {
    Model_Mesh mesh = loaded("STL/Wuson.stl");
    ASSERT_GT(mesh.computed_normals, 0) << "the file's normals are zero";
    std::fill(mesh.normals.begin(), mesh.normals.end(), HT_Vector{0, 0, 0});
    open_device();
    HT_Rendition r = model_rendition(mesh, model_camera(mesh, 0), width, height);
    HI_Assign(HI_Modify_Colors(r)->lights, static_cast<HT_Light_List*>(nullptr));
    const HT_Tristrip zero = model_tristrip(mesh);
    ASSERT_NE(zero->vertex_normals, nullptr);
    const zp::Image with_zero = picture([&] { HI_Draw_3D_Tristrip(device, &r, &zero); });

    HT_Tristrip bare = model_tristrip(mesh);
    HT_Modify(bare.data)->set_vertex_normals(nullptr);
    ASSERT_EQ(bare->vertex_normals, nullptr);
    const zp::Image without = picture([&] { HI_Draw_3D_Tristrip(device, &r, &bare); });
    EXPECT_GT(covered_pixels(without, background), width * height / 20);
    EXPECT_EQ(differing_pixels(with_zero, without), 0);
}

}  // namespace

namespace {

// An "F" in the z = 0 plane: a bar on the left, an arm at the top, nothing on the right or at
// the bottom, so a mirror in x or y shows.
struct Letter {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;
    std::vector<uint32_t> indices;
};

Letter letter_f(float z_sign, bool counter_clockwise) {
    Letter f;
    const auto quad = [&](float x0, float y0, float x1, float y1) {
        const uint32_t base = uint32_t(f.points.size());
        for (const HT_Point& p :
             {HT_Point{x0, y0, 0}, HT_Point{x1, y0, 0}, HT_Point{x1, y1, 0}, HT_Point{x0, y1, 0}}) {
            f.points.push_back(p);
            f.normals.push_back({0, 0, z_sign});
        }
        // counter-clockwise seen from the side the normals point to
        const uint32_t ccw[6] = {0, 1, 2, 0, 2, 3}, cw[6] = {0, 2, 1, 0, 3, 2};
        const bool as_listed = counter_clockwise == (z_sign > 0);
        for (uint32_t k : as_listed ? ccw : cw) f.indices.push_back(base + k);
    };
    quad(-1.0f, -1.0f, -0.6f, 1.0f);
    quad(-0.6f, 0.6f, 1.0f, 1.0f);
    return f;
}

struct Frame_Case {
    const char* what;
    HI_Handedness handedness;
    HI_Winding front;
};

class ModelFrameTest : public ModelTest, public ::testing::WithParamInterface<Frame_Case> {};

// The letter stands in front of the viewer as its file's frame says: a right-handed file seen
// from its +z, a left-handed one from its -z. Back faces are culled, so normals that come out
// turned away from the viewer show too.
TEST_P(ModelFrameTest, ALetterComesOutUnmirroredAndFrontFacing) {
    const Frame_Case& c = GetParam();
    const bool right = c.handedness == HI_RIGHT_HANDED;
    const Letter f = letter_f(right ? 1.0f : -1.0f, c.front == HI_FRONT_COUNTER_CLOCKWISE);
    const HT_Tristrip tristrip =
        HI_Make_Mesh_Tristrip(HI_Mesh_Of(f.points, f.normals, f.indices, c.front, c.handedness));
    ASSERT_NE(tristrip.data, nullptr);

    open_device();
    // the host's camera at -z is the right-handed file's +z
    HT_Rendition r = HI_Make_Rendition(width, height);
    r.set_camera(HI_Make_Camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 3, 3, 0), true);
    HI_Modify_Colors(r)->color = rgb32(255, 255, 255);
    HI_Modify_Pattern_Style(r)->cull_back_faces = true;
    const zp::Image image = picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });

    // 40 pixels per unit at the target, the origin at the window's centre
    const auto lit = [&](float x, float y) {
        const uint32_t p = image.pixel(int(width / 2 + 40 * x), int(height / 2 + 40 * y));
        return (p & 0xFFFFFF) == 0xFFFFFF;
    };
    EXPECT_TRUE(lit(-0.8f, 0)) << "the bar on the left";
    EXPECT_FALSE(lit(0.8f, 0)) << "nothing on the right";
    EXPECT_TRUE(lit(0.5f, 0.8f)) << "the arm at the top";
    EXPECT_FALSE(lit(0.5f, -0.8f)) << "nothing at the bottom";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ModelFrameTest,
    ::testing::Values(
        Frame_Case{"right_handed_counter_clockwise", HI_RIGHT_HANDED, HI_FRONT_COUNTER_CLOCKWISE},
        Frame_Case{"right_handed_clockwise", HI_RIGHT_HANDED, HI_FRONT_CLOCKWISE},
        Frame_Case{"left_handed_clockwise", HI_LEFT_HANDED, HI_FRONT_CLOCKWISE},
        Frame_Case{"left_handed_counter_clockwise", HI_LEFT_HANDED, HI_FRONT_COUNTER_CLOCKWISE}),
    [](const ::testing::TestParamInfo<Frame_Case>& info) { return info.param.what; });

// One glMultiDrawElementsEXT for the whole strip set where the board offers it, one
// glDrawElements per strip where it does not, and the same pixels either way, also after other
// drawing in the same picture.
TEST_F(ModelTest, MultiDrawAndThePerStripLoopDrawTheSamePixels) {
    const Model_Mesh engine = loaded("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    const Model_Mesh spider = loaded("OBJ/spider.obj");
    const HT_Tristrip tristrip = model_tristrip(engine);
    const HT_Rendition r = model_rendition(engine, model_camera(engine, 1.0f), width, height);

    open_device();
    const auto strip_count = [&] {
        return static_cast<const OGL_Strip_Cache*>(tristrip->cached_data)->strip_count;
    };
    zp::Trace multi;
    const zp::Image alone = picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
    ASSERT_EQ(multi.count("glMultiDrawElementsEXT"), 1u);
    EXPECT_EQ(multi.count("glDrawElements"), 0u);
    EXPECT_EQ(multi.named("glMultiDrawElementsEXT")[0].args[4], std::to_string(strip_count()));
    EXPECT_GT(strip_count(), 100);

    // another model, lit from other sides and drawn with other strips, then a clear
    const HT_Tristrip other = model_tristrip(spider);
    const HT_Rendition o = model_rendition(spider, model_camera(spider, 3.0f), width, height);
    const zp::Image after = picture([&] {
        HI_Draw_3D_Tristrip(device, &o, &other);
        HT_Rendition back = HI_Make_Rendition(width, height);
        HI_Modify_Colors(back)->window_color = background;
        HI_Clear_Window(device, &back);
        HI_Clear_Depth(device, &back);
        HI_Draw_3D_Tristrip(device, &r, &tristrip);
    });
    EXPECT_EQ(differing_pixels(after, alone), 0);

    open_device("GL_EXT_multi_draw_arrays");
    zp::Trace loop;
    const zp::Image per_strip = picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
    EXPECT_EQ(loop.count("glMultiDrawElementsEXT"), 0u);
    EXPECT_EQ(loop.count("glDrawElements"), size_t(strip_count()));
    EXPECT_EQ(differing_pixels(per_strip, alone), 0);
}

}  // namespace
