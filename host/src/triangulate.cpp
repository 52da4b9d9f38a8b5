// Contour sets and their triangulation. The region between the contours (even-odd
// rule) is cut into horizontal slabs at every vertex height; inside a slab the
// crossing edges pair up into trapezoids, each split into two triangles. Slabs
// and trapezoids do not overlap, so every point of the region is covered once;
// any number of contours, holes and concave shapes included.
#include "reviv/geometry.h"

#include <algorithm>
#include <vector>

namespace {

// A horizontal edge is not stored, so the division in x_at has a divisor above zero.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1

    double x_at(double y) const {
        // At its ends the edge returns the stored x rather than an interpolated one. Edges and
        // slabs that meet at a vertex thus get the identical value, with no rounding gap between
        // their triangles.
        if (y == y0) return x0;
        if (y == y1) return x1;
        return x0 + (y - y0) * (x1 - x0) / (y1 - y0);
    }
};

// The x of one edge at the three heights of a slab.
struct Crossing {
    double bottom, middle, top;
};

std::vector<Edge> edges_of(const HT_Contour_Set_Data& set) {
    std::vector<Edge> edges;
    int first = 0;
    for (int c = 0; c < set.contour_count; ++c) {
        const int length = set.contour_lengths[c];
        // A contour of fewer than three points encloses nothing and adds no edges, yet first still
        // moves past its points. The modulo closes the contour: with length 4, point 3 joins point
        // 0.
        for (int i = 0; length >= 3 && i < length; ++i) {
            const HT_Point& a = set.points[first + i];
            const HT_Point& b = set.points[first + (i + 1) % length];
            // Edges are stored pointing upwards. One with equal heights matches neither test and
            // drops out; the edges next to it supply its end points.
            if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y});
            if (b.y < a.y) edges.push_back({b.x, b.y, a.x, a.y});
        }
        first += length;
    }
    return edges;
}

void emit(HT_Triangle_Action action, void* user, const HT_Point& a, const HT_Point& b,
          const HT_Point& c) {
    // Twice the signed area, computed in double. Zero means a collapsed triangle, as where two
    // edges meet at a slab's border, and is not passed on.
    const double area =
        (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    if (area != 0.0) action(&a, &b, &c, user);
}

}  // namespace

HT_Contour_Set_Data::HT_Contour_Set_Data(int count, const HT_Point* source, int contours,
                                         const int* lengths)
    : points(new HT_Point[count > 0 ? count : 1]),
      point_count(count),
      contour_lengths(new int[contours > 0 ? contours : 1]),
      contour_count(contours) {
    std::copy(source, source + count, points);
    // Without lengths all the points form one contour; the array has room for that entry even when
    // contours is 0.
    if (lengths)
        std::copy(lengths, lengths + contours, contour_lengths);
    else
        contour_lengths[0] = count;
}

HT_Contour_Set_Data::HT_Contour_Set_Data(const HT_Contour_Set_Data& other)
    : HT_Contour_Set_Data(other.point_count, other.points, other.contour_count,
                          other.contour_lengths) {}

HT_Contour_Set_Data::~HT_Contour_Set_Data() {
    delete[] points;
    delete[] contour_lengths;
}

HT_Contour_Set_Data* HT_Contour_Set_Data::copy() const {
    return new HT_Contour_Set_Data(*this);
}

// For the triangle (0,0), (4,0), (2,2) the heights are 0 and 2 and two edges cross the slab, from
// x 0 to 2 and from 4 to 2. The first emit gives the triangle itself; the second has two equal
// corners and is dropped.
void HT_Contour_Set_Data::triangulate(HT_Triangle_Action action, void* user) const {
    const std::vector<Edge> edges = edges_of(*this);
    std::vector<double> heights;
    for (const Edge& e : edges) {
        heights.push_back(e.y0);
        heights.push_back(e.y1);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

    std::vector<Crossing> crossings;
    for (size_t s = 0; s + 1 < heights.size(); ++s) {
        const double bottom = heights[s], top = heights[s + 1], middle = (bottom + top) / 2;
        crossings.clear();
        // No vertex lies strictly between two neighbouring heights, so an edge either spans the
        // whole slab or stays out of it.
        for (const Edge& e : edges)
            if (e.y0 <= bottom && e.y1 >= top)
                crossings.push_back({e.x_at(bottom), e.x_at(middle), e.x_at(top)});
        // Edges that share a vertex have the same x at the bottom or the top, so only the middle
        // height can order them.
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.middle < b.middle; });
        const float y0 = static_cast<float>(bottom), y1 = static_cast<float>(top);
        // Pairs are inside, the gaps between them outside: crossings at 0, 1, 3 and 4 fill 0 to 1
        // and 3 to 4 and leave the hole from 1 to 3.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const Crossing& l = crossings[i];
            const Crossing& r = crossings[i + 1];
            const HT_Point lb{float(l.bottom), y0, 0}, rb{float(r.bottom), y0, 0};
            const HT_Point rt{float(r.top), y1, 0}, lt{float(l.top), y1, 0};
            emit(action, user, lb, rb, rt);
            emit(action, user, lb, rt, lt);
        }
    }
}
