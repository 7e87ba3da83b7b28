#include "platform/analytics/file_analytics_logger.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace squish {

FileAnalyticsLogger::FileAnalyticsLogger(Engine& engine) : engine_(engine) {}

void FileAnalyticsLogger::Initialize(const AnalyticsSettings& settings, std::function<void()> onInitialized,
                                     std::function<void(bool)> onHideGame) {
    if (settings.fileName != settings_.fileName) fileSizeKnown_ = false;
    settings_ = settings;
    initialized_ = true;
    onHideGame_ = std::move(onHideGame);
    // As a real client answers: later, on the main thread.
    if (onInitialized) engine_.Post(std::move(onInitialized));
}

void FileAnalyticsLogger::ActivateApp() { Append(kActivateEvent); }

void FileAnalyticsLogger::LogEvent(std::string_view name) { Append(name); }

void FileAnalyticsLogger::Append(std::string_view name) {
    // The time in the shortest form that reads back to the same float; the name through the
    // JSON library, which escapes quotes, controls and replaces bytes that are not UTF-8.
    char time[32];
    auto written = std::to_chars(time, time + sizeof time, engine_.time.unscaledTime);
    std::string line = "{\"t\":";
    line.append(time, written.ptr);
    line += ",\"event\":";
    line += nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '}';
    pending_ += line;
    pending_ += '\n';
    lines_.push_back(std::move(line));
}

std::string FileAnalyticsLogger::filePath() const {
    return (std::filesystem::path(engine_.dataFolder()) / settings_.fileName).string();
}

void FileAnalyticsLogger::Flush() {
    if (pending_.empty()) return;
    std::string path = filePath();
    std::error_code ec;
    if (!fileSizeKnown_) {
        auto size = std::filesystem::file_size(path, ec);
        fileBytes_ = ec ? 0 : static_cast<std::size_t>(size);
        fileSizeKnown_ = true;
    }
    std::string problem;
    if (fileBytes_ > 0 && fileBytes_ + pending_.size() > settings_.maxFileBytes) {
        // rename() replaces the older set-aside file in one step.
        std::filesystem::rename(path, path + ".1", ec);
        if (ec)
            problem = "cannot set it aside as " + path + ".1: " + ec.message();
        else
            fileBytes_ = 0;
    }
    if (problem.empty()) {
        if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
            bool wrote = std::fwrite(pending_.data(), 1, pending_.size(), file) == pending_.size();
            wrote = std::fflush(file) == 0 && wrote;
            int error = errno;
            wrote = std::fclose(file) == 0 && wrote;
            if (wrote)
                fileBytes_ += pending_.size();
            else
                problem = std::strerror(error);
        } else {
            problem = std::strerror(errno);
        }
    }
    if (problem.empty()) {
        failing_ = false;
    } else {
        if (!failing_) Log::Error("analytics: cannot write " + path + ": " + problem + "; the events are not saved");
        failing_ = true;
        fileSizeKnown_ = false;  // whatever is there now is measured again on the next try
    }
    pending_.clear();
}

}  // namespace squish
