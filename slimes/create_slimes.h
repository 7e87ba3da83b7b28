// The slime designer of the scene "CreateSlime": four choices (base, colour, decoration, name) on
// a live preview slime, each of the first three followed by a kneading phase that animates the
// choice onto the preview while a progress bar fills. Its field and operation names are the
// game's own (see user_slime_data.h).
//
//   curStep  panel in front    choice                       kneading effect               then
//   0        slimePanel        ClickOnSlime(0..7)           the preview grows             colorPanel
//   1        colorPanel        ClickOnColor(code)           white blends to the colour    decorationPanel
//   2        decorationPanel   ClickOnDecoration(k >= 1)    the decoration fades in       namePanel
//   2        decorationPanel   ClickOnDecoration(0)         none                          namePanel at once
//   3        namePanel         a name button, the skip      none                          saved; playWithSlimePanel
//                              button or a typed name
//
// The shared flag `mouseMoving` (see simulation/game_state.h) is true while the pointer moves
// sideways over the preview; the soft-body inputs set and clear it, the kneading advances only
// while it is set. The design lives only in memory until it is saved.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "simulation/game_state.h"
#include "slimes/user_slime_data.h"

namespace squish {

class AdManager;
class MeshDeformer;
class MeshDeformerInput;

class CreateSlimes : public Component {
public:
    // ---- set in the scene
    Ref<GameObject> timerPanel;          // the kneading progress bar's panel
    Ref<GameObject> slimePanel;          // base-slime buttons (step 0)
    Ref<GameObject> colorPanel;          // colour buttons (step 1)
    Ref<GameObject> decorationPanel;     // decoration buttons (step 2)
    Ref<GameObject> namePanel;           // naming (step 3)
    Ref<GameObject> playWithSlimePanel;  // shown after saving
    // The preview: its renderer's slot 0 is the decoration layer, slot 1 the body; it carries a
    // MeshDeformer.
    Ref<GameObject> slimeObject;
    std::vector<std::shared_ptr<Texture2D>> slimeTextures;       // body texture per base button
    std::vector<std::shared_ptr<Material>> slimeMaterials;       // body materials of the types (>= 4)
    std::vector<std::shared_ptr<Texture2D>> decorationTextures;  // decoration k >= 1 uses entry k - 1
    Ref<MeshDeformerInput> meshDeformerInput;
    Ref<Light> directionLight;            // carried; no behaviour uses it
    Ref<Scrollbar> timeScrollBar;         // its handle size shows the progress 0..1
    Ref<GameObject> ClosePanel;           // asks whether to leave the designer
    float timerSpeed = 9.0f;              // progress units per second of kneading (a phase needs 9)
    std::vector<std::string> slimeNames;  // names the skip button picks from
    Ref<AdManager> adManager;             // one interstitial step per counted action
    // The typed name of the name step (none: the step has only its buttons).
    Ref<InputField> nameField;

    // ---- working state
    Ref<MeshDeformer> meshDeformer;                                            // the preview's, taken at start-up
    float timeToDrag = 10.0f;                                                  // length of a phase in progress units
    std::shared_ptr<UserSlimeData> slime = std::make_shared<UserSlimeData>();  // the design
    float dragingTime = 1.0f;                                                  // progress of the current phase
    bool timechecking = false;                                                 // a phase is running
    int curStep = 0;                                                           // 0..3
    float curScale = 1.5f;                                                     // the preview's scale during step 0
    Color targetColor = Color::White();                                        // what the current phase moves to
    // Shared by all instances; see the top of this file.
    static inline bool& mouseMoving = game::mouseMoving;

    // A typed name holds at most this many characters (code points); longer ones are cut.
    static constexpr int kMaxTypedNameLength = 24;
    static constexpr std::string_view kFallbackName = "User Slime";  // skip button, no names listed

    void Start() override;
    void Update() override;

    // ---- bound to the scene's buttons
    void ClickOnSlime(int index);
    void ClickOnColor(std::string_view colorCode);
    void ClickOnDecoration(int index);
    // Names the slime after the object that carries `txtName` (not its displayed text).
    void ClickOnEnterName(const Text& txtName);
    void ClickOnSkipButton();
    // The typed name in `nameField`, cut to kMaxTypedNameLength characters; an empty one (or
    // white space alone) names the slime as the skip button does.
    void ClickOnEnterTypedName();
    void ClickOnPlayButton();
    void ClickOnHomeButton();
    void ClickOnCloseButton();
    void ClickOnChooseSlimeButton();
    void ClickOnCloseYes();
    void ClickOnCloseNo();
    // Shows ClosePanel (the close button's first press).
    void ShowClosePanel();

    // ---- the steps behind them
    void AssignSlimeType(int index);
    void ApplySlimesTypeFactors(SlimeType type);
    void CurStepWork();
    void GoToNextStep();
    // False when the save stopped (the save file could not be read or written).
    bool SaveSlimes();
    void ShowInterstitial();

    [[nodiscard]] std::span<const Operation> Operations() const override;

    // The base-slime buttons' types, by button index.
    static constexpr SlimeType kBaseTypes[] = {SlimeType::Classic,   SlimeType::Organic, SlimeType::Virus,
                                               SlimeType::Tissues,   SlimeType::Stony,   SlimeType::Abstract,
                                               SlimeType::AlienSkin, SlimeType::Shiny};

    // What the preview takes from its type: springs, input force, body material and its tiling.
    struct PreviewFactors {
        SlimeType type;
        float springForce, dampingDown, dampingUp, force;
        int material;  // index into slimeMaterials
        Vector2 textureScale;
    };
    static const std::vector<PreviewFactors>& PreviewFactorTable();

private:
    void StartKneading();
    void LogEvent(std::string_view name);
    void NameAndSave(std::string name, bool countedChoice);
    [[nodiscard]] Renderer* PreviewRenderer() const;
    [[nodiscard]] std::shared_ptr<Material> PreviewMaterial(int slot) const;

    bool saved_ = false;
    bool reportedNoAdManager_ = false;
};

}  // namespace squish
