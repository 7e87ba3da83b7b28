// Storage: the data folder, whole-file text I/O, and the preference store.
//
// Every file is replaced the same way: the new text goes to a temporary file in the same folder,
// is flushed to disk, and is renamed over the old file. A crash or a full disk in between leaves
// the old content whole.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace squish {

// ---- data folder ------------------------------------------------------------------------------

// $SQUISH_DATA_DIR, else $XDG_DATA_HOME/squish, else ~/.local/share/squish.
[[nodiscard]] std::string DefaultDataFolder();
// Creates the folder and its parents when missing; false (and one log line) on failure.
bool EnsureFolder(const std::string& folder);
// `folder` joined with `name` by the platform's separator.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);
[[nodiscard]] bool FileExists(const std::string& path);

// ---- whole-file text I/O ----------------------------------------------------------------------

// The whole file; nothing (and one error line naming the file) when it cannot be read.
// A missing file gives nothing without a log line.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file with `text` through a flushed temporary file and a rename. False, with one
// error line naming the file, when any step fails; the old file is then untouched.
bool WriteTextFile(const std::string& path, std::string_view text);

// Test hook: makes the next writes fail after `bytes` bytes of the temporary file, as a full disk
// would. Negative turns it off.
void SetWriteFailureAfterBytes(long bytes);

// ---- integers in JSON files -------------------------------------------------------------------

// A JSON number in the forms a JSON reader keeps it: a signed or an unsigned 64-bit integer for
// a number written as digits alone, a double for one written with a fraction or an exponent (and
// for digits beyond 64 bits).
using JsonNumber = std::variant<std::int64_t, std::uint64_t, double>;

// The value of an integer member of the game's JSON files (the preference file, the save file):
// the number when it is an integer in [INT32_MIN, INT32_MAX], else nothing. A double is never
// one, 1.0 and 1e3 included: the game writes its integers as digits, so a fraction or an
// exponent there is damage, and reading it as a value would let the next save write it over.
[[nodiscard]] std::optional<std::int32_t> Int32FromJsonNumber(const JsonNumber& number);

// ---- preference store -------------------------------------------------------------------------

// Typed values (32-bit integers, texts) under case-sensitive keys. Kept in "preferences.json" in
// the data folder as one JSON object: a number is an integer value, a string a text value.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Reads the file in `folder` (empty: an in-memory store that never writes). A file that does
    // not parse is moved aside with a ".corrupt" suffix, one error line is logged, and the store
    // starts empty.
    explicit PreferenceStore(std::string folder = {});

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last write. False when the write failed
    // (the store stays dirty and tries again next time).
    bool Save();
    [[nodiscard]] bool dirty() const { return dirty_; }
    [[nodiscard]] std::string path() const;

    // The file's text form, and reading it back (used by Save, the constructor and the fuzzer).
    [[nodiscard]] std::string Serialize() const;
    // False when `text` is not a JSON object of numbers and strings; the store is then unchanged.
    bool Parse(std::string_view text);

private:
    using Value = std::variant<std::int32_t, std::string>;
    std::string folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace squish
