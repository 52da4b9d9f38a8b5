// Indexed triangle meshes handed to drivers as long triangle strips.
#pragma once

#include <cstdint>
#include <vector>

#include "reviv/geometry.h"

// Which winding the file gives the front of a triangle, seen from in front of it.
enum HI_Winding { HI_FRONT_CLOCKWISE = 0, HI_FRONT_COUNTER_CLOCKWISE = 1 };
// The file's coordinate system. The host's views are left-handed (x right, y up, z away from
// the viewer); a right-handed file (as glTF, OBJ and most modelling tools write) is mirrored in
// z on the way in, so that it looks as it does in its own tools without the caller setting the
// window's handedness.
enum HI_Handedness { HI_LEFT_HANDED = 0, HI_RIGHT_HANDED = 1 };

struct HI_Triangle_Mesh {
    int point_count = 0;
    const HT_Point* points = nullptr;
    const HT_Vector* normals = nullptr;  // one per point, or null
    int index_count = 0;                 // three per triangle
    const uint32_t* indices = nullptr;
    HI_Winding front = HI_FRONT_COUNTER_CLOCKWISE;
    HI_Handedness handedness = HI_RIGHT_HANDED;
};

// A mesh over the arrays of a program's own vectors; no normals when normals is empty.
inline HI_Triangle_Mesh HI_Mesh_Of(const std::vector<HT_Point>& points,
                                   const std::vector<HT_Vector>& normals,
                                   const std::vector<uint32_t>& indices, HI_Winding front,
                                   HI_Handedness handedness) {
    HI_Triangle_Mesh mesh;
    mesh.point_count = int(points.size());
    mesh.points = points.data();
    mesh.normals = normals.empty() ? nullptr : normals.data();
    mesh.index_count = int(indices.size());
    mesh.indices = indices.data();
    mesh.front = front;
    mesh.handedness = handedness;
    return mesh;
}

// The mesh as one tristrip in the host's frame, fronts wound clockwise as the host's views
// want them: the triangles reordered for the vertex cache, the points (and normals) for the
// order they are fetched in, then joined into long strips (meshoptimizer). Indices outside the
// points and a partial last triangle are left out. Empty (no record) when no triangle remains.
REVIV_API HT_Tristrip HI_Make_Mesh_Tristrip(const HI_Triangle_Mesh& mesh);
