#include "frontend/desktop/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/engine.h"

extern char** environ;

namespace squish {

UrlOpener::~UrlOpener() {
    // A browser the opener started outlives it; the opener itself returns at once, so waiting
    // for it at exit is short.
    WaitAll();
}

bool UrlOpener::Open(const std::string& url) {
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("cannot run " + program_ + " to open " + url + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

void UrlOpener::WaitAll() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    children_.clear();
}

}  // namespace squish
