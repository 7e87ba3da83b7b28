/*
 * Builds two slime bodies by moving the vertices of a sphere mesh and leaving its triangles alone.
 * Each vertex moves by a formula of its own position, so vertices that coincide stay together and
 * no seam opens. Finish has to come last, because the sphere's normals, tangents and bounds no
 * longer fit the moved vertices.
 */
#include "content/slime_shapes.h"

#include <algorithm>
#include <cmath>

#include "content/meshes.h"

namespace squish {

namespace {

void Finish(Mesh& mesh) {
    mesh.MarkChanged();
    mesh.RecalculateNormalsAndTangents();
    mesh.RecalculateBounds();
}

}  // namespace

std::shared_ptr<Mesh> MakePodMesh(int segmentsPerEdge, float radius) {
    auto mesh = MakeSphereMesh(segmentsPerEdge, radius);
    for (Vector3& p : mesh->vertices) {
        // Read before p.y is rescaled, so the taper follows the sphere's own height: 0.8 at the
        // top, 1 at the middle, 0.95 at the bottom.
        const float h = p.y / radius;  // -1 bottom .. 1 top
        // Narrower towards the top, a little flattened where it rests.
        const float taper = 1.0f - 0.2f * std::max(h, 0.0f) + 0.05f * std::min(h, 0.0f);
        p.x *= taper;
        p.z *= taper;
        p.y = (h < 0.0f ? p.y * 0.85f : p.y * 1.45f);
    }
    mesh->name = "Pod";
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MakeKnobbedMesh(int segmentsPerEdge, float radius, float knob) {
    auto mesh = MakeSphereMesh(segmentsPerEdge, radius);
    // Icosahedron corners: (0, +-1, +-g), (+-1, +-g, 0), (+-g, 0, +-1), g the golden ratio.
    const float g = 1.6180340f;
    Vector3 axes[12];
    int n = 0;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-g, g}) {
            axes[n++] = Vector3{0.0f, a, b}.Normalized();
            axes[n++] = Vector3{a, b, 0.0f}.Normalized();
            axes[n++] = Vector3{b, 0.0f, a}.Normalized();
        }
    for (Vector3& p : mesh->vertices) {
        const Vector3 d = p.Normalized();
        float lift = 0.0f;
        for (const Vector3& axis : axes) {
            // Cosine of the angle to the axis: 1 on the axis gives lift 1, 0.94 (20 degrees off)
            // about 0.11.
            const float c = d.x * axis.x + d.y * axis.y + d.z * axis.z;
            // A rounded knob about 20 degrees wide.
            lift += std::exp((c - 1.0f) * 36.0f);
        }
        p = d * (radius * (1.0f + knob * std::min(lift, 1.2f)));
    }
    mesh->name = "Knobbed";
    Finish(*mesh);
    return mesh;
}

}  // namespace squish
