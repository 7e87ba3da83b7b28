// The play scene's slime loader. At start-up it reads the saved slimes, takes the selected one
// (or a new default record) and builds its look: the slime type picks the prepared object and
// camera and sets the softness and body texture (ApplySlimesTypeFactors), then a designed
// slime gets its own texture, colour and decoration (MakeSlime).
//
// The scene starts with both cameras and every slime object inactive: the set-up only switches
// things on. Deformer slimes carry two materials, slot 0 the decoration layer (shown or hidden
// through its main colour's alpha) and slot 1 the body. Field and operation names are the game's
// own (PreDefineSlimeTextures, ClassicSlimeCubemap, UserCreatedSlimeTextures, DecorationItems).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "slimes/slime_type.h"
#include "slimes/user_slime_data.h"

namespace squish {

// The softness and look of one deformer type in the play scene.
struct DeformerTypeFactors {
    SlimeType type;
    std::optional<float> lightIntensity;  // the scene light's intensity; none: left as the scene has it
    int object;                           // index into SlimeMaking::slimeObjects
    float springForce;                    // MeshDeformer::springForce, 1/s^2
    float dampingDown;                    // MeshDeformer::dampingDown, 1/s
    float dampingUp;                      // MeshDeformer::dampingUp, 1/s
    float force;                          // MeshDeformerInput::force
    Vector2 textureScale;                 // tiling of the body material (slot 1)
};

// The seven deformer types, in the order the set-up lists them.
inline constexpr DeformerTypeFactors kDeformerTypeFactors[] = {
    {SlimeType::Virus, 0.0f, 3, 4.2f, 1.96f, 7.5f, 1.0f, {18.0f, 12.0f}},
    {SlimeType::Organic, 0.1f, 0, 16.8f, 5.5f, 3.0f, 1.8f, {15.0f, 15.0f}},
    {SlimeType::AlienSkin, std::nullopt, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8.0f, 5.0f}},
    {SlimeType::Shiny, std::nullopt, 2, 20.0f, 7.0f, 10.48f, 4.1f, {8.0f, 5.0f}},
    {SlimeType::Tissues, std::nullopt, 3, 4.2f, 3.0f, 7.5f, 1.0f, {18.0f, 12.0f}},
    {SlimeType::Stony, std::nullopt, 2, 40.0f, 4.0f, 9.0f, 7.0f, {18.0f, 12.0f}},
    {SlimeType::Abstract, std::nullopt, 2, 33.0f, 7.0f, 3.83f, 7.0f, {18.0f, 10.0f}},
};

// The row of `type`, or none for the types that are not deformer slimes.
[[nodiscard]] const DeformerTypeFactors* DeformerFactorsOf(SlimeType type);

// The type's enumerator name ("AlienSkin"), "" for a value outside the enumeration.
[[nodiscard]] std::string_view SlimeTypeName(SlimeType type);
// The type named `name` (any case) or given by its number 0..11; none for anything else.
[[nodiscard]] std::optional<SlimeType> ParseSlimeType(std::string_view name);

class SlimeMaking : public Component {
public:
    // ---- the prepared scene, set by the scene builder
    Ref<GameObject> sphereCamera;  // camera rig of the deformer slimes
    Ref<GameObject> planeCamera;   // camera rig of the Classic, Flare and Glitter slimes
    Ref<GameObject> classicSlime;  // the ripple surface (MeldDynamicRipple), material with "_Cube"
    Ref<GameObject> flareSlime;    // material with "_SpecColor"
    Ref<GameObject> glitterSlime;
    std::vector<Ref<GameObject>> slimeObjects;  // at least four deformer slimes (MeshDeformer, two materials)
    Ref<Light> directionLight;
    Ref<MeshDeformerInput> meshDeformerInput;
    std::vector<std::shared_ptr<Texture2D>> PreDefineSlimeTextures;    // body textures by slimeTexture
    std::vector<std::shared_ptr<Cubemap>> ClassicSlimeCubemap;         // Classic reflections by slimeTexture
    std::vector<std::shared_ptr<Texture2D>> UserCreatedSlimeTextures;  // eight: designed bodies by type
    std::vector<std::shared_ptr<Texture2D>> DecorationItems;           // decorationItem d >= 1 is entry d - 1

    // ---- what the type set-up picked (none / empty for the non-deformer types)
    Ref<GameObject> objSlime;
    Ref<MeshDeformer> meshDeformer;
    std::vector<std::shared_ptr<Material>> materials;  // objSlime's own instances: 0 decoration, 1 body

    // ---- the slime shown
    std::optional<UserSlimes> userSlimes;  // as loaded at start-up; none when nothing came back
    UserSlimeData selectedSlime;

    // A slime to show instead of the saved selection (the program's --slime option): when set,
    // start-up neither reads nor writes the save file. One value for the whole run.
    static inline std::optional<UserSlimeData> slimeOverride;

    static constexpr float kDecorationTiling = 10.0f;  // decoration repeats, each direction

    // Save-file location, load, selection, MakeSlime. A save file that does not parse stops it
    // here: nothing is built (the load has logged why).
    void Start() override;

    // The type set-up, then a designed slime's own texture, colour and decoration.
    void MakeSlime();
    // Activates the type's camera and object and sets its softness and textures; reads
    // selectedSlime.slimeTexture. Types without an entry (Magical, Depth) change nothing.
    void ApplySlimesTypeFactors(SlimeType type);
    // Body texture of a designed slime of `type` (slot 1) from UserCreatedSlimeTextures.
    void ApplyUserCreatedSlimeTextures(SlimeType type);

    // Entry of UserCreatedSlimeTextures for a designed slime of `type`; -1 for the types that
    // cannot be designed.
    [[nodiscard]] static int UserCreatedTextureIndex(SlimeType type);

private:
    void ApplyDeformerType(const DeformerTypeFactors& factors, int texture);
    [[nodiscard]] int TextureIndex(std::size_t listSize, std::string_view list) const;
};

}  // namespace squish
