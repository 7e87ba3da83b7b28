// Opens links in the desktop's browser: runs the system's opener (xdg-open) with the link as its
// one argument, straight through posix_spawnp, never through a shell, so no character of the link
// is ever read as a command. The opener runs beside the game; its exit is collected by Reap(),
// which the window loop calls once a frame, and by the destructor, so no child is left a zombie.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace squish {

class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener on `url`. False, after one error line naming the program, when it cannot
    // be started (not installed); what the opener itself does with the link is its own business.
    bool Open(const std::string& url);
    // Collects the openers that have finished; never waits.
    void Reap();
    // Openers started and not yet collected.
    [[nodiscard]] int running() const { return static_cast<int>(children_.size()); }
    // Waits for every opener still running (tests, and the end of the program).
    void WaitAll();

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace squish
