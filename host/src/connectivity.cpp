// Natural strip lists: the strips of a vertex set taking its points in order.
#include "reviv/geometry.h"

#include <algorithm>
#include <vector>

namespace {

// the vertices each kind needs before the first segment or facet number
int leading_vertices(int kind) {
    return kind == 2 ? 2 : 1;
}

}  // namespace

void HT_Vertex_Set_Data::set_natural_connectivity(int kind) {
    std::vector<int> list;
    if (kind == 0) {
        for (int i = 0; i < point_count; ++i) list.push_back(i + 1 == point_count ? ~i : i);
    } else {
        std::vector<int> lengths(strip_lengths, strip_lengths + strip_count);
        if (lengths.empty()) lengths.push_back(point_count);
        const int lead = leading_vertices(kind);
        int first = 0, number = 0;
        for (int length : lengths) {
            if (length > lead) {
                for (int k = 0; k < lead; ++k) list.push_back(first + k);
                for (int k = lead; k < length; ++k) {
                    const int vertex = first + k;
                    list.push_back(k + 1 == length ? ~vertex : vertex);
                    list.push_back(number++);
                }
            }
            first += length;
        }
        // the number after the last strip's end marks the end of the list
        if (!list.empty()) list.back() = ~list.back();
    }
    invalidate_cached_data();
    delete[] connectivity;
    connectivity = nullptr;
    connectivity_length = static_cast<int>(list.size());
    if (!list.empty()) {
        connectivity = new int[list.size()];
        std::copy(list.begin(), list.end(), connectivity);
    }
}
