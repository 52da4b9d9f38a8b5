// zeva-render: renders a scene through the host and the driver to a PNG.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "options.h"
#include "render_target.h"
#include "scene.h"
#ifdef ZEVA_MODELS
#include "model.h"
#endif

namespace {

// The vector is built on the first call, so a Scene_Registration that runs during static
// initialization finds it ready, whatever order the source files are initialized in.
std::vector<Scene>& registry() {
    static std::vector<Scene> scenes;
    return scenes;
}

}  // namespace

// the driver beside the program in the build tree, under lib/zeva/ when installed
std::string driver_path() {
    // The names are appended without a separator, so the directory must end in a slash. Only the
    // neighbour is tested for reading; the installed path is returned untested, and a driver
    // missing there shows up when HI_Load_Device fails.
    const std::string here = program_directory();
    const std::string beside = here + "ZEVA.hdi";
    if (access(beside.c_str(), R_OK) == 0) return beside;
    return here + ZEVA_INSTALLED_DRIVER;
}

namespace {

// With --verbose each step is reported as it starts and with its time when it ends.
class Progress {
  public:
    // The time for total() counts from construction, so the object is made before the first step.
    explicit Progress(bool verbose) : verbose_(verbose), start_(Clock::now()) {}
    void begin(const std::string& step) {
        if (!verbose_) return;
        std::fprintf(stderr, "zeva-render: %s ...\n", step.c_str());
        // Read after the message is printed, so printing is not counted. There is one step_ for
        // all steps: they follow one another and cannot nest.
        step_ = Clock::now();
    }
    void end() {
        if (verbose_) std::fprintf(stderr, "zeva-render:   done in %.1f ms\n", since(step_));
    }
    void total() {
        if (verbose_) std::fprintf(stderr, "zeva-render: %.1f ms in all\n", since(start_));
    }

  private:
    using Clock = std::chrono::steady_clock;
    static double since(Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    }
    bool verbose_;
    Clock::time_point start_, step_;
};

// The first scene registered under a name wins. The pointer goes into the registry's vector, so it
// holds only while no further scene is registered.
const Scene* find_scene(const std::string& name) {
    for (const Scene& s : all_scenes())
        if (s.name == name) return &s;
    return nullptr;
}

// the size of the written picture: a stereo scene puts its two eyes side by side
std::string picture_size(const Render_Options& o, bool stereo) {
    // A stereo scene of 640x480 gives "1280x480 (two eyes of 640x480)".
    std::string size =
        std::to_string(stereo ? 2 * o.width : o.width) + "x" + std::to_string(o.height);
    if (stereo)
        size += " (two eyes of " + std::to_string(o.width) + "x" + std::to_string(o.height) + ")";
    return size;
}

// a large window takes seconds and much memory; say so before the wait
void announce_large(const Render_Options& o, bool stereo) {
    // The area decides, not the longer side: 8192x2048 has as many pixels as 4096x4096 and is
    // announced too. At 32 bytes a pixel both come to 512 MB, and stereo doubles that.
    const double pixels = double(o.width) * o.height * (stereo ? 2 : 1);
    if (pixels < 4096.0 * 4096.0) return;
    std::fprintf(stderr, "zeva-render: %dx%d is large: rendering takes seconds and up to %.0f MB\n",
                 o.width, o.height, pixels * 32 / (1024 * 1024));
}

// The pixels where a later picture differs from the first; reports the first one.
size_t count_differences(const Picture& first, const Picture& later, int picture) {
    // Both pictures must have the same size, as the loops run over the first one's; draw_pictures
    // reads both from one target. Only the first difference is printed, the rest are counted.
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
        // The order matters: the scene is drawn between begin_picture and end_picture, and the
        // target is read only after update. The rectangle's bounds are inclusive, so 640x480 gives
        // 0 to 639 and 0 to 479.
        device->begin_picture(nullptr);
        scene.draw(context);
        picture_drawn(target);
        device->end_picture();
        device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
        const Picture picture = read_picture(target);
        // Later pictures are compared with the first, not with the one before, so a slow drift
        // adds up and is noticed.
        if (k == 1) {
            first = picture;
            continue;
        }
        const size_t differing = count_differences(first, picture, k);
        if (differing == 0) continue;
        std::fprintf(stderr, "zeva-render: scene %s, picture %d: %zu pixels differ\n",
                     scene.name.c_str(), k, differing);
        // The loop goes on after a difference, so one run reports each picture that differs.
        same = false;
    }
    return same;
}

}  // namespace

