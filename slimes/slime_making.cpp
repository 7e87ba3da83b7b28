/*
 * Builds the look of one slime in the play scene. Start chooses the record, from the override or
 * the save file, and MakeSlime then runs the type set-up, which switches on a camera and an
 * object. For the types in the factor table the set-up also fills the shared materials list. The
 * later steps write through that list, so the type set-up has to run first. An index outside a
 * texture or decoration list is logged and clamped to the nearest entry.
 */
#include "slimes/slime_making.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "simulation/meld_dynamic_ripple.h"
#include "slimes/save_slime_data.h"

namespace squish {

namespace {

// Read by position with the enumerator's value as index, so the entries must stand in the order of
// SlimeType. ParseSlimeType also turns a position found here back into a type.
constexpr std::array<std::string_view, kSlimeTypeCount> kTypeNames = {
    "Classic", "Virus",   "Organic", "Magical",  "AlienSkin", "Shiny",
    "Depth",   "Tissues", "Stony",   "Abstract", "Flare",     "Glitter",
};

// The Classic ripple's damping in the play scene: a wake that settles within a few steps.
constexpr float kClassicDamping = 0.56f;
// Flare: slimeTexture 18 is the black slime with a yellow glow, every other the deep blue one
// with a red glow ("#000726FF"). Glitter: 20 is red, every other blue.
constexpr int kYellowFlareTexture = 18;
constexpr Color kYellowFlare{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kRedFlare{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlackBody{0.0f, 0.0f, 0.0f, 1.0f};
// The hex pairs 00, 07 and 26 are 0, 7 and 38 out of 255.
constexpr Color kDeepBlueBody{0.0f, 7.0f / 255.0f, 38.0f / 255.0f, 1.0f};
constexpr int kRedGlitterTexture = 20;
constexpr Color kRedGlitter{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlueGlitter{0.0f, 0.0f, 1.0f, 1.0f};

// Folds only A to Z, so the result does not depend on the locale; other bytes compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test has to come first: std::equal reads b for as long as a runs, and a longer a
    // would take it past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void Activate(const Ref<GameObject>& object, std::string_view field) {
    if (object)
        object->SetActive(true);
    else
        Log::Error("SlimeMaking: " + std::string(field) + " is not set in the scene");
}

// The object's renderer's own material in slot 0, or none (one error line).
std::shared_ptr<Material> OwnMaterial(const Ref<GameObject>& object, std::string_view field) {
    // A null object, a missing renderer and a renderer without a material all end in the same
    // error line and a null result, which the callers test before use.
    MeshRenderer* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr;
    if (!material) Log::Error("SlimeMaking: " + std::string(field) + " has no renderer with a material");
    return material;
}

void SetAlpha(Material& material, float alpha) {
    Color c = material.color;
    c.a = alpha;
    material.color = c;
}

}  // namespace

const DeformerTypeFactors* DeformerFactorsOf(SlimeType type) {
    // The table has static storage, so the returned pointer stays valid for the whole run. A null
    // result is what sends Classic, Flare, Glitter, Magical and Depth to the switch in
    // ApplySlimesTypeFactors.
    for (const DeformerTypeFactors& row : kDeformerTypeFactors)
        if (row.type == type) return &row;
    return nullptr;
}

std::string_view SlimeTypeName(SlimeType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kSlimeTypeCount ? kTypeNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<SlimeType> ParseSlimeType(std::string_view name) {
    for (int i = 0; i < kSlimeTypeCount; ++i)
        if (SameIgnoringCase(name, kTypeNames[static_cast<size_t>(i)])) return static_cast<SlimeType>(i);
    int number = -1;
    // Reached only when no name matched. The whole text has to be one number in range: "7" gives
    // the type numbered 7, while "7x", "12", "-1" and the empty text give none.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc{} && end == name.data() + name.size() && number >= 0 && number < kSlimeTypeCount)
        return static_cast<SlimeType>(number);
    return std::nullopt;
}

int SlimeMaking::UserCreatedTextureIndex(SlimeType type) {
    // The texture list has its own order, so the type cannot simply be cast to an index: Organic
    // is type 2 but entry 1. SlimeScrollView::GetUserSlimeTextures uses the same order for its own
    // list.
    switch (type) {
        case SlimeType::Classic: return 0;
        case SlimeType::Organic: return 1;
        case SlimeType::Virus: return 2;
        case SlimeType::Tissues: return 3;
        case SlimeType::Stony: return 4;
        case SlimeType::AlienSkin: return 5;
        case SlimeType::Abstract: return 6;
        case SlimeType::Shiny: return 7;
        default: return -1;
    }
}

void SlimeMaking::Start() {
    SaveSlimeData::dataPath = SaveSlimeData::PersistentDataPath();
    // Leaves before the load, because LoadSlimes would create a save file when there is none.
    // userSlimes stays unset on this path.
    if (slimeOverride) {
        selectedSlime = *slimeOverride;
        MakeSlime();
        return;
    }
    SaveSlimeData::LoadResult loaded = SaveSlimeData::LoadSlimes();
    // Only Failed stops here, with no camera or object switched on. Nothing carries on with
    // userSlimes unset and ends in the default record below.
    if (loaded.failed()) return;
    if (loaded.loaded()) userSlimes = std::move(loaded.slimes);
    if (userSlimes && userSlimes->SelectedSlime)
        selectedSlime = *userSlimes->SelectedSlime;
    else
        selectedSlime = UserSlimeData{};
    MakeSlime();
}

// Works in layers, each over the one before: type set-up, designed body texture, colour,
// decoration. Every way out after the materials check sets the decoration layer's alpha to 0 or 1,
// so the layer does not keep whatever alpha the scene gave it.
void SlimeMaking::MakeSlime() {
    const UserSlimeData& s = selectedSlime;
    ApplySlimesTypeFactors(s.slimeType);
    // On a new component the list is still empty for the types without a factor row, and also when
    // the deformer set-up found no object or too few materials. Past this test slots 0 and 1
    // exist.
    if (materials.size() < 2) return;
    Material& decoration = *materials[0];
    Material& body = *materials[1];
    if (!s.userCreated) {
        SetAlpha(decoration, 0.0f);
        return;
    }
    ApplyUserCreatedSlimeTextures(s.slimeType);

    Color colour;
    // colorCode is kept without the leading "#", which is added for the parser. If it does not
    // parse, the default record's colour is put in the same variable, so a bad code costs the tint
    // but not the decoration step.
    if (!TryParseHtmlString("#" + s.colorCode, colour)) {
        const std::string fallback = UserSlimeData{}.colorCode;
        Log::Info("SlimeMaking: colour code \"" + s.colorCode + "\" of slime \"" + s.slimeName +
                  "\" does not parse; showing #" + fallback);
        TryParseHtmlString("#" + fallback, colour);
    }
    body.color = colour;

    const int d = s.decorationItem;
    if (d == 0) {
        SetAlpha(decoration, 0.0f);
        return;
    }
    if (DecorationItems.empty()) {
        Log::Error("SlimeMaking: DecorationItems is empty; decoration " + std::to_string(d) + " is not shown");
        SetAlpha(decoration, 0.0f);
        return;
    }
    const int last = static_cast<int>(DecorationItems.size()) - 1;
    // decorationItem counts from 1 because 0 means none. With four entries, item 4 gives entry 3;
    // item 9 gives 8, which is clamped to 3 and logged; a negative item ends at entry 0.
    int entry = d - 1;
    if (entry < 0 || entry > last) {
        entry = std::clamp(entry, 0, last);
        Log::Error("SlimeMaking: decorationItem " + std::to_string(d) + " of slime \"" + s.slimeName +
                   "\" is outside DecorationItems (" + std::to_string(last + 1) + " entries); showing entry " +
                   std::to_string(entry));
    }
    SetAlpha(decoration, 1.0f);
    decoration.mainTexture = DecorationItems[static_cast<size_t>(entry)];
    decoration.mainTextureScale = {kDecorationTiling, kDecorationTiling};
}

// Turns selectedSlime.slimeTexture into an index that fits a list of the given size. With 5
// entries, 7 becomes 4 and -2 becomes 0, each with one error line. An empty list gives -1, which
// the caller must test before indexing.
int SlimeMaking::TextureIndex(std::size_t listSize, std::string_view list) const {
    const int wanted = selectedSlime.slimeTexture;
    if (listSize == 0) {
        Log::Error("SlimeMaking: " + std::string(list) + " is empty; slimeTexture " + std::to_string(wanted) +
                   " shows no texture");
        return -1;
    }
    // The empty list has to be dealt with above: last would be -1, and std::clamp requires a low
    // bound that is not greater than the high one.
    const int last = static_cast<int>(listSize) - 1;
    if (wanted >= 0 && wanted <= last) return wanted;
    const int used = std::clamp(wanted, 0, last);
    Log::Error("SlimeMaking: slimeTexture " + std::to_string(wanted) + " of slime \"" + selectedSlime.slimeName +
               "\" is outside " + std::string(list) + " (" + std::to_string(listSize) + " entries); showing entry " +
               std::to_string(used));
    return used;
}

void SlimeMaking::ApplySlimesTypeFactors(SlimeType type) {
    if (const DeformerTypeFactors* factors = DeformerFactorsOf(type)) {
        ApplyDeformerType(*factors, TextureIndex(PreDefineSlimeTextures.size(), "PreDefineSlimeTextures"));
        return;
    }
    switch (type) {
        case SlimeType::Classic: {
            Activate(planeCamera, "planeCamera");
            Activate(classicSlime, "classicSlime");
            // Activate has already logged the missing object; leaving here avoids a null access
            // and a second error line from OwnMaterial.
            if (!classicSlime) return;
            if (auto* ripple = classicSlime->GetComponent<MeldDynamicRipple>()) ripple->damping = kClassicDamping;
            const std::shared_ptr<Material> material = OwnMaterial(classicSlime, "classicSlime");
            if (!material) return;
            // One index for both lists, so a short list costs one line, not two.
            const bool cubesShorter = ClassicSlimeCubemap.size() < PreDefineSlimeTextures.size();
            // The shorter list sets the limit, so i fits both. With 3 cubemaps and 5 textures,
            // slimeTexture 4 shows entry 2 of each.
            const int i = cubesShorter ? TextureIndex(ClassicSlimeCubemap.size(), "ClassicSlimeCubemap")
                                       : TextureIndex(PreDefineSlimeTextures.size(), "PreDefineSlimeTextures");
            if (i < 0) return;
            material->SetTexture("_Cube", ClassicSlimeCubemap[static_cast<size_t>(i)]);
            material->mainTexture = PreDefineSlimeTextures[static_cast<size_t>(i)];
            return;
        }
        case SlimeType::Flare: {
            Activate(planeCamera, "planeCamera");
            Activate(flareSlime, "flareSlime");
            const std::shared_ptr<Material> material = OwnMaterial(flareSlime, "flareSlime");
            if (!material) return;
            // For Flare, slimeTexture only chooses between two colour pairs and indexes no list,
            // so it needs no range check. Glitter below works the same way.
            const bool yellow = selectedSlime.slimeTexture == kYellowFlareTexture;
            material->SetColor("_SpecColor", yellow ? kYellowFlare : kRedFlare);
            material->color = yellow ? kBlackBody : kDeepBlueBody;
            return;
        }
        case SlimeType::Glitter: {
            Activate(planeCamera, "planeCamera");
            Activate(glitterSlime, "glitterSlime");
            const std::shared_ptr<Material> material = OwnMaterial(glitterSlime, "glitterSlime");
            if (!material) return;
            material->color = selectedSlime.slimeTexture == kRedGlitterTexture ? kRedGlitter : kBlueGlitter;
            return;
        }
        // A value outside the enumeration also lands here, and its name in the line is then empty.
        default:
            // Magical and Depth have no prepared object in the play scene.
            Log::Info("SlimeMaking: slime type " + std::string(SlimeTypeName(type)) +
                      " has no prepared object in this scene; no slime is shown");
            return;
    }
}

// Leaves objSlime, meshDeformer and materials for the later steps. Without a MeshDeformer or an
// input the look is still set; only a missing object or too few materials ends the set-up early.
void SlimeMaking::ApplyDeformerType(const DeformerTypeFactors& f, int texture) {
    Activate(sphereCamera, "sphereCamera");
    // The test asks whether a value is present, not whether it is non-zero: the 0.0 of Virus does
    // set the light.
    if (f.lightIntensity && directionLight) directionLight->intensity = *f.lightIntensity;
    if (f.object >= static_cast<int>(slimeObjects.size()) || !slimeObjects[static_cast<size_t>(f.object)]) {
        Log::Error("SlimeMaking: slimeObjects has no object " + std::to_string(f.object) + " for slime type " +
                   std::string(SlimeTypeName(f.type)));
        return;
    }
    // Types share objects: index 2 serves Shiny, Stony and Abstract, index 3 serves Virus and
    // Tissues. The factors therefore have to be written for the type at hand and cannot be left to
    // the object.
    objSlime = slimeObjects[static_cast<size_t>(f.object)];
    objSlime->SetActive(true);
    meshDeformer = objSlime->GetComponent<MeshDeformer>();
    MeshRenderer* renderer = objSlime->GetComponent<MeshRenderer>();
    materials = renderer ? renderer->materials() : std::vector<std::shared_ptr<Material>>{};
    if (meshDeformer) {
        meshDeformer->springForce = f.springForce;
        meshDeformer->dampingDown = f.dampingDown;
        meshDeformer->dampingUp = f.dampingUp;
    } else {
        Log::Error("SlimeMaking: slime object \"" + objSlime->name + "\" has no MeshDeformer");
    }
    if (meshDeformerInput) meshDeformerInput->force = f.force;
    if (materials.size() < 2) {
        Log::Error("SlimeMaking: slime object \"" + objSlime->name + "\" has fewer than two materials");
        // The empty list is the signal that makes MakeSlime stop before it touches slots 0 and 1.
        materials.clear();
        return;
    }
    // With -1 the body keeps the texture it had but still gets the type's tiling.
    if (texture >= 0) materials[1]->mainTexture = PreDefineSlimeTextures[static_cast<size_t>(texture)];
    materials[1]->mainTextureScale = f.textureScale;
}

void SlimeMaking::ApplyUserCreatedSlimeTextures(SlimeType type) {
    const int k = UserCreatedTextureIndex(type);
    if (k < 0 || materials.size() < 2) return;
    if (k >= static_cast<int>(UserCreatedSlimeTextures.size())) {
        Log::Error("SlimeMaking: UserCreatedSlimeTextures has no entry " + std::to_string(k) + " for slime type " +
                   std::string(SlimeTypeName(type)));
        return;
    }
    // Replaces the texture chosen by the type set-up; the tiling from the factor row stays.
    materials[1]->mainTexture = UserCreatedSlimeTextures[static_cast<size_t>(k)];
}

}  // namespace squish
