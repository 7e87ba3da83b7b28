/*
 * Info and Error both go through Add, which appends to one process-wide list and echoes the line
 * when echo is on; the queries read that same list.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace squish {

namespace {
struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
};
// Built on first use, so logging from another file's static initialiser works.
LogState& State() {
    static LogState state;
    return state;
}
void Add(bool error, std::string_view text) {
    LogState& s = State();
    s.lines.push_back({error, std::string(text)});
    // The explicit length is needed because a string_view need not end in a null. The prefix is
    // echoed, not stored.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", error ? "squish: " : "", static_cast<int>(text.size()), text.data());
}
}  // namespace

void Log::Info(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
std::vector<std::string> Log::Errors() {
    std::vector<std::string> out;
    for (const LogLine& l : State().lines)
        if (l.error) out.push_back(l.text);
    return out;
}
bool Log::Contains(std::string_view fragment) {
    for (const LogLine& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace squish
