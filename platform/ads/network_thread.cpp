#include "platform/ads/network_thread.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace squish {

namespace {

// Sleeps while `word` holds `value`. On Linux straight on the futex: the library's wait spins and
// yields first, and on one core every yield hands the core to the other thread and back, a pair
// of context switches the frame pays for each time.
void WaitWhile(std::atomic<int>& word, int value) {
#if defined(__linux__)
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    while (word.load(std::memory_order_acquire) == value)
        syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
#else
    for (int s = word.load(std::memory_order_acquire); s == value; s = word.load(std::memory_order_acquire))
        word.wait(value, std::memory_order_acquire);
#endif
}

void WakeOne(std::atomic<int>& word) {
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    word.notify_one();
#endif
}

}  // namespace

NetworkThread::~NetworkThread() {
    if (!thread_.joinable()) return;
    Settle();
    state_.store(kStop, std::memory_order_release);
    WakeOne(state_);
    thread_.join();
}

void NetworkThread::Hand(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads cannot start one: the batch is raised here, in order, as the
    // thread would raise it; the game's handlers still reach the main thread through Engine::Post.
    for (auto& raise : batch) raise();
    batch.clear();
    return;
#endif
    Settle();
    running_.swap(batch);  // running_ was cleared by the thread: batch comes back empty
    if (!thread_.joinable()) {
        std::lock_guard lock(idMutex_);
        thread_ = std::thread([this] { Loop(); });
        id_ = thread_.get_id();
    }
    state_.store(kHanded, std::memory_order_release);
    WakeOne(state_);
}

void NetworkThread::Settle() { WaitWhile(state_, kHanded); }

std::thread::id NetworkThread::id() const {
    std::lock_guard lock(idMutex_);
    return id_;
}

void NetworkThread::Loop() {
    for (;;) {
        WaitWhile(state_, kIdle);
        if (state_.load(std::memory_order_acquire) == kStop) return;
        // The main thread leaves running_ alone until kIdle: a handler may post to the engine or
        // touch the event it runs from.
        for (auto& raise : running_) raise();
        running_.clear();
        state_.store(kIdle, std::memory_order_release);
        WakeOne(state_);
    }
}

}  // namespace squish
