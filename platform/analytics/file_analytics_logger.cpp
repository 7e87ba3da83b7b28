#include "platform/analytics/file_analytics_logger.h"

namespace squish {

FileAnalyticsLogger::FileAnalyticsLogger(Engine& engine) : engine_(engine) {}

void FileAnalyticsLogger::Initialize(const AnalyticsSettings& settings, std::function<void()> onInitialized,
                                     std::function<void(bool)> onHideGame) {
    settings_ = settings;
    initialized_ = true;
    onHideGame_ = std::move(onHideGame);
    if (onInitialized) engine_.Post(std::move(onInitialized));
}

void FileAnalyticsLogger::ActivateApp() { Append(kActivateEvent); }
void FileAnalyticsLogger::LogEvent(std::string_view name) { Append(name); }
void FileAnalyticsLogger::Append(std::string_view) {}
void FileAnalyticsLogger::Flush() {}
std::string FileAnalyticsLogger::filePath() const { return engine_.dataFolder() + "/" + settings_.fileName; }

}  // namespace squish
