// A few worker threads that run one loop's pieces at the same time, for the vector loops of mesh
// shading and the soft bodies. The caller takes part and waits: every piece is done when
// ParallelFor returns, so the game still sees one thread, and nothing of the game runs on a worker.
//
// The pieces depend only on the count, the grain and the pool's size, never on timing; a body that
// writes only inside its own piece (and keeps a piece's sums in the order one thread would) gives the
// same bits for any size of pool. Bodies must not throw. A ParallelFor called from inside a body
// (a soft body's step that a mesh's shading calls piece by piece) runs its pieces there, one after
// another: the same pieces, so the same bits, and no thread waits on itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace squish {

class JobPool {
public:
    // `threads` counts the caller: 1 runs everything on the caller and starts no thread. Clamped
    // to [1, kMaxThreads]; builds without threads (the web page) always have 1.
    explicit JobPool(int threads);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    static constexpr int kMaxThreads = 16;

    [[nodiscard]] int threads() const noexcept { return threads_; }

    // How ParallelFor cuts [0, count): pieces of a whole number of `grain` (at least 1) items, at
    // most one per thread, the last one taking the remainder. Returns the number of pieces;
    // piece i is [PieceBegin(i), PieceBegin(i + 1)).
    struct Cut {
        std::size_t count = 0, step = 0;
        int pieces = 0;
        [[nodiscard]] std::size_t PieceBegin(int i) const noexcept {
            const std::size_t b = step * static_cast<std::size_t>(i);
            return b < count ? b : count;
        }
    };
    [[nodiscard]] Cut CutFor(std::size_t count, std::size_t grain) const noexcept;

    // Calls body(begin, end) once per piece of CutFor(count, grain). A loop of fewer than two
    // grains, or one started inside another loop's body, runs on the caller alone.
    template <class Body>
    void ParallelFor(std::size_t count, std::size_t grain, Body&& body) {
        using B = std::remove_reference_t<Body>;
        Run(
            CutFor(count, grain),
            [](void* b, std::size_t begin, std::size_t end) { (*static_cast<B*>(b))(begin, end); },
            const_cast<void*>(static_cast<const void*>(&body)));
    }

    // The process's pool: hardware threads (at most 8) until SetSharedThreads() says otherwise
    // (the command line's --threads, 1 in tests that compare bits).
    static JobPool& Shared();
    static void SetSharedThreads(int threads);
    // What Shared() starts with on this machine.
    [[nodiscard]] static int DefaultThreads() noexcept;

private:
    using Entry = void (*)(void*, std::size_t, std::size_t);
    void Run(const Cut& cut, Entry entry, void* body);
    void Work();
    void RunPieces();

    int threads_ = 1;
    std::vector<std::thread> workers_;

    // The loop being run: written by the caller under mutex_ before generation_ moves on.
    Cut cut_{};
    Entry entry_ = nullptr;
    void* body_ = nullptr;
    std::atomic<int> nextPiece_{0};
    std::atomic<int> piecesLeft_{0};

    std::mutex mutex_;
    std::condition_variable wake_;  // workers: a new loop, or stop
    std::condition_variable done_;  // caller: the last piece finished
    // Moved on by the caller under mutex_ for each loop; workers also watch it without the lock.
    std::atomic<std::uint64_t> generation_{0};
    int active_ = 0;     // workers between taking a loop and leaving it; under mutex_
    bool stop_ = false;  // under mutex_
};

}  // namespace squish
