/*
 * Forwards preferences to the current engine's store and adds integer lists, which the store keeps
 * as strings. A list becomes a block of one tag byte and four bytes per number, written as Base64;
 * reading reverses both layers and checks each. Text that fails a check is logged and read as an
 * empty list. Writer and reader must change together, or lists already stored stop loading.
 */
#include "slimes/player_prefs.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/engine.h"

namespace squish {

// The casts between int and uint32_t below keep each value's bits only if both are 32 bits wide.
static_assert(sizeof(int) == 4, "integer lists hold 32-bit elements");

namespace {

constexpr std::uint8_t kInt32ListTag = 1;  // the list-type tag of 32-bit integer lists
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

PreferenceStore& Store() { return Engine::Current().prefs(); }

// Each three bytes become four characters, and a shorter rest is filled up with '='. The reserved
// size is exact: 5 bytes give (5 + 2) / 3 * 4 = 8.
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The rest sits in the high bits, leaving the unused low bits zero, which DecodeBase64
        // insists on.
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// The inverse of kAlphabet; -1 marks a character outside it, '=' included.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict decoding: only the text EncodeBase64 would write for some bytes is accepted.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        // Only the last group may end in "=" or "==".
        int padding = 0;
        if (i + 4 == text.size() && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            const int s = Sextet(text[i + static_cast<size_t>(k)]);
            if (s < 0) return std::nullopt;  // also a '=' before the end
            // The four characters land at shifts 18, 12, 6 and 0, mirroring EncodeBase64.
            v |= static_cast<std::uint32_t>(s) << (18 - 6 * k);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(v));
        // Padding bits must be zero, so every list has exactly one text form.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
    }
    return out;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string PlayerPrefs::GetString(std::string_view key) { return Store().GetString(key); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

// The list {1} gives the bytes 1, 1, 0, 0, 0 and the text "AQEAAAA=". An empty list still has its
// tag byte and becomes "AQ==", so it differs from an empty string.
std::string PlayerPrefs::EncodeIntArray(std::span<const int> values) {
    std::vector<std::uint8_t> block;
    block.reserve(1 + 4 * values.size());
    block.push_back(kInt32ListTag);
    for (const int value : values) {
        // Shifts of the unsigned value give the little-endian bytes on any host.
        const auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    return EncodeBase64(block);
}

std::vector<int> PlayerPrefs::DecodeIntArray(std::string_view key, std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> block = DecodeBase64(text);
    // A valid block is the tag plus whole groups of four, so two numbers take 9 bytes. Empty text
    // decodes to no bytes and is rejected here for lack of a tag.
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        Log::Error("Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*block)[0] != kInt32ListTag) {
        Log::Error(std::string(key) + " is not a " + "Int32" + " array");
        return {};
    }
    std::vector<int> values;
    values.reserve((block->size() - 1) / 4);
    for (size_t offset = 1; offset < block->size(); offset += 4) {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= std::uint32_t{(*block)[offset + static_cast<size_t>(k)]} << (8 * k);
        values.push_back(static_cast<int>(u));  // two's complement (defined since C++20)
    }
    return values;
}

// The list shares its key with plain strings: GetString on this key returns the encoded text.
void PlayerPrefs::SetIntArray(std::string_view key, std::span<const int> values) {
    Store().SetString(key, EncodeIntArray(values));
}

// The default list stands in only for an absent key; a stored text that does not decode gives an
// empty list instead. A negative `defaultSize` counts as 0, since its cast to size_t would
// otherwise ask for an enormous vector.
std::vector<int> PlayerPrefs::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
    PreferenceStore& store = Store();
    if (!store.HasKey(key)) return std::vector<int>(static_cast<size_t>(std::max(defaultSize, 0)), defaultValue);
    return DecodeIntArray(key, store.GetString(key));
}

}  // namespace squish
