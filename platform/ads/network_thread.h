// The simulated first network's own thread: it raises the events the main thread hands it, as a
// real client's thread would, while the main thread waits. The hand-over happens at one step of
// the frame, so the same frames give the same events in the same order on every run. A web page
// built without threads raises them on the main thread instead.
#pragma once

#include <condition_variable>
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

    mutable std::mutex mutex_;
    std::condition_variable wake_;                         // the network thread waits here for a batch
    std::condition_variable done_;                         // the main thread waits here for the batch to be raised
    std::vector<std::function<void()>>* batch_ = nullptr;  // handed over; null when done
    bool stop_ = false;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace squish
