/*
 * Compares a frame's draws with the previous frame's by 64-bit hashes and plans which of them go
 * into the still layer. The hashes are chained: a pass key covers target size, camera and lights,
 * each item key starts from its pass key, and the plan's key is mixed from both in drawing order.
 * Decide swaps its key set and the assets it holds into the "previous" members before returning,
 * so it is meant to run once per frame; a second call with an unchanged list would find every draw
 * still.
 */
#include "frontend/gl/still_layer.h"

#include "frontend/gl/frame_hash.h"

namespace squish::gl {

namespace {

// Every item key of the pass is seeded with this one, so a moved camera, a resized target or a
// changed light makes all its draws count as changed.
std::uint64_t PassKey(const DrawList& list, const CameraPass& pass) {
    std::uint64_t h = Mix(Mix(0, static_cast<std::uint64_t>(list.width())), static_cast<std::uint64_t>(list.height()));
    h = MixBytes(h, pass.view.m, sizeof pass.view.m);
    h = MixBytes(h, pass.projection.m, sizeof pass.projection.m);
    h = Mix(Mix(Mix(h, Bits(pass.position.x)), Bits(pass.position.y)), Bits(pass.position.z));
    h = MixColor(Mix(h, static_cast<std::uint64_t>(pass.clearFlags)), pass.background);
    const LightSetup& lights = list.lights();
    h = Mix(h, static_cast<std::uint64_t>(lights.count));
    for (int i = 0; i < lights.count && i < LightSetup::kMaxLights; ++i) {
        const Vector3 d = lights.towardsLight[i];
        h = MixColor(Mix(Mix(Mix(h, Bits(d.x)), Bits(d.y)), Bits(d.z)), lights.color[i]);
        h = Mix(h, Bits(lights.intensity[i]));
    }
    return h;
}

}  // namespace

// Contents of meshes are not hashed, just address and version, so an edit shows up here through a
// new version. The assets used go into keep_ as a side effect, which ties this method to Decide.
std::uint64_t StillLayer::ItemKey(const DrawList& list, const DrawItem& item, std::uint64_t passKey) {
    std::uint64_t h = Mix(passKey, item.transparent() ? 3 : 2);
    if (item.kind == DrawItem::Kind::Mesh) {
        const MeshDraw& draw = list.meshDraws()[static_cast<size_t>(item.index)];
        if (draw.mesh) {
            keep_.push_back(draw.mesh);
            h = Mix(Mix(h, Address(draw.mesh.get())), draw.mesh->version());
        }
        h = MixBytes(h, draw.model.m, sizeof draw.model.m);
        h = Mix(h, draw.mirrored ? 1 : 0);
        return MixMaterial(h, draw.material, keep_);
    }
    const QuadBatch& batch = list.quadBatches()[static_cast<size_t>(item.index)];
    h = MixTexture(Mix(h, 1), batch.texture, keep_);
    h = MixMaterial(h, batch.material, keep_);
    const auto& vertices = list.quadVertices();
    const size_t first = static_cast<size_t>(batch.firstVertex), count = static_cast<size_t>(batch.vertexCount);
    // The range is checked first, so a batch reaching past the vertex list is not read.
    if (first + count <= vertices.size()) h = MixBytes(h, vertices.data() + first, count * sizeof(QuadVertex));
    return h;
}

const StillLayer::Plan& StillLayer::Decide(const DrawList& list) {
    const auto& items = list.items();
    // These held the assets of the frame before last. keepPrevious_ still pins the previous
    // frame's, whose keys are compared below.
    keep_.clear();
    current_.clear();
    keys_.resize(items.size());
    std::vector<std::uint64_t> passKeys;
    passKeys.reserve(list.passes().size());
    for (const CameraPass& pass : list.passes()) {
        const std::uint64_t passKey = PassKey(list, pass);
        passKeys.push_back(passKey);
        for (int k = 0; k < pass.itemCount; ++k) {
            const size_t at = static_cast<size_t>(pass.firstItem + k);
            keys_[at] = ItemKey(list, items[at], passKey);
            current_.insert(keys_[at]);
        }
    }
    // Membership in a set, not a comparison by position: a draw that merely changed its index is
    // still. The plan's key notices the new order.
    auto still = [&](size_t at) { return previous_.contains(keys_[at]); };

    plan_.wholePasses = 0;
    plan_.items = 0;
    plan_.inLayer.assign(items.size(), 0);
    std::uint64_t key = Mix(0, list.passes().size());
    for (size_t p = 0; p < list.passes().size(); ++p) {
        const CameraPass& pass = list.passes()[p];
        const size_t begin = static_cast<size_t>(pass.firstItem), end = begin + static_cast<size_t>(pass.itemCount);
        bool allStill = true;
        for (size_t at = begin; at < end && allStill; ++at) allStill = still(at);
        key = Mix(key, passKeys[p]);
        // A pass without items gets here too. inLayer stays 0 for whole passes, as wholePasses
        // already covers them.
        if (allStill) {
            for (size_t at = begin; at < end; ++at) key = Mix(key, keys_[at]);
            plan_.items += pass.itemCount;
            ++plan_.wholePasses;
            continue;
        }
        bool opaqueStill = true;
        for (size_t at = begin; at < end; ++at)
            if (!items[at].transparent() && !still(at)) opaqueStill = false;
        // For example, still opaque A, still transparent B, changed transparent C, still
        // transparent D: A and B go in, D stays out because it blends over C.
        bool transparentRun = opaqueStill;  // still transparent draws before the first changing one
        for (size_t at = begin; at < end; ++at) {
            bool in = false;
            if (!items[at].transparent()) {
                in = still(at);
            } else if (transparentRun) {
                transparentRun = still(at);
                in = transparentRun;
            }
            if (!in) continue;
            plan_.inLayer[at] = 1;
            key = Mix(key, keys_[at]);
            ++plan_.items;
        }
        // Later passes draw over this one's changing items, so none of them may join the layer.
        break;
    }
    plan_.key = Mix(key, static_cast<std::uint64_t>(plan_.wholePasses));

    previous_.swap(current_);
    keepPrevious_.swap(keep_);
    return plan_;
}

// The keys and the assets pinned for them are dropped together.
void StillLayer::Reset() {
    previous_.clear();
    keepPrevious_.clear();
}

}  // namespace squish::gl
