// Runs of primitives in one view: what each one costs, and how many GL calls
// the mirror leaves per primitive once the view and state are in place.
#include "bench_session.h"

#include <vector>

namespace {

std::vector<HT_Point> zigzag(int count, float y) {
    std::vector<HT_Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back({float(4 + i * 3 % 240), y + float(i % 2) * 6, 0});
    return points;
}

void report(benchmark::State& state, size_t calls, size_t primitives) {
    state.counters["gl_calls_per_primitive"] = double(calls) / double(primitives);
    state.SetItemsProcessed(int64_t(primitives));
}

void BM_2D_Polylines(benchmark::State& state) {
    Bench_Session session(256, 256);
    const std::vector<HT_Point> points = zigzag(int(state.range(0)), 100);
    size_t calls = 0, lines = 0;
    for (auto _ : state) {
        zp::Trace trace;
        for (int i = 0; i < 256; ++i)
            HI_Draw_2D_Polyline(session.device, &session.rendition, int(points.size()),
                                points.data());
        calls += trace.calls().size();
        lines += 256;
    }
    report(state, calls, lines);
}
BENCHMARK(BM_2D_Polylines)->Arg(8)->Arg(256)->ArgNames({"points"});

void BM_2D_Gouraud_Polytriangles(benchmark::State& state) {
    Bench_Session session(256, 256);
    const std::vector<HT_Point> points = zigzag(int(state.range(0)), 60);
    std::vector<HT_RGB32> colors(points.size());
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    size_t calls = 0, strips = 0;
    for (auto _ : state) {
        zp::Trace trace;
        for (int i = 0; i < 256; ++i)
            HI_Draw_2D_Gouraud_Polytriangle(session.device, &session.rendition, int(points.size()),
                                            points.data(), colors.data());
        calls += trace.calls().size();
        strips += 256;
    }
    report(state, calls, strips);
}
BENCHMARK(BM_2D_Gouraud_Polytriangles)->Arg(8)->Arg(256)->ArgNames({"points"});

// Runs of 16 tristrips in the session's view.
void draw_tristrip_runs(benchmark::State& state, Bench_Session& session,
                        const HT_Tristrip& tristrip) {
    size_t calls = 0, surfaces = 0;
    for (auto _ : state) {
        zp::Trace trace;
        for (int i = 0; i < 16; ++i)
            HI_Draw_3D_Tristrip(session.device, &session.rendition, &tristrip);
        calls += trace.calls().size();
        surfaces += 16;
    }
    report(state, calls, surfaces);
}

void BM_3D_Tristrips(benchmark::State& state) {
    Bench_Session session(256, 256);
    draw_tristrip_runs(state, session, grid_tristrip(int(state.range(0))));
}
BENCHMARK(BM_3D_Tristrips)->Arg(8)->Arg(64)->ArgNames({"grid"});

std::vector<PIXELFORMATDESCRIPTOR> stereo_formats() {
    std::vector<PIXELFORMATDESCRIPTOR> formats;
    for (const PIXELFORMATDESCRIPTOR& f : zp::default_pixel_formats())
        if (f.dwFlags & PFD_STEREO) formats.push_back(f);
    return formats;
}

// Tristrips drawn for both eyes of a 640 x 480 stereo window, with hidden
// surfaces (each eye switch exchanges the eyes' depth buffers) and without;
// through a perspective camera (the stereo routine) or an orthographic one (the
// same view for both eyes: drawn once into both without hidden surfaces, once
// per eye with them).
void BM_3D_Stereo_Tristrips(benchmark::State& state) {
    Bench_Session session(640, 480, stereo_formats());
    HI_Modify_Window(session.rendition)->hidden_surfaces = state.range(0) != 0;
    if (state.range(1) != 0)
        session.rendition.set_camera(HI_Make_Camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 1),
                                     false);
    draw_tristrip_runs(state, session, grid_tristrip(8));
}
BENCHMARK(BM_3D_Stereo_Tristrips)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"hidden_surfaces", "orthographic"});

// A lit linestrip of n vertices with one colour per segment and normals per vertex: every
// segment drawn on its own, in its own colour.
void BM_3D_Linestrips_Segment_Colours(benchmark::State& state) {
    Bench_Session session(256, 256);
    const int n = int(state.range(0));
    std::vector<HT_Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({float(i) / float(n) - 0.5f, float(i % 2) * 0.1f, 0});
    HT_Linestrip linestrip = HI_Make<HT_Linestrip>(n, points.data(), 0, nullptr);
    linestrip->set_segment_colors(n - 1, std::vector<HT_RGB32>(size_t(n - 1), 0xFF40C060u).data());
    linestrip->set_vertex_normals(std::vector<HT_Vector>(size_t(n), HT_Vector{0, 0, -1}).data());
    HT_Light_Data* light = HI_Make_Light(HT_LIGHT_DISTANT, HT_RGB{1, 1, 1}, HT_Point{0, 0, -1});
    HI_Assign(HI_Modify_Colors(session.rendition)->lights, HI_Make_Light_List(1, &light));
    size_t calls = 0, lines = 0;
    for (auto _ : state) {
        zp::Trace trace;
        for (int i = 0; i < 16; ++i)
            HI_Draw_3D_Linestrip(session.device, &session.rendition, &linestrip);
        calls += trace.calls().size();
        lines += 16;
    }
    report(state, calls, lines);
}
BENCHMARK(BM_3D_Linestrips_Segment_Colours)->Arg(8)->Arg(256)->ArgNames({"points"});

}  // namespace
