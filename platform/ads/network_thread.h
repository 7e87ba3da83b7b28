// The simulated first network's own thread: it raises the events the main thread hands it, as a
// real client's thread would, while the main thread goes on with its frame. The main thread hands
// a frame's events over at the end of that frame and settles at the start of the next (by then a
// thread on another core has long finished), so the game's handlers, posted back through
// Engine::Post, run at the same step of the same frame on every run. A web page built without
// threads raises them on the main thread instead.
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
    ~NetworkThread();  // settles, then joins the thread
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Swaps `batch` with the thread's idle batch and has the thread run its calls, in order; it
    // returns at once. `batch` comes back empty with the storage of an earlier batch, so the
    // hand-overs stop allocating once both have grown. Settles an earlier batch first (which
    // waits only when the thread has not got to it since the last hand-over). The thread starts
    // on the first batch.
    void Hand(std::vector<std::function<void()>>& batch);
    // Returns once every call handed over so far has returned; at once when none is in flight.
    void Settle();
    // True while a handed batch has not finished (a test's view; the answer may be stale).
    [[nodiscard]] bool busy() const { return state_.load(std::memory_order_acquire) == kHanded; }
    // The thread's id; a default id until the first batch.
    [[nodiscard]] std::thread::id id() const;

private:
    void Loop();

    // One word between the two threads (a futex, no mutex): the main thread stores kHanded and
    // goes on; the network thread waits for a change from kIdle, raises the batch, clears it and
    // stores kIdle. Settle waits for kIdle only if it is not there yet.
    enum State : int { kIdle, kHanded, kStop };
    std::atomic<int> state_{kIdle};
    std::vector<std::function<void()>> running_;  // the thread's batch: written before kHanded, read after it
    mutable std::mutex idMutex_;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace squish
