// What the emscripten package's C++ library (libc++ 14) lacks of C++20 and the code uses:
// std::bit_cast, and std::to_chars / std::from_chars for floats (it declares them only as
// deleted). The web build includes this header before every source file (see CMakeLists.txt),
// so the code stays plain C++20; a newer toolchain has them all and this header then adds nothing.
#pragma once

#include <version>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace std {

// The shortest text that reads back to the same value, as std::to_chars gives it.
inline to_chars_result to_chars(char* first, char* last, float value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || value != value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[40];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value || value != value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

// Reads a float as std::from_chars does: no leading spaces or '+', the C locale.
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    char text[64];
    const size_t length =
        static_cast<size_t>(last - first) < sizeof text - 1 ? static_cast<size_t>(last - first) : sizeof text - 1;
    if (length == 0 || first[0] == ' ' || first[0] == '+' || first[0] == '\t' || first[0] == '\n')
        return {first, errc::invalid_argument};
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    if (end == text) return {first, errc::invalid_argument};
    value = parsed;
    return {first + (end - text), errc{}};
}

}  // namespace std
#endif
