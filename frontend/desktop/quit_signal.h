// SIGINT and SIGTERM end a session like the window's close button: the handler only raises a
// flag, the frame loop sees it before its next frame and returns, and the program then saves
// what it keeps and exits 0.
#pragma once

#include <csignal>

namespace squish {

// Catches SIGINT and SIGTERM while it lives (clearing the flag first); the handlers it replaced
// come back with its end.
class QuitSignalWatch {
public:
    QuitSignalWatch();
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// True once SIGINT or SIGTERM arrived under a QuitSignalWatch.
[[nodiscard]] bool QuitSignalled();

}  // namespace squish
