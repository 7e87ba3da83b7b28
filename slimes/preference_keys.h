// Every key the game keeps in the preference store, with its type and the value an absent key
// reads as. Keys are case-sensitive: "RateUs" and "rate" are two keys.
#pragma once

#include <string>
#include <string_view>

namespace squish::keys {

// integer, default 0: the coin balance. Earned +5 by the coin earner, +n / +300 by the wallet;
// `StaticScript::buyItem` takes the price off.
inline constexpr std::string_view kCoins = "coins";
// integer list (see PlayerPrefs::SetIntArray), default the empty list: texture indices of the
// predefined slimes unlocked with coins. [0] on the collection's first start; `buyItem` appends.
inline constexpr std::string_view kPurchasedItem = "PurchasedItem";
// integer, default 0: 1 once the collection has stored the first "PurchasedItem" list.
inline constexpr std::string_view kUnLock = "unLock";
// integer, no reader: 888 each time the designer saves a slime.
inline constexpr std::string_view kFirstTime = "FirstTime";
// integer, default 0: 1 sound on, 0 off. 1 at every launch (splash), then the sound buttons.
inline constexpr std::string_view kSounds = "sounds";
// integer, default 0: 1 while the main menu's back-key dialog is open.
inline constexpr std::string_view kEscBtn = "escbtn";
// integer, default 0: 1 once the player went to the store page to rate; then never prompt.
inline constexpr std::string_view kRateUs = "RateUs";
// integer, no reader: 1 when the main menu sent the player to rate.
inline constexpr std::string_view kRate = "rate";
// integer, no reader: 1 when the player accepted the privacy policy.
inline constexpr std::string_view kPolicy = "policy";
// integer, default 0: 1 once the consent panel was closed; it is then removed at start.
inline constexpr std::string_view kGDPR = "GDPR";
// integer, no reader: 1 while the rewarded-video pause panel is open, 0 when play resumes.
inline constexpr std::string_view kPause = "pause";
// text, default "": the promotion banner is shown or hidden only when the text is "YES".
inline constexpr std::string_view kCanShowPromotionBanner = "CanShowPromotionBanner";
// integer, default 0: "SOUNDUNLOCKED" + i is 1 once ambient sound i was unlocked.
inline constexpr std::string_view kSoundUnlockedPrefix = "SOUNDUNLOCKED";

// "SOUNDUNLOCKED" followed by the decimal digits of `index` ("SOUNDUNLOCKED3").
[[nodiscard]] inline std::string SoundUnlockedKey(int index) {
    return std::string(kSoundUnlockedPrefix) + std::to_string(index);
}

// Besides these, the rewarded-video helpers read integers (default 0) under the names of scene
// objects: 1 under an object's name means its video was watched.

}  // namespace squish::keys
