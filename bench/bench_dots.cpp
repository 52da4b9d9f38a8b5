// A run of dots in one view: the mirror should leave one colour and one
// begin/vertex/end per dot, and no view set-up after the first.
#include "bench_session.h"

namespace {

void BM_DCI_Dots(benchmark::State& state) {
    Bench_Session session(256, 256);
    const HT_RGB32 colors[2] = {0xFFFF0000u, 0xFF00FF00u};
    const bool alternate = state.range(0) != 0;
    size_t calls = 0, dots = 0;
    for (auto _ : state) {
        zp::Trace trace;  // counts the GL calls this iteration sends
        for (int i = 0; i < 1024; ++i) {
            HT_DCI_Point p{i % 256, i / 4, 0};
            HI_Draw_DCI_Dot(session.device, &session.rendition, &p, &colors[alternate ? i & 1 : 0]);
        }
        calls += trace.calls().size();
        dots += 1024;
    }
    state.counters["gl_calls_per_dot"] = double(calls) / double(dots);
    state.SetItemsProcessed(int64_t(dots));
}
BENCHMARK(BM_DCI_Dots)->Arg(0)->Arg(1)->ArgNames({"alternating_colour"});

}  // namespace
