/*
 * Supplies the slime designer's scene with materials, captions, colour codes, names and button
 * pictures, and runs its two hint lines. Index lookups guard their range in different ways: by
 * clamping, by an empty caption or by a plain ball. The pictures start from the first designer
 * material, tint it and hand it to RenderSlimePicture. Both hint components read the designer's
 * state each frame and keep no state of their own, so they follow it without being told of
 * changes.
 */
#include "content/designer_content.h"

#include <algorithm>
#include <cmath>

#include "content/assets.h"
#include "content/designer_pictures.h"
#include "content/scene_kit.h"
#include "slimes/slime_making.h"

namespace squish {

namespace {

constexpr int kPicturePixels = 160;

}  // namespace

std::vector<std::shared_ptr<Material>> MakeDesignerBodyMaterials() {
    ContentAssets& assets = ContentAssets::Get();
    SlimeLook glossy;  // Classic, Organic: a wet, pearly jelly
    glossy.environment = assets.Studio(0);
    glossy.reflectivity = 0.45f;
    glossy.shininess = 260.0f;
    SlimeLook skin;  // AlienSkin: soft, matte, a strong rim
    skin.environment = assets.Studio(1);
    skin.reflectivity = 0.18f;
    skin.shininess = 40.0f;
    skin.rim = 0.55f;
    skin.subsurface = 0.3f;
    SlimeLook polished;  // Shiny, Stony, Abstract: hard and mirror-like
    polished.environment = assets.Studio(2);
    polished.reflectivity = 0.75f;
    polished.shininess = 600.0f;
    polished.subsurface = 0.2f;
    polished.rim = 0.2f;
    SlimeLook translucent;  // Virus, Tissues: light passes through
    translucent.environment = assets.Studio(3);
    translucent.reflectivity = 0.3f;
    translucent.shininess = 140.0f;
    translucent.subsurface = 0.9f;
    translucent.rim = 0.45f;
    std::vector<std::shared_ptr<Material>> out;
    // The order of this list is the index order of the result, from 0 glossy to 3 translucent. The
    // pictures below rely on 0 being glossy.
    for (const SlimeLook* look : {&glossy, &skin, &polished, &translucent}) out.push_back(MakeSlimeMaterial(*look));
    return out;
}

std::shared_ptr<Texture2D> DesignedBaseTexture(int index) {
    // An index outside the bases falls to the nearest end: -1 gives base 0 and 9 gives base 7.
    const int i = std::clamp(index, 0, kDesignerBaseCount - 1);
    const int entry = SlimeMaking::UserCreatedTextureIndex(CreateSlimes::kBaseTypes[static_cast<size_t>(i)]);
    return ContentAssets::Get().DesignedSlimeTexture(entry);
}

const CreateSlimes::PreviewFactors& DesignerPreviewFactors(SlimeType type) {
    for (const auto& row : CreateSlimes::PreviewFactorTable())
        if (row.type == type) return row;
    // A type without a row gets the first one, so the table must not be empty.
    return CreateSlimes::PreviewFactorTable().front();
}

std::string_view DesignerBaseName(int index) {
    static constexpr std::string_view kNames[] = {"Classic", "Organic",  "Virus",      "Tissues",
                                                  "Stony",   "Abstract", "Alien Skin", "Shiny"};
    return index >= 0 && index < kDesignerBaseCount ? kNames[index] : "";
}

std::string_view DesignerDecorationName(int index) {
    static constexpr std::string_view kNames[] = {"None", "Sprinkles", "Glitter", "Dots"};
    // The bound is inclusive because caption 0 is "None": three patterns make 0 to 3 valid.
    return index >= 0 && index <= static_cast<int>(kDesignerDecorations.size()) ? kNames[index] : "";
}

const std::vector<std::string_view>& DesignerColorCodes() {
    static const std::vector<std::string_view> kCodes{
        "FF6F6FFF", "FFA25CFF", "FFE066FF", "9BE36BFF", "4FD1A5FF", "5CC8FFFF",
        "5B7CFFFF", "9D7BFFFF", "F27BEAFF", "FFC2D6FF", "F4F1EAFF", "4A4560FF",
    };
    return kCodes;
}

const std::vector<std::string_view>& DesignerNameButtons() {
    static const std::vector<std::string_view> kNames{"Wobbles", "Squishy", "Gloop", "Mochi", "Bubbles", "Jiggly"};
    return kNames;
}

std::vector<std::string> DesignerSkipNames() {
    return {"Blobby", "Gooey", "Splat",    "Noodle", "Pudding", "Marshmallow", "Jellybean", "Squelch",
            "Fluffy", "Oozy",  "Sprinkle", "Pebble", "Cupcake", "Bloop",       "Wiggles",   "Sugarplum"};
}

std::shared_ptr<Sprite> DesignerColorPicture(std::string_view colorCode) {
    auto body = MakeDesignerBodyMaterials()[0];
    // White is the starting colour. The codes are stored without the "#" that the parser is given,
    // so it is put back for the call.
    Color color = Color::White();
    (void)TryParseHtmlString("#" + std::string(colorCode), color);
    body->color = color;
    return RenderSlimePicture(*body, nullptr, kPicturePixels);
}

std::shared_ptr<Sprite> DesignerDecorationPicture(int index) {
    ContentAssets& assets = ContentAssets::Get();
    auto body = MakeDesignerBodyMaterials()[0];
    body->color = {0.70f, 0.56f, 0.96f, 1.0f};  // mid violet: light and dark decorations both show
    // 0 means no decoration, and an index past the list, such as 4, yields the plain ball too.
    if (index < 1 || index > static_cast<int>(kDesignerDecorations.size()))
        return RenderSlimePicture(*body, nullptr, kPicturePixels);
    // Button 1 is entry 0, Sprinkles. The pattern repeats twice each way.
    auto decoration =
        MakeDecorationMaterial(assets.Decoration(kDesignerDecorations[static_cast<size_t>(index - 1)]), {2.0f, 2.0f});
    return RenderSlimePicture(*body, decoration.get(), kPicturePixels);
}

void KneadHint::Update() {
    const CreateSlimes* d = designer.get();
    Transform* hint = transform().Find("Hint");
    Text* text = hint ? hint->gameObject().GetComponent<Text>() : nullptr;
    if (!d || !text) return;
    // A dragingTime of 1.5 against a timeToDrag of 3 gives 0.5, which already reads "Nearly
    // there!" because the bounds below are strict. A still pointer is tested first and wins over
    // any progress.
    const float progress = std::clamp(d->dragingTime / d->timeToDrag, 0.0f, 1.0f);
    const char* words = !CreateSlimes::mouseMoving ? "Rub the slime from side to side"
                        : progress < 0.5f          ? "Keep going..."
                        : progress < 0.85f         ? "Nearly there!"
                                                   : "Done!";
    if (text->text != words) text->text = words;
}

void PreviewHint::Update() {
    const CreateSlimes* d = designer.get();
    if (!d) return;
    // An active play panel is taken as the sign that the slime is saved. It outranks kneading,
    // which outranks the step; slime must be set by then, as its name is read.
    const bool saved = d->playWithSlimePanel && d->playWithSlimePanel->activeSelf();
    std::string words;
    if (saved)
        words = "Say hello to " + d->slime->slimeName + "!";
    else if (d->timechecking)
        words = d->curStep == 0   ? "Knead it to wake it up"
                : d->curStep == 1 ? "Knead the colour in"
                                  : "Knead the decoration on";
    else if (d->curStep == 1)
        words = "Which colour?";
    else if (d->curStep == 2)
        words = "Sprinkles, glitter or dots?";
    else if (d->curStep == 3)
        words = "Every slime needs a name";
    if (Text* h = hint.get(); h && h->text != words) h->text = words;
    // With nothing saved, step 0 leaves words empty until kneading starts, so the hint line is
    // blank while the start line stands.
    if (Text* s = start.get()) s->gameObject().SetActive(d->curStep == 0 && !d->timechecking);
}

}  // namespace squish
