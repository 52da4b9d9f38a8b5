// Real models through the host and the driver: a window of its own size, pictures drawn
// through the action table, and a small fixed-function render of the same triangles made in
// the test itself, in a second window of the same format, not through the driver.
#pragma once

#include <model_view.h>

#include <functional>
#include <string>

#include "fixture.h"

inline std::string test_model(const char* name) {
    return std::string("/usr/share/assimp/models/") + name;
}

class ModelTest : public ::testing::Test {
  protected:
    static constexpr int width = 160;
    static constexpr int height = 120;
    static constexpr HT_RGB32 background = 0xFF1C1E26u;

    void SetUp() override;
    void TearDown() override;

    // a device on the window's board, or on the board without one extension
    void open_device(const std::string& without_extension = "");
    void close_device();

    // one picture: the background, then whatever draw sends through the host
    zp::Image picture(const std::function<void()>& draw);

    // the model as the main job draws it: its strips, camera, lights and material
    zp::Image model_picture(const Model_Mesh& mesh, const HT_Tristrip& tristrip, float turn);

    // the model's triangles with the same camera, lights and material, by OpenGL alone
    zp::Image reference_picture(const Model_Mesh& mesh, const Model_Camera& camera);

    HWND window = nullptr;
    HDC dc = nullptr;
    HT_Device_Data* device = nullptr;
};

// Pixels whose channels differ by more than one level.
int differing_pixels(const zp::Image& a, const zp::Image& b);
// Pixels that are not the background.
int covered_pixels(const zp::Image& image, HT_RGB32 background);
