#include "platform/core/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace squish {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Bytes the temporary file may take before writes fail; negative = no limit (test hook).
long writeFailureAfterBytes = -1;
std::atomic<FileWrittenHook> fileWrittenHook{nullptr};

// A temporary's name: the file's name, ".tmp-", then kTemporaryLetters of kTemporaryAlphabet.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryLetters = 12;  // 36^12 names: two writers never draw the same one
constexpr std::string_view kTemporaryAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
// A temporary this old belongs to no live write (a write takes milliseconds): a crash left it.
constexpr std::time_t kStaleTemporarySeconds = 10 * 60;
// Names kept aside: ".corrupt", then ".corrupt.1" up to ".corrupt.999".
constexpr int kAsideNames = 1000;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string ParentFolder(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

std::string Why(int error) { return std::strerror(error); }

// Writes all of `text` to `fd`, honouring the failure hook. False with errno set on failure.
bool WriteAll(int fd, std::string_view text) {
    size_t written = 0;
    while (written < text.size()) {
        size_t chunk = text.size() - written;
        if (writeFailureAfterBytes >= 0) {
            const size_t allowed = static_cast<size_t>(writeFailureAfterBytes);
            if (written >= allowed) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, allowed - written);
        }
        const ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename or a new entry durable. Best effort: some file systems refuse to sync a
// folder, and the entry is complete either way.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Creates `folder` and its missing parents, top down, syncing the folder above each one created.
// False with `error` set on failure.
bool MakeFolders(const std::string& folder, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    size_t end = 0;
    do {
        end = folder.find('/', end + 1);
        const std::string prefix = folder.substr(0, end);
        if (::mkdir(prefix.c_str(), 0777) == 0) {
            SyncFolder(ParentFolder(prefix));
        } else if (errno != EEXIST) {
            error = Why(errno);
            return false;
        } else if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = prefix + " is not a folder";
            return false;
        }
    } while (end != std::string::npos);
    return true;
}

// Creates a temporary of its own for `path`, exclusively, beside it; its name goes to `temp`.
// The open file, or -1 with errno set.
int CreateTemporary(const std::string& path, std::string& temp) {
    std::random_device device;  // fresh bits in every process, also after a fork
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = std::uint64_t{device()} << 32 ^ device();
        std::string name = path;
        name += kTemporaryMark;
        for (size_t i = 0; i < kTemporaryLetters; ++i, bits /= kTemporaryAlphabet.size())
            name += kTemporaryAlphabet[bits % kTemporaryAlphabet.size()];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            temp = std::move(name);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;  // errno is EEXIST
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + kTemporaryMark.size() + kTemporaryLetters) return false;
    if (!entry.starts_with(name) || entry.substr(name.size(), kTemporaryMark.size()) != kTemporaryMark) return false;
    return std::all_of(entry.end() - kTemporaryLetters, entry.end(),
                       [](char c) { return kTemporaryAlphabet.find(c) != std::string_view::npos; });
}

// Removes the temporaries of the file `name` in `folder` that a crash left behind. Best effort.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime >= kStaleTemporarySeconds) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Why a file of this kind and size is not read; empty when it is read.
std::string Refusal(const struct stat& st, size_t maxBytes) {
    if (S_ISREG(st.st_mode)) {
        if (static_cast<std::uintmax_t>(st.st_size) <= maxBytes) return {};
        return std::to_string(st.st_size) + " bytes, over the limit of " + std::to_string(maxBytes) + " bytes";
    }
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "of an unknown kind";
    return std::string(kind) + ", not a regular file";
}

// Takes the first free name kept aside for `path` by creating it exclusively, so no two
// processes take the same one: an empty folder when a folder is to be renamed over it, else an
// empty file, left open in `fd`. Empty, with errno set, when none can be taken.
std::string TakeAsideName(const std::string& path, bool forFolder, int& fd) {
    for (int n = 0; n < kAsideNames; ++n) {
        std::string name = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        if (forFolder) {
            if (::mkdir(name.c_str(), 0700) == 0) return name;
        } else if ((fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)) >= 0) {
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};  // errno is EEXIST: every name is taken
}

