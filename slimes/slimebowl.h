// One bowl of the collection: the slime's picture tinted with its colour, its decoration, its
// name and, while a predefined slime is locked, a lock overlay with the price in coins.
#pragma once

#include <memory>
#include <span>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "slimes/user_slime_data.h"

namespace squish {

class Slimebowl : public Component {
public:
    static constexpr float kSlimePixelsPerUnit = 200.0f;       // of the slime picture's texture
    static constexpr float kDecorationPixelsPerUnit = 220.0f;  // of the decoration's texture
    static constexpr int kNameCharactersAtFullSize = 16;       // longer names get a smaller font

    Ref<Image> slimeImage;       // the slime picture (scene)
    Ref<Image> decorationImage;  // the decoration picture (scene)
    Ref<GameObject> lockScr;     // the lock overlay (scene)
    Ref<Text> price;             // the price in coins (scene)
    Ref<Text> slimeName;         // the slime's name, any UTF-8 (scene; optional)
    // The slime this bowl shows; none until set up. Shared with the list it came from, so that
    // unlocking it here unlocks that record too.
    std::shared_ptr<UserSlimeData> slimeObj;

    // Shows `slime`: the whole of `textureSlime` (none: a plain rectangle in the slime's colour)
    // tinted with "#" + colorCode, the decoration when `isDecorationOn`, the price, and the lock
    // overlay while the slime is locked.
    void SetSlimeObject(std::shared_ptr<UserSlimeData> slime, std::shared_ptr<Texture2D> textureSlime,
                        std::shared_ptr<Texture2D> textureDecoration, bool isDecorationOn);

    // The tap: an unlocked slime becomes the save file's selected slime and the play scene
    // "Scene" loads; a locked one is bought with coins through StaticScript::buyItem (the player
    // taps again to play). Does nothing when the save file gives nothing back or cannot be saved.
    void OnBtnClick();

    std::span<const Operation> Operations() const override {
        static constexpr Operation kOps[] = {SQUISH_OP(Slimebowl, OnBtnClick)};
        return kOps;
    }

private:
    int nameFontSize_ = 0;  // the name label's size as the scene set it; 0 until first set up
};

// The whole of `texture` as a sprite with its pivot in the centre; none without a texture.
[[nodiscard]] std::shared_ptr<Sprite> WholeTextureSprite(std::shared_ptr<Texture2D> texture, float pixelsPerUnit);

}  // namespace squish
