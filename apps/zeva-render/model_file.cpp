// Reading model files with assimp.
#include "model_file.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// fopen tells missing from unreadable before assimp says the file is not a model
bool check_readable(const std::string& path, std::string& error) {
    // The file is opened only to learn the reason from errno and is closed at once; assimp opens
    // it again by its path.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

// A Model_Mesh has one material for all its triangles, so the first triangle mesh with a valid
// material index decides. Setting from_file ends the loop.
Model_Material material_of(const aiScene& scene) {
    Model_Material m;
    for (unsigned i = 0; i < scene.mNumMeshes && !m.from_file; ++i) {
        const aiMesh& mesh = *scene.mMeshes[i];
        if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) ||
            mesh.mMaterialIndex >= scene.mNumMaterials)
            continue;
        const aiMaterial& mat = *scene.mMaterials[mesh.mMaterialIndex];
        // Under this name assimp supplies a material of its own for a file without one, so the
        // defaults of Model_Material stay.
        if (mat.GetName() == aiString(AI_DEFAULT_MATERIAL_NAME)) break;
        aiColor4D color;
        // The base colour is asked for first and the diffuse colour only if there is none; with
        // neither, the default grey stays.
        if (mat.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS ||
            mat.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
            m.diffuse = {color.r, color.g, color.b};
        aiColor3D specular;
        if (mat.Get(AI_MATKEY_COLOR_SPECULAR, specular) == AI_SUCCESS)
            m.specular = {specular.r, specular.g, specular.b};
        float shininess = 0;
        // Shininess 32 becomes gloss 8, and 1000 is cut to 128 and becomes 32. Zero keeps the
        // default gloss.
        if (mat.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && shininess > 0)
            m.gloss = std::min(shininess, 128.0f) / 4.0f;
        m.from_file = true;
    }
    return m;
}

void append_mesh(const aiMesh& in, Model_Mesh& out) {
    if (!(in.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) return;
    // Taken before the points are added: face indices count from the mesh's own first vertex. If
    // 100 points are already there, the mesh's index 0 becomes 100.
    const uint32_t base = uint32_t(out.points.size());
    for (unsigned v = 0; v < in.mNumVertices; ++v) {
        const aiVector3D& p = in.mVertices[v];
        out.points.push_back({p.x, p.y, p.z});
        // A mesh without normals gets zero ones, which keeps one normal per point and marks them
        // for repair_normals.
        const aiVector3D n = in.mNormals ? in.mNormals[v] : aiVector3D(0, 0, 0);
        out.normals.push_back({n.x, n.y, n.z});
    }
    for (unsigned f = 0; f < in.mNumFaces; ++f) {
        const aiFace& face = in.mFaces[f];
        // A mixed mesh can still hold points and lines, with one or two indices.
        if (face.mNumIndices != 3) continue;
        for (unsigned k = 0; k < 3; ++k) out.indices.push_back(base + face.mIndices[k]);
    }
}

// the box of the points the triangles use
void bound(Model_Mesh& m) {
    // Needs at least one index, which load_model has checked. Starting from a used point rather
    // than the origin keeps the box tight around a model far away from it.
    m.low = m.high = m.points[m.indices.front()];
    for (uint32_t i : m.indices) {
        const HT_Point& p = m.points[i];
        m.low = {std::min(m.low.x, p.x), std::min(m.low.y, p.y), std::min(m.low.z, p.z)};
        m.high = {std::max(m.high.x, p.x), std::max(m.high.y, p.y), std::max(m.high.z, p.z)};
    }
}

// Vertices with the same position and normal become one, so that triangles share them (files
// such as STL give every triangle its own three).
void join_equal_vertices(Model_Mesh& m) {
    // Position and normal are compared together, so points on a hard edge stay apart: a cube of 12
    // separate triangles goes from 36 vertices to 24, three normals at each of 8 corners.
    struct Vertex {
        HT_Point point;
        HT_Vector normal;
    };
    std::vector<Vertex> vertices(m.points.size());
    for (size_t v = 0; v < vertices.size(); ++v) vertices[v] = {m.points[v], m.normals[v]};
    std::vector<unsigned> remap(vertices.size());
    const size_t unique =
        meshopt_generateVertexRemap(remap.data(), m.indices.data(), m.indices.size(),
                                    vertices.data(), vertices.size(), sizeof(Vertex));
    // The indices and both arrays go through the same remap, so a point and its normal keep a
    // common index. Vertices that no triangle uses drop out.
    meshopt_remapIndexBuffer(m.indices.data(), m.indices.data(), m.indices.size(), remap.data());
    meshopt_remapVertexBuffer(m.points.data(), m.points.data(), m.points.size(), sizeof(HT_Point),
                              remap.data());
    meshopt_remapVertexBuffer(m.normals.data(), m.normals.data(), m.normals.size(),
                              sizeof(HT_Vector), remap.data());
    m.points.resize(unique);
    m.normals.resize(unique);
}

// The length is squared, so the limit means a length of 1e-10. A NaN or infinite component makes
// the sum non-finite and fails as well.
bool usable(const HT_Vector& n) {
    const float l = n.x * n.x + n.y * n.y + n.z * n.z;
    return std::isfinite(l) && l > 1e-20f;
}

}  // namespace