const std::vector<Scene>& all_scenes() {
    return registry();
}

// Taken by value and moved into the registry, so the strings of a temporary scene are not copied
// again.
Scene_Registration::Scene_Registration(Scene scene) {
    registry().push_back(std::move(scene));
}

// renders the scene and writes the picture; the process's exit status
int render(const Scene& scene, const Render_Options& o) {
    // Status 1 stands for a run that failed; main keeps 2 for a command line that cannot be used.
    Progress progress(o.verbose);
    announce_large(o, scene.stereo);
    progress.begin("loading " + driver_path());
    HT_Device_Data* device = HI_Load_Device(driver_path().c_str());
    if (!device) {
        std::fprintf(stderr, "zeva-render: cannot load %s\n", driver_path().c_str());
        return 1;
    }
    progress.end();
    progress.begin("establishing a " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                   (scene.stereo ? " stereo" : "") + " window" +
                   (o.emulated_board ? " on the emulated board" : ""));
    Render_Target* target = open_target(o.width, o.height, scene.stereo);
    if (!target) {
        std::fprintf(stderr, "zeva-render: cannot open a %dx%d window\n", o.width, o.height);
        HI_Destroy_Device(device);
        return 1;
    }
    // Comes before the attach and establish(), the first calls that bring the device and this
    // window together.
    if (o.emulated_board) offer_emulated_board(target);
    HI_Attach_Window(device, target_window(target), target_dc(target), o.width, o.height);
    device->establish();
    progress.end();

    progress.begin("drawing scene " + scene.name +
                   (o.repeat > 1 ? " " + std::to_string(o.repeat) + " times" : ""));
    Picture first;
    const bool same = draw_pictures(scene, device, target, o.width, o.height, o.repeat, first);
    progress.end();

    progress.begin("writing " + o.out);
    // The first picture is written even when later ones differ, so it can be looked at. The result
    // is tested only after the device and the window are released, so both failures below leave
    // nothing open.
    const bool written = write_picture(first, o.out);
    progress.end();
    // The device goes before the window it is attached to.
    HI_Destroy_Device(device);
    close_target(target);
    if (!written) {
        std::fprintf(stderr, "zeva-render: cannot write %s\n", o.out.c_str());
        return 1;
    }
    // draw_pictures has already said what differs, so only the status is left to give.
    if (!same) return 1;
    progress.total();
    std::printf("zeva-render: scene %s, %s, written to %s\n", scene.name.c_str(),
                picture_size(o, scene.stereo).c_str(), o.out.c_str());
    return 0;
}

// a model file instead of a scene, where zeva-render was built with the model libraries
int render_model(const Render_Options& o) {
#ifdef ZEVA_MODELS
    return run_model_job(o);
#else
    // The option is parsed in both builds; here it ends with the status of an unusable command
    // line.
    std::fprintf(stderr,
                 "zeva-render: --model %s: this zeva-render was built without assimp and "
                 "meshoptimizer, so it reads no model files\n",
                 o.model.c_str());
    return 2;
#endif
}

int main(int argc, char** argv) {
    Render_Options options;
    if (!parse_options(argc, argv, options)) return 2;
    // Help and list are answered before the output check, because parse_options lets them through
    // without a file name.
    if (options.help) {
        print_help(stdout);
        return 0;
    }
    if (options.list) {
        for (const Scene& s : all_scenes())
            std::printf("%-8s %s\n", s.name.c_str(), s.description.c_str());
        return 0;
    }
    // Checked before the driver is loaded or a model read, so a bad file name does not cost a
    // whole rendering.
    const std::string unwritable = check_output(options.out);
    if (!unwritable.empty()) {
        std::fprintf(stderr, "zeva-render: --out %s: %s\n", options.out.c_str(),
                     unwritable.c_str());
        return 2;
    }
    // Must precede the scene lookup: with a model the scene name is empty.
    if (!options.model.empty()) return render_model(options);
    const Scene* scene = find_scene(options.scene);
    if (!scene) {
        std::fprintf(stderr, "zeva-render: --scene %s: no such scene (--list names them)\n",
                     options.scene.c_str());
        return 2;
    }
    return render(*scene, options);
}
