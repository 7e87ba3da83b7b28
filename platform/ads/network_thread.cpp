#include "platform/ads/network_thread.h"

namespace squish {

NetworkThread::~NetworkThread() {
    if (!thread_.joinable()) return;
    Settle();
    state_.store(kStop, std::memory_order_release);
    state_.notify_one();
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
    state_.notify_one();
}

void NetworkThread::Settle() {
    for (int s = state_.load(std::memory_order_acquire); s == kHanded; s = state_.load(std::memory_order_acquire))
        state_.wait(kHanded, std::memory_order_acquire);
}

std::thread::id NetworkThread::id() const {
    std::lock_guard lock(idMutex_);
    return id_;
}

void NetworkThread::Loop() {
    for (;;) {
        state_.wait(kIdle, std::memory_order_acquire);
        if (state_.load(std::memory_order_acquire) == kStop) return;
        // The main thread leaves running_ alone until kIdle: a handler may post to the engine or
        // touch the event it runs from.
        for (auto& raise : running_) raise();
        running_.clear();
        state_.store(kIdle, std::memory_order_release);
        state_.notify_one();
    }
}

}  // namespace squish
