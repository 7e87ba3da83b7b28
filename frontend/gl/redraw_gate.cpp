/*
 * Decides for each draw list whether it must be drawn, by a hash of its contents and, for mesh
 * vertices, a comparison with kept copies. The hash is taken first and collects the textures it
 * meets; only when it matches are the meshes compared. A drawn frame replaces the hash, the held
 * assets and the copies together, while a skipped one leaves them alone, so comparisons refer to
 * the last frame drawn.
 */
#include "frontend/gl/redraw_gate.h"

#include "frontend/gl/frame_hash.h"
#include "frontend/gl/measure_switches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace squish {

namespace {

using gl::Address;
using gl::Bits;
using gl::Mix;
using gl::MixBytes;
using gl::MixColor;

static_assert(sizeof(QuadVertex) == 5 * sizeof(float) + 4, "quad vertices are hashed as bytes: no padding allowed");

}  // namespace

// The list is built even for a frame that is then skipped, because the decision is made from it.
// NeedsDraw already records the list as drawn, so Draw has to follow whenever it returns true.
bool RedrawGate::RenderFrame(GlRenderer& renderer, Engine& engine, RenderHost& host) {
    DrawList& list = renderer.drawList();
    list.Build(engine, host.width(), host.height(), renderer.font());
    if (!NeedsDraw(list)) return false;
    renderer.Draw(list, host.drawFramebuffer());
    return true;
}

bool RedrawGate::NeedsDraw(const DrawList& list) {
    seen_.clear();
    const std::uint64_t print = Fingerprint(list);
    // MeshesMoved comes last because it may walk every vertex; a changed hash or an invalidated
    // gate settles the matter without it.
    if (valid_ && print == last_ && !gl::Measure().redraw && !MeshesMoved(list)) {
        ++framesSkipped_;
        ++stillFrames_;
        return false;
    }
    valid_ = true;
    last_ = print;
    // `seen_` now has the previous frame's assets, which are let go when the next call clears it.
    held_.swap(seen_);
    KeepMeshes(list);
    ++framesDrawn_;
    stillFrames_ = 0;
    return true;
}

void RedrawGate::HashTexture(const std::shared_ptr<Texture>& texture) { hash_ = gl::MixTexture(hash_, texture, seen_); }

void RedrawGate::HashMaterial(const Material* m) { hash_ = gl::MixMaterial(hash_, m, seen_); }

namespace {

// Compares each component with the matching one, so a different count or a single component beyond
// the tolerance is enough to fail.
bool Near(const std::vector<Vector3>& now, const std::vector<Vector3>& then, float tolerance) {
    if (now.size() != then.size()) return false;
    for (size_t i = 0; i < now.size(); ++i) {
        const Vector3 a = now[i], b = then[i];
        // Written so that a NaN never counts as near.
        if (!(std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
              std::fabs(a.z - b.z) <= tolerance))
            return false;
    }
    return true;
}

}  // namespace

bool RedrawGate::MeshesMoved(const DrawList& list) {
    for (const MeshDraw& draw : list.meshDraws()) {
        if (!draw.mesh) continue;
        const Mesh& mesh = *draw.mesh;
        const auto it = meshes_.find(&mesh);
        // Without a copy there is nothing to compare with, so the mesh counts as moved.
        if (it == meshes_.end()) return true;
        MeshCopy& copy = it->second;
        // Two versions need no comparison: the one copied and the last one found near it. This
        // also spares a mesh that is drawn several times in one list.
        if (mesh.version() == copy.version || mesh.version() == copy.checkedVersion) continue;
        // Normals are unit vectors: a millionth of their length.
        if (!Near(mesh.vertices, copy.vertices, copy.tolerance) || !Near(mesh.normals, copy.normals, 1e-6f))
            return true;
        // Only the version is noted. Refreshing the vertices here would move the reference along
        // with a slow drift, which then would never add up to a redraw.
        copy.checkedVersion = mesh.version();
    }
    return false;
}

