// Procedural meshes for the rendering and physics tests.
#pragma once

#include <cmath>
#include <memory>

#include "platform/mesh.h"

namespace squish::test {

// The quad [-1, 1]^2 in the xy plane (z = 0), facing -z (towards a camera at -z looking +z),
// with uv = ((x + 1) / 2, (y + 1) / 2).
inline std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    const Vector3 v[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    const Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int t[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(t);
    return mesh;
}

// A sphere of `stacks` x `slices` quads, with a uv seam (duplicated first column) and one vertex
// per pole and column (each in one triangle of the pole's fan, except the first column's top and
// the last column's bottom vertex, which are in none). u runs with the longitude, v from 0 at the bottom to 1 at the top. Triangles face
// outwards.
inline std::shared_ptr<Mesh> MakeSphere(int stacks, int slices, float radius = 1.0f) {
    constexpr float kPi = 3.14159265358979323846f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    for (int i = 0; i <= stacks; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            // Exact poles, so the pole fans have no sliver of the wrong side.
            const float ring = (i == 0 || i == stacks) ? 0.0f : std::sin(theta);
            const float height = i == 0 ? 1.0f : (i == stacks ? -1.0f : std::cos(theta));
            mesh->vertices.push_back(Vector3{ring * std::cos(phi), height, ring * std::sin(phi)} * radius);
            mesh->uv.push_back({static_cast<float>(j) / static_cast<float>(slices),
                                1.0f - static_cast<float>(i) / static_cast<float>(stacks)});
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = i * row + j, b = (i + 1) * row + j, c = a + 1, d = b + 1;
            // The top row's (a, c, b) and the bottom row's (c, d, b) would have no area.
            if (i > 0) mesh->triangles.insert(mesh->triangles.end(), {a, c, b});
            if (i < stacks - 1) mesh->triangles.insert(mesh->triangles.end(), {c, d, b});
        }
    mesh->MarkChanged();
    return mesh;
}

}  // namespace squish::test
