#include "shell/picture_slime.h"

#include <string>

#include "shell/game_manager.h"

namespace squish {

namespace {
constexpr Operation kOps[] = {SQUISH_OP(PictureSlime, OnScreenShotClick), SQUISH_OP(PictureSlime, OnMainMenuClick),
                              SQUISH_OP(PictureSlime, CaptureScreen)};
}  // namespace

std::span<const Operation> PictureSlime::Operations() const { return kOps; }

void PictureSlime::Update() {
    if (coinsText) coinsText->text = std::to_string(CoinBalance(engine()));
}

void PictureSlime::OnScreenShotClick() {
    if (ShareImagePanel) ShareImagePanel->SetActive(false);
}

void PictureSlime::OnMainMenuClick() { engine().LoadScene(kMainMenuScene); }

Routine PictureSlime::ShareScreenShot(int width, int height) {
    co_await EndOfFrame{};
    if (width < 1 || height < 1) {
        Log::Error("PictureSlime: no capture of " + std::to_string(width) + " x " + std::to_string(height) + " px");
        co_return;
    }
    auto capture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, true);
    capture->name = "Screen Shot";
    capture->ReadPixels(Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    capture->Apply();
    image = std::move(capture);
}

void PictureSlime::CaptureScreen() { StartCoroutine(ShareScreenShot(engine().screen.width, engine().screen.height)); }

}  // namespace squish
