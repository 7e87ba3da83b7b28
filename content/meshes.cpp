#include "content/meshes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace squish {

namespace {

// A finished mesh: the arrays, then bounds, normals and tangents derived from them.
std::shared_ptr<Mesh> AssembleMesh(std::string name, std::span<const Vector3> positions, std::span<const Vector2> uv,
                                   std::span<const int> triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(positions);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

// Smooth value noise on a lattice, for the blob's bulges (deterministic, no library).
struct LatticeNoise {
    std::uint32_t seed;

    [[nodiscard]] float Hash(int x, int y, int z) const {
        std::uint32_t h = seed;
        h ^= static_cast<std::uint32_t>(x) * 0x8da6b343u;
        h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
        h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
        h = (h ^ (h >> 13)) * 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
    }
    [[nodiscard]] float operator()(Vector3 p) const {
        const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y)),
                  iz = static_cast<int>(std::floor(p.z));
        const float fx = p.x - static_cast<float>(ix), fy = p.y - static_cast<float>(iy),
                    fz = p.z - static_cast<float>(iz);
        auto fade = [](float t) { return t * t * (3.0f - 2.0f * t); };
        const float u = fade(fx), v = fade(fy), w = fade(fz);
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        float c[2][2][2];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                for (int d = 0; d < 2; ++d) c[a][b][d] = Hash(ix + a, iy + b, iz + d);
        const float x00 = lerp(c[0][0][0], c[1][0][0], u), x10 = lerp(c[0][1][0], c[1][1][0], u);
        const float x01 = lerp(c[0][0][1], c[1][0][1], u), x11 = lerp(c[0][1][1], c[1][1][1], u);
        return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
    }
};

// Cube-sphere point for cube-face coordinates; the "spherified cube" mapping spaces vertices more
// evenly than normalising the cube point.
Vector3 SpherePoint(Vector3 c) {
    const float x2 = c.x * c.x, y2 = c.y * c.y, z2 = c.z * c.z;
    return {c.x * std::sqrt(1.0f - y2 * 0.5f - z2 * 0.5f + y2 * z2 / 3.0f),
            c.y * std::sqrt(1.0f - z2 * 0.5f - x2 * 0.5f + z2 * x2 / 3.0f),
            c.z * std::sqrt(1.0f - x2 * 0.5f - y2 * 0.5f + x2 * y2 / 3.0f)};
}

// Builds the welded cube-sphere's unit directions and triangles, on the lattice 0..n of each
// axis. The layout is made for the mesh's vector loops (platform/mesh/mesh_shading.h), which take
// triangles over consecutive vertices many at a time: the four side faces are one band around
// the y axis, laid out ring by ring (4 n vertices a ring, n + 1 rings), and its quads row by row,
// so each row of quads is one run all the way round; then the inside of the top and of the
// bottom face, row by row. Every quad is split along the same diagonal.
void BuildCubeSphere(int n, std::vector<Vector3>& directions, std::vector<int>& triangles) {
    assert(n >= 1 && "a cube-sphere needs at least one segment per edge");
    const int ring = 4 * n;
    const auto add = [&](int x, int y, int z) {
        const float s = 2.0f / static_cast<float>(n);
        directions.push_back(SpherePoint({static_cast<float>(x) * s - 1.0f, static_cast<float>(y) * s - 1.0f,
                                          static_cast<float>(z) * s - 1.0f})
                                 .Normalized());
    };
    // Ring position k of a ring: the square (x, z) walked round, n steps a side.
    const auto around = [n](int k, int& x, int& z) {
        if (k < n) {
            x = n, z = k;
        } else if (k < 2 * n) {
            x = 2 * n - k, z = n;
        } else if (k < 3 * n) {
            x = 0, z = 3 * n - k;
        } else {
            x = k - 3 * n, z = 0;
        }
    };
    // The ring position of a point (x, z) on the square's edge.
    const auto ringIndex = [n](int x, int z) {
        if (x == n && z < n) return z;
        if (z == n && x > 0) return 2 * n - x;
        if (x == 0 && z > 0) return 3 * n - z;
        return 3 * n + x;
    };
    for (int y = 0; y <= n; ++y)
        for (int k = 0; k < ring; ++k) {
            int x = 0, z = 0;
            around(k, x, z);
            add(x, y, z);
        }
    const int inside = n - 1;  // a cap's inner vertices per row
    const int topFirst = static_cast<int>(directions.size());
    for (int x = 1; x < n; ++x)
        for (int z = 1; z < n; ++z) add(x, n, z);
    const int bottomFirst = static_cast<int>(directions.size());
    for (int x = 1; x < n; ++x)
        for (int z = 1; z < n; ++z) add(x, 0, z);

    const auto quad = [&](int c0, int c1, int c2, int c3) {
        triangles.insert(triangles.end(), {c0, c1, c2, c0, c2, c3});
    };
    for (int y = 0; y < n; ++y)
        for (int k = 0; k < ring; ++k) {
            const int next = (k + 1) % ring;
            quad(y * ring + k, y * ring + next, (y + 1) * ring + next, (y + 1) * ring + k);
        }
    for (const auto& [y, first] : {std::pair{n, topFirst}, std::pair{0, bottomFirst}}) {
        const auto at = [&, y = y, first = first](int x, int z) {
            return x > 0 && x < n && z > 0 && z < n ? first + (x - 1) * inside + (z - 1) : y * ring + ringIndex(x, z);
        };
        for (int x = 0; x < n; ++x)
            for (int z = 0; z < n; ++z) quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    }
}

