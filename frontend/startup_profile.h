// Where the time to the first frame goes (--profile-startup): named phases in the order they
// ran, each with its wall time. Phases may nest (content made during a scene build is listed
// on its own and inside the build's time); the printer says which.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace squish {

struct StartupPhase {
    std::string name;
    double ms = 0.0;  // wall time
};

struct StartupProfile {
    std::vector<StartupPhase> phases;
    void Add(std::string name, double ms) { phases.push_back({std::move(name), ms}); }
};

// Wall milliseconds since construction or the last Lap().
class StartupStopwatch {
public:
    [[nodiscard]] double Lap() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace squish
