/*
 * Each frame the system walks its registered hosts, and each active host runs its modifiers over a
 * rest shape captured from the object's own mesh. The result reaches the mesh either directly,
 * when a lone modifier writes in place, or through `sverts` and SetVertices(). Both routes then
 * recompute the derived data, and they share `uploadedModified_` and `writtenVersion_`, which
 * record whether the mesh differs from the rest shape and whether an in-place result is still
 * untouched.
 */
#include "platform/mesh/mesh_modifier.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/mesh/kernels/shading_kernels.h"

namespace squish {

// =============================================================================================
// ModifyObject (the host)
// =============================================================================================

void ModifyObject::Awake() {
    if (registered_) return;
    registered_ = true;
    engine().GetSystem<MeshModifierSystem>().Add(*this);
}

// Awake() returns early once `registered_` is set, so enabling again does not register twice.
void ModifyObject::OnEnable() { Awake(); }

bool ModifyObject::Setup() {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> own = filter ? filter->mesh() : nullptr;
    if (!own) {
        // Once per object, not once per frame.
        if (!reportedMissing_)
            Log::Error("ModifyObject: \"" + gameObject().name +
                       "\" has no mesh to modify (add a MeshFilter with a mesh)");
        reportedMissing_ = true;
        mesh.reset();
        return false;
    }
    reportedMissing_ = false;
    mesh = std::move(own);
    verts = mesh->vertices;
    sverts = verts;
    rest_ = verts;
    if (verts.empty()) {
        bbox = {};
    } else {
        // Seeded with the first vertex, because a default box could pull the origin into a shape
        // that lies away from it.
        bbox = Bounds::FromMinMax(verts[0], verts[0]);
        for (const Vector3& v : verts) bbox.Encapsulate(v);
    }
    restBounds_ = {};
    kernels::AddBounds(restBounds_, rest_.data(), static_cast<int>(rest_.size()));
    uploadedModified_ = false;
    // Mesh versions start at 1 and count up, so 0 means that no in-place write is on record.
    writtenVersion_ = 0;
    return true;
}

void ModifyObject::Recalculate(bool bounds) {
    if (recalcNormals && recalcTangents)
        mesh->RecalculateNormalsAndTangents();
    else if (recalcNormals)
        mesh->RecalculateNormals();
    else if (recalcTangents)
        mesh->RecalculateTangents();
    if (bounds) mesh->RecalculateBounds();
}

bool ModifyObject::WriteInPlace(MeshModifier& modifier) {
    if (mesh->vertices.size() != verts.size()) return false;  // resized by someone else: SetVertices mends it
    MeshWrite write;
    write.vertices = mesh->vertices;
    write.mustWrite = !uploadedModified_ || writtenVersion_ == 0 || mesh->version() != writtenVersion_;
    if (!modifier.WriteMesh(*this, write)) return false;
    if (!write.wrote) return true;  // the mesh, its normals and bounds show this frame already
    // Unlike MarkChanged(), this keeps the table built from the triangles and uv, which moving
    // vertices does not affect.
    mesh->MarkVerticesChanged();
    uploadedModified_ = true;
    const bool own = recalcBounds && write.axis >= 0 && write.axis <= 2 && !verts.empty();
    Recalculate(recalcBounds && !own);
    if (own) {
        // The other two axes are the rest shape's, bit for bit: their lanes are the rest's.
        kernels::LaneBounds lanes = restBounds_;
        // With axis 1, for example, the y lanes come from the modifier while x and z stay those of
        // the rest shape, so no pass over the vertices is needed.
        for (int l = 0; l < kernels::kBoundsLanes; ++l) {
            lanes.lo[write.axis][l] = write.bounds.lo[write.axis][l];
            lanes.hi[write.axis][l] = write.bounds.hi[write.axis][l];
        }
        mesh->bounds = lanes.Result();
    }
    // Read after Recalculate(), whose operations bump the version too; an earlier reading would
    // never match on the next frame and would force a write every time.
    writtenVersion_ = mesh->version();
    return true;
}

void ModifyObject::RunModifiers(Engine& engine) {
    // Set up on the first frame, and again when the filter's mesh was replaced.
    if (!mesh) {
        if (!Setup()) return;
    } else if (auto* filter = gameObject().GetComponent<MeshFilter>();
               filter && filter->sharedMesh && filter->sharedMesh != mesh) {
        if (!Setup()) return;
    }
    const auto& components = gameObject().components();
    int enabled = 0;
    for (const auto& component : components)
        if (auto* modifier = dynamic_cast<MeshModifier*>(component.get()); modifier && modifier->enabled()) ++enabled;
    int applied = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        auto* modifier = dynamic_cast<MeshModifier*>(components[i].get());
        if (!modifier || !modifier->enabled()) continue;
        modifier->tm = Matrix4x4::TRS(modifier->pivotPosition, modifier->pivotRotation, modifier->pivotScale);
        modifier->invtm = modifier->tm.Inverse();
        ModContext context{*this, engine};
        if (!modifier->ModLateUpdate(context)) continue;
        if (enabled == 1 && WriteInPlace(*modifier)) return;
        // A later modifier starts from the previous one's result.
        if (applied > 0) std::swap(verts, sverts);
        modifier->Modify(*this);
        ++applied;
    }
    // With two modifiers, the swap leaves the first result in `verts` and the second in `sverts`.
    // The upload always takes `sverts`, but `verts` must hold the rest shape again or the next
    // frame would deform an already deformed mesh.
    if (applied > 1) std::copy(rest_.begin(), rest_.end(), verts.begin());
    if (applied == 0) {
        if (!uploadedModified_) return;
        mesh->SetVertices(rest_);
        uploadedModified_ = false;
    } else {
        mesh->SetVertices(sverts);
        uploadedModified_ = true;
    }
    // The mesh no longer holds an in-place result, so the next in-place write is told it must
    // write.
    writtenVersion_ = 0;
    Recalculate(recalcBounds);
}

// =============================================================================================
// MeshModifierSystem
// =============================================================================================

void MeshModifierSystem::Add(ModifyObject& host) {
    if (std::find(hosts_.begin(), hosts_.end(), &host) == hosts_.end()) hosts_.push_back(&host);
}

// `hosts_` holds plain pointers without ownership, so a host has to be dropped here before its
// component goes away.
void MeshModifierSystem::Forget(Component& component) {
    if (auto* host = dynamic_cast<ModifyObject*>(&component)) std::erase(hosts_, host);
}

// The size is read again on each turn, so a host added during the loop still runs in this frame.
void MeshModifierSystem::AfterLateStep(Engine& engine) {
    // By index: a modifier may create another host.
    for (size_t i = 0; i < hosts_.size(); ++i)
        if (hosts_[i]->isActiveAndEnabled()) hosts_[i]->RunModifiers(engine);
}

}  // namespace squish
