// Meshes as long strips: every triangle once, its front wound clockwise in the host's frame,
// right-handed files mirrored in z, and far fewer strips than triangles.
#include <reviv/mesh_strips.h>
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// Turns indexed triangle meshes into tristrips and checks that no triangle is lost, doubled or
// turned over. grid() builds an uneven sheet, HI_Make_Mesh_Tristrip makes the strips, and
// drawn_triangles() walks the strip list back into triangles the way a renderer would. Both sides
// are reduced to corner coordinates in canonical() form and counted in maps, so the comparison
// does not depend on the order of triangles or on their starting corner. A last test feeds in bad
// indices and counts.
struct Grid {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;
    std::vector<uint32_t> indices;  // counter-clockwise seen from +z
};

Grid grid(int n) {
    Grid g;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // The height varies from 0 to 1 in steps of 0.25, for example 0.5 at (1, 0), since 7 %
            // 5 is 2. On a flat sheet a missing z mirror would go unnoticed. No two points share x
            // and y, so coordinates identify a point.
            g.points.push_back({float(x), float(y), 0.25f * float((x * 7 + y * 3) % 5)});
            g.normals.push_back({0, 0, 1});
        }
    // A row has n + 1 points, so with n = 24 the point (0, 1) has index 25.
    const auto at = [n](int x, int y) { return uint32_t(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            g.indices.insert(g.indices.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            g.indices.insert(g.indices.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return g;
}

using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

// the same triangle whichever corner it starts from, its winding kept
Triangle canonical(Triangle t) {
    // Rotating the smallest corner to the front keeps the cyclic order: (B, C, A) becomes (A, B,
    // C), while the reversed (A, C, B) stays different. Sorting the corners would hide a triangle
    // that was turned over.
    const auto first = std::min_element(t.begin(), t.end()) - t.begin();
    std::rotate(t.begin(), t.begin() + first, t.end());
    return t;
}

// The triangles the tristrip draws, as OpenGL winds a strip (odd ones swapped), degenerate
// ones left out.
std::vector<Triangle> drawn_triangles(const HT_Segment_Set_Data& g, int& strips) {
    std::vector<Triangle> out;
    const int* list = g.connectivity;
    strips = 0;
    for (bool last = false; !last;) {
        // Each strip opens with two bare points, and every later point comes with a face number.
        // The walk has no length check; it relies on the list ending with a complemented pair.
        std::vector<int> strip{list[0], list[1]};
        list += 2;
        for (;;) {
            const int v = *list++, f = *list++;
            strip.push_back(v < 0 ? ~v : v);
            if (v < 0) {
                // The sign of the face number counts only beside a strip's last point: negative
                // there means no further strip follows.
                last = f < 0;
                break;
            }
        }
        ++strips;
        for (size_t k = 2; k < strip.size(); ++k) {
            int a = strip[k - 2], b = strip[k - 1];
            const int c = strip[k];
            // Successive triangles of a strip alternate in winding. Points 0 1 2 3 give (0, 1, 2)
            // and then (1, 2, 3), which is swapped to (2, 1, 3) to face the same way.
            if (k % 2 == 1) std::swap(a, b);
            // Repeated points give triangles without area, which are not counted. They still
            // advance k, so they shift the swap for the triangles after them.
            if (a == b || b == c || a == c) continue;
            Triangle t;
            for (int i = 0; i < 3; ++i) {
                const HT_Point& p = g.points[size_t(i == 0 ? a : i == 1 ? b : c)];
                t[size_t(i)] = {p.x, p.y, p.z};
            }
            out.push_back(canonical(t));
        }
    }
    return out;
}

// Turning the order depends only on the front, and the z sign only on the handedness. Mirroring a
// right-handed file into the host's left-handed frame keeps its front looking the same, so only
// counter-clockwise input needs its corners reversed.
struct Frame_Case {
    const char* what;
    HI_Winding front;
    HI_Handedness handedness;
    bool reversed;  // the file's order is turned around
    float z_sign;
};

class MeshStripsTest : public ::testing::TestWithParam<Frame_Case> {};

TEST_P(MeshStripsTest, EveryTriangleOnceWithItsFrontClockwiseInTheHostFrame) {
    const Frame_Case& c = GetParam();
    const Grid g = grid(24);
    const HT_Tristrip t =
        HI_Make_Mesh_Tristrip(HI_Mesh_Of(g.points, g.normals, g.indices, c.front, c.handedness));
    ASSERT_NE(t.data, nullptr);
    EXPECT_FALSE(t->natural);
    // The strips may repeat indices but must not add or drop points.
    ASSERT_EQ(t->point_count, int(g.points.size()));

    std::map<Triangle, int> expected;
    for (size_t k = 0; k < g.indices.size(); k += 3) {
        Triangle tri;
        for (size_t i = 0; i < 3; ++i) {
            // When reversed, i = 0, 1, 2 picks corners 0, 2, 1, which flips the winding but keeps
            // the first corner.
            const HT_Point& p = g.points[g.indices[k + (c.reversed && i ? 3 - i : i)]];
            tri[i] = {p.x, p.y, c.z_sign * p.z};
        }
        ++expected[canonical(tri)];
    }
    int strips = 0;
    std::map<Triangle, int> drawn;
    for (const Triangle& tri : drawn_triangles(*t.data, strips)) ++drawn[tri];
    // Comparing counts rather than sets also catches a triangle drawn twice.
    EXPECT_EQ(drawn, expected);
    const int triangles = int(g.indices.size() / 3);
    // The grid has 24 * 24 * 2 = 1152 triangles, so there must be fewer than 144 strips.
    EXPECT_LT(strips * 8, triangles) << strips << " strips for " << triangles << " triangles";
    // The input normals are all (0, 0, 1), so mirroring has to turn them to -1 along with the
    // points, or lighting would see the surface from behind.
    for (int v = 0; v < t->point_count; ++v) ASSERT_EQ(t->vertex_normals[v].z, c.z_sign);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, MeshStripsTest,
    ::testing::Values(
        Frame_Case{"right_handed_counter_clockwise", HI_FRONT_COUNTER_CLOCKWISE, HI_RIGHT_HANDED,
                   true, -1},
        Frame_Case{"right_handed_clockwise", HI_FRONT_CLOCKWISE, HI_RIGHT_HANDED, false, -1},
        Frame_Case{"left_handed_counter_clockwise", HI_FRONT_COUNTER_CLOCKWISE, HI_LEFT_HANDED,
                   true, 1},
        Frame_Case{"left_handed_clockwise", HI_FRONT_CLOCKWISE, HI_LEFT_HANDED, false, 1}),
    [](const ::testing::TestParamInfo<Frame_Case>& info) { return info.param.what; });

TEST(MeshStrips, IndicesOutsideThePointsAndAPartialTriangleAreLeftOut) {
    const std::vector<HT_Point> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Read in threes: (0, 1, 7) names a point beyond the three given, (0, 1, 2) is good, and the
    // trailing 1, 2 is incomplete. One triangle remains.
    const std::vector<uint32_t> indices = {0, 1, 7, 0, 1, 2, 1, 2};
    HI_Triangle_Mesh mesh;
    mesh.point_count = 3;
    mesh.points = points.data();
    mesh.index_count = int(indices.size());
    mesh.indices = indices.data();
    const HT_Tristrip t = HI_Make_Mesh_Tristrip(mesh);
    ASSERT_NE(t.data, nullptr);
    EXPECT_EQ(t->vertex_normals, nullptr);
    int strips = 0;
    EXPECT_EQ(drawn_triangles(*t.data, strips).size(), 1u);

    // This leaves only (0, 1, 7). With nothing to draw the result is an empty handle, not a strip
    // without triangles.
    mesh.index_count = 3;
    EXPECT_EQ(HI_Make_Mesh_Tristrip(mesh).data, nullptr) << "no triangle names only points";
    // The full index count is restored so that the null below is due to the negative point count
    // and not to the lack of a usable triangle.
    mesh.index_count = int(indices.size());
    mesh.point_count = -1;
    EXPECT_EQ(HI_Make_Mesh_Tristrip(mesh).data, nullptr) << "a negative point count";
}

}  // namespace
