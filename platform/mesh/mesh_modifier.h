// The mesh-modifier framework: modifiers that displace the vertices of an object's mesh after
// every late step.
//
// An object that is modified carries a MeshFilter, one `ModifyObject` (the host) and one or more
// `MeshModifier` components. The host takes the object's own mesh (MeshFilter::mesh()) the first
// time it runs and keeps its vertices as the rest shape `verts`, with their bounding box `bbox`.
// Every frame, after every LateUpdate (frame step 8), for each host of an active object:
//   1. for each enabled modifier of the object, in component order: the host sets the
//      modifier's placement `tm` / `invtm`, calls ModLateUpdate(context), and when that returns
//      true calls Modify(host), which writes every `sverts[i]` from `verts[i]`;
//   2. when at least one modifier modified: `sverts` becomes the mesh's vertices and the mesh's
//      normals and bounds are recomputed (tangents too when `recalcTangents`).
// With several modifiers, a later one reads the previous one's result in `verts` (the host
// swaps the two arrays between them and restores the rest shape afterwards). A frame in which
// no modifier modifies leaves the mesh as it is, unless the last upload was modified and the
// modifiers have all gone quiet (disabled): then the rest shape is written back once.
// An object with one enabled modifier that writes the mesh in place (WriteMesh) skips `sverts`:
// the modifier writes the mesh's own vertex array, may leave it alone on a frame whose result is
// what the mesh already holds (then nothing is recomputed and the mesh's version stays, so the
// renderer uploads nothing), and may hand over the bounds of the one axis it moves.
// Nothing allocates per frame: the arrays are sized when the host sets up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/mesh/kernels/shading_terms.h"
#include "platform/mesh/mesh.h"

namespace squish {

class ModifyObject;

// What a modifier's late step gets.
struct ModContext {
    ModifyObject& host;
    Engine& engine;
};

// What a modifier that writes the mesh in place (MeshModifier::WriteMesh) is given and reports.
struct MeshWrite {
    std::span<Vector3> vertices;  // the mesh's own positions, one per rest vertex
    // False when the mesh holds exactly what this modifier wrote last, untouched since.
    bool mustWrite = true;
    // Reported: false when the mesh already shows this frame's result (nothing was written).
    bool wrote = false;
    // Reported: the one axis (0 x, 1 y, 2 z) in which the result differs from the rest shape,
    // with that axis's lanes of `bounds` filled as LaneBounds fills them; -1 when the result may
    // differ anywhere (the host then recomputes the bounds itself).
    int axis = -1;
    kernels::LaneBounds bounds;
};

class MeshModifier : public Component {
public:
    // Placement of the modifier relative to the mesh (mesh-local): a modifier that works in its
    // own frame maps points with `tm` and back with `invtm`. The host refreshes both every frame
    // from the three fields below before ModLateUpdate.
    Vector3 pivotPosition;
    Quaternion pivotRotation;
    Vector3 pivotScale = Vector3::One();
    Matrix4x4 tm;
    Matrix4x4 invtm;

    // Once per frame; true when Modify is to run this frame. Default: Prepare(context).
    virtual bool ModLateUpdate(ModContext& context) { return Prepare(context); }
    // Displaced position of vertex i at mesh-local point p (for maps of single points).
    [[nodiscard]] virtual Vector3 Map(int index, Vector3 point) {
        (void)index;
        return point;
    }
    [[nodiscard]] virtual std::string_view ModName() const { return "Modifier"; }
    // Called by a modifier at the end of its late step; true to go on to Modify.
    virtual bool Prepare(ModContext& context) {
        (void)context;
        return true;
    }
    // Writes every host.sverts[i] from host.verts[i].
    virtual void Modify(ModifyObject& host) = 0;
    // The same result written straight into write.vertices, for a modifier alone on its object:
    // true when done (see MeshWrite), false to have the host call Modify and copy instead.
    virtual bool WriteMesh(ModifyObject& host, MeshWrite& write) {
        (void)host;
        (void)write;
        return false;
    }
};

class ModifyObject : public Component {
public:
    // Recomputation after an upload.
    bool recalcNormals = true;
    bool recalcBounds = true;
    bool recalcTangents = false;

    // Set up by the host (read by modifiers):
    std::shared_ptr<Mesh> mesh;   // the object's own mesh instance
    std::vector<Vector3> verts;   // source vertices: the rest shape at set-up (mesh-local)
    std::vector<Vector3> sverts;  // destination, same length
    Bounds bbox;                  // of the rest shape: bbox.min(), bbox.max(), bbox.size()

    // Takes the object's mesh and rest shape now (it also happens by itself on the first frame,
    // and again when the MeshFilter's mesh was replaced by another).
    // False, with an error line naming the object (once), when there is no MeshFilter or mesh.
    bool Setup();
    [[nodiscard]] bool isSetUp() const { return mesh != nullptr; }
    [[nodiscard]] int vertexCount() const { return static_cast<int>(verts.size()); }

    // One frame of the framework for this object (what the system calls).
    void RunModifiers(Engine& engine);

    void Awake() override;
    void OnEnable() override;

private:
    // The modifiers' upload when one of them writes the mesh in place; false: copy `sverts`.
    bool WriteInPlace(MeshModifier& modifier);
    void Recalculate(bool bounds);

    std::vector<Vector3> rest_;         // the rest shape, to restore `verts` after a chain
    kernels::LaneBounds restBounds_;    // of the rest shape, for the axes an in-place write keeps
    std::uint64_t writtenVersion_ = 0;  // the mesh's version after the last in-place write
    bool uploadedModified_ = false;
    bool reportedMissing_ = false;
    bool registered_ = false;
};

// The engine system that runs every host after the late steps.
class MeshModifierSystem : public EngineSystem {
public:
    void AfterLateStep(Engine& engine) override;
    void Forget(Component& component) override;
    void Add(ModifyObject& host);

private:
    std::vector<ModifyObject*> hosts_;
};

}  // namespace squish
