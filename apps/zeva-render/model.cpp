// zeva-render --model FILE [--out FILE.png] [--width W --height H] [--frames N] [--stereo]
// [--anaglyph]: a model file through the host and the driver to a PNG; with --frames the
// camera turns once around the model and the rates are printed; with --stereo the driver draws
// each picture once in a stereo window and both eyes are read back. The options are read and
// checked with the scenes' (options.cpp).
#include "model.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>

#include "model_view.h"
#include "options.h"
#include "render_target.h"
#include "scene.h"

namespace {

// the left eye's red, the right eye's green and blue
Picture anaglyph_of(const Picture& both) {
    Picture out;
    out.width = both.width / 2;
    out.height = both.height;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* l = &both.rgba[(size_t(y) * both.width + x) * 4];
            const uint8_t* r = l + size_t(out.width) * 4;
            uint8_t* o = &out.rgba[(size_t(y) * out.width + x) * 4];
            o[0] = l[0];
            o[1] = r[1];
            o[2] = r[2];
            o[3] = 255;
        }
    return out;
}

void request_stereo(HT_Device_Data& device) {
    HT_Option* option = device.options.find("Stereo Requested");
    if (!option) return;
    HT_Option_Value* value = HT_Modify(option->value);
    if (value) *static_cast<bool*>(value->data) = true;
}

struct Model_Window {
    HT_Device_Data* device = nullptr;
    Render_Target* target = nullptr;
};

void close_model_window(Model_Window& w) {
    HI_Destroy_Device(w.device);
    close_target(w.target);
}

// the pixel format the driver chose for the window is a stereo one
bool draws_in_stereo(HDC dc) {
    PIXELFORMATDESCRIPTOR format{};
    const int chosen = GetPixelFormat(dc);
    return chosen > 0 && DescribePixelFormat(dc, chosen, sizeof format, &format) &&
           (format.dwFlags & PFD_STEREO);
}

// With --stereo a window of a stereo format, and the driver asked for stereo.
bool open_model_window(const Render_Options& o, Model_Window& w) {
    w.device = HI_Load_Device(driver_path().c_str());
    if (!w.device) {
        std::fprintf(stderr, "zeva-render: cannot load %s\n", driver_path().c_str());
        return false;
    }
    w.target = open_target(o.width, o.height, o.stereo);
    HI_Attach_Window(w.device, target_window(w.target), target_dc(w.target), o.width, o.height);
    if (o.stereo) request_stereo(*w.device);
    w.device->establish();
    if (o.stereo && !draws_in_stereo(target_dc(w.target))) {
        std::fprintf(stderr, "zeva-render: --stereo: the board offers no stereo pixel format\n");
        close_model_window(w);
        return false;
    }
    return true;
}

// One picture of the model with the camera turned by turn radians; in a stereo window the
// driver draws it once for each eye, and both eyes come back side by side.
Picture draw_view(const Model_Window& w, const Render_Options& o, const Model_Mesh& mesh,
                  const HT_Tristrip& tristrip, float turn) {
    HT_Rendition r = model_rendition(mesh, model_camera(mesh, turn), o.width, o.height);
    if (o.stereo) set_model_stereo(r);
    w.device->begin_picture(nullptr);
    Scene_Context context{w.device, o.width, o.height};
    clear_background(context, rgb(28, 30, 38));
    HI_Draw_3D_Tristrip(w.device, &r, &tristrip);
    w.device->end_picture();
    w.device->update(HT_Int_Rectangle{0, o.width - 1, 0, o.height - 1});
    return read_picture(w.target);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first picture is kept for the file; the others turn the camera once around.
Picture draw_frames(const Model_Window& w, const Render_Options& o, const Model_Mesh& mesh,
                    const HT_Tristrip& tristrip) {
    Picture first;
    const auto start = std::chrono::steady_clock::now();
    double reported = 0;
    for (int f = 0; f < o.frames; ++f) {
        Picture picture = draw_view(w, o, mesh, tristrip, float(2 * M_PI * f / o.frames));
        if (f == 0) first = std::move(picture);
        const double t = seconds_since(start);
        if (o.frames > 1 && t - reported >= 1.0) {
            reported = t;
            std::fprintf(stderr, "zeva-render: picture %d of %d\n", f + 1, o.frames);
        }
    }
    if (o.frames > 1) {
        const double t = seconds_since(start);
        const double triangles = double(mesh.indices.size() / 3) * (o.stereo ? 2 : 1);
        std::printf("zeva-render: %d pictures in %.3f s: %.1f pictures/s, %.3g triangles/s\n",
                    o.frames, t, o.frames / t, triangles * o.frames / t);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "zeva-render: peak memory %.1f MB; the mesh (points, normals, indices) "
            "%.1f MB\n",
            double(usage.ru_maxrss) / 1024, double(mesh.bytes()) / (1024 * 1024));
    }
    return first;
}

}  // namespace

int run_model_job(const Render_Options& o) {
    std::fprintf(stderr, "zeva-render: reading %s\n", o.model.c_str());
    Model_Mesh mesh;
    std::string error;
    if (!load_model(o.model, mesh, error)) {
        std::fprintf(stderr, "zeva-render: %s\n", error.c_str());
        return 1;
    }
    if (mesh.computed_normals > 0)
        std::fprintf(stderr,
                     "zeva-render: warning: %s: %d of %zu vertex normals missing or zero; "
                     "computed from the faces\n",
                     o.model.c_str(), mesh.computed_normals, mesh.points.size());
    std::fprintf(stderr, "zeva-render: %zu triangles, %zu points; building strips\n",
                 mesh.indices.size() / 3, mesh.points.size());
    const HT_Tristrip tristrip = model_tristrip(mesh);

    Model_Window w;
    if (!open_model_window(o, w)) return 1;
    Picture picture = draw_frames(w, o, mesh, tristrip);
    close_model_window(w);
    if (o.anaglyph) picture = anaglyph_of(picture);
    if (!write_picture(picture, o.out)) {
        std::fprintf(stderr, "zeva-render: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("zeva-render: model %s, %dx%d%s, written to %s\n", o.model.c_str(), picture.width,
                picture.height, o.stereo && !o.anaglyph ? " (two eyes side by side)" : "",
                o.out.c_str());
    return 0;
}
