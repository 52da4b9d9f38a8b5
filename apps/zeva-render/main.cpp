// zeva-render: renders a scene through the host and the driver to a PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render_target.h"
#include "scene.h"

namespace {

std::vector<Scene>& registry() {
    static std::vector<Scene> scenes;
    return scenes;
}

int usage() {
    std::fprintf(stderr,
                 "usage: zeva-render --scene NAME --out FILE.png [--width W] [--height H]\n"
                 "       zeva-render --list\n");
    return 2;
}

bool parse_size(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 1 || v > 8192) return false;
    value = int(v);
    return true;
}

}  // namespace

const std::vector<Scene>& all_scenes() {
    return registry();
}

Scene_Registration::Scene_Registration(Scene scene) {
    registry().push_back(std::move(scene));
}

int main(int argc, char** argv) {
    std::string scene_name, out;
    int width = 640, height = 480;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--list")) {
            for (const Scene& s : all_scenes())
                std::printf("%-8s %s\n", s.name.c_str(), s.description.c_str());
            return 0;
        } else if (!std::strcmp(argv[i], "--scene") && has_value) {
            scene_name = argv[++i];
        } else if (!std::strcmp(argv[i], "--out") && has_value) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--width") && has_value) {
            if (!parse_size(argv[++i], width)) return usage();
        } else if (!std::strcmp(argv[i], "--height") && has_value) {
            if (!parse_size(argv[++i], height)) return usage();
        } else {
            return usage();
        }
    }
    if (scene_name.empty() || out.empty()) return usage();
    const Scene* scene = nullptr;
    for (const Scene& s : all_scenes())
        if (s.name == scene_name) scene = &s;
    if (!scene) {
        std::fprintf(stderr, "zeva-render: no scene \"%s\" (--list names them)\n",
                     scene_name.c_str());
        return 2;
    }

    HT_Device_Data* device = HI_Load_Device(driver_path().c_str());
    if (!device) {
        std::fprintf(stderr, "zeva-render: cannot load %s\n", driver_path().c_str());
        return 1;
    }
    Render_Target* target = open_target(width, height, scene->stereo);
    if (!target) {
        std::fprintf(stderr, "zeva-render: cannot open a %dx%d window\n", width, height);
        HI_Destroy_Device(device);
        return 1;
    }
    HI_Attach_Window(device, target_window(target), target_dc(target), width, height);
    device->establish();

    Scene_Context context{device, width, height};
    device->begin_picture(nullptr);
    scene->draw(context);
    picture_drawn(target);
    device->end_picture();
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});

    const bool written = write_picture(target, out);
    HI_Destroy_Device(device);
    close_target(target);
    if (!written) {
        std::fprintf(stderr, "zeva-render: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("zeva-render: scene %s, %dx%d, written to %s\n", scene->name.c_str(), width, height,
                out.c_str());
    return 0;
}