// Orients every triangle so its face normal points away from the centre. The lattice faces are
// set up for that already; this keeps the rule true whatever the axis bookkeeping says.
void OrientOutward(const std::vector<Vector3>& positions, std::vector<int>& triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector3 a = positions[static_cast<size_t>(triangles[t])], b = positions[static_cast<size_t>(triangles[t + 1])],
                c = positions[static_cast<size_t>(triangles[t + 2])];
        if (Dot(Cross(b - a, c - a), a + b + c) < 0.0f) std::swap(triangles[t + 1], triangles[t + 2]);
    }
}

std::shared_ptr<Mesh> FinishRound(std::string name, std::vector<Vector3> positions, std::vector<int> triangles,
                                  float radius) {
    OrientOutward(positions, triangles);
    std::vector<Vector2> uv(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        uv[i] = {positions[i].x / (2.0f * radius) + 0.5f, positions[i].y / (2.0f * radius) + 0.5f};
    return AssembleMesh(std::move(name), positions, uv, triangles);
}

}  // namespace

int SegmentsFor(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Low: return 20;     // 2402 vertices
        case MeshDetail::Medium: return 41;  // 10088 vertices
        case MeshDetail::High: return 82;    // 40346 vertices
    }
    return 20;
}

std::shared_ptr<Mesh> MakeSphereMesh(int segmentsPerEdge, float radius) {
    std::vector<Vector3> directions;
    std::vector<int> triangles;
    BuildCubeSphere(segmentsPerEdge, directions, triangles);
    for (Vector3& d : directions) d = d * radius;
    return FinishRound("Sphere", std::move(directions), std::move(triangles), radius);
}

std::shared_ptr<Mesh> MakeBlobMesh(int segmentsPerEdge, float radius, float lumpiness, float heightScale,
                                   std::uint32_t seed) {
    std::vector<Vector3> directions;
    std::vector<int> triangles;
    BuildCubeSphere(segmentsPerEdge, directions, triangles);
    const LatticeNoise noise{seed};
    for (Vector3& d : directions) {
        // Two octaves of low-frequency bulges: soft lumps, no wrinkles.
        float bump = noise(d * 1.3f) * 0.7f + noise(d * 2.7f + Vector3{5.1f, 1.7f, 3.3f}) * 0.3f;
        float r = radius * (1.0f + lumpiness * bump);
        Vector3 p = d * r;
        p.y *= heightScale;
        // Settle the underside: the lower part flattens out like a slime resting on a table.
        if (p.y < 0.0f) p.y *= 0.72f;
        d = p;
    }
    return FinishRound("Blob", std::move(directions), std::move(triangles), radius);
}

