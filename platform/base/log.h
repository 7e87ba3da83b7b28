// The log: plain lines and error lines, echoed to standard error and kept in a sink tests read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace squish {

struct LogLine {
    bool error = false;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    // Everything logged since the last Clear(), oldest first.
    [[nodiscard]] static const std::vector<LogLine>& Lines();
    [[nodiscard]] static std::vector<std::string> Errors();
    // True when some line contains `fragment`.
    [[nodiscard]] static bool Contains(std::string_view fragment);
    static void Clear();
    // Echo to standard error (on by default; tests may turn it off to keep their output short).
    // Error lines echo as "squish: <text>", the one form of every error line the program prints.
    static void SetEcho(bool echo);
};

}  // namespace squish
