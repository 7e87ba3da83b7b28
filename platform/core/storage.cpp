#include "platform/core/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace squish {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Bytes the temporary file may take before writes fail; negative = no limit (test hook).
long writeFailureAfterBytes = -1;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ParentFolder(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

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

// Makes a finished rename durable. Best effort: some file systems refuse to sync a folder, and
// the new file is complete either way.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// =============================================================================================
// Data folder
// =============================================================================================

std::string DefaultDataFolder() {
    if (std::string dir = Environment("SQUISH_DATA_DIR"); !dir.empty()) return dir;
    if (std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) return JoinPath(xdg, "squish");
    std::string home = Environment("HOME");
    if (home.empty()) home = ".";
    return JoinPath(JoinPath(home, ".local/share"), "squish");
}

bool EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    Log::Error("Cannot create folder " + folder + ": " + ec.message());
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

std::optional<std::string> ReadTextFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cannot read file " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot read file " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteTextFile(const std::string& path, std::string_view text) {
    const std::string folder = ParentFolder(path);
    const std::string temp = path + ".tmp";
    const auto fail = [&](const char* step, int error) {
        Log::Error("Cannot write file " + path + " (" + step + "): " + std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    };
    if (path.empty() || path.back() == '/') {
        Log::Error("Cannot write file \"" + path + "\": not a file name");
        return false;
    }
    // The folder is created on demand.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("Cannot write file " + path + " (create folder): " + ec.message());
            return false;
        }
    }

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    return true;
}

void SetWriteFailureAfterBytes(long bytes) { writeFailureAfterBytes = bytes < 0 ? -1 : bytes; }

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
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) return;  // missing (first start) or unreadable (already logged): start empty
    if (!Parse(*text)) {
        const std::string aside = file + ".corrupt";
        std::error_code ec;
        fs::rename(file, aside, ec);
        Log::Error("Corrupt preference file " + file +
                   (ec ? ", could not move it aside: " + ec.message() : ", moved aside to " + aside));
    }
    dirty_ = false;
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
    if (folder_.empty()) {  // in-memory store: nothing to write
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

bool PreferenceStore::Parse(std::string_view text) {
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return false;  // also the "discarded" value of a parse error
    std::map<std::string, Value, std::less<>> parsed;
    for (const auto& [key, value] : root.items()) {
        if (const std::optional<JsonNumber> number = NumberOf(value)) {
            const std::optional<std::int32_t> i = Int32FromJsonNumber(*number);
            if (!i) return false;  // a fraction, an exponent, or out of the 32-bit range
            parsed.emplace(key, *i);
        } else if (value.is_string()) {
            parsed.emplace(key, value.get<std::string>());
        } else {
            return false;  // booleans, null, arrays, objects are no preference values
        }
    }
    if (parsed != values_) dirty_ = true;
    values_ = std::move(parsed);
    return true;
}

}  // namespace squish