// Marks the copies this list uses, refreshes those with another version, and drops the rest, which
// also releases their meshes.
void RedrawGate::KeepMeshes(const DrawList& list) {
    for (auto& [address, copy] : meshes_) copy.seen = false;
    for (const MeshDraw& draw : list.meshDraws()) {
        if (!draw.mesh) continue;
        const Mesh& mesh = *draw.mesh;
        MeshCopy& copy = meshes_[&mesh];
        copy.seen = true;
        // A new entry has no mesh yet, so it is filled even if its version happens to equal the
        // default 0.
        if (copy.mesh && copy.version == mesh.version()) continue;
        copy.mesh = draw.mesh;
        copy.version = mesh.version();
        copy.checkedVersion = copy.version;
        const Vector3 size = mesh.bounds.size();
        // The longest side sets the scale: bounds of 2 x 0.5 x 1 allow 0.000002 per component.
        copy.tolerance = 1e-6f * std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
        copy.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
        copy.normals.assign(mesh.normals.begin(), mesh.normals.end());
    }
    std::erase_if(meshes_, [](const auto& entry) { return !entry.second.seen; });
}

// Mixes everything into `hash_` in a fixed order, with HashTexture and HashMaterial adding to the
// same value, so the order of the calls is part of the result. Mesh versions stay out, or a mesh
// rewritten in place would change the hash every frame.
std::uint64_t RedrawGate::Fingerprint(const DrawList& list) {
    hash_ = Mix(Mix(0, static_cast<std::uint64_t>(list.width())), static_cast<std::uint64_t>(list.height()));
    for (const CameraPass& pass : list.passes()) {
        hash_ = MixBytes(hash_, pass.view.m, sizeof pass.view.m);
        hash_ = MixBytes(hash_, pass.projection.m, sizeof pass.projection.m);
        hash_ = Mix(Mix(Mix(hash_, Bits(pass.position.x)), Bits(pass.position.y)), Bits(pass.position.z));
        hash_ = MixColor(Mix(hash_, static_cast<std::uint64_t>(pass.clearFlags)), pass.background);
        hash_ = Mix(Mix(hash_, static_cast<std::uint64_t>(pass.firstItem)), static_cast<std::uint64_t>(pass.itemCount));
    }
    // The order of the draws decides what covers what.
    for (const DrawItem& item : list.items())
        hash_ = Mix(hash_, static_cast<std::uint64_t>(item.index) * 2 + (item.kind == DrawItem::Kind::Quads ? 1 : 0));
    for (const MeshDraw& draw : list.meshDraws()) {
        if (draw.mesh) {
            // Its vertices are compared apart (MeshesMoved); what else it holds changes the topology.
            hash_ = Mix(Mix(Mix(hash_, Address(draw.mesh.get())), draw.mesh->topologyVersion()),
                        static_cast<std::uint64_t>(draw.mesh->vertexCount()));
        }
        hash_ = MixBytes(hash_, draw.model.m, sizeof draw.model.m);
        // Hashed beside the matrix because it is a separate field of the draw.
        hash_ = Mix(hash_, draw.mirrored ? 1 : 0);
        HashMaterial(draw.material);
    }
    for (const QuadBatch& batch : list.quadBatches()) {
        HashTexture(batch.texture);
        HashMaterial(batch.material);
        hash_ = Mix(Mix(hash_, static_cast<std::uint64_t>(batch.firstVertex)),
                    static_cast<std::uint64_t>(batch.vertexCount));
    }
    // The vertices are hashed as one block; the ranges mixed in above tell which batch each
    // belongs to.
    hash_ = MixBytes(hash_, list.quadVertices().data(), list.quadVertices().size() * sizeof(QuadVertex));
    for (const UiBatch& batch : list.uiBatches()) {
        HashTexture(batch.texture);
        hash_ = Mix(Mix(Mix(hash_, batch.text ? 1 : 0), static_cast<std::uint64_t>(batch.firstVertex)),
                    static_cast<std::uint64_t>(batch.vertexCount));
    }
    hash_ = MixBytes(hash_, list.uiVertices().data(), list.uiVertices().size() * sizeof(QuadVertex));
    const LightSetup& lights = list.lights();
    hash_ = Mix(hash_, static_cast<std::uint64_t>(lights.count));
    // The loop stops at kMaxLights even if `count` is larger, which keeps the index within that
    // limit.
    for (int i = 0; i < lights.count && i < LightSetup::kMaxLights; ++i) {
        const Vector3 d = lights.towardsLight[i];
        hash_ = MixColor(Mix(Mix(Mix(hash_, Bits(d.x)), Bits(d.y)), Bits(d.z)), lights.color[i]);
        hash_ = Mix(hash_, Bits(lights.intensity[i]));
    }
    return hash_;
}

}  // namespace squish
