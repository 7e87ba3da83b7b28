#include "platform/ads/network_thread.h"

namespace squish {

NetworkThread::~NetworkThread() {
    if (!thread_.joinable()) return;
    state_.store(kStop, std::memory_order_release);
    state_.notify_one();
    thread_.join();
}

void NetworkThread::RunAndWait(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads cannot start one: the batch is raised here, in order, as the
    // thread would raise it; the game's handlers still reach the main thread through Engine::Post.
    for (auto& raise : batch) raise();
    batch.clear();
    return;
#endif
    if (!thread_.joinable()) {
        std::lock_guard lock(idMutex_);
        thread_ = std::thread([this] { Loop(); });
        id_ = thread_.get_id();
    }
    batch_ = &batch;
    state_.store(kHanded, std::memory_order_release);
    state_.notify_one();
    state_.wait(kHanded, std::memory_order_acquire);  // back to kIdle once the last call returned
}

std::thread::id NetworkThread::id() const {
    std::lock_guard lock(idMutex_);
    return id_;
}

void NetworkThread::Loop() {
    for (;;) {
        state_.wait(kIdle, std::memory_order_acquire);
        if (state_.load(std::memory_order_acquire) == kStop) return;
        // The main thread waits and leaves the batch alone until kIdle: a handler may post to the
        // engine or touch the event it runs from.
        for (auto& raise : *batch_) raise();
        batch_->clear();
        state_.store(kIdle, std::memory_order_release);
        state_.notify_one();
    }
}

}  // namespace squish
