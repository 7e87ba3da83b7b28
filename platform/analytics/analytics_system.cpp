#include "platform/analytics/analytics_system.h"

namespace squish {

void Analytics::Attached(Engine& engine) {
    auto logger = std::make_unique<FileAnalyticsLogger>(engine);
    fileLogger_ = logger.get();
    logger_ = std::move(logger);
}

// What the last frame logged after its end (between frames, at exit) is written here.
Analytics::~Analytics() {
    if (logger_) logger_->Flush();
}

void Analytics::Install(std::unique_ptr<AnalyticsLogger> logger) {
    if (logger_) logger_->Flush();
    fileLogger_ = nullptr;
    logger_ = std::move(logger);
}

}  // namespace squish
