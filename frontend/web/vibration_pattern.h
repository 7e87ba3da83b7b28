// The device helpers' vibration pattern (pauses and vibrations in ms, starting with a pause, with
// the index to repeat from or -1) as the browser's navigator.vibrate takes it: vibrations and
// pauses starting with a vibration, no repeat, each entry at most 10 s, at most 128 entries. A
// repeating pattern plays once, then its repeated part once more. Plain C++: the desktop's tests
// check it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace squish {

// One vibration or pause as the browser takes it: 0 to 10 000 ms.
inline int BrowserVibrationMs(std::int64_t milliseconds) {
    constexpr std::int64_t kLongestEntry = 10000;
    return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, kLongestEntry));
}

inline std::vector<int> BrowserVibrationPattern(std::span<const std::int64_t> pattern, int repeat) {
    constexpr size_t kLongestPattern = 128;
    const auto clamped = BrowserVibrationMs;
    // Even entries vibrate, odd ones pause: a vibration of 0 ms first keeps the first pause a pause.
    std::vector<int> entries{0};
    for (std::int64_t ms : pattern) entries.push_back(clamped(ms));
    if (repeat >= 0 && static_cast<size_t>(repeat) < pattern.size()) {
        // pattern[i] sits at entry i + 1; the repeat must land on the same kind of entry.
        if (entries.size() % 2 != static_cast<size_t>(repeat + 1) % 2) entries.push_back(0);
        for (size_t i = static_cast<size_t>(repeat); i < pattern.size(); ++i) entries.push_back(clamped(pattern[i]));
    }
    if (entries.size() > kLongestPattern) entries.resize(kLongestPattern);
    return entries;
}

}  // namespace squish
