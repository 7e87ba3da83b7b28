// Mesh colliders: a copy of the mesh's rest shape in a bounding-volume hierarchy, built once
// when the mesh is assigned (and shared by the colliders on the same unchanged mesh), and the ray
// cast through it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/physics/physics3d.h"

namespace squish {

// Binary tree of axis-aligned boxes over the triangles (median split on the longest centroid
// axis, at most kLeafSize triangles a leaf). Triangle corners are stored in tree order so a leaf
// reads one contiguous run.
struct MeshCollider::Tree {
    static constexpr int kLeafSize = 4;
    struct Node {
        Vector3 lo, hi;
        int first = 0;  // leaf: first triangle slot; inner: index of the left child (right = +1)
        int count = 0;  // triangles in a leaf; 0 for an inner node
    };
    std::vector<Node> nodes;
    std::vector<Vector3> corners;  // 3 per triangle slot, in tree order
    std::vector<int> triangleOf;   // slot -> triangle index in the mesh
    std::vector<Vector2> uv;       // per mesh vertex (empty when the mesh has none)
    std::vector<int> indices;      // the mesh's triangle list
    Bounds bounds;

    void Build(const Mesh& mesh);
    void BuildNode(int self, std::vector<int>& order, std::vector<Vector3>& centroids, const Mesh& mesh, int begin,
                   int end);
    bool Cast(const Ray& ray, float maxT, float& bestT, int& bestSlot, float& bestU, float& bestV) const;
};

void MeshCollider::Tree::Build(const Mesh& mesh) {
    const int triCount = mesh.triangleCount();
    indices.assign(mesh.triangles.begin(), mesh.triangles.begin() + triCount * 3);
    uv = mesh.uv.size() == mesh.vertices.size() ? mesh.uv : std::vector<Vector2>{};
    nodes.clear();
    corners.clear();
    triangleOf.clear();
    bounds = {};
    if (!mesh.vertices.empty()) {
        bounds = Bounds::FromMinMax(mesh.vertices[0], mesh.vertices[0]);
        for (const Vector3& v : mesh.vertices) bounds.Encapsulate(v);
    }
    if (triCount == 0) return;
    std::vector<int> order(static_cast<size_t>(triCount));
    std::vector<Vector3> centroids(static_cast<size_t>(triCount));
    const Vector3* v = mesh.vertices.data();
    for (int i = 0; i < triCount; ++i) {
        order[static_cast<size_t>(i)] = i;
        const int* t = &indices[static_cast<size_t>(i) * 3];
        centroids[static_cast<size_t>(i)] = (v[t[0]] + v[t[1]] + v[t[2]]) * (1.0f / 3.0f);
    }
    nodes.reserve(static_cast<size_t>(triCount / kLeafSize * 2 + 2));
    corners.reserve(static_cast<size_t>(triCount) * 3);
    triangleOf.reserve(static_cast<size_t>(triCount));
    nodes.emplace_back();
    BuildNode(0, order, centroids, mesh, 0, triCount);
}

void MeshCollider::Tree::BuildNode(int self, std::vector<int>& order, std::vector<Vector3>& centroids, const Mesh& mesh,
                                   int begin, int end) {
    const Vector3* v = mesh.vertices.data();
    Vector3 lo{kInfinity, kInfinity, kInfinity}, hi{-kInfinity, -kInfinity, -kInfinity};
    Vector3 clo = lo, chi = hi;
    for (int k = begin; k < end; ++k) {
        const int tri = order[static_cast<size_t>(k)];
        for (int c = 0; c < 3; ++c) {
            const Vector3 p = v[indices[static_cast<size_t>(tri) * 3 + static_cast<size_t>(c)]];
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        const Vector3 m = centroids[static_cast<size_t>(tri)];
        for (int a = 0; a < 3; ++a) {
            clo[a] = std::min(clo[a], m[a]);
            chi[a] = std::max(chi[a], m[a]);
        }
    }
    nodes[static_cast<size_t>(self)].lo = lo;
    nodes[static_cast<size_t>(self)].hi = hi;
    if (end - begin <= kLeafSize) {
        nodes[static_cast<size_t>(self)].first = static_cast<int>(triangleOf.size());
        nodes[static_cast<size_t>(self)].count = end - begin;
        for (int k = begin; k < end; ++k) {
            const int tri = order[static_cast<size_t>(k)];
            triangleOf.push_back(tri);
            for (int c = 0; c < 3; ++c)
                corners.push_back(v[indices[static_cast<size_t>(tri) * 3 + static_cast<size_t>(c)]]);
        }
        return;
    }
    const Vector3 extent = chi - clo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const int mid = begin + (end - begin) / 2;
    std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end, [&](int a, int b) {
        return centroids[static_cast<size_t>(a)][axis] < centroids[static_cast<size_t>(b)][axis];
    });
    const int left = static_cast<int>(nodes.size());
    nodes[static_cast<size_t>(self)].first = left;
    nodes[static_cast<size_t>(self)].count = 0;
    // Both children first, so the right one sits at left + 1.
    nodes.emplace_back();
    nodes.emplace_back();
    BuildNode(left, order, centroids, mesh, begin, mid);
    BuildNode(left + 1, order, centroids, mesh, mid, end);
}

bool MeshCollider::Tree::Cast(const Ray& ray, float maxT, float& bestT, int& bestSlot, float& bestU,
                              float& bestV) const {
    if (nodes.empty()) return false;
    // Zero direction components become huge slopes so the slab test needs no branches.
    Vector3 inv;
    for (int a = 0; a < 3; ++a) {
        const float d = ray.direction[a];
        inv[a] = d != 0.0f ? 1.0f / d : (std::signbit(d) ? -1e30f : 1e30f);
    }
    const Vector3 o = ray.origin;
    auto enter = [&](const Node& n, float limit, float& tEnter) {
        float t0 = 0.0f, t1 = limit;
        for (int a = 0; a < 3; ++a) {
            float near = (n.lo[a] - o[a]) * inv[a];
            float far = (n.hi[a] - o[a]) * inv[a];
            if (near > far) std::swap(near, far);
            t0 = near > t0 ? near : t0;
            t1 = far < t1 ? far : t1;
        }
        tEnter = t0;
        return t0 <= t1;
    };
    bool any = false;
    float best = maxT;
    int stack[64];
    int top = 0;
    float tRoot = 0.0f;
    if (!enter(nodes[0], best, tRoot)) return false;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes[static_cast<size_t>(stack[--top])];
        if (n.count > 0) {
            for (int s = n.first; s < n.first + n.count; ++s) {
                const Vector3* c = &corners[static_cast<size_t>(s) * 3];
                float t = 0.0f, u = 0.0f, w = 0.0f;
                if (IntersectRayTriangle(ray, c[0], c[1], c[2], best, t, u, w) && (!any || t < best)) {
                    any = true;
                    best = t;
                    bestSlot = s;
                    bestU = u;
                    bestV = w;
                }
            }
            continue;
        }
        const Node& l = nodes[static_cast<size_t>(n.first)];
        const Node& r = nodes[static_cast<size_t>(n.first) + 1];
        float tl = 0.0f, tr = 0.0f;
        const bool hl = enter(l, best, tl);
        const bool hr = enter(r, best, tr);
        // Nearer child on top of the stack, so it is searched first and shortens `best`.
        if (hl && hr) {
            if (tl <= tr) {
                stack[top++] = n.first + 1;
                stack[top++] = n.first;
            } else {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        } else if (hl) {
            stack[top++] = n.first;
        } else if (hr) {
            stack[top++] = n.first + 1;
        }
    }
    if (any) bestT = best;
    return any;
}

// =============================================================================================
// MeshCollider
// =============================================================================================

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

namespace {
int treesBuiltSoFar = 0;
}  // namespace

int MeshCollider::treesBuilt() { return treesBuiltSoFar; }

std::shared_ptr<const MeshCollider::Tree> MeshCollider::TreeFor(const std::shared_ptr<Mesh>& mesh) {
    // By the mesh and its version: a field of the same slime builds one tree, a mesh changed since
    // gets a new one. The entries hold neither mesh nor tree; game thread only.
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        std::weak_ptr<const Tree> tree;
    };
    static std::map<const Mesh*, Entry> trees;
    const auto found = trees.find(mesh.get());
    if (found != trees.end() && found->second.mesh.lock() == mesh && found->second.version == mesh->version())
        if (std::shared_ptr<const Tree> tree = found->second.tree.lock()) return tree;
    std::erase_if(trees, [](const auto& entry) { return entry.second.mesh.expired() || entry.second.tree.expired(); });
    auto tree = std::make_shared<Tree>();
    tree->Build(*mesh);
    ++treesBuiltSoFar;
    trees[mesh.get()] = Entry{mesh, mesh->version(), tree};
    return tree;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    tree_ = sharedMesh_ ? TreeFor(sharedMesh_) : nullptr;
}

