/*
 * Shows the coin balance, hides the share panel and turns the rendered screen into an image. Both
 * capture routines wait for the end of the frame and then call Capture, which replaces image;
 * CaptureAndSave goes on to encode it, write the file and show the label for a moment.
 * OnScreenShotClick has to run before the frame is drawn if the panel is to be missing from the
 * picture.
 */
#include "shell/picture_slime.h"

#include <ctime>
#include <string>

#include "platform/storage.h"
#include "shell/game_manager.h"
#include "shell/picture_slime_png.h"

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

void PictureSlime::Capture(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("PictureSlime: no capture of " + std::to_string(width) + " x " + std::to_string(height) + " px");
        return;
    }
    auto capture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, true);
    capture->name = "Screen Shot";
    capture->ReadPixels(Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    capture->Apply();
    // Assigned last, so a rejected size leaves the earlier image in place, and a holder of the old
    // pointer keeps its own picture.
    image = std::move(capture);
}

Routine PictureSlime::ShareScreenShot(int width, int height) {
    co_await EndOfFrame{};
    Capture(width, height);
}

Routine PictureSlime::CaptureAndSave() {
    co_await EndOfFrame{};
    Capture(engine().screen.width, engine().screen.height);
    if (!image || picturesFolder.empty()) co_return;
    // Two pictures in one second get -2, -3, ... rather than replacing the first.
    const std::string name = CaptureFileName(std::time(nullptr));
    std::string path = JoinPath(picturesFolder, name);
    // Taking size() - 4 characters cuts ".png", so the number lands before the extension; n runs
    // from 2 to 99.
    for (int n = 2; FileExists(path) && n < 100; ++n)
        path = JoinPath(picturesFolder, name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png");
    if (!WriteTextFile(path, EncodePng(*image))) co_return;  // the write said why, in one line
    lastSaved = path;
    Log::Info("PictureSlime: saved " + path);
    if (!savedLabel) co_return;
    savedLabel->SetActive(true);
    co_await Seconds{kSavedSeconds};
    // The label may have gone during the wait, so it is tested again.
    if (savedLabel) savedLabel->SetActive(false);
}

void PictureSlime::CaptureScreen() { StartCoroutine(CaptureAndSave()); }

}  // namespace squish
