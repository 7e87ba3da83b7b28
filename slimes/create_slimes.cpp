/*
 * Takes a slime design from its first choice to the save file. A choice stores its part in
 * `slime`, hides its panel and normally calls StartKneading; Update then advances the phase while
 * the pointer moves, CurStepWork shows the progress on the preview, and GoToNextStep opens the
 * next panel. `targetColor` is shared by the colour and decoration steps, so its content depends
 * on `curStep`. Naming goes through NameAndSave to SaveSlimes, which needs the path that Start
 * sets.
 */
#include "slimes/create_slimes.h"

#include <algorithm>
#include <cctype>

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "platform/storage.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"
#include "slimes/save_slime_data.h"

namespace squish {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// The straight blend from `a` (t = 0) to `b` (t = 1), channel by channel.
Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// True for an empty text too, as all_of holds on an empty range. The cast is needed because
// isspace is undefined for negative values, which non-ASCII bytes become where char is signed.
bool OnlyWhiteSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

// Rows are looked up by `type`, so their order need not follow kBaseTypes: button 1 is Organic,
// the third row here.
const std::vector<CreateSlimes::PreviewFactors>& CreateSlimes::PreviewFactorTable() {
    // The preview is stiffer and reacts more strongly than the play scene's slimes.
    static const std::vector<PreviewFactors> kTable{
        {SlimeType::Classic, 32.0f, 1.96f, 4.28f, 12.0f, 0, {2.0f, 2.0f}},
        {SlimeType::Virus, 30.0f, 3.0f, 7.5f, 5.0f, 3, {3.0f, 3.0f}},
        {SlimeType::Organic, 75.2f, 5.5f, 3.0f, 5.0f, 0, {3.0f, 3.0f}},
        {SlimeType::AlienSkin, 45.0f, 4.31f, 10.2f, 10.0f, 1, {2.0f, 1.0f}},
        {SlimeType::Shiny, 60.0f, 4.31f, 10.2f, 10.0f, 2, {1.0f, 2.0f}},
        {SlimeType::Tissues, 30.0f, 1.96f, 7.5f, 5.0f, 3, {3.0f, 3.0f}},
        {SlimeType::Stony, 110.0f, 5.0f, 3.83f, 15.0f, 2, {4.0f, 3.0f}},
        {SlimeType::Abstract, 90.0f, 5.0f, 3.83f, 15.0f, 2, {4.0f, 2.0f}},
    };
    return kTable;
}

std::span<const Operation> CreateSlimes::Operations() const {
    static constexpr Operation kOps[] = {
        SQUISH_OP(CreateSlimes, ClickOnSkipButton),  SQUISH_OP(CreateSlimes, ClickOnEnterTypedName),
        SQUISH_OP(CreateSlimes, ClickOnPlayButton),  SQUISH_OP(CreateSlimes, ClickOnHomeButton),
        SQUISH_OP(CreateSlimes, ClickOnCloseButton), SQUISH_OP(CreateSlimes, ClickOnChooseSlimeButton),
        SQUISH_OP(CreateSlimes, ClickOnCloseYes),    SQUISH_OP(CreateSlimes, ClickOnCloseNo),
        SQUISH_OP(CreateSlimes, ShowClosePanel),
    };
    return kOps;
}

// ---- frames ---------------------------------------------------------------------------------

void CreateSlimes::Start() {
    slime = std::make_shared<UserSlimeData>();
    // The flag is shared beyond this component; left set from elsewhere, it would let a phase
    // advance without pointer movement.
    mouseMoving = false;
    SaveSlimeData::dataPath = SaveSlimeData::PersistentDataPath();
    meshDeformer = slimeObject ? slimeObject->GetComponent<MeshDeformer>() : nullptr;
    if (InputField* field = nameField.get()) {
        field->characterLimit = kMaxTypedNameLength;
        // The listener holds a Ref and tests it, so a submit that finds the component gone does
        // nothing.
        field->onSubmit.AddListener([self = Ref<CreateSlimes>(this)](const std::string&) {
            if (self) self->ClickOnEnterTypedName();
        });
    }
}

// With the default values progress goes from 1 to 10 at 9 units a second, so a phase takes about
// one second of pointer movement, however long the pauses.
void CreateSlimes::Update() {
    if (!timechecking || !mouseMoving) return;  // the bar stands still while nobody kneads
    // Tests the value before the increment, so the last working frame can overshoot: 9.9 + 9 *
    // 0.02 = 10.08, a ratio of 1.008. The phase closes on the next frame with movement.
    if (dragingTime <= timeToDrag) {
        dragingTime += engine().time.deltaTime * timerSpeed;
        if (Scrollbar* bar = timeScrollBar.get()) bar->SetSize(dragingTime / timeToDrag);
        CurStepWork();
        return;
    }
    curStep += 1;
    GoToNextStep();
    dragingTime = 0.0f;
    timechecking = false;
    if (Scrollbar* bar = timeScrollBar.get()) bar->SetSize(0.0f);
}

// Update raises the progress first, so `p` starts a little above 0.1 and can end just over 1. In
// step 0, a scale of 1.5 at p = 0.1 becomes 1.5 + 1.5 / 2.6 * 0.1, about 1.56; at p = 1 the value
// it settles near is about 2.44.
void CreateSlimes::CurStepWork() {
    const float p = dragingTime / timeToDrag;
    switch (curStep) {
        case 0:
            // Feeds on its own last value, frame by frame: it settles near 1.5 / (1 - p / 2.6).
            curScale = 1.5f + (curScale / 2.6f) * p;
            if (GameObject* preview = slimeObject.get())
                preview->transform().localScale = {curScale, curScale, curScale};
            break;
        case 1:
            if (auto body = PreviewMaterial(1)) body->color = Blend(Color::White(), targetColor, std::min(p, 1.0f));
            break;
        case 2:
            // An alpha over 1 means nothing to the blend: the last frame of a phase stops at 1.
            targetColor.a = std::min(p, 1.0f);
            if (auto decoration = PreviewMaterial(0)) decoration->color = targetColor;
            break;
        default: break;
    }
}

// `curStep` is the step being entered: Update, or ClickOnDecoration for index 0, has already
// raised it.
void CreateSlimes::GoToNextStep() {
    switch (curStep) {
        case 1: SetActive(timerPanel, false), SetActive(colorPanel, true); break;
        case 2: SetActive(timerPanel, false), SetActive(decorationPanel, true); break;
        case 3:
            SetActive(timerPanel, false), SetActive(namePanel, true);
            // Empties the field, so one left untouched counts as a skip in ClickOnEnterTypedName.
            if (InputField* field = nameField.get()) field->SetTextWithoutNotify("");
            break;
        default: break;
    }
}

// Progress starts at 1 of 10, so the bar shows about a tenth once kneading begins. `curStep` must
// still be the step of the choice just made, as it selects the effect.
void CreateSlimes::StartKneading() {
    SetActive(timerPanel, true);
    dragingTime = 1.0f;
    timechecking = true;
    timeToDrag = 10.0f;
}

// ---- the choices ----------------------------------------------------------------------------

void CreateSlimes::AssignSlimeType(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kBaseTypes)))
        slime->slimeType = kBaseTypes[static_cast<size_t>(index)];
}

