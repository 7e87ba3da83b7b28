#include "slimes/user_slime_data.h"

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/storage.h"

namespace squish {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// =============================================================================================
// Writing
// =============================================================================================

// Length of the well-formed UTF-8 sequence at `i` (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c1 < lo || c1 > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// `s` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD, one
// for each such byte. The library's own replacement writes a single U+FFFD for a sequence that
// is cut short ("a\xE2\x82b" gives "a\uFFFDb" where the file has "a\uFFFD\uFFFDb"), so the
// text is made well-formed here, the way the file has always had it, before the library sees it.
std::string ReplaceStrayBytes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

// One record, its members in the file's order (`OrderedJson` keeps the order they are given in).
OrderedJson SlimeJson(const UserSlimeData& slime) {
    return {
        {"slimeName", ReplaceStrayBytes(slime.slimeName)},
        {"colorCode", ReplaceStrayBytes(slime.colorCode)},
        {"slimeType", static_cast<int>(slime.slimeType)},
        {"slimeTexture", slime.slimeTexture},
        {"decorationItem", slime.decorationItem},
        {"userCreated", slime.userCreated},
        {"price", slime.price},
        {"isLocked", slime.isLocked},
    };
}

// =============================================================================================
// Reading
// =============================================================================================

// The member `name` of `object`, or nullptr when it is missing or null.
const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The number `j` holds, in the form Int32FromJsonNumber takes; nothing when it is no number.
std::optional<JsonNumber> NumberOf(const Json& j) {
    if (j.is_number_unsigned()) return j.get<std::uint64_t>();
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_number_float()) return j.get<double>();
    return std::nullopt;
}

bool ReadInt(const Json& object, const char* name, int& out, std::string& error, std::string_view where) {
    const Json* j = Member(object, name);
    if (!j) return true;
    if (const std::optional<JsonNumber> number = NumberOf(*j)) {
        if (const std::optional<std::int32_t> i = Int32FromJsonNumber(*number)) {
            out = *i;
            return true;
        }
    }
    error = std::string(where) + "." + name + " is not a 32-bit integer";
    return false;
}

bool ReadBool(const Json& object, const char* name, bool& out, std::string& error, std::string_view where) {
    const Json* j = Member(object, name);
    if (!j) return true;
    if (!j->is_boolean()) {
        error = std::string(where) + "." + name + " is not true or false";
        return false;
    }
    out = j->get<bool>();
    return true;
}

bool ReadText(const Json& object, const char* name, std::string& out, std::string& error, std::string_view where) {
    const Json* j = Member(object, name);
    if (!j) return true;
    if (!j->is_string()) {
        error = std::string(where) + "." + name + " is not a string";
        return false;
    }
    out = j->get<std::string>();
    return true;
}

// A slime object; `where` names it in the error ("SelectedSlime", "UserCreatedSlimes[2]").
std::shared_ptr<UserSlimeData> ReadSlime(const Json& j, std::string& error, std::string_view where) {
    auto slime = std::make_shared<UserSlimeData>();
    if (j.is_null()) return slime;
    if (!j.is_object()) {
        error = std::string(where) + " is not an object";
        return nullptr;
    }
    int type = static_cast<int>(slime->slimeType);
    const bool ok =
        ReadText(j, "slimeName", slime->slimeName, error, where) &&
        ReadText(j, "colorCode", slime->colorCode, error, where) && ReadInt(j, "slimeType", type, error, where) &&
        ReadInt(j, "slimeTexture", slime->slimeTexture, error, where) &&
        ReadInt(j, "decorationItem", slime->decorationItem, error, where) &&
        ReadBool(j, "userCreated", slime->userCreated, error, where) &&
        ReadInt(j, "price", slime->price, error, where) && ReadBool(j, "isLocked", slime->isLocked, error, where);
    if (!ok) return nullptr;
    if (type < 0 || type >= kSlimeTypeCount) {
        error = std::string(where) + ".slimeType " + std::to_string(type) + " is not a slime type";
        return nullptr;
    }
    slime->slimeType = static_cast<SlimeType>(type);
    return slime;
}

}  // namespace

bool UserSlimes::operator==(const UserSlimes& other) const {
    const auto same = [](const std::shared_ptr<UserSlimeData>& a, const std::shared_ptr<UserSlimeData>& b) {
        return a == b || (a && b && *a == *b);
    };
    if (UserCreatedSlimes.has_value() != other.UserCreatedSlimes.has_value()) return false;
    if (UserCreatedSlimes) {
        const auto& mine = *UserCreatedSlimes;
        const auto& theirs = *other.UserCreatedSlimes;
        if (mine.size() != theirs.size()) return false;
        for (size_t i = 0; i < mine.size(); ++i)
            if (!same(mine[i], theirs[i])) return false;
    }
    return same(SelectedSlime, other.SelectedSlime);
}

std::string WriteUserSlimes(const UserSlimes& data) {
    static const UserSlimeData kNewRecord;
    OrderedJson list = OrderedJson::array();
    if (data.UserCreatedSlimes)
        for (const auto& slime : *data.UserCreatedSlimes) list.push_back(SlimeJson(slime ? *slime : kNewRecord));
    OrderedJson root = OrderedJson::object();
    root["UserCreatedSlimes"] = std::move(list);
    root["SelectedSlime"] = SlimeJson(data.SelectedSlime ? *data.SelectedSlime : kNewRecord);
    // One line without white space; text as UTF-8, only the quote, the backslash and control
    // characters escaped (the short forms, else \u00xx in lower case). The strings are
    // well-formed by now; `replace` only keeps a save from ever throwing.
    return root.dump(-1, ' ', /*ensure_ascii=*/false, OrderedJson::error_handler_t::replace);
}

std::optional<UserSlimes> ReadUserSlimes(std::string_view text, std::string& error) {
    // nlohmann skips a leading UTF-8 byte-order mark and rejects text that is not UTF-8.
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // syntax errors, and numbers too large for a double
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the root is not an object";
        return std::nullopt;
    }
    UserSlimes slimes;
    slimes.UserCreatedSlimes.emplace();
    if (const Json* list = Member(root, "UserCreatedSlimes")) {
        if (!list->is_array()) {
            error = "UserCreatedSlimes is not an array";
            return std::nullopt;
        }
        slimes.UserCreatedSlimes->reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            auto slime = ReadSlime((*list)[i], error, "UserCreatedSlimes[" + std::to_string(i) + "]");
            if (!slime) return std::nullopt;
            slimes.UserCreatedSlimes->push_back(std::move(slime));
        }
    }
    const Json* selected = Member(root, "SelectedSlime");
    slimes.SelectedSlime = selected ? ReadSlime(*selected, error, "SelectedSlime") : std::make_shared<UserSlimeData>();
    if (!slimes.SelectedSlime) return std::nullopt;
    return slimes;
}

}  // namespace squish
