// Real models from assimp's test set through the host's long strips and the driver.
#include <reviv/mesh_strips.h>

#include <algorithm>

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