void CreateSlimes::ApplySlimesTypeFactors(SlimeType type) {
    const auto& table = PreviewFactorTable();
    const auto row =
        std::find_if(table.begin(), table.end(), [type](const PreviewFactors& f) { return f.type == type; });
    if (row == table.end()) return;  // Magical, Depth, Flare and Glitter are not designed
    if (MeshDeformer* springs = meshDeformer.get()) {
        springs->springForce = row->springForce;
        springs->dampingDown = row->dampingDown;
        springs->dampingUp = row->dampingUp;
    }
    if (MeshDeformerInput* input = meshDeformerInput.get()) input->force = row->force;
    Renderer* renderer = PreviewRenderer();
    if (!renderer) return;
    if (row->material >= static_cast<int>(slimeMaterials.size()) ||
        !slimeMaterials[static_cast<size_t>(row->material)]) {
        Log::Error("CreateSlimes: slimeMaterials of " + gameObject().name + " has no material " +
                   std::to_string(row->material) + "; the preview keeps its body material");
    } else {
        renderer->SetSharedMaterial(1, slimeMaterials[static_cast<size_t>(row->material)]);
    }
    // Fetched after the swap above, so the tiling goes to the material slot 1 holds now, not to
    // the one replaced.
    if (auto body = PreviewMaterial(1)) body->mainTextureScale = row->textureScale;
}

