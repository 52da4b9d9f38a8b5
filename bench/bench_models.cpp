// Real models through the host's long strips and the driver, against one bare glDrawArrays of
// the same triangles with the same lights and material, in one run on the same window: the
// ratio of their picture rates (goal: at least 0.9), and the draw calls per picture. Then the
// strip cache's build rate over the host's long strips, with and without vertex normals
// (goal: 200 M indices/s with normals, the same rate at every size).
#include "bench_session.h"

#include <chrono>
#include <cmath>

#include "model_reference.h"
#include "pipeline/strip_cache.h"
#include "reviv/mesh_strips.h"

namespace {

constexpr int width = 640, height = 480;
constexpr HT_RGB32 background = 0xFF1C1E26u;

// A rippled sheet of 2 n^2 triangles, right-handed with counter-clockwise fronts facing +z.
Model_Mesh sheet(int n) {
    Model_Mesh m;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const float u = float(x) / float(n) - 0.5f, v = float(y) / float(n) - 0.5f;
            const float k = 18.0f, a = 0.02f;
            m.points.push_back({u, v, a * std::sin(k * u) * std::cos(k * v)});
            HT_Vector normal{-a * k * std::cos(k * u) * std::cos(k * v),
                             a * k * std::sin(k * u) * std::sin(k * v), 1};
            normal.normalize();
            m.normals.push_back(normal);
        }
    const auto at = [n](int x, int y) { return uint32_t(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            m.indices.insert(m.indices.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y),
                                               at(x + 1, y + 1), at(x, y + 1)});
    m.low = {-0.5f, -0.5f, -0.02f};
    m.high = {0.5f, 0.5f, 0.02f};
    return m;
}

