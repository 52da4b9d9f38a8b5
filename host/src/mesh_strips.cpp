// Long triangle strips from indexed meshes, through meshoptimizer.
#include "reviv/mesh_strips.h"

#include <meshoptimizer.h>

#include "reviv/builders.h"

#include <vector>

namespace {

constexpr unsigned restart = ~0u;

// The triangles whose indices all name points, fronts wound clockwise. The mirror in z takes
// the viewer along and leaves what it sees unchanged, so only the file's winding decides.
std::vector<unsigned> host_triangles(const HI_Triangle_Mesh& mesh) {
    const bool reverse = mesh.front == HI_FRONT_COUNTER_CLOCKWISE;
    std::vector<unsigned> out;
    if (mesh.point_count <= 0 || !mesh.points || !mesh.indices) return out;
    out.reserve(size_t(mesh.index_count > 0 ? mesh.index_count : 0));
    const unsigned n = unsigned(mesh.point_count);
    for (int t = 0; t + 2 < mesh.index_count; t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        out.push_back(a);
        out.push_back(reverse ? c : b);
        out.push_back(reverse ? b : c);
    }
    return out;
}

// meshoptimizer's strips (split at the restart index) in the host's strip-list form: i0, i1,
// then each further index with the number of the triangle it completes; ends complemented.
std::vector<int> strip_list(const std::vector<unsigned>& strip, size_t length) {
    std::vector<int> list;
    list.reserve(length * 2);
    int facet = 0;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && strip[end] != restart) ++end;
        if (end - start >= 3) {
            list.push_back(int(strip[start]));
            list.push_back(int(strip[start + 1]));
            for (size_t k = start + 2; k < end; ++k) {
                list.push_back(k + 1 == end ? ~int(strip[k]) : int(strip[k]));
                list.push_back(facet++);
            }
        }
        start = end + 1;
    }
    if (!list.empty()) list.back() = ~list.back();
    return list;
}

}  // namespace

HT_Tristrip HI_Make_Mesh_Tristrip(const HI_Triangle_Mesh& mesh) {
    std::vector<unsigned> triangles = host_triangles(mesh);
    if (triangles.empty()) return HT_Tristrip();
    const size_t vertices = size_t(mesh.point_count);
    meshopt_optimizeVertexCacheStrip(triangles.data(), triangles.data(), triangles.size(),
                                     vertices);
    std::vector<unsigned> remap(vertices);
    const size_t used = meshopt_optimizeVertexFetchRemap(remap.data(), triangles.data(),
                                                         triangles.size(), vertices);
    meshopt_remapIndexBuffer(triangles.data(), triangles.data(), triangles.size(), remap.data());

    const float z_sign = mesh.handedness == HI_RIGHT_HANDED ? -1.0f : 1.0f;
    std::vector<HT_Point> points(used);
    std::vector<HT_Vector> normals(mesh.normals ? used : 0);
    for (size_t v = 0; v < vertices; ++v) {
        const unsigned to = remap[v];
        if (to == restart) continue;
        const HT_Point& p = mesh.points[v];
        points[to] = {p.x, p.y, z_sign * p.z};
        if (mesh.normals)
            normals[to] = {mesh.normals[v].x, mesh.normals[v].y, z_sign * mesh.normals[v].z};
    }

    std::vector<unsigned> strip(meshopt_stripifyBound(triangles.size()));
    const size_t length =
        meshopt_stripify(strip.data(), triangles.data(), triangles.size(), used, restart);
    std::vector<unsigned>().swap(triangles);
    const std::vector<int> list = strip_list(strip, length);

    HT_Tristrip tristrip(HI_Make_Geometry(int(used), points.data()));
    if (!tristrip.data) return tristrip;
    if (mesh.normals) tristrip->set_vertex_normals(normals.data());
    tristrip->set_connectivity(int(list.size()), list.data());
    return tristrip;
}
