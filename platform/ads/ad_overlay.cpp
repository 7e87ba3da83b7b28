#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <utility>

namespace squish {

namespace {

// Colours of the house ads: the toy's own dark teal backdrop and a soft slime green.
constexpr Color kBackdrop{0.04f, 0.08f, 0.10f, 0.92f};
constexpr Color kPlainPicture{0.45f, 0.85f, 0.55f, 1.0f};
constexpr Color kCloseFace{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kBarBack{1.0f, 1.0f, 1.0f, 0.25f};
constexpr Color kBarFill{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kBannerColor{0.12f, 0.20f, 0.28f, 1.0f};

constexpr const char* kInterstitialText = "Squish: new slimes every week. Tap to see them!";
constexpr const char* kVideoText = "Rewarded video: watch to the end for your reward";
constexpr const char* kBannerText = "Squish - squeeze a slime today";

struct Place {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;  // canvas units from the anchors' reference point
    Vector2 size;      // canvas units added to the anchors' span
};

GameObject& MakeElement(Engine& engine, const char* name, Transform& parent, const Place& place) {
    GameObject& object = engine.CreateObject(name, &parent);
    RectTransform& rect = RectTransform::Of(object);
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

Canvas& MakeCanvas(Engine& engine, const char* name, Transform& parent, int sortingOrder, float matchWidthOrHeight) {
    GameObject& object = engine.CreateObject(name, &parent);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = matchWidthOrHeight;
    return canvas;
}

Text& MakeText(Engine& engine, const char* name, Transform& parent, const Place& place, const char* text, int fontSize,
               Color color) {
    Text& label = MakeElement(engine, name, parent, place).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}

AdOverlay::~AdOverlay() {
    if (GameObject* root = root_.get()) engine_.Destroy(*root);
}

GameObject& AdOverlay::Root() {
    if (GameObject* root = root_.get()) return *root;
    GameObject& root = engine_.CreateObject(kRootName);
    engine_.DontDestroyOnLoad(root);
    root_ = Ref<GameObject>(&root);
    return root;
}

// A full-screen ad's canvas object is active only while the ad is up: an inactive object's
// components drop out of every look-up the engine and the renderer make each frame, so the
// overlay costs the frames nothing between ads (the switch is one walk of its two dozen
// components at a show and a close). The banner, up most of the time, switches its canvas.

// ---- the full-screen ads: one canvas over the whole screen, laid out for 1280 x 720 and scaled
// by the screen's width or height, whichever is shorter against the reference, so every part
// stays on a screen of any shape (a portrait phone as well as a wide one).

void AdOverlay::FitFullScreen() {
    const Screen& s = engine_.screen;
    bool narrower = static_cast<float>(s.width) * 720.0f < static_cast<float>(s.height) * 1280.0f;
    fullScreen_->matchWidthOrHeight = narrower ? 0.0f : 1.0f;
}

void AdOverlay::BuildFullScreen() {
    if (fullScreen_) return;
    Canvas& canvas = MakeCanvas(engine_, "AdFullScreen", Root().transform(), kFullScreenSortingOrder, 1.0f);
    fullScreen_ = Ref<Canvas>(&canvas);
    Transform& top = canvas.transform();

    Image& blocker =
        MakeElement(engine_, "Blocker", top, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Image>();
    blocker.color = kBackdrop;
    blocker.raycastTarget = true;  // the interface below gets no touch while the ad is up
    blocker_ = Ref<Image>(&blocker);

    GameObject& pictureObject =
        MakeElement(engine_, "Picture", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {720, 405}});
    Image& picture = pictureObject.AddComponent<Image>();
    picture.preserveAspect = true;
    picture_ = Ref<Image>(&picture);
    Button& pictureButton = pictureObject.AddComponent<Button>();
    pictureButton.targetGraphic = Ref<Graphic>(&picture);
    pictureButton.onClick.AddListener([this] { PressPicture(); });
    pictureButton_ = Ref<Button>(&pictureButton);

    caption_ =
        Ref<Text>(&MakeText(engine_, "Caption", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, -190}, {900, 60}},
                            kInterstitialText, 32, Color::White()));

    GameObject& closeObject = MakeElement(engine_, "Close", top, {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}});
    Image& closeFace = closeObject.AddComponent<Image>();
    closeFace.color = kCloseFace;
    Button& close = closeObject.AddComponent<Button>();
    close.targetGraphic = Ref<Graphic>(&closeFace);
    close.onClick.AddListener([this] { PressClose(); });
    closeButton_ = Ref<Button>(&close);
    MakeText(engine_, "Label", closeObject.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "X", 40,
             Color{0.1f, 0.1f, 0.1f, 1.0f});

    GameObject& back = MakeElement(engine_, "Progress", top, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-160, 16}});
    Image& backImage = back.AddComponent<Image>();
    backImage.color = kBarBack;
    backImage.raycastTarget = false;
    progressBack_ = Ref<GameObject>(&back);
    Image& bar = MakeElement(engine_, "Bar", back.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                     .AddComponent<Image>();
    bar.color = kBarFill;
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;
    progressBar_ = Ref<Image>(&bar);

    canvas.gameObject().SetActive(false);
}

void AdOverlay::ShowPicture() {
    Image& picture = *picture_;
    if (!houseAdPicture && makeHouseAdPicture) houseAdPicture = std::exchange(makeHouseAdPicture, nullptr)();
    if (houseAdPicture != pictureShown_) {
        pictureShown_ = houseAdPicture;
        picture.sprite = houseAdPicture ? Sprite::Create(houseAdPicture,
                                                         Rect{0.0f, 0.0f, static_cast<float>(houseAdPicture->width()),
                                                              static_cast<float>(houseAdPicture->height())})
                                        : nullptr;
    }
    picture.color = houseAdPicture ? Color::White() : kPlainPicture;
}

bool AdOverlay::ShowInterstitial(std::function<void()> onClick, std::function<void()> onClose) {
    if (mode_ != Mode::None) return false;
    BuildFullScreen();
    ShowPicture();
    FitFullScreen();
    mode_ = Mode::Interstitial;
    shownAt_ = engine_.time.unscaledTime;
    onClick_ = std::move(onClick);
    onClose_ = std::move(onClose);
    caption_->text = kInterstitialText;
    closeButton_->gameObject().SetActive(false);  // appears after kInterstitialCloseDelay
    progressBack_->SetActive(false);
    fullScreen_->gameObject().SetActive(true);
    return true;
}

bool AdOverlay::ShowVideo(bool playerSkips, std::function<void(bool)> onEnd) {
    if (mode_ != Mode::None) return false;
    BuildFullScreen();
    ShowPicture();
    FitFullScreen();
    mode_ = Mode::Video;
    shownAt_ = engine_.time.unscaledTime;
    playerSkips_ = playerSkips;
    onEnd_ = std::move(onEnd);
    caption_->text = kVideoText;
    closeButton_->gameObject().SetActive(true);  // pressed before the end, it forfeits the reward
    progressBack_->SetActive(true);
    progressBar_->fillAmount = 0.0f;
    fullScreen_->gameObject().SetActive(true);
    return true;
}

void AdOverlay::EndFullScreen() {
    mode_ = Mode::None;
    if (Canvas* canvas = fullScreen_.get()) canvas->gameObject().SetActive(false);
}

void AdOverlay::Dismiss() {
    EndFullScreen();
    onClick_ = nullptr;
    onClose_ = nullptr;
    onEnd_ = nullptr;
}

void AdOverlay::PressPicture() {
    if (mode_ == Mode::Interstitial && onClick_) onClick_();
}

void AdOverlay::PressClose() {
    if (mode_ == Mode::Interstitial) {
        EndFullScreen();
        if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
        onClick_ = nullptr;
    } else if (mode_ == Mode::Video) {
        EndFullScreen();
        if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd(false);
    }
}

void AdOverlay::Step(float unscaledTime) {
    if (mode_ == Mode::None) return;
    FitFullScreen();  // the window may have changed shape
    float shown = unscaledTime - shownAt_;
    if (mode_ == Mode::Interstitial) {
        if (shown >= kInterstitialCloseDelay && !closeButton_->gameObject().activeSelf())
            closeButton_->gameObject().SetActive(true);
        return;
    }
    progressBar_->fillAmount = std::min(shown / kVideoLength, 1.0f);
    bool skipped = playerSkips_ && shown >= kPlayerSkipsAfter;
    if (skipped || shown >= kVideoLength) {
        EndFullScreen();
        if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd(!skipped);
    }
}

// ---- the banner: a strip across the bottom, full width, kBannerHeight at the 720-high
// reference (its canvas scales with the screen's height).

void AdOverlay::BuildBanner() {
    if (banner_) return;
    Canvas& canvas = MakeCanvas(engine_, "AdBanner", Root().transform(), kBannerSortingOrder, 1.0f);
    banner_ = Ref<Canvas>(&canvas);
    GameObject& strip =
        MakeElement(engine_, "Strip", canvas.transform(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight}});
    Image& image = strip.AddComponent<Image>();
    image.color = kBannerColor;
    bannerStrip_ = Ref<Image>(&image);
    MakeText(engine_, "Label", strip.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kBannerText, 24,
             Color::White());
    canvas.SetEnabled(false);
}

void AdOverlay::ShowBanner() {
    BuildBanner();
    banner_->SetEnabled(true);
}

void AdOverlay::HideBanner() {
    if (Canvas* canvas = banner_.get()) canvas->SetEnabled(false);
}

bool AdOverlay::bannerShown() const {
    Canvas* canvas = banner_.get();
    return canvas && canvas->enabled();
}

}  // namespace squish
