// The preference store as the game uses it: typed reads with defaults, writes, and integer
// lists kept as one text value. Thin calls on the running engine's store (Engine::Current()),
// which writes itself to disk at the end of every frame in which something changed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace squish {

class PlayerPrefs {
public:
    // The stored integer; `defaultValue` when the key is absent (or holds a text).
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // The stored text; "" when the key is absent (or holds an integer).
    [[nodiscard]] static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    // Removes every key of the app.
    static void DeleteAll();

    // ---- integer lists
    //
    // A list is stored as the standard Base64 text ('+', '/', '=' padding, no line breaks) of
    // one block: a tag byte 1 (a list of 32-bit integers), then each element as four bytes,
    // two's complement, least significant byte first, in list order. [] is "AQ==", [0, 3] is
    // "AQAAAAADAAAA".

    // Stores `values` under `key` as one text value.
    static void SetIntArray(std::string_view key, std::span<const int> values);
    // When the key is absent: `defaultSize` elements of `defaultValue`. Otherwise the decoded
    // list, or the empty list after one error line when the stored text is damaged.
    [[nodiscard]] static std::vector<int> GetIntArray(std::string_view key, int defaultValue = 0, int defaultSize = 0);

    // The text form of a list.
    [[nodiscard]] static std::string EncodeIntArray(std::span<const int> values);
    // The list in `text`, stored under `key`. Damaged text gives the empty list and one error:
    //   - text that is not canonical Base64 (a length that is not a multiple of 4, a character
    //     outside the alphabet, misplaced padding, padding bits that are not zero) or a block
    //     whose length is not 1 + 4n: "Corrupt preference file for " + key;
    //   - a block of the right length whose tag is not 1: key + " is not a Int32 array".
    // The length is checked before the tag.
    [[nodiscard]] static std::vector<int> DecodeIntArray(std::string_view key, std::string_view text);
};

}  // namespace squish
