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
// Nothing allocates per frame: the arrays are sized when the host sets up.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/mesh/mesh.h"

namespace squish {

class ModifyObject;

// What a modifier's late step gets.
struct ModContext {
    ModifyObject& host;
    Engine& engine;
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
    std::vector<Vector3> rest_;  // the rest shape, to restore `verts` after a chain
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