// Moves whatever is at `path` (a file, a link, a FIFO, a folder) to the first free name kept
// aside, and syncs the folder. The new name, or empty with errno set.
std::string MoveAside(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    const bool forFolder = S_ISDIR(st.st_mode);
    int fd = -1;
    const std::string aside = TakeAsideName(path, forFolder, fd);
    if (fd >= 0) ::close(fd);
    if (aside.empty()) return {};
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        (void)(forFolder ? ::rmdir(aside.c_str()) : ::unlink(aside.c_str()));
        errno = error;
        return {};
    }
    SyncFolder(ParentFolder(path));
    return aside;
}

// Writes `text` to the first free name kept aside for `path`, flushed, and syncs the folder.
// The new name, or empty with errno set.
std::string CopyAside(const std::string& path, std::string_view text) {
    int fd = -1;
    const std::string aside = TakeAsideName(path, false, fd);
    if (aside.empty()) return {};
    if (!WriteAll(fd, text) || ::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(aside.c_str());
        errno = error;
        return {};
    }
    SyncFolder(ParentFolder(path));
    return aside;
}

}  // namespace

// =============================================================================================
// Data folder
// =============================================================================================

std::string DefaultDataFolder() {
    if (std::string dir = Environment("SQUISH_DATA_DIR"); !dir.empty()) return dir;
    if (std::string xdg = Environment("XDG_DATA_HOME"); IsAbsolute(xdg)) return JoinPath(xdg, "squish");
    if (std::string home = Environment("HOME"); IsAbsolute(home))
        return JoinPath(JoinPath(home, ".local/share"), "squish");
    return {};
}