namespace {

// A (cols + 1) x (rows + 1) grid in the x-z plane, clockwise seen from above, uv as documented.
std::shared_ptr<Mesh> FlatGrid(const char* name, int cols, int rows, float width, float depth, bool disc) {
    assert(cols >= 1 && rows >= 1 && "a plane needs at least one quad each way");
    const int vx = cols + 1, vz = rows + 1;
    std::vector<Vector3> positions;
    positions.reserve(static_cast<size_t>(vx * vz));
    for (int j = 0; j < vz; ++j)
        for (int i = 0; i < vx; ++i) {
            float x = static_cast<float>(i) / static_cast<float>(cols) * 2.0f - 1.0f;
            float z = static_cast<float>(j) / static_cast<float>(rows) * 2.0f - 1.0f;
            if (disc) {
                // Square to disc: the elliptical grid mapping (smooth, no pinch at the centre).
                const float dx = x * std::sqrt(1.0f - z * z * 0.5f), dz = z * std::sqrt(1.0f - x * x * 0.5f);
                x = dx;
                z = dz;
            }
            positions.push_back({x * width * 0.5f, 0.0f, z * depth * 0.5f});
        }
    // uv from the place in the bounding square (the ripple's own vertex-to-cell rule).
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = {std::min(lo.x, p.x), 0.0f, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0.0f, std::max(hi.z, p.z)};
    }
    std::vector<Vector2> uv;
    uv.reserve(positions.size());
    for (const Vector3& p : positions)
        uv.push_back({1.0f - (p.x - lo.x) / (hi.x - lo.x), (p.z - lo.z) / (hi.z - lo.z)});
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(cols * rows * 6));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int a = j * vx + i, b = a + 1, c = a + vx, d = c + 1;
            // Seen from above (+y) with x right and z away, a -> c -> d runs clockwise.
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    return AssembleMesh(name, positions, uv, triangles);
}

}  // namespace

std::shared_ptr<Mesh> MakeRipplePlaneMesh(int cols, int rows, float width, float depth) {
    return FlatGrid("RipplePlane", cols, rows, width, depth, false);
}

std::shared_ptr<Mesh> MakeRipplePoolMesh(int segments, float diameter) {
    return FlatGrid("RipplePool", segments, segments, diameter, diameter, true);
}

std::shared_ptr<Mesh> MakeTorusMesh(float radius, float tube, int segments, int sides) {
    assert(segments >= 3 && sides >= 3 && "a ring needs at least three segments and sides");
    constexpr float kTwoPi = 6.28318530717958647692f;
    // The seam vertices are shared (indices wrap), so recomputed normals stay smooth all round.
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        for (int j = 0; j < sides; ++j) {
            const float b = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
            const float r = radius + tube * std::cos(b);
            positions.push_back({r * std::cos(a), tube * std::sin(b), r * std::sin(a)});
            uv.push_back({static_cast<float>(i) / static_cast<float>(segments),
                          static_cast<float>(j) / static_cast<float>(sides)});
        }
    }
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = i * sides + j, b = ((i + 1) % segments) * sides + j;
            const int c = i * sides + (j + 1) % sides, d = ((i + 1) % segments) * sides + (j + 1) % sides;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    // Outward from the tube's centre line.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 p0 = positions[static_cast<size_t>(triangles[t])],
                      p1 = positions[static_cast<size_t>(triangles[t + 1])],
                      p2 = positions[static_cast<size_t>(triangles[t + 2])];
        const Vector3 centroid = (p0 + p1 + p2) / 3.0f;
        const Vector3 ring = Vector3{centroid.x, 0.0f, centroid.z}.Normalized() * radius;
        if (Dot(Cross(p1 - p0, p2 - p0), centroid - ring) < 0.0f) std::swap(triangles[t + 1], triangles[t + 2]);
    }
    return AssembleMesh("Torus", positions, uv, triangles);
}

std::shared_ptr<Mesh> MakeQuadMesh(float width, float height) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    const Vector3 positions[4] = {{-hx, -hy, 0.0f}, {hx, -hy, 0.0f}, {hx, hy, 0.0f}, {-hx, hy, 0.0f}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Seen from -z (x right, y up), 0 -> 3 -> 2 runs clockwise.
    const int triangles[6] = {0, 3, 2, 0, 2, 1};
    return AssembleMesh("Quad", positions, uv, triangles);
}

}  // namespace squish
