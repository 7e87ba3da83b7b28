// What the slime designer's scene offers: its body materials, the names of its bases and
// decorations, the colour codes of its colour buttons, the names of its name buttons and of the
// skip button's list, and the pictures of those buttons.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/textures.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "slimes/create_slimes.h"

namespace squish {

inline constexpr int kDesignerBaseCount = 8;  // base buttons 0..7
// Decoration k (k >= 1) is entry k - 1.
inline constexpr std::array<DecorationPattern, 3> kDesignerDecorations{
    DecorationPattern::Sprinkles, DecorationPattern::Glitter, DecorationPattern::Dots};

// The four body materials of the designer's types (glossy, skin, polished, translucent), in the
// order the preview's type table indexes them.
[[nodiscard]] std::vector<std::shared_ptr<Material>> MakeDesignerBodyMaterials();
// The body texture of base button `index`: the play scene's texture for designed slimes of the
// button's type (ContentAssets::DesignedSlimeTexture of the loader's entry for that type).
[[nodiscard]] std::shared_ptr<Texture2D> DesignedBaseTexture(int index);
// The preview's row for `type` (a designable type).
[[nodiscard]] const CreateSlimes::PreviewFactors& DesignerPreviewFactors(SlimeType type);

[[nodiscard]] std::string_view DesignerBaseName(int index);               // caption of base button `index`
[[nodiscard]] std::string_view DesignerDecorationName(int index);         // 0 "None", then the patterns
[[nodiscard]] const std::vector<std::string_view>& DesignerColorCodes();  // RRGGBBAA, no "#"
[[nodiscard]] const std::vector<std::string_view>& DesignerNameButtons();
[[nodiscard]] std::vector<std::string> DesignerSkipNames();

// The colour button's picture: a glossy ball of that colour.
[[nodiscard]] std::shared_ptr<Sprite> DesignerColorPicture(std::string_view colorCode);
// The decoration button's picture: a pale ball wearing decoration `index` (0: none).
[[nodiscard]] std::shared_ptr<Sprite> DesignerDecorationPicture(int index);

// Shows the kneading's progress in words on the timer panel ("Keep going", "Almost there"), and
// nudges the player when the bar stands still.
class KneadHint : public Component {
public:
    Ref<CreateSlimes> designer;
    void Update() override;
};

// The line under the preview says what to do next (pick, knead, name) and greets the saved
// slime by its name; the start line stands where the preview will be until a base is picked.
class PreviewHint : public Component {
public:
    Ref<CreateSlimes> designer;
    Ref<Text> hint;
    Ref<Text> start;
    void Update() override;
};

}  // namespace squish
