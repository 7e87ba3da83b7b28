#include "platform/ads/network_thread.h"

namespace squish {

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Each side wakes the other after letting go of the lock, so the woken thread does not
// wake only to block on the mutex the waker still holds.
void NetworkThread::RunAndWait(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads cannot start one: the batch is raised here, in order, as the
    // thread would raise it; the game's handlers still reach the main thread through Engine::Post.
    for (auto& raise : batch) raise();
    batch.clear();
    return;
#endif
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Loop(); });
        id_ = thread_.get_id();
    }
    batch_ = &batch;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    done_.wait(lock, [this] { return batch_ == nullptr; });
}

std::thread::id NetworkThread::id() const {
    std::lock_guard lock(mutex_);
    return id_;
}

void NetworkThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || batch_ != nullptr; });
        if (batch_ == nullptr) return;  // stopping with nothing handed over
        std::vector<std::function<void()>>& batch = *batch_;
        // The main thread waits for us and leaves the batch alone: run it without the lock, so
        // a handler may post to the engine or touch the event it runs from.
        lock.unlock();
        for (auto& raise : batch) raise();
        batch.clear();
        lock.lock();
        batch_ = nullptr;
        lock.unlock();
        done_.notify_all();
        lock.lock();
    }
}

}  // namespace squish