Model_Mesh engine() {
    Model_Mesh m;
    std::string error;
    if (!load_model("/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/"
                    "2CylinderEngine.glb",
                    m, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    return m;
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Model_Bench {
    Bench_Session& session;
    const Model_Mesh& mesh;
    HT_Tristrip tristrip;
    HT_Rendition rendition;
    Reference_Triangles bare;
    HGLRC bare_context;

    Model_Bench(Bench_Session& s, const Model_Mesh& m)
        : session(s),
          mesh(m),
          tristrip(model_tristrip(m)),
          rendition(model_rendition(m, model_camera(m, 0.4f), width, height)),
          bare(reference_triangles(m)),
          bare_context(wglCreateContext(s.dc)) {}
    ~Model_Bench() { wglDeleteContext(bare_context); }

    // one picture through the host and the driver, finished before it is presented
    void driver_picture() {
        HT_Device_Data* device = session.device;
        device->begin_picture(nullptr);
        HI_Modify_Colors(session.rendition)->window_color = background;
        HI_Clear_Window(device, &session.rendition);
        HI_Clear_Depth(device, &session.rendition);
        HI_Draw_3D_Tristrip(device, &rendition, &tristrip);
        glFinish();
        device->end_picture();
        device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
    }

    // the same triangles by OpenGL alone, in a context of its own on the same window
    void bare_picture() {
        wglMakeCurrent(session.dc, bare_context);
        glViewport(0, 0, width, height);
        glClearColor(0x1C / 255.0f, 0x1E / 255.0f, 0x26 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        load_reference_state(mesh, model_camera(mesh, 0.4f), width, height);
        draw_reference_triangles(bare);
        glFinish();
        SwapBuffers(session.dc);
        wglMakeCurrent(nullptr, nullptr);
    }
};

size_t draw_calls(const zp::Trace& trace) {
    return trace.count("glDrawArrays") + trace.count("glDrawElements") +
           trace.count("glMultiDrawElementsEXT") + trace.count("glBegin");
}

// What the host's record and the strip cache hold, against the mesh's own points, normals
// and indices (target: within about three times).
void report_memory(benchmark::State& state, const Model_Mesh& mesh, const HT_Segment_Set_Data& g,
                   const OGL_Strip_Cache* cache) {
    const double record = double(g.point_count) * (sizeof(HT_Point) + sizeof(HT_Vector)) +
                          double(g.connectivity_length) * sizeof(int);
    const double strips = cache ? double(cache->strip_count) : 0.0;
    const double cached = cache ? double(cache->index_count) * sizeof(uint32_t) +
                                      strips * (sizeof(int32_t) + sizeof(GLsizei) + sizeof(void*))
                                : 0.0;
    const double own = double(mesh.bytes());
    state.counters["mesh_MB"] = own / (1 << 20);
    state.counters["record_and_cache_MB"] = (record + cached) / (1 << 20);
    state.counters["memory_ratio"] = (record + cached) / own;
}

void run_model_bench(benchmark::State& state, const Model_Mesh& mesh) {
    if (mesh.indices.empty()) {
        state.SkipWithError("no model");
        return;
    }
    Bench_Session session(width, height);
    session.device->end_picture();  // the pictures here are the benchmark's own
    Model_Bench bench(session, mesh);
    bench.driver_picture();  // builds the strip cache
    size_t driver_calls, bare_calls;
    {
        zp::Trace trace;
        bench.driver_picture();
        driver_calls = draw_calls(trace);
        trace.clear();
        bench.bare_picture();
        bare_calls = draw_calls(trace);
    }
    double driver_time = 0, bare_time = 0;
    int pictures = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench.driver_picture();
        driver_time += seconds(start);
        start = std::chrono::steady_clock::now();
        bench.bare_picture();
        bare_time += seconds(start);
        ++pictures;
    }
    session.device->begin_picture(nullptr);
    state.counters["triangles"] = double(mesh.indices.size() / 3);
    state.counters["driver_pictures_per_s"] = pictures / driver_time;
    state.counters["bare_pictures_per_s"] = pictures / bare_time;
    state.counters["ratio"] = bare_time / driver_time;
    state.counters["driver_draw_calls"] = double(driver_calls);
    const auto* cache = static_cast<const OGL_Strip_Cache*>(bench.tristrip->cached_data);
    state.counters["strips"] = cache ? double(cache->strip_count) : 0.0;
    report_memory(state, mesh, *bench.tristrip.data, cache);
    state.counters["bare_draw_calls"] = double(bare_calls);
}

void BM_Model_Engine(benchmark::State& state) {
    static const Model_Mesh mesh = engine();
    run_model_bench(state, mesh);
}
BENCHMARK(BM_Model_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_Model_Sheet_1M(benchmark::State& state) {
    static const Model_Mesh mesh = sheet(708);
    run_model_bench(state, mesh);
}
BENCHMARK(BM_Model_Sheet_1M)->Unit(benchmark::kMillisecond)->Repetitions(5);

// vertex indices in a kind-2 strip list
int64_t list_indices(const HT_Segment_Set_Data& g) {
    return int64_t(g.connectivity_length / 2 + 1);
}

// The cache built straight from a sheet's strips of about state.range(0) indices, through the
// driver's own build routine on a device the host loaded.
void BM_Strip_Cache_Build(benchmark::State& state) {
    const int n = int(std::lround(std::sqrt(double(state.range(0)) / 2)));
    Model_Mesh mesh = sheet(n);
    if (!state.range(1)) mesh.normals.clear();
    const HT_Tristrip tristrip = HI_Make_Mesh_Tristrip(HI_Mesh_Of(
        mesh.points, mesh.normals, mesh.indices, HI_FRONT_COUNTER_CLOCKWISE, HI_RIGHT_HANDED));
    mesh = Model_Mesh();
    Bench_Session session(64, 64);
    OGL_Device& device = *static_cast<OGL_Device*>(session.device);
    build_strip_cache(device, tristrip, OGL_TRIANGLE_STRIPS, false);  // scratch grown once
    for (auto _ : state) build_strip_cache(device, tristrip, OGL_TRIANGLE_STRIPS, false);
    state.SetItemsProcessed(state.iterations() * list_indices(*tristrip.data));
    state.counters["indices"] = double(list_indices(*tristrip.data));
}
BENCHMARK(BM_Strip_Cache_Build)
    ->ArgsProduct({{100000, 1000000, 10000000}, {0, 1}})
    ->ArgNames({"indices", "normals"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
