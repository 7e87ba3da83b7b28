// The default analytics logger: one JSON object a line, {"t":12.5,"event":"ShowReward_GG"},
// t in seconds of unscaled time since the engine started (the time a player spent, paused or
// not), to <data folder>/analytics.jsonl, and to a sink tests read (lines()).
// LogEvent only formats into a buffer; Flush (at the end of the frame) appends the buffer to the
// file. The file is appended to rather than replaced whole like the game's other files: a log
// only grows, and rewriting up to a megabyte a frame would cost more than a torn last line after
// a crash. When the file would pass maxFileBytes it is renamed to analytics.jsonl.1 (replacing
// the older one) and a new file begins. A folder that cannot be written logs one error line; the
// lines of that frame are dropped from the file (they stay in the sink) and the next frame tries
// again, logging again only after a write has succeeded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_logger.h"
#include "platform/core/engine.h"

namespace squish {

class FileAnalyticsLogger : public AnalyticsLogger {
public:
    explicit FileAnalyticsLogger(Engine& engine);

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Initialize(const AnalyticsSettings& settings, std::function<void()> onInitialized,
                    std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;
    void LogEvent(std::string_view name) override;
    void Flush() override;

    // Every line logged since the start (without its line break), oldest first.
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] std::string filePath() const;

private:
    void Append(std::string_view name);

    Engine& engine_;
    AnalyticsSettings settings_;
    bool initialized_ = false;
    std::function<void(bool)> onHideGame_;
    std::vector<std::string> lines_;
    std::string pending_;        // lines not yet in the file, each ending in '\n'
    std::size_t fileBytes_ = 0;  // length of the current file, read once at the first write
    bool fileSizeKnown_ = false;
    bool failing_ = false;  // the last write failed (and said so)
};

}  // namespace squish
