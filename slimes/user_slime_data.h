// The slime records: `UserSlimeData` (one slime the player can pick), `UserSlimes` (the saved
// container, root of "CharacterData.txt") and `Slime` (one built-in slime of the jelly scene's
// switcher, scene data only), with the save file's text form.
//
// Names: the records, fields and operations of slimes/ are the game's own and are kept exactly
// as the game names them, spelling and case included (UserCreatedSlimes, slimeTexture, isLocked,
// StaticScript::_instance and buyItem, the preference keys of preference_keys.h). The records'
// member names are also the member names of the save file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slimes/slime_type.h"

namespace squish {

class Sprite;     // render.h
class Material;   // render.h
class AudioClip;  // audio.h

// A designed, predefined or selected slime. Members of the file in this order (without `Id`).
struct UserSlimeData {
    std::optional<int> Id;  // absent; never set, read or written to the file
    std::string slimeName = "Default Slime";
    std::string colorCode = "FF6F6FFF";        // hexadecimal RRGGBBAA without the leading "#"
    SlimeType slimeType = SlimeType::Classic;  // stored as its integer value
    int slimeTexture = 0;                      // designer button 0..7, or the unlock index
    int decorationItem = 1;                    // 0 none, k >= 1 decoration number k
    bool userCreated = true;                   // designed in the wizard
    int price = 1000;                          // coins to unlock a locked predefined slime
    bool isLocked = false;                     // predefined and not unlocked yet

    bool operator==(const UserSlimeData&) const = default;
};

// The save file's root. The container shares its records in memory; the file holds copies, so
// a loaded `SelectedSlime` is never the same record as a list entry.
struct UserSlimes {
    // The player's designed slimes, oldest first; nullopt = no list (a new container).
    std::optional<std::vector<std::shared_ptr<UserSlimeData>>> UserCreatedSlimes;
    // The slime the play scene shows next; null = no record (a new container).
    std::shared_ptr<UserSlimeData> SelectedSlime;

    // Compares the records' values, not their addresses.
    bool operator==(const UserSlimes& other) const;
};

// One built-in slime of the jelly scene; every field is set in the scene.
struct Slime {
    std::string name;                    // display name
    std::shared_ptr<Sprite> icon;        // picture on its button in the slime list
    std::shared_ptr<Material> material;  // given to the slime mesh
    bool requiresVIP = false;            // carried, read by nobody
    float bounceSpeed = 0.0f;            // soft-body bounce speed
    float stiffness = 0.0f;              // soft-body stiffness
    float pressure = 0.0f;               // press strength
    float targetElevation = 0.0f;        // press target elevation
    float follow = 0.0f;                 // follow factor of the press
    float maxFollow = 0.0f;              // maximum follow
    float aoe = 0.0f;                    // area of effect of the press
    float sum = 0.0f;                    // additive term of the press
    std::shared_ptr<AudioClip> loop;     // clip of the first squish sound source
    std::shared_ptr<AudioClip> release;  // clip of the second squish sound source
};

// ---- the save file's text form ------------------------------------------------------------
//
// One line of JSON, no white space, UTF-8 without byte-order mark or final line break:
//   {"UserCreatedSlimes":[...],"SelectedSlime":{"slimeName":"Default Slime","colorCode":
//   "FF6F6FFF","slimeType":0,"slimeTexture":0,"decorationItem":1,"userCreated":true,
//   "price":1000,"isLocked":false}}
// No list is written as [], no record (and a null list entry) as a new record's values.
// Strings escape the quote, the backslash and control characters; other characters are
// written as UTF-8, and each byte that is not part of well-formed UTF-8 as one U+FFFD, so the
// file always reads back.

[[nodiscard]] std::string WriteUserSlimes(const UserSlimes& data);

// Reads the text form. Accepts a leading byte-order mark, members in any order, unknown
// members (ignored, `Id` too) and null or missing members (a new record's value; a missing
// list reads as the empty list, a missing selection as a new record). The result always has a
// list and a selected record.
//
// nullopt, with the reason in `error`, when the text is not JSON, the root is not an object,
// or a known member has the wrong type (a number where text belongs, a fraction, a value out
// of the 32-bit range, a slime type outside 0..11): loading such a file would let the next
// save replace the player's slimes with defaults.
[[nodiscard]] std::optional<UserSlimes> ReadUserSlimes(std::string_view text, std::string& error);

}  // namespace squish
