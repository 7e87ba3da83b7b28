// The picture scene's controller: the coin balance every frame, the screenshot button that takes
// the share-image panel off the screen, the main-menu button, and the capture routine that copies
// the rendered screen into an image once the frame is drawn.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

class PictureSlime : public Component {
public:
    static constexpr std::string_view kMainMenuScene = "mainScene";

    Ref<Text> coinsText;               // the balance, in decimal digits
    Ref<GameObject> ShareImagePanel;   // hidden for screenshots
    std::shared_ptr<Texture2D> image;  // the last capture (none before the first)
    // Where CaptureScreen saves its pictures as PNG files (squish-YYYYMMDD-HHMMSS.png); empty:
    // captures are kept in `image` only. The picture scene sets PicturesFolder().
    std::string picturesFolder;
    Ref<GameObject> savedLabel;  // shown for kSavedSeconds after a picture is saved
    std::string lastSaved;       // path of the last picture saved
    static constexpr float kSavedSeconds = 1.5f;

    void Update() override;
    void OnScreenShotClick();
    void OnMainMenuClick();
    // Waits for the end of the frame, then reads the screen rectangle (0, 0, width, height) into a
    // new RGB image with mips, held in `image`. A size beyond the screen reads the part on it; the
    // rest stays black. A size below 1 makes no image (one error line).
    [[nodiscard]] Routine ShareScreenShot(int width, int height);
    // The screenshot button's second step: captures the whole screen at the end of this frame
    // and saves it in `picturesFolder`, showing `savedLabel` a moment. A failed write leaves its one
    // error line and shows nothing.
    void CaptureScreen();

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void Capture(int width, int height);
    [[nodiscard]] Routine CaptureAndSave();
};

}  // namespace squish
