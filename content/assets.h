// The build's shared assets (the equivalent of imported asset files): made on first use, once
// per process, and shared by every scene that uses them. Scene objects that deform a mesh or
// change a material take their own copies (MeshFilter::mesh(), Renderer::materials()), so the
// assets here never change after they are made.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ambient_sounds.h"
#include "content/meshes.h"
#include "content/slime_skins.h"
#include "content/textures.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace squish {

class ContentAssets {
public:
    [[nodiscard]] static ContentAssets& Get();

    // ---- meshes
    [[nodiscard]] std::shared_ptr<Mesh> Sphere(MeshDetail detail);
    [[nodiscard]] std::shared_ptr<Mesh> JellyBlob();   // the jelly slime, ~40k vertices
    [[nodiscard]] std::shared_ptr<Mesh> PebbleBlob();  // the small draggable slime, ~10k
    [[nodiscard]] std::shared_ptr<Mesh> RipplePool();  // the Classic slime's surface, a disc
    [[nodiscard]] std::shared_ptr<Mesh> PoolRim();     // the ring around it
    [[nodiscard]] std::shared_ptr<Mesh> Quad();        // unit quad facing -z
    // The play scene's deformer slimes (~10k vertices each) and its flat slimes.
    [[nodiscard]] std::shared_ptr<Mesh> OrganicBlob();  // lumpy, resting
    [[nodiscard]] std::shared_ptr<Mesh> Pod();          // an upright egg
    [[nodiscard]] std::shared_ptr<Mesh> Ball();         // round, a little squashed
    [[nodiscard]] std::shared_ptr<Mesh> Knobbed();      // a ball with twelve knobs
    [[nodiscard]] std::shared_ptr<Mesh> Puddle();       // a wide, flat slime seen from above

    // ---- textures
    [[nodiscard]] std::shared_ptr<Texture2D> BodyTexture(int index);  // PredefinedBodyStyle(index)
    [[nodiscard]] std::shared_ptr<Texture2D> Decoration(DecorationPattern pattern);
    // The play scene's skins with their relief (slime_skins.h): predefined slime texture i
    // (0 .. kPredefinedSkinCount - 1), and designed slimes' entry k (0 .. kDesignedSkinCount - 1).
    [[nodiscard]] std::shared_ptr<Texture2D> PredefinedSlimeTexture(int index);
    [[nodiscard]] std::shared_ptr<Texture2D> DesignedSlimeTexture(int index);
    [[nodiscard]] std::shared_ptr<Cubemap> Studio(int index);  // PredefinedStudioStyle(index)
    [[nodiscard]] std::shared_ptr<Texture2D> SoftShadow();

    // ---- interface pictures
    [[nodiscard]] std::shared_ptr<Sprite> RoundedBar();  // slider tracks and fills
    [[nodiscard]] std::shared_ptr<Sprite> Panel();       // rounded panels and buttons
    [[nodiscard]] std::shared_ptr<Sprite> Knob();        // slider handles
    [[nodiscard]] std::shared_ptr<Sprite> Speaker();     // the volume icon

    // ---- sounds
    [[nodiscard]] std::shared_ptr<AudioClip> SquishLoop();
    [[nodiscard]] std::shared_ptr<AudioClip> ReleaseSound();
    // Made when the mixer's scene first asks (some tens of ms for all eight), not at start-up.
    [[nodiscard]] std::shared_ptr<AudioClip> AmbientLoop(AmbientSound sound);

    // Every asset made so far, in the order made, with its wall time (--profile-startup). The
    // pictures are made when first drawn or read (Texture2D::DeferPixels): a scene's lists of
    // skins and studios cost nothing until one is shown, and a skin's relief is listed on its own
    // ("PredefinedSlimeTexture 3 relief").
    struct Build {
        std::string name;  // the operation's name and its index, "PredefinedSlimeTexture 3"
        double ms = 0.0;
    };
    [[nodiscard]] const std::vector<Build>& builds() const { return builds_; }

private:
    ContentAssets();
    template <class T, class Make>
    const std::shared_ptr<T>& Lazy(std::shared_ptr<T>& slot, std::string_view name, int index, Make make);

    std::vector<Build> builds_;
    std::map<const Texture*, std::string> deferred_;  // pictures whose pixels are still to come, by label
    std::map<int, std::shared_ptr<Mesh>> spheres_;
    std::shared_ptr<Mesh> jellyBlob_, pebbleBlob_, ripplePool_, poolRim_, quad_;
    std::shared_ptr<Mesh> organicBlob_, pod_, ball_, knobbed_, puddle_;
    std::map<int, std::shared_ptr<Texture2D>> predefinedSkins_, designedSkins_;
    std::map<int, std::shared_ptr<Texture2D>> bodies_;
    std::map<int, std::shared_ptr<Texture2D>> decorations_;
    std::map<int, std::shared_ptr<Cubemap>> studios_;
    std::shared_ptr<Texture2D> softShadow_;
    std::shared_ptr<Sprite> roundedBar_, panel_, knob_, speaker_;
    std::shared_ptr<AudioClip> squishLoop_, release_;
    std::array<std::shared_ptr<AudioClip>, kAmbientSoundCount> ambientLoops_;
};

}  // namespace squish
