// The check of a geometry record against its arrays: what one walk costs (paid
// once per record identity), and what a draw of an already judged record costs.
#include "bench_session.h"

#include <vector>

namespace {

// the grid with its strip list built by the host and a facet normal per point
HT_Tristrip listed_grid(int n) {
    HT_Tristrip t = grid_tristrip(n);
    t->set_natural_connectivity(2);
    t->set_segment_normals(t->point_count, std::vector<HT_Vector>(size_t(t->point_count)).data());
    return t;
}

void BM_Record_Check_Walk(benchmark::State& state) {
    const HT_Tristrip t = listed_grid(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(HT_Record_Fault(*t.data, HT_FORM_TRIANGLES));
    state.SetItemsProcessed(int64_t(state.iterations()) * t->connectivity_length);
    state.counters["list_entries"] = double(t->connectivity_length);
}
BENCHMARK(BM_Record_Check_Walk)->Arg(8)->Arg(64)->ArgNames({"grid"});

}  // namespace
