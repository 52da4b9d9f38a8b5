// The check of geometry records: any point count, strip lengths, strip list
// and segment arrays. A record the check passes is then read the way the
// driver reads it (the host's own strip list when it has none, every vertex
// and segment the list names), and must still pass once the list is built.
#include <reviv/reviv.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <string>

namespace {

std::vector<int> ints(const std::string& bytes) {
    std::vector<int> out(bytes.size() / 4);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

// A small signed count from one byte of the header.
int small(const std::string& header, size_t at) {
    return header.size() > at ? int(int8_t(header[at])) : 0;
}

volatile float sink;

// every entry the list names, read as the driver's emitters and caches read it
void read_as_drawn(const HT_Segment_Set_Data& g, int form) {
    const int* list = g.connectivity;
    if (!list) return;
    const auto vertex = [&](int v) {
        sink = g.points[v].x;
        if (g.vertex_normals) sink = g.vertex_normals[v].x;
    };
    const auto segment = [&](int f) {
        if (g.segment_normals) sink = g.segment_normals[f].x;
        if (g.segment_colors) sink = float(g.segment_colors[f]);
    };
    if (form == HT_FORM_MARKERS) {
        for (;; ++list) {
            vertex(*list < 0 ? ~*list : *list);
            if (*list < 0) return;
        }
    }
    const int lead = form == HT_FORM_TRIANGLES ? 2 : 1;
    for (;;) {
        for (int k = 0; k < lead; ++k) vertex(*list++);
        for (;;) {
            const int v = *list++, f = *list++;
            vertex(v < 0 ? ~v : v);
            segment(f < 0 ? ~f : f);
            if (v < 0) {
                if (f < 0) return;
                break;
            }
        }
    }
}

}  // namespace

// Input: five header bytes (form, point count, vertex normals and a second set
// of points, segment normals, segment colours), the number of strip lengths,
// then int32 lengths and list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string header = input.substr(0, 6);
    const int form = int(uint8_t(small(header, 0))) % 3;
    const int count = small(header, 1);
    const std::vector<HT_Point> points(size_t(count > 0 ? count : 0), HT_Point{1, 2, 3});
    HT_Tristrip handle(HI_Make_Geometry(count, points.empty() ? nullptr : points.data()));
    HT_Segment_Set_Data& g = *handle.data;
    if (small(header, 2) & 1)
        g.set_vertex_normals(std::vector<HT_Vector>(points.size(), HT_Vector{0, 0, 1}).data());
    if (small(header, 2) & 2) {
        const std::vector<HT_Point> more(points.size() + 3, HT_Point{3, 2, 1});
        g.set_points(int(more.size()), more.data());
    }
    const int normals = small(header, 3), colors = small(header, 4);
    if (normals > 0) g.set_segment_normals(normals, std::vector<HT_Vector>(size_t(normals)).data());
    if (colors > 0) g.set_segment_colors(colors, std::vector<HT_RGB32>(size_t(colors)).data());
    const std::vector<int> entries = ints(input.size() > 6 ? input.substr(6) : std::string());
    const size_t split = std::min(entries.size(), size_t(uint8_t(small(header, 5))));
    const std::vector<int> lengths(entries.begin(), entries.begin() + long(split));
    const std::vector<int> list(entries.begin() + long(split), entries.end());
    if (!lengths.empty()) g.set_strips(int(lengths.size()), lengths.data());
    if (!list.empty()) g.set_connectivity(int(list.size()), list.data());

    for (int f : {HT_FORM_POINTS, HT_FORM_MARKERS, HT_FORM_LINES, HT_FORM_TRIANGLES})
        HT_Record_Fault(g, f);
    if (HT_Record_Fault(g, form) || g.point_count <= 0) return 0;
    if (!g.connectivity) g.set_natural_connectivity(form);
    if (HT_Record_Fault(g, form)) __builtin_trap();  // the host's own list agrees
    read_as_drawn(g, form);
    return 0;
}
