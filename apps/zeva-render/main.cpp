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
                 "usage: zeva-render --scene NAME --out FILE.png [--width W] [--height H] "
                 "[--repeat N]\n"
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

// The pixels where a later picture differs from the first; reports the first one.
size_t count_differences(const Picture& first, const Picture& later, int picture) {
    size_t differing = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const uint32_t a = first.pixel(x, y), b = later.pixel(x, y);
            if (a == b) continue;
            if (differing++ == 0)
                std::fprintf(stderr,
                             "zeva-render: picture %d differs from the first at (%d,%d): "
                             "%08x instead of %08x\n",
                             picture, x, y, unsigned(b), unsigned(a));
        }
    }
    return differing;
}

// Draws the scene's picture `pictures` times on one device; the first is returned
// and every later one must equal it.
bool draw_pictures(const Scene& scene, HT_Device_Data* device, Render_Target* target, int width,
                   int height, int pictures, Picture& first) {
    Scene_Context context{device, width, height};
    bool same = true;
    for (int k = 1; k <= pictures; ++k) {
        device->begin_picture(nullptr);
        scene.draw(context);
        picture_drawn(target);
        device->end_picture();
        device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
        const Picture picture = read_picture(target);
        if (k == 1) {
            first = picture;
            continue;
        }
        const size_t differing = count_differences(first, picture, k);
        if (differing == 0) continue;
        std::fprintf(stderr, "zeva-render: scene %s, picture %d: %zu pixels differ\n",
                     scene.name.c_str(), k, differing);
        same = false;
    }
    return same;
}

}  // namespace

const std::vector<Scene>& all_scenes() { return registry(); }

Scene_Registration::Scene_Registration(Scene scene) { registry().push_back(std::move(scene)); }

int main(int argc, char** argv) {
    std::string scene_name, out;
    int width = 640, height = 480, pictures = 1;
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
        } else if (!std::strcmp(argv[i], "--repeat") && has_value) {
            if (!parse_size(argv[++i], pictures)) return usage();
        } else {
            return usage();
        }
    }
    if (scene_name.empty() || out.empty()) return usage();
    const Scene* scene = nullptr;
    for (const Scene& s : all_scenes())
        if (s.name == scene_name) scene = &s;
    if (!scene) {
        std::fprintf(stderr, "zeva-render: no scene \"%s\" (--list names them)\n", scene_name.c_str());
        return 2;
    }

    HT_Device_Data* device = HI_Load_Device(driver_library_path().c_str());
    if (!device) {
        std::fprintf(stderr, "zeva-render: cannot load %s\n", driver_library_path().c_str());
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

    Picture first;
    const bool same = draw_pictures(*scene, device, target, width, height, pictures, first);
    const bool written = write_picture(first, out);
    HI_Destroy_Device(device);
    close_target(target);
    if (!written) {
        std::fprintf(stderr, "zeva-render: cannot write %s\n", out.c_str());
        return 1;
    }
    if (!same) return 1;
    std::printf("zeva-render: scene %s, %dx%d, written to %s\n", scene->name.c_str(), width, height,
                out.c_str());
    return 0;
}
