// The engine's holder of the analytics logger, reached as engine.GetSystem<Analytics>(). It
// starts with FileAnalyticsLogger; a real client can take its place with Install(). The game's
// operations pass straight to the logger; the end-of-frame step has it write its buffer.
#pragma once

#include <memory>
#include <string_view>

#include "platform/analytics/analytics_logger.h"
#include "platform/analytics/file_analytics_logger.h"
#include "platform/core/engine.h"

namespace squish {

class Analytics : public EngineSystem {
public:
    [[nodiscard]] bool IsInitialized() const { return logger_->IsInitialized(); }
    void Initialize(const AnalyticsSettings& settings, std::function<void()> onInitialized,
                    std::function<void(bool isGameShown)> onHideGame) {
        logger_->Initialize(settings, std::move(onInitialized), std::move(onHideGame));
    }
    void ActivateApp() { logger_->ActivateApp(); }
    void LogEvent(std::string_view name) { logger_->LogEvent(name); }

    [[nodiscard]] AnalyticsLogger& logger() { return *logger_; }
    // The default logger (its sink, lines()), none once another is installed.
    [[nodiscard]] FileAnalyticsLogger* fileLogger() { return fileLogger_; }
    void Install(std::unique_ptr<AnalyticsLogger> logger);

    void Attached(Engine& engine) override;
    void EndOfFrameStep(Engine&) override { logger_->Flush(); }
    ~Analytics() override;

private:
    std::unique_ptr<AnalyticsLogger> logger_;
    FileAnalyticsLogger* fileLogger_ = nullptr;
};

}  // namespace squish