void CreateSlimes::ClickOnSlime(int index) {
    slime->slimeTexture = index;
    AssignSlimeType(index);
    // Has to precede the texture assignment below: it can put another material in slot 1, and a
    // texture set earlier would stay behind on the old one.
    ApplySlimesTypeFactors(slime->slimeType);

    SetActive(slimeObject, true);
    if (auto body = PreviewMaterial(1)) {
        if (index >= 0 && index < static_cast<int>(slimeTextures.size()))
            body->mainTexture = slimeTextures[static_cast<size_t>(index)];
        else
            Log::Error("CreateSlimes: slimeTextures of " + gameObject().name + " has no texture " +
                       std::to_string(index) + "; the preview keeps its body texture");
    }
    if (auto decoration = PreviewMaterial(0)) decoration->color.a = 0.0f;  // invisible until step 2

    SetActive(slimePanel, false);
    StartKneading();
    ShowInterstitial();
    LogEvent("ChooseSlime_" + std::to_string(index));
}

void CreateSlimes::ClickOnColor(std::string_view colorCode) {
    slime->colorCode = std::string(colorCode);
    const std::string withHash = "#" + std::string(colorCode);
    if (!TryParseHtmlString(withHash, targetColor)) {
        // The play scene reads such a code as a new record's colour: the preview shows the same.
        Log::Error("CreateSlimes: colour code \"" + std::string(colorCode) + "\" does not parse; showing " +
                   UserSlimeData{}.colorCode);
        (void)TryParseHtmlString("#" + UserSlimeData{}.colorCode, targetColor);
    }
    SetActive(colorPanel, false);
    StartKneading();
    ShowInterstitial();
    LogEvent("ChooseColor_" + std::string(colorCode));
}

void CreateSlimes::ClickOnDecoration(int index) {
    slime->decorationItem = index;
    SetActive(decorationPanel, false);
    auto decoration = PreviewMaterial(0);
    // Step 2 writes `targetColor` back whole, changing only its alpha. Taking the decoration's own
    // colour here keeps its red, green and blue; otherwise it would get the body colour left from
    // step 1.
    if (decoration) targetColor = decoration->color;
    if (index != 0) {
        if (decoration) {
            decoration->mainTextureScale = {2.0f, 2.0f};
            if (index >= 1 && index <= static_cast<int>(decorationTextures.size()))
                decoration->mainTexture = decorationTextures[static_cast<size_t>(index - 1)];
            else
                Log::Error("CreateSlimes: decorationTextures of " + gameObject().name + " has no decoration " +
                           std::to_string(index) + "; the preview keeps its decoration texture");
        }
        StartKneading();
    } else {
        // With nothing to knead, the step moves from 2 to 3 here instead of in Update. The alpha
        // of 0 set by ClickOnSlime stays, so the decoration layer remains invisible.
        curStep += 1;
        GoToNextStep();
    }
    ShowInterstitial();
    LogEvent("ChooseDecroation_" + std::to_string(index));
}

void CreateSlimes::ClickOnEnterName(const Text& txtName) { NameAndSave(txtName.gameObject().name, true); }

void CreateSlimes::ClickOnSkipButton() {
    if (slimeNames.empty()) {
        NameAndSave(std::string(kFallbackName), false);
        return;
    }
    // The pick is used as an index, so the upper bound has to be exclusive: 5 names allow 0 to 4.
    const int pick = engine().random.Range(0, static_cast<int>(slimeNames.size()));
    NameAndSave(slimeNames[static_cast<size_t>(pick)], false);
}

// A missing field reads as empty text and so takes the skip route. The cut at the end enforces the
// length limit whatever the field itself let through.
void CreateSlimes::ClickOnEnterTypedName() {
    const InputField* field = nameField.get();
    const std::string typed = field ? field->text() : std::string();
    if (OnlyWhiteSpace(typed)) {
        ClickOnSkipButton();
        return;
    }
    NameAndSave(std::string(Utf8Prefix(typed, kMaxTypedNameLength)), true);
}

// `saved_` is set only by a successful SaveSlimes, so after a failed save another press can name
// and save the design again. Skipped names pass false for `countedChoice` and add neither an
// interstitial step nor an event.
void CreateSlimes::NameAndSave(std::string name, bool countedChoice) {
    if (saved_) return;  // one design, one entry: a second press (or Return) saves nothing more
    slime->slimeName = std::move(name);
    SaveSlimes();
    if (!countedChoice) return;
    ShowInterstitial();
    LogEvent("ChooseName");
}

