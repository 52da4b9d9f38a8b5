// Scenes of the main job: each draws one picture through the host's action table.
#pragma once

#include <reviv/reviv.h>

#include <string>
#include <vector>

struct Scene_Context {
    HT_Device_Data* device;
    int width, height;
};

struct Scene {
    std::string name;
    std::string description;
    void (*draw)(Scene_Context& context);
    // drawn in a window of a stereo format; the PNG holds the left and right eyes side by side
    bool stereo = false;
};

// every scene file registers its scenes with a static Scene_Registration
const std::vector<Scene>& all_scenes();

struct Scene_Registration {
    explicit Scene_Registration(Scene scene);
};
