// Sets the size of the shared job pool for one scope, so a test can run the same loops on 1, 2
// or 5 threads and compare their bits.
#pragma once

#include "platform/engine.h"

namespace squish::test {

class ScopedThreads {
public:
    explicit ScopedThreads(int threads) : before_(JobPool::Shared().threads()) { JobPool::SetSharedThreads(threads); }
    ~ScopedThreads() { JobPool::SetSharedThreads(before_); }
    ScopedThreads(const ScopedThreads&) = delete;
    ScopedThreads& operator=(const ScopedThreads&) = delete;

private:
    int before_;
};

// The thread counts the bit-identity tests compare: one, two, and one that cuts loops unevenly.
inline constexpr int kThreadCounts[] = {1, 2, 5};

}  // namespace squish::test
