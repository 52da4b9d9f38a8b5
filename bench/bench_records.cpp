// The check of a geometry record against its arrays: what one walk costs (paid
// once per record identity), and what a draw of an already judged record costs.
#include "bench_session.h"

#include <vector>

namespace {

// n x n vertices as one strip per row pair, with its strip list built by the host
HT_Tristrip listed_grid(int n) {
    std::vector<HT_Point> points;
    std::vector<int> lengths;
    for (int row = 0; row + 1 < n; ++row) {
        for (int col = 0; col < n; ++col) {
            points.push_back({float(col) / float(n) - 0.5f, float(row) / float(n) - 0.5f, 0});
            points.push_back({float(col) / float(n) - 0.5f, float(row + 1) / float(n) - 0.5f, 0});
        }
        lengths.push_back(2 * n);
    }
    HT_Tristrip t = HI_Make<HT_Tristrip>(int(points.size()), points.data(), int(lengths.size()),
                                         lengths.data());
    t->set_natural_connectivity(2);
    t->set_segment_normals(t->point_count, std::vector<HT_Vector>(points.size()).data());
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