bool EnsureFolder(const std::string& folder) {
    std::string error;
    if (MakeFolders(folder, error)) return true;
    Log::Error("Cannot create folder " + folder + ": " + error);
    return false;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// =============================================================================================
// Whole-file text I/O
// =============================================================================================

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    WholeFile out;
    const auto fail = [&out](std::string error) {
        out.status = WholeFile::Status::Failed;
        out.text.clear();
        out.error = std::move(error);
        return out;
    };
    // The name is looked at before it is opened, so a FIFO or a device is never opened at all...
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? out : fail(Why(errno));
    if (std::string why = Refusal(st, maxBytes); !why.empty()) return fail(why);
    // ...and the file opened is looked at again, as the name may have changed in between; should
    // it have become a FIFO, O_NONBLOCK lets the open return at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? out : fail(Why(errno));
    std::string why = ::fstat(fd, &st) != 0 ? Why(errno) : Refusal(st, maxBytes);
    if (why.empty()) {
        // A regular file reads blocking as usual (some network file systems honour the flag).
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        out.text.reserve(static_cast<size_t>(st.st_size));
        char buffer[16 * 1024];
        for (;;) {
            // Up to one byte over the limit, which shows a file that grew past it since fstat.
            size_t want = sizeof buffer;
            if (maxBytes - out.text.size() < want) want = maxBytes - out.text.size() + 1;
            const ssize_t n = ::read(fd, buffer, want);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                why = Why(errno);
                break;
            }
            out.text.append(buffer, static_cast<size_t>(n));
            if (out.text.size() > maxBytes) {
                why = "more than the limit of " + std::to_string(maxBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    out.status = WholeFile::Status::Read;
    return out;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes) {
    WholeFile file = ReadWholeFile(path, maxBytes);
    if (file.status == WholeFile::Status::Failed) Log::Error("Cannot read file " + path + ": " + file.error);
    if (file.status != WholeFile::Status::Read) return std::nullopt;
    return std::move(file.text);
}

bool WriteTextFile(const std::string& path, std::string_view text) {
    if (path.empty() || path.back() == '/') {
        Log::Error("Cannot write file \"" + path + "\": not a file name");
        return false;
    }
    const std::string folder = ParentFolder(path);
    if (std::string error; !MakeFolders(folder, error)) {
        Log::Error("Cannot write file " + path + " (create folder): " + error);
        return false;
    }
    std::string temp;
    const auto fail = [&](const char* step, int error) {
        Log::Error("Cannot write file " + path + " (" + step + "): " + Why(error));
        if (!temp.empty()) ::unlink(temp.c_str());
        return false;
    };
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) return fail("create temporary file", errno);
    if (!WriteAll(fd, text)) {
        const int error = errno;
        ::close(fd);
        return fail("write", error);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flush", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    SyncFolder(folder);
    RemoveStaleTemporaries(folder, fs::path(path).filename().string());
    if (FileWrittenHook hook = fileWrittenHook.load()) hook(path);
    return true;
}

void SetWriteFailureAfterBytes(long bytes) { writeFailureAfterBytes = bytes < 0 ? -1 : bytes; }

void SetFileWrittenHook(FileWrittenHook hook) { fileWrittenHook.store(hook); }

// =============================================================================================
// Integers in JSON files
// =============================================================================================

std::optional<std::int32_t> Int32FromJsonNumber(const JsonNumber& number) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (const auto* i = std::get_if<std::int64_t>(&number)) {
        if (*i >= kMin && *i <= kMax) return static_cast<std::int32_t>(*i);
    } else if (const auto* u = std::get_if<std::uint64_t>(&number)) {
        if (*u <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(*u);
    }
    return std::nullopt;  // out of the range, or a double (see storage.h)
}

namespace {

// The number `value` holds, in the form Int32FromJsonNumber takes; nothing when it is no number.
std::optional<JsonNumber> NumberOf(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return value.get<double>();
    return std::nullopt;
}

}  // namespace

// =============================================================================================
// Preference store
// =============================================================================================

PreferenceStore::PreferenceStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    const std::string file = path();
    const WholeFile read = ReadWholeFile(file, kMaxFileBytes);
    if (read.status == WholeFile::Status::Missing) return;  // first start
    std::string damage = read.error;
    if (read.status == WholeFile::Status::Read) {
        const ParseResult parsed = Parse(read.text);
        dirty_ = false;
        if (parsed && parsed.droppedKeys.empty()) return;
        if (parsed) {
            // The values read are kept; the copy keeps the dropped ones, and the next save writes
            // the file without them, so the next start reads it cleanly.
            const std::string copy = CopyAside(file, read.text);
            const int error = errno;
            const std::string kept = copy.empty() ? "could not keep a copy of the file (" + Why(error) +
                                                        "), so preferences are not saved this run"
                                                  : "the file as it was is kept as " + copy;
            for (const std::string& key : parsed.droppedKeys)
                Log::Error("Preference file " + file + ": dropped " + Json(key).dump() +
                           ", which is neither a 32-bit integer nor a text; " + kept);
            writes_ = !copy.empty();
            dirty_ = writes_;
            return;
        }
        damage = "not a JSON object";
    }
    const std::string aside = MoveAside(file);
    const int error = errno;
    if (aside.empty()) {
        Log::Error("Corrupt preference file " + file + " (" + damage + "), could not move it aside (" + Why(error) +
                   "), so preferences are not saved this run");
        writes_ = false;
    } else {
        Log::Error("Corrupt preference file " + file + " (" + damage + "), moved aside to " + aside +
                   "; starting with defaults");
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::int32_t{value});
    } else if (it->second != Value(std::int32_t{value})) {
        it->second = std::int32_t{value};
    } else {
        return;
    }
    dirty_ = true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (const auto* old = std::get_if<std::string>(&it->second); !old || *old != value) {
        it->second = std::string(value);
    } else {
        return;
    }
    dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    if (folder_.empty() || !writes_) {  // in-memory store, or a damaged file that must stay: nothing to write
        dirty_ = false;
        return true;
    }
    if (!WriteTextFile(path(), Serialize())) return false;
    dirty_ = false;
    return true;
}

std::string PreferenceStore::path() const { return folder_.empty() ? std::string() : JoinPath(folder_, kFileName); }

std::string PreferenceStore::Serialize() const {
    Json root = Json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            root[key] = *i;
        else
            root[key] = std::get<std::string>(value);
    }
    // Texts that are not UTF-8 (only SetString can make them; the file never holds them) are
    // written with U+FFFD in place of the bad bytes rather than failing the whole save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

PreferenceStore::ParseResult PreferenceStore::Parse(std::string_view text) {
    ParseResult result;
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return result;  // also the "discarded" value of a parse error
    result.isObject = true;
    std::map<std::string, Value, std::less<>> parsed;
    for (const auto& [key, value] : root.items()) {
        std::optional<Value> kept;
        if (const std::optional<JsonNumber> number = NumberOf(value)) {
            if (const std::optional<std::int32_t> i = Int32FromJsonNumber(*number)) kept = *i;
        } else if (value.is_string()) {
            kept = value.get<std::string>();
        }
        // Else a boolean, null, a list or an object: no preference value.
        if (kept)
            parsed.emplace(key, std::move(*kept));
        else
            result.droppedKeys.push_back(key);
    }
    if (parsed != values_) dirty_ = true;
    values_ = std::move(parsed);
    return result;
}

std::string KeepFileAside(const std::string& path) { return MoveAside(path); }

}  // namespace squish
