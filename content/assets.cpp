/*
 * Builds each shared mesh, texture, sprite and sound on its first request and hands out that same
 * object from then on. The accessors pick a slot, either a member or an entry found by index, and
 * pass it to Lazy with a label and a function that makes the asset. Lazy fills an empty slot and
 * records the build time. Pictures with deferred pixels are parked by address, and the observer
 * set in the constructor records them once their pixels exist. Slots keep their reference, so
 * assets stay alive as long as the singleton.
 */
#include "content/assets.h"

#include <chrono>
#include <string>
#include <type_traits>

#include "content/cubemaps.h"
#include "content/pixels.h"
#include "content/slime_shapes.h"
#include "content/sounds.h"
#include "content/sprites.h"

namespace squish {

namespace {

// Skins repeat 8 to 18 times across a deformer slime: 128 texels a tile is more than the screen
// shows, and the play scene makes 32 of them at start-up.
constexpr int kSkinSize = 128;

}  // namespace

// Takes the slot by reference and fills it in place, so a second call returns at the first test
// without running `make`. If `make` throws, the slot stays empty, nothing is recorded and the next
// call tries again. There is no lock here, so calls must not overlap across threads.
template <class T, class Make>
const std::shared_ptr<T>& ContentAssets::Lazy(std::shared_ptr<T>& slot, std::string_view name, int index, Make make) {
    if (slot) return slot;
    const auto start = std::chrono::steady_clock::now();
    slot = make();
    std::string label(name);
    // A negative index marks an asset without variants: -1 gives "Quad", while index 0 is a real
    // variant and gives "Sphere 0".
    if (index >= 0) label += " " + std::to_string(index);
    if constexpr (std::is_base_of_v<Texture, T>) {
        // A picture made on first use is listed when its pixels are made, not now.
        if (slot->pixelsDeferred()) {
            // The raw pointer is a usable key because the slot keeps the texture alive at that
            // address.
            deferred_[slot.get()] = label;
            // `normalMap` is named only when T is Texture2D; for another texture type this branch
            // is discarded at compile time.
            if constexpr (std::is_same_v<T, Texture2D>)
                if (slot->normalMap && slot->normalMap->pixelsDeferred())
                    deferred_[slot->normalMap.get()] = label + " relief";
            // Leaving here keeps the picture from being listed twice, first with a time that lacks
            // its pixels and again by the observer.
            return slot;
        }
    }
    builds_.push_back({std::move(label),
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()});
    return slot;
}

ContentAssets::ContentAssets() {
    // Textures that Lazy did not park are ignored. The time recorded is the one passed in with the
    // finished pixels, not the time spent in Lazy.
    pixels::MadeObserverSlot() = [this](const Texture& texture, double ms) {
        const auto found = deferred_.find(&texture);
        if (found != deferred_.end()) builds_.push_back({found->second, ms});
    };
}

ContentAssets& ContentAssets::Get() {
    static ContentAssets assets;
    return assets;
}

// Capturing by reference is fine here, since Lazy runs the function before it returns and never
// stores it.
std::shared_ptr<Mesh> ContentAssets::Sphere(MeshDetail detail) {
    auto& slot = spheres_[static_cast<int>(detail)];
    return Lazy(slot, "Sphere", static_cast<int>(detail), [&] { return MakeSphereMesh(SegmentsFor(detail), 0.5f); });
}

std::shared_ptr<Mesh> ContentAssets::JellyBlob() {
    return Lazy(jellyBlob_, "JellyBlob", -1, [] {
        auto mesh = MakeBlobMesh(SegmentsFor(MeshDetail::High), 0.5f, 0.06f, 0.82f, 7u);
        // Several shapes come from MakeBlobMesh, so each gets its own name afterwards.
        mesh->name = "JellyBlob";
        return mesh;
    });
}

std::shared_ptr<Mesh> ContentAssets::PebbleBlob() {
    return Lazy(pebbleBlob_, "PebbleBlob", -1, [] {
        auto mesh = MakeBlobMesh(SegmentsFor(MeshDetail::Medium), 0.5f, 0.1f, 0.78f, 23u);
        mesh->name = "PebbleBlob";
        return mesh;
    });
}

std::shared_ptr<Mesh> ContentAssets::RipplePool() {
    // 100 x 100 quads: about one grid cell of the ripple per vertex.
    return Lazy(ripplePool_, "RipplePool", -1, [] { return MakeRipplePoolMesh(100, 1.0f); });
}

std::shared_ptr<Mesh> ContentAssets::PoolRim() {
    return Lazy(poolRim_, "PoolRim", -1, [] { return MakeTorusMesh(0.5f, 0.045f, 128, 24); });
}

std::shared_ptr<Mesh> ContentAssets::Quad() {
    return Lazy(quad_, "Quad", -1, [] { return MakeQuadMesh(1.0f, 1.0f); });
}

std::shared_ptr<Mesh> ContentAssets::OrganicBlob() {
    return Lazy(organicBlob_, "OrganicBlob", -1, [] {
        auto mesh = MakeBlobMesh(SegmentsFor(MeshDetail::Medium), 0.5f, 0.14f, 0.8f, 41u);
        mesh->name = "OrganicBlob";
        return mesh;
    });
}

std::shared_ptr<Mesh> ContentAssets::Pod() {
    return Lazy(pod_, "Pod", -1, [] { return MakePodMesh(SegmentsFor(MeshDetail::Medium), 0.5f); });
}

std::shared_ptr<Mesh> ContentAssets::Ball() {
    return Lazy(ball_, "Ball", -1, [] {
        auto mesh = MakeBlobMesh(SegmentsFor(MeshDetail::Medium), 0.5f, 0.015f, 0.9f, 43u);
        mesh->name = "Ball";
        return mesh;
    });
}

std::shared_ptr<Mesh> ContentAssets::Knobbed() {
    return Lazy(knobbed_, "Knobbed", -1, [] { return MakeKnobbedMesh(SegmentsFor(MeshDetail::Medium), 0.45f, 0.2f); });
}

std::shared_ptr<Mesh> ContentAssets::Puddle() {
    return Lazy(puddle_, "Puddle", -1, [] {
        auto mesh = MakeBlobMesh(SegmentsFor(MeshDetail::Medium), 0.5f, 0.05f, 0.2f, 47u);
        mesh->name = "Puddle";
        // Seen from above: the texture lies on the top (uv from x and z), not across the front.
        std::vector<Vector2> uv(mesh->vertices.size());
        // u runs against x and v runs along z: a vertex at x = 0.25, z = 0.25 reads the texture at
        // (0.25, 0.75).
        for (size_t i = 0; i < uv.size(); ++i) uv[i] = {0.5f - mesh->vertices[i].x, 0.5f + mesh->vertices[i].z};
        mesh->SetUVs(uv);
        // Tangents follow the direction of the uv, so this has to come after SetUVs.
        mesh->RecalculateNormalsAndTangents();
        return mesh;
    });
}

std::shared_ptr<Texture2D> ContentAssets::PredefinedSlimeTexture(int index) {
    // Looking up a new index adds an empty slot for Lazy to fill. References into a std::map
    // survive later insertions, so the slot stays valid while the asset is made.
    auto& slot = predefinedSkins_[index];
    return Lazy(slot, "PredefinedSlimeTexture", index,
                [&] { return MakeSkinTexture(PredefinedSkin(index), kSkinSize); });
}

std::shared_ptr<Texture2D> ContentAssets::DesignedSlimeTexture(int index) {
    auto& slot = designedSkins_[index];
    return Lazy(slot, "DesignedSlimeTexture", index, [&] { return MakeSkinTexture(DesignedSkin(index), kSkinSize); });
}

std::shared_ptr<Texture2D> ContentAssets::BodyTexture(int index) {
    auto& slot = bodies_[index];
    return Lazy(slot, "BodyTexture", index, [&] { return MakeBodyTexture(PredefinedBodyStyle(index), 256); });
}

std::shared_ptr<Texture2D> ContentAssets::Decoration(DecorationPattern pattern) {
    auto& slot = decorations_[static_cast<int>(pattern)];
    // The second argument differs for each pattern: the pattern with enum value 2 passes 33.
    return Lazy(slot, "Decoration", static_cast<int>(pattern),
                [&] { return MakeDecorationTexture(pattern, 31u + static_cast<std::uint32_t>(pattern), 256); });
}

std::shared_ptr<Cubemap> ContentAssets::Studio(int index) {
    // The bowl pictures ask for their own index modulo 8, so entries 3 and 11 share studio 3.
    auto& slot = studios_[index];
    return Lazy(slot, "Studio", index, [&] { return MakeStudioCubemap(PredefinedStudioStyle(index), 128); });
}

std::shared_ptr<Texture2D> ContentAssets::SoftShadow() {
    return Lazy(softShadow_, "SoftShadow", -1, [] { return MakeSoftShadowTexture(128); });
}

std::shared_ptr<Sprite> ContentAssets::RoundedBar() {
    return Lazy(roundedBar_, "RoundedBar", -1, [] { return MakeRoundedRectSprite(256, 32, 16); });
}

std::shared_ptr<Sprite> ContentAssets::Panel() {
    return Lazy(panel_, "Panel", -1, [] { return MakeRoundedRectSprite(256, 96, 40); });
}

std::shared_ptr<Sprite> ContentAssets::Knob() {
    return Lazy(knob_, "Knob", -1, [] { return MakeKnobSprite(96); });
}

std::shared_ptr<Sprite> ContentAssets::Speaker() {
    return Lazy(speaker_, "Speaker", -1, [] { return MakeSpeakerSprite(64); });
}

std::shared_ptr<AudioClip> ContentAssets::SquishLoop() {
    return Lazy(squishLoop_, "SquishLoop", -1, [] { return MakeSquishLoop(); });
}

std::shared_ptr<AudioClip> ContentAssets::ReleaseSound() {
    return Lazy(release_, "ReleaseSound", -1, [] { return MakeReleaseSound(); });
}

std::shared_ptr<AudioClip> ContentAssets::AmbientLoop(AmbientSound sound) {
    // The enum value indexes a fixed array of kAmbientSoundCount slots without a bounds check, so
    // a new sound needs that count raised too. SoftNoise, value 7, uses the last of the eight.
    return Lazy(ambientLoops_[static_cast<size_t>(sound)], "AmbientLoop", static_cast<int>(sound),
                [sound] { return MakeAmbientLoop(sound); });
}

}  // namespace squish