// Loads the container, appends the design and writes everything back, so slimes saved earlier are
// kept. The panels and the first-time preference change only after a successful write; on failure
// the naming panel stays open.
bool CreateSlimes::SaveSlimes() {
    slime->userCreated = true;
    SaveSlimeData::LoadResult load = SaveSlimeData::LoadSlimes();
    if (load.failed()) {
        // The file does not parse (or is not a file). Stopping here would keep it, but would lose
        // this design and every later one: a regular file is kept whole beside a new container.
        const WholeFile probe = ReadWholeFile(SaveSlimeData::dataPath);
        // An empty `aside` stands for two cases: the path could not be read as a file, or keeping
        // it failed.
        const std::string aside = probe.status == WholeFile::Status::Read ? KeepFileAside(SaveSlimeData::dataPath) : "";
        if (aside.empty()) {
            Log::Error("CreateSlimes: " + SaveSlimeData::dataPath + " cannot be read or kept aside; the slime \"" +
                       slime->slimeName + "\" is not saved");
            return false;
        }
        Log::Error("CreateSlimes: " + SaveSlimeData::dataPath + " does not parse; kept as " + aside +
                   ", the slime goes into a new save file");
        load.slimes = UserSlimes{};
        load.status = SaveSlimeData::LoadResult::Status::Nothing;
    }
    UserSlimes container = load.loaded() ? std::move(load.slimes) : UserSlimes{};
    if (!container.UserCreatedSlimes) container.UserCreatedSlimes.emplace();
    // The list entry and SelectedSlime are the same object, so the new design is also the selected
    // one.
    container.UserCreatedSlimes->push_back(slime);
    container.SelectedSlime = slime;
    if (!SaveSlimeData::SaveSlimes(container)) return false;
    saved_ = true;
    Log::Info("Slime " + std::to_string(container.UserCreatedSlimes->size()));
    SetActive(namePanel, false);
    SetActive(playWithSlimePanel, true);
    PlayerPrefs::SetInt(keys::kFirstTime, 888);
    return true;
}

// ---- leaving --------------------------------------------------------------------------------

void CreateSlimes::ClickOnPlayButton() {
    engine().LoadScene("Scene");
    ShowInterstitial();
    LogEvent("ChoosePlay");
}

void CreateSlimes::ClickOnHomeButton() {
    engine().LoadScene("mainScene");
    LogEvent("MainScene");
}

void CreateSlimes::ClickOnCloseButton() {
    ShowInterstitial();
    engine().LoadScene("SampleScene");
    LogEvent("BackToMainSlime");
}

void CreateSlimes::ClickOnChooseSlimeButton() {
    ShowInterstitial();
    engine().LoadScene("ChooseCustomSlimeScene");
    LogEvent("ChooseCustomSlimeScene");
}

// Saves nothing on the way out, so a design that was not saved is lost.
void CreateSlimes::ClickOnCloseYes() { engine().LoadScene("mainScene"); }

void CreateSlimes::ClickOnCloseNo() { SetActive(ClosePanel, false); }

void CreateSlimes::ShowClosePanel() { SetActive(ClosePanel, true); }

// Adds one step to the ad manager's counter; whether an ad appears is not decided here. A missing
// manager is reported once per component, while the event is logged on each call.
void CreateSlimes::ShowInterstitial() {
    if (AdManager* ads = adManager.get()) {
        ads->IncreaseCounter();
    } else if (!reportedNoAdManager_) {
        reportedNoAdManager_ = true;
        Log::Error("CreateSlimes: " + gameObject().name + " has no ad manager; interstitial steps are not counted");
    }
    LogEvent("Create_ShowInt");
}

// ---- helpers --------------------------------------------------------------------------------

void CreateSlimes::LogEvent(std::string_view name) { engine().GetSystem<Analytics>().LogEvent(name); }

Renderer* CreateSlimes::PreviewRenderer() const {
    GameObject* preview = slimeObject.get();
    return preview ? preview->GetComponent<Renderer>() : nullptr;
}

// Null when the preview, its renderer or the slot is missing, so callers test the result. `slot`
// must not be negative; the calls here pass 0 or 1.
std::shared_ptr<Material> CreateSlimes::PreviewMaterial(int slot) const {
    Renderer* renderer = PreviewRenderer();
    if (!renderer) return nullptr;
    const auto& own = renderer->materials();
    return slot < static_cast<int>(own.size()) ? own[static_cast<size_t>(slot)] : nullptr;
}

}  // namespace squish