void MeshCollider::Awake() {
    if (!sharedMesh_)
        if (auto* filter = gameObject().GetComponent<MeshFilter>(); filter && filter->sharedMesh)
            SetSharedMesh(filter->sharedMesh);
    Collider::Awake();
}

const Bounds& MeshCollider::localBounds() const {
    static const Bounds none;
    return tree_ ? tree_->bounds : none;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!tree_) return false;
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    // An affine map keeps the ray parameter, so t stays the world distance along the unit ray.
    const Ray local{toLocal.MultiplyPoint3x4(ray.origin), toLocal.MultiplyVector(ray.direction)};
    float t = 0.0f, u = 0.0f, v = 0.0f;
    int slot = -1;
    if (!tree_->Cast(local, maxDistance, t, slot, u, v)) return false;
    const Vector3* c = &tree_->corners[static_cast<size_t>(slot) * 3];
    Vector3 n = Cross(c[1] - c[0], c[2] - c[0]);
    if (Dot(n, local.direction) > 0.0f) n = -n;  // the side the ray came from
    const Matrix4x4& m = toLocal;
    hit.point = ray.GetPoint(t);
    hit.normal = Vector3{m.At(0, 0) * n.x + m.At(1, 0) * n.y + m.At(2, 0) * n.z,
                         m.At(0, 1) * n.x + m.At(1, 1) * n.y + m.At(2, 1) * n.z,
                         m.At(0, 2) * n.x + m.At(1, 2) * n.y + m.At(2, 2) * n.z}
                     .Normalized();
    hit.distance = t;
    hit.collider = const_cast<MeshCollider*>(this);
    hit.transform = &transform();
    const int tri = tree_->triangleOf[static_cast<size_t>(slot)];
    hit.triangleIndex = tri;
    if (tree_->uv.empty()) {
        hit.textureCoord = {};
    } else {
        const int* idx = &tree_->indices[static_cast<size_t>(tri) * 3];
        const Vector2 a = tree_->uv[static_cast<size_t>(idx[0])];
        const Vector2 b = tree_->uv[static_cast<size_t>(idx[1])];
        const Vector2 d = tree_->uv[static_cast<size_t>(idx[2])];
        const float w = 1.0f - u - v;
        hit.textureCoord = {a.x * w + b.x * u + d.x * v, a.y * w + b.y * u + d.y * v};
    }
    return true;
}

ColliderShape MeshCollider::WorldShape() const {
    const Bounds& b = localBounds();
    return Physics::OrientedBox(transform().localToWorldMatrix(), b.center, b.extents);
}

Bounds MeshCollider::bounds() const { return Physics::ShapeBounds(WorldShape()); }

}  // namespace squish
