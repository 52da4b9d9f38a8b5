// Model files read with assimp into one indexed triangle mesh in the file's own frame.
#pragma once

#include <reviv/reviv.h>

#include <cstdint>
#include <string>
#include <vector>

struct Model_Material {
    HT_RGB diffuse{0.8f, 0.8f, 0.8f};
    HT_RGB specular{0.25f, 0.25f, 0.25f};
    float gloss = 8.0f;  // the host's gloss: a quarter of OpenGL's shininess
    bool from_file = false;
};

struct Model_Mesh {
    std::vector<HT_Point> points;
    std::vector<HT_Vector> normals;  // one per point
    std::vector<uint32_t> indices;   // three per triangle, counter-clockwise fronts, right-handed
    Model_Material material;
    int computed_normals = 0;              // points whose normals the file lacked or had zero
    HT_Point low{0, 0, 0}, high{0, 0, 0};  // bounding box
    size_t bytes() const;                  // points, normals and indices
};

// All meshes of the file with their node transforms, triangles only. False with a reason
// (the file named) when the file is missing, unreadable, not a model assimp reads, or has no
// triangles; then mesh is unchanged.
bool load_model(const std::string& path, Model_Mesh& mesh, std::string& error);

// Area-weighted vertex normals for the points whose normals are zero or not finite; returns
// how many were replaced.
int repair_normals(Model_Mesh& mesh);
