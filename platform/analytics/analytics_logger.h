// The analytics event logger's face: what the game asks of an analytics client. An abstract
// class, so a real client can stand behind it; the default is FileAnalyticsLogger.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace squish {

struct AnalyticsSettings {
    std::string fileName = "analytics.jsonl";         // in the data folder
    std::size_t maxFileBytes = std::size_t{1} << 20;  // a file this long is set aside as <fileName>.1
};

class AnalyticsLogger {
public:
    virtual ~AnalyticsLogger() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // `onInitialized` runs on the main thread once the logger is ready (a later frame);
    // `onHideGame(isGameShown)` when the client's own screen covers the game or leaves it (this
    // house's logger has no screen and never calls it).
    virtual void Initialize(const AnalyticsSettings& settings, std::function<void()> onInitialized,
                            std::function<void(bool isGameShown)> onHideGame) = 0;
    // The app has come to the front (logged as the event kActivateEvent).
    virtual void ActivateApp() = 0;
    // One named event: a name alone, no value and no parameters. Never touches a file.
    virtual void LogEvent(std::string_view name) = 0;
    // The frame's end (Analytics' end-of-frame step): the logger writes what it buffered.
    virtual void Flush() {}

    static constexpr const char* kActivateEvent = "ActivateApp";
};

}  // namespace squish
