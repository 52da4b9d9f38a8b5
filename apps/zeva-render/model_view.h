// How the main job shows a model: a perspective camera that frames its bounding box from the
// front, a little from above, turned about the vertical axis; a key and a fill light that go
// with the camera, and a faint ambient one; the file's material.
#pragma once

#include <reviv/reviv.h>

#include "model_file.h"

struct Model_Camera {
    HT_Point position, target, up;
    float field;  // width and height at the target
};

// The camera in the host's frame (the file's mirrored in z), turned by turn radians.
Model_Camera model_camera(const Model_Mesh& mesh, float turn);

// The window's stereo settings for a model seen in a stereo window: the driver makes both
// eyes' cameras from the rendition's camera.
void set_model_stereo(const HT_Rendition& r);

struct Model_Light {
    int type;  // HT_LIGHT_DISTANT or HT_LIGHT_AMBIENT
    HT_RGB color;
    HT_Point towards;  // direction from the model towards a distant light
};
constexpr int model_light_count = 3;
void model_lights(const Model_Camera& camera, Model_Light out[model_light_count]);

// A rendition of the whole window with this camera, lights, material and colour; hidden
// surfaces on.
HT_Rendition model_rendition(const Model_Mesh& mesh, const Model_Camera& camera, int width,
                             int height);

// The mesh as the host's long strips, in the host's frame.
HT_Tristrip model_tristrip(const Model_Mesh& mesh);