size_t Model_Mesh::bytes() const {
    return points.size() * sizeof(HT_Point) + normals.size() * sizeof(HT_Vector) +
           indices.size() * sizeof(uint32_t);
}

int repair_normals(Model_Mesh& mesh) {
    std::vector<char> repair(mesh.points.size());
    int count = 0;
    for (size_t v = 0; v < mesh.points.size(); ++v)
        if (!usable(mesh.normals[v])) {
            repair[v] = 1;
            // Cleared because face normals are summed into it below, and a NaN left here would
            // spoil the sum.
            mesh.normals[v] = {0, 0, 0};
            ++count;
        }
    if (count == 0) return 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const HT_Point &pa = mesh.points[a], &pb = mesh.points[b], &pc = mesh.points[c];
        const HT_Vector u{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
        const HT_Vector w{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
        // the cross product's length is twice the area: larger faces weigh more
        const HT_Vector n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        for (uint32_t v : {a, b, c}) {
            // Normals that the file gave properly are left as they are, even beside repaired ones.
            if (!repair[v]) continue;
            mesh.normals[v] = {mesh.normals[v].x + n.x, mesh.normals[v].y + n.y,
                               mesh.normals[v].z + n.z};
        }
    }
    for (size_t v = 0; v < mesh.points.size(); ++v)
        if (repair[v]) mesh.normals[v].normalize();
    return count;
}

bool load_model(const std::string& path, Model_Mesh& mesh, std::string& error) {
    if (!check_readable(path, error)) return false;
    Assimp::Importer importer;
    // the node transforms are applied to the vertices; points and lines are skipped below. The
    // importer's output is validated first: some broken files crash the later steps. Equal
    // vertices are joined afterwards, in a fraction of the memory assimp's own step takes.
    const unsigned steps =
        aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_PreTransformVertices;
    const aiScene* scene = importer.ReadFile(path, steps);
    if (!scene) {
        error =
            path + ": cannot be read as a model (" + std::string(importer.GetErrorString()) + ")";
        return false;
    }
    // Filled apart from the caller's mesh, which stays unchanged on each failing return.
    Model_Mesh loaded;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) append_mesh(*scene->mMeshes[i], loaded);
    if (loaded.indices.empty()) {
        error = path + ": the file holds no triangles";
        return false;
    }
    loaded.material = material_of(*scene);
    // The importer owns the scene, so the material is read first; freeing it here releases its
    // memory before the vertices are joined.
    importer.FreeScene();
    // Joining comes before the repair: points without normals that share a position become one, so
    // the repaired normal averages all faces around it. Repaired first, each separate triangle
    // would keep its own flat normal.
    join_equal_vertices(loaded);
    loaded.computed_normals = repair_normals(loaded);
    bound(loaded);
    mesh = std::move(loaded);
    return true;
}
