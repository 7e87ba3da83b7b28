// The simulated first network's own thread: it raises the events the main thread hands it, as a
// real client's thread would, while the main thread waits. The hand-over happens at one step of
// the frame, so the same frames give the same events in the same order on every run. A web page
// built without threads raises them on the main thread instead.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace squish {

class NetworkThread {
public:
    NetworkThread() = default;
    ~NetworkThread();  // joins the thread
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Runs every call of `batch` on the network thread, in order, and returns once the last has
    // returned; `batch` is left empty (its storage kept). The thread starts on the first batch.
    void RunAndWait(std::vector<std::function<void()>>& batch);
    // The thread's id; a default id until the first batch.
    [[nodiscard]] std::thread::id id() const;

private:
    void Loop();

    // One word between the two threads, each waiting on it in turn (a futex, no mutex): the
    // main thread stores kHanded and waits for kIdle; the network thread waits for a change from
    // kIdle, raises the batch and stores kIdle. Each hand-over is one wake-up each way, the
    // least two threads can do on one core.
    enum State : int { kIdle, kHanded, kStop };
    std::atomic<int> state_{kIdle};
    std::vector<std::function<void()>>* batch_ = nullptr;  // written before kHanded, read after it
    mutable std::mutex idMutex_;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace squish
