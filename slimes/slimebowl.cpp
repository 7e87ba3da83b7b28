/*
 * Fills one bowl's widgets from a slime record and handles the tap on it. SetSlimeObject stores
 * the record that OnBtnClick later reads, so a bowl must be set up before it can be tapped to any
 * effect. An unlocked slime goes through the save file to the play scene; a locked one goes
 * through the shop, which takes the coins and leaves the save file alone.
 */
#include "slimes/slimebowl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "slimes/save_slime_data.h"
#include "slimes/static_script.h"

namespace squish {

namespace {

// Code points of UTF-8 text: every byte that does not continue a character starts one.
int CountCharacters(const std::string& utf8) {
    int n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

std::shared_ptr<Sprite> WholeTextureSprite(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

void Slimebowl::SetSlimeObject(std::shared_ptr<UserSlimeData> slime, std::shared_ptr<Texture2D> textureSlime,
                               std::shared_ptr<Texture2D> textureDecoration, bool isDecorationOn) {
    slimeObj = std::move(slime);
    if (!slimeObj) {
        Log::Error("Slime bowl " + gameObject().name + " was given no slime");
        return;
    }
    if (slimeImage) {
        slimeImage->sprite = WholeTextureSprite(std::move(textureSlime), kSlimePixelsPerUnit);
        slimeImage->color = ParseColorCode("#" + slimeObj->colorCode);
    }
    if (decorationImage) {
        decorationImage->gameObject().SetActive(isDecorationOn);
        // When the decoration is off, the previous sprite stays assigned, unseen because its
        // object is inactive.
        if (isDecorationOn)
            decorationImage->sprite = WholeTextureSprite(std::move(textureDecoration), kDecorationPixelsPerUnit);
    }
    if (price) price->text = std::to_string(slimeObj->price);
    // The scene's font size is kept from the first set-up, since a later one may find the label
    // already shrunk.
    if (slimeName) {
        // Names run up to 24 characters; past kNameCharactersAtFullSize the label shrinks so the
        // whole name stays on the bowl.
        if (nameFontSize_ == 0) nameFontSize_ = slimeName->fontSize;
        // Counts code points, not bytes, so accented names do not shrink early. At size 40, 20
        // characters give 40 * 16 / 20 = 32; from 32 characters on, the floor of 20 applies.
        const int characters = CountCharacters(slimeObj->slimeName);
        slimeName->fontSize = characters <= kNameCharactersAtFullSize
                                  ? nameFontSize_
                                  : std::max(nameFontSize_ / 2, nameFontSize_ * kNameCharactersAtFullSize / characters);
        slimeName->text = slimeObj->slimeName;
    }
    if (lockScr) lockScr->SetActive(slimeObj->isLocked);
}

void Slimebowl::OnBtnClick() {
    // Loaded afresh so that saving the selection writes the designed slimes back with it. A failed
    // load ends the tap for a locked slime too.
    SaveSlimeData::LoadResult loaded = SaveSlimeData::LoadSlimes();
    if (!loaded.loaded()) return;
    if (!slimeObj) {
        Log::Error("User SLime Object is null");
        return;
    }
    if (!slimeObj->isLocked) {
        UserSlimes& container = loaded.slimes;
        container.SelectedSlime = std::make_shared<UserSlimeData>(*slimeObj);
        if (!SaveSlimeData::SaveSlimes(container)) return;  // the error names the file
        engine().LoadScene("Scene");
        return;
    }
    StaticScript* shop = StaticScript::_instance.get();
    if (!shop) {
        Log::Error("Slime bowl " + gameObject().name + ": no StaticScript in the scene to buy the slime with");
        return;
    }
    if (shop->buyItem(slimeObj->slimeTexture, slimeObj->price)) {
        if (lockScr) lockScr->SetActive(false);
        slimeObj->isLocked = false;
    }
}

}  // namespace squish
