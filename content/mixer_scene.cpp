// "SoundMixer": the ambient sound mixer. A title bar with the fade-out control, and a scrolling
// list whose first child is a heading and whose items (one card per sound: picture, name, volume
// slider and, while locked, an access button over the card) the mixer makes from the template
// below. An ad manager in test mode plays the access button's rewarded video.
#include <string>

#include "ads/ad_manager.h"
#include "content/ambient_pictures.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "sound/ambient_manager.h"
#include "sound/sound_container.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.14f, 0.16f, 0.27f, 1.0f};
constexpr Color kCard{0.97f, 0.96f, 0.99f, 1.0f};
constexpr Color kInk{0.22f, 0.20f, 0.32f, 1.0f};
constexpr Color kAccent{0.56f, 0.46f, 0.90f, 1.0f};
constexpr Color kLockShade{0.10f, 0.09f, 0.18f, 0.74f};
constexpr int kColumns = 4;
constexpr float kGap = 24.0f;                   // canvas units between cards and rows
constexpr float kHeadingHeight = 44.0f;         // canvas units
constexpr Vector2 kCardPixels{282.0f, 236.0f};  // the card's own sprite: its aspect sets the height

// Lays the list out each frame: the heading across the top, then the items in rows of kColumns,
// each given the column's width (the item sets its own height from that, see SoundContainer);
// the content grows to hold them so the scroll view scrolls over all of them.
class MixerListLayout : public Component {
public:
    float width = 1200.0f;  // canvas units

    void Update() override {
        Transform& list = transform();
        RectTransform& content = RectTransform::Of(gameObject());
        const float column = (width - kGap * static_cast<float>(kColumns - 1)) / static_cast<float>(kColumns);
        float y = 0.0f;
        float rowHeight = 0.0f;
        for (int p = 0; p < list.childCount(); ++p) {
            RectTransform& child = RectTransform::Of(list.GetChild(p).gameObject());
            child.anchorMin = child.anchorMax = {0.0f, 1.0f};
            child.pivot = {0.0f, 1.0f};
            if (p == 0) {
                child.sizeDelta = {width, kHeadingHeight};
                child.anchoredPosition = {0.0f, 0.0f};
                y = kHeadingHeight + kGap * 0.5f;
                continue;
            }
            const int slot = p - 1;
            if (slot % kColumns == 0 && slot > 0) {
                y += rowHeight + kGap;
                rowHeight = 0.0f;
            }
            child.sizeDelta.x = column;
            child.anchoredPosition = {static_cast<float>(slot % kColumns) * (column + kGap), -y};
            rowHeight = std::max(rowHeight, child.sizeDelta.y);
        }
        content.sizeDelta.y = y + rowHeight;
    }
};

// One card of the list: what the mixer's template makes under `parent`.
GameObject& MakeSoundCard(Engine& engine, Transform* parent) {
    ContentAssets& assets = ContentAssets::Get();
    RectTransform& card = CreateRect(engine, "Sound Card", *parent, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {282, 200});
    Image& face = card.gameObject().AddComponent<Image>();
    face.sprite = MakeRoundedRectSprite(static_cast<int>(kCardPixels.x), static_cast<int>(kCardPixels.y), 20);
    face.type = ImageType::Sliced;
    face.color = kCard;
    face.raycastTarget = false;
    SoundContainer& item = card.gameObject().AddComponent<SoundContainer>();

    RectTransform& picture =
        CreateRect(engine, "Picture", card.transform(), {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, -10}, {-20, 136});
    Image& image = picture.gameObject().AddComponent<Image>();
    image.sprite = assets.Panel();
    image.color = Color::White();
    image.preserveAspect = true;
    image.raycastTarget = false;
    item.soundImage = &image;

    item.soundNameText = &CreateLabel(engine, "Name", card.transform(), "", 24, TextAnchor::MiddleLeft, kInk,
                                      {0.5f, 1.0f}, {0, -168}, {250, 32});
    item.soundNameText->bold = true;

    RectTransform& speaker =
        CreateRect(engine, "Speaker", card.transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 34}, {26, 26});
    Image& speakerImage = speaker.gameObject().AddComponent<Image>();
    speakerImage.sprite = assets.Speaker();
    speakerImage.color = kAccent;
    speakerImage.raycastTarget = false;
    Slider& volume = CreateSlider(engine, "Volume", card.transform(), {0.5f, 0.0f}, {18, 34}, {210, 30}, kAccent, 0.0f);
    if (Transform* track = volume.transform().Find("Background")) {  // the kit's track suits dark panels only
        if (Image* trackImage = track->gameObject().GetComponent<Image>()) trackImage->color = {0.82f, 0.80f, 0.92f, 1};
    }
    item.volumeSlider = &volume;

    RectTransform& lock = CreateRect(engine, "Access", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& shade = lock.gameObject().AddComponent<Image>();
    shade.sprite = face.sprite;
    shade.type = ImageType::Sliced;
    shade.color = kLockShade;
    Button& access = lock.gameObject().AddComponent<Button>();
    access.targetGraphic = &shade;
    item.vipAccessButton = &access;
    RectTransform& padlock =
        CreateRect(engine, "Padlock", lock.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 44}, {56, 56});
    Image& padlockImage = padlock.gameObject().AddComponent<Image>();
    padlockImage.sprite = MakeLockSprite(64);
    padlockImage.raycastTarget = false;
    Text& hint = CreateLabel(engine, "Hint", lock.transform(), "Watch a video to unlock", 20, TextAnchor::MiddleCenter,
                             Color::White(), {0.5f, 0.5f}, {0, -8}, {260, 30});
    hint.raycastTarget = false;
    return card.gameObject();
}

}  // namespace

void BuildSoundMixerScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    CreateCamera(engine, "Main Camera", {0, 0, -10}, Quaternion::Identity(), 60.0f, kBackdrop);
    ConfigureAdManager(engine.CreateObject("Ad Manager").AddComponent<AdManager>());

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    CreateLabel(engine, "Title", ui, "Ambient Mixer", 40, TextAnchor::MiddleLeft, Color::White(), {0.0f, 1.0f},
                {300.0f, -52.0f}, {520.0f, 60.0f})
        .bold = true;

    // ---- the list
    RectTransform& view = CreateRect(engine, "Sound List", ui, {0, 0}, {1, 1}, {0.5f, 1.0f}, {0, -100}, {-80, -164});
    view.gameObject().AddComponent<RectMask2D>();
    Image& viewHit = view.gameObject().AddComponent<Image>();  // takes the drags between the cards
    viewHit.color = {0, 0, 0, 0};
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    RectTransform& content =
        CreateRect(engine, "Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, 560});
    scroll.content = &content;
    content.gameObject().AddComponent<MixerListLayout>().width = 1200.0f;
    CreateLabel(engine, "Heading", content.transform(),
                "Blend the sounds you like. A locked one opens with a short video.", 22, TextAnchor::MiddleLeft,
                {0.80f, 0.80f, 0.92f, 1.0f}, {0, 1}, {0, 0}, {1200, kHeadingHeight});

    // ---- the mixer
    GameObject& mixerObject = engine.CreateObject("Ambient Sounds");
    AmbientManager& mixer = mixerObject.AddComponent<AmbientManager>();
    for (int n = 0; n < kAmbientSoundCount; ++n) {
        const auto sound = static_cast<AmbientSound>(n);
        mixer.clips.push_back(assets.AmbientLoop(sound));
        mixer.clipsNames.emplace_back(AmbientSoundName(sound));
        mixer.soundSprites.push_back(MakeAmbientPicture(sound));
        mixer.requiresVIPAccess.push_back(true);
    }
    mixer.soundsParentContent = &content;
    mixer.soundContainerPrefab = MakeSoundCard;

    // ---- the fade-out control
    RectTransform& clear =
        CreateRect(engine, "Fade Out", ui, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-40.0f, -52.0f}, {200, 52});
    Image& clearFace = clear.gameObject().AddComponent<Image>();
    clearFace.sprite = assets.Panel();
    clearFace.type = ImageType::Sliced;
    clearFace.color = kAccent;
    Button& clearButton = clear.gameObject().AddComponent<Button>();
    clearButton.targetGraphic = &clearFace;
    clearButton.onClick.AddListener(OperationCall(mixer, "ClearSounds"));
    CreateLabel(engine, "Fade Out Label", clear.transform(), "Fade out", 24, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0, 0}, {200, 52})
        .raycastTarget = false;

    // ---- the way home: a button left of the fade-out control and the back key
    RectTransform& back =
        CreateRect(engine, "Home", ui, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-260.0f, -52.0f}, {140, 52});
    Image& backFace = back.gameObject().AddComponent<Image>();
    backFace.sprite = assets.Panel();
    backFace.type = ImageType::Sliced;
    backFace.color = {0.42f, 0.46f, 0.70f, 1.0f};
    Button& backButton = back.gameObject().AddComponent<Button>();
    backButton.targetGraphic = &backFace;
    backButton.onClick.AddListener([&engine] { engine.LoadScene("mainScene"); });
    CreateLabel(engine, "Home Label", back.transform(), "Home", 24, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0, 0}, {140, 52})
        .raycastTarget = false;
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "mainScene";
}

}  // namespace squish
