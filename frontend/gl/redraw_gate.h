// Skips the GL frame when its picture would be the one already on the screen.
//
// The draw list (the cheap CPU half of the renderer) is still built every frame; the gate takes
// a fingerprint of everything the GL half reads from it (the size, the camera passes, the order
// of the draws, every mesh draw's matrix, material values and its mesh's and textures' versions,
// the sprite, particle and interface vertices with their textures, the lights) and draws only
// when it differs from the fingerprint of the last frame drawn. No game code takes part:
// whatever reaches the screen goes through the list, and what does not change the list cannot
// change the picture (the GL half uploads a mesh or texture only when its version changes).
//
// The meshes and textures of the last frame drawn are held here, so a new asset can never take
// a freed one's address and version and pass for it.
//
// A mesh that a deformer rewrites every frame (a slime's springs) has a new version each frame,
// even long after it came to rest. Its positions and normals are compared with the copy of the
// last frame drawn instead: within a millionth of the mesh's size (far below a pixel) it counts
// as unchanged. Drift adds up against that copy, so a slow creep still draws once it shows. A
// front end that must end on the exact picture (a screenshot) draws its last frame regardless.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/gl/draw_list.h"
#include "frontend/gl/render_host.h"
#include "frontend/gl/renderer.h"
#include "platform/engine.h"

namespace squish {

class RedrawGate {
public:
    // Builds `engine`'s draw list at the host's size and draws it when the picture changed.
    // True when it drew: the caller presents (swaps) only then.
    bool RenderFrame(GlRenderer& renderer, Engine& engine, RenderHost& host);
    // The decision alone, for a list built by the caller: true (and the list is remembered as
    // the picture on the screen) when it differs from the last one drawn.
    bool NeedsDraw(const DrawList& list);
    // The next frame draws whatever its list (the window was exposed, the context restored).
    void Invalidate() { valid_ = false; }

    [[nodiscard]] int framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] int framesSkipped() const { return framesSkipped_; }
    // Frames skipped since the last one drawn.
    [[nodiscard]] int stillFrames() const { return stillFrames_; }

private:
    // A drawn mesh as it was on the screen.
    struct MeshCopy {
        std::shared_ptr<const Mesh> mesh;
        std::uint64_t version = 0;         // of the copy
        std::uint64_t checkedVersion = 0;  // a later version found to match the copy
        float tolerance = 0.0f;            // mesh-local units
        std::vector<Vector3> vertices, normals;
        bool seen = false;  // in the frame being drawn
    };

    std::uint64_t Fingerprint(const DrawList& list);
    bool MeshesMoved(const DrawList& list);
    void KeepMeshes(const DrawList& list);
    void HashMaterial(const Material* material);
    void HashTexture(const std::shared_ptr<Texture>& texture);

    bool valid_ = false;
    std::uint64_t last_ = 0;
    std::uint64_t hash_ = 0;  // the fingerprint being taken
    // Assets of the frame being fingerprinted, and of the last frame drawn (kept alive).
    std::vector<std::shared_ptr<const void>> seen_, held_;
    std::unordered_map<const Mesh*, MeshCopy> meshes_;
    int framesDrawn_ = 0;
    int framesSkipped_ = 0;
    int stillFrames_ = 0;
};

}  // namespace squish
