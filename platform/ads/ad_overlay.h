// What the simulated networks show the player, built from the interface layer on a persistent
// object above every scene: the interstitial (a house ad and a close button that appears after
// kInterstitialCloseDelay), the rewarded video (kVideoLength of progress bar and a close button
// that ends it early) and the banner strip at the bottom. While a full-screen ad is up, a
// raycast-target image over the whole screen takes the interface's touches; nothing is paused.
// Its timers run in unscaled time, so a game paused with timeScale 0 still sees its ads end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace squish {

class AdOverlay {
public:
    static constexpr float kInterstitialCloseDelay = 3.0f;  // s before the close button appears
    static constexpr float kVideoLength = 5.0f;             // s of rewarded video
    static constexpr float kPlayerSkipsAfter = 1.0f;        // s into a video the skipping player closes it
    static constexpr float kBannerHeight = 50.0f;           // px at the 720-high reference resolution
    static constexpr int kFullScreenSortingOrder = 32000;   // above every canvas of the game
    static constexpr int kBannerSortingOrder = 31000;       // above the game, below a full-screen ad
    static constexpr const char* kRootName = "AdOverlay";

    explicit AdOverlay(Engine& engine);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // The house ad's picture (the content gives it one of the toy's textures); none: a plain colour.
    std::shared_ptr<Texture2D> houseAdPicture;
    // Makes houseAdPicture when the first full-screen ad needs it and none is set, so a picture
    // no session may show costs nothing at start-up.
    std::function<std::shared_ptr<Texture2D>()> makeHouseAdPicture;

    // Covers the screen with the house ad. `onClick`: the player pressed the picture; `onClose`:
    // the close button. False (and nothing shown) while another full-screen ad is up.
    bool ShowInterstitial(std::function<void()> onClick, std::function<void()> onClose);
    // Plays a video. `onEnd(finished)`: true after kVideoLength, false when closed early (by the
    // player, or at kPlayerSkipsAfter when `playerSkips`). False while another is up.
    bool ShowVideo(bool playerSkips, std::function<void(bool finished)> onEnd);
    void ShowBanner();
    void HideBanner();
    // Takes the full-screen ad down without calling its callbacks (its owner is going away).
    void Dismiss();

    [[nodiscard]] bool fullScreenShown() const { return mode_ != Mode::None; }
    [[nodiscard]] bool videoShown() const { return mode_ == Mode::Video; }
    [[nodiscard]] bool bannerShown() const;

    // Main thread, once a frame: the close button's delay, the video's progress and its end.
    void Step(float unscaledTime);

    // The elements, for tests that check the layout and press the buttons; none until first shown.
    [[nodiscard]] Canvas* fullScreenCanvas() const { return fullScreen_.get(); }
    [[nodiscard]] Canvas* bannerCanvas() const { return banner_.get(); }
    [[nodiscard]] Image* blocker() const { return blocker_.get(); }
    [[nodiscard]] Image* picture() const { return picture_.get(); }
    [[nodiscard]] Text* caption() const { return caption_.get(); }
    [[nodiscard]] Button* closeButton() const { return closeButton_.get(); }
    [[nodiscard]] Image* progressBar() const { return progressBar_.get(); }  // Filled, fillAmount = played share
    [[nodiscard]] Image* bannerStrip() const { return bannerStrip_.get(); }

private:
    enum class Mode { None, Interstitial, Video };
    void BuildFullScreen();
    void BuildBanner();
    void EndFullScreen();
    void FitFullScreen();
    void ShowPicture();
    void PressClose();
    void PressPicture();
    GameObject& Root();

    Engine& engine_;
    Ref<GameObject> root_;
    Ref<Canvas> fullScreen_;
    Ref<Image> blocker_;
    Ref<Image> picture_;
    Ref<Button> pictureButton_;
    Ref<Text> caption_;
    Ref<Button> closeButton_;
    Ref<GameObject> progressBack_;
    Ref<Image> progressBar_;
    Ref<Canvas> banner_;
    Ref<Image> bannerStrip_;
    Mode mode_ = Mode::None;
    float shownAt_ = 0.0f;  // s of unscaled time
    bool playerSkips_ = false;
    std::function<void()> onClick_;
    std::function<void()> onClose_;
    std::function<void(bool)> onEnd_;
    std::shared_ptr<Texture2D> pictureShown_;  // the texture the picture's sprite was cut from
};

}  // namespace squish
