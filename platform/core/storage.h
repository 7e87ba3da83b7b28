// Storage: the data folder, whole-file text I/O, and the preference store.
//
// Every file is replaced the same way: the new text goes to a temporary file of its own in the
// same folder ("<name>.tmp-" and 12 random letters and digits, created exclusively), is flushed
// to disk, and is renamed over the old file. A crash or a full disk in between leaves the old
// content whole, and two processes writing the same file never share a temporary: each file is
// always one writer's complete text, the last rename winning. Temporaries are never read; one
// that a crash left behind is removed by a later write of its file once it is 10 minutes old.
//
// A file that has to be kept aside (damaged preferences) is given the first free name of
// "<name>.corrupt", "<name>.corrupt.1", "<name>.corrupt.2", ..., taken exclusively, so an
// earlier one is never replaced, not even by another process doing the same at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace squish {

// ---- data folder ------------------------------------------------------------------------------

// $SQUISH_DATA_DIR as given; else $XDG_DATA_HOME/squish when XDG_DATA_HOME is an absolute path (a
// relative one is ignored, as the XDG base-directory rules say); else $HOME/.local/share/squish
// when HOME is an absolute path. Else empty: there is no folder to keep the game in, and never
// one under the folder the game was started in.
[[nodiscard]] std::string DefaultDataFolder();
// Creates the folder and its missing parents, syncing the folder above each one it creates so
// the new folder survives a crash; false (and one log line) on failure.
bool EnsureFolder(const std::string& folder);
// `folder` joined with `name` by the platform's separator.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);
[[nodiscard]] bool FileExists(const std::string& path);

// ---- whole-file text I/O ----------------------------------------------------------------------

// The most a whole-file read takes unless told otherwise: 16 MiB, far above any file the game
// writes, far below what would exhaust memory.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{16} << 20;  // bytes

// What ReadWholeFile found.
struct WholeFile {
    enum class Status {
        Read,     // `text` holds every byte of the file
        Missing,  // no file of that name
        Failed,   // refused or unreadable; `error` says why
    };
    Status status = Status::Missing;
    std::string text;
    std::string error;  // e.g. "a FIFO, not a regular file", "20000000 bytes, over the limit of 16777216"
};

// The whole file at `path`, logging nothing. Only a regular file of at most `maxBytes` bytes is
// read (a link to one is followed): a FIFO, a device, a folder or a socket is refused without
// waiting on it, and so is a larger file, before any of it is read.
[[nodiscard]] WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes = kDefaultReadLimit);
// The same as text: nothing, with one error line naming the file, when it is refused or cannot be
// read; a missing file gives nothing without a log line.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::string& path,
                                                      std::size_t maxBytes = kDefaultReadLimit);
// Replaces the file with `text` through a flushed temporary file of its own and a rename. False,
// with one error line naming the file, when any step fails; the old file is then untouched.
bool WriteTextFile(const std::string& path, std::string_view text);

// Moves the file at `path` to the first free name kept aside ("<path>.corrupt", ".corrupt.1",
// ...; see the top of this file), so a damaged file is kept whole and never replaces an earlier
// one. The new name, or empty when nothing could be moved (no file, no free name, no access).
[[nodiscard]] std::string KeepFileAside(const std::string& path);

// Test hook: makes the next writes fail after `bytes` bytes of the temporary file, as a full disk
// would. Negative turns it off.
void SetWriteFailureAfterBytes(long bytes);

// Called with the file's path each time WriteTextFile has replaced a file whole. A platform whose
// folder only lasts once it is flushed to somewhere else (the web page's browser storage) installs
// one to start that flush; nullptr removes it. Called on the thread that wrote, after the rename.
using FileWrittenHook = void (*)(const std::string& path);
void SetFileWrittenHook(FileWrittenHook hook);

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
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;  // 16 MiB: a larger file is damage

    // Reads the file in `folder` (empty: an in-memory store that never writes).
    // - A file that cannot be read (a FIFO, a device, a folder, over kMaxFileBytes) or is not a
    //   JSON object is moved aside as it is, one error line is logged, and the store starts empty.
    // - A member of another type (true, null, a list, 1.5, an integer beyond 32 bits) is dropped
    //   with one error line naming the key and the file; every other key keeps its value. A copy
    //   of the file as it was is kept aside first, and the store is dirty, so the next save
    //   writes the file without the dropped members.
    // When the file cannot be kept aside, the store logs so and never writes it this run.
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

    // What Parse found: whether `text` is a JSON object, and the members it dropped.
    struct ParseResult {
        bool isObject = false;
        std::vector<std::string> droppedKeys;  // in the file's order
        explicit operator bool() const { return isObject; }
    };

    // The file's text form, and reading it back (used by Save, the constructor and the fuzzer).
    [[nodiscard]] std::string Serialize() const;
    // Takes the integer and text members of the JSON object in `text` in place of the store's
    // values, dropping every other member. Text that is not a JSON object leaves the store
    // unchanged. Logs nothing: the caller knows which file the text came from.
    ParseResult Parse(std::string_view text);

private:
    using Value = std::variant<std::int32_t, std::string>;
    std::string folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool writes_ = true;  // false when a damaged file could not be kept aside: it is never replaced
};

}  // namespace squish
