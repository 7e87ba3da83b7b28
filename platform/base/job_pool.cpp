#include "platform/base/job_pool.h"

#include <algorithm>
#include <memory>

namespace squish {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

// About 20 microseconds of watching for the next loop (a pause is some tens of cycles).
constexpr int kSpins = 2000;

inline void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// True on a thread while it runs a piece of a loop: a loop started there runs on that thread.
thread_local bool insidePiece = false;

struct PieceScope {
    bool outer = insidePiece;
    PieceScope() { insidePiece = true; }
    ~PieceScope() { insidePiece = outer; }
};

std::unique_ptr<JobPool>& SharedSlot() {
    static std::unique_ptr<JobPool> pool;
    return pool;
}

}  // namespace

JobPool::JobPool(int threads) : threads_(kHaveThreads ? std::clamp(threads, 1, kMaxThreads) : 1) {
    workers_.reserve(static_cast<std::size_t>(threads_ - 1));
    for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

JobPool::Cut JobPool::CutFor(std::size_t count, std::size_t grain) const noexcept {
    Cut cut;
    cut.count = count;
    if (count == 0) return cut;
    grain = std::max<std::size_t>(grain, 1);
    const std::size_t grains = (count + grain - 1) / grain;
    const std::size_t pieces = std::min<std::size_t>(grains, static_cast<std::size_t>(threads_));
    // Grains spread as evenly as whole grains allow; the last piece is the short one.
    cut.step = (grains + pieces - 1) / pieces * grain;
    cut.pieces = static_cast<int>((count + cut.step - 1) / cut.step);
    return cut;
}

void JobPool::Run(const Cut& cut, Entry entry, void* body) {
    if (cut.pieces <= 1 || workers_.empty() || insidePiece) {
        const PieceScope scope;
        for (int i = 0; i < cut.pieces; ++i) entry(body, cut.PieceBegin(i), cut.PieceBegin(i + 1));
        return;
    }
    {
        std::unique_lock lock(mutex_);
        // A worker still inside the last loop (or waking late for it) reads cut_: let it leave first.
        done_.wait(lock, [this] { return active_ == 0; });
        cut_ = cut;
        entry_ = entry;
        body_ = body;
        nextPiece_.store(0, std::memory_order_relaxed);
        piecesLeft_.store(cut.pieces, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    RunPieces();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return piecesLeft_.load(std::memory_order_acquire) == 0; });
}

void JobPool::RunPieces() {
    const PieceScope scope;
    for (;;) {
        const int i = nextPiece_.fetch_add(1, std::memory_order_relaxed);
        if (i >= cut_.pieces) return;
        entry_(body_, cut_.PieceBegin(i), cut_.PieceBegin(i + 1));
        if (piecesLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Taking the lock orders this notify after the caller's check of piecesLeft_.
            std::lock_guard lock(mutex_);
            done_.notify_all();
        }
    }
}

void JobPool::Work() {
    std::uint64_t seen = 0;
    for (;;) {
        // A frame's loops come microseconds apart (a mesh's shading runs three): a worker that
        // watches for the next one a little while before it sleeps starts it without waiting to be
        // woken. Past kSpins it sleeps until notified, so an idle pool costs nothing.
        for (int spin = 0; spin < kSpins && generation_.load(std::memory_order_acquire) == seen; ++spin) Pause();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_.load(std::memory_order_relaxed);
            ++active_;
        }
        RunPieces();
        std::lock_guard lock(mutex_);
        if (--active_ == 0) done_.notify_all();
    }
}

int JobPool::DefaultThreads() noexcept {
    if (!kHaveThreads) return 1;
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw == 0 ? 1 : hw), 1, 8);
}

JobPool& JobPool::Shared() {
    std::unique_ptr<JobPool>& pool = SharedSlot();
    if (!pool) pool = std::make_unique<JobPool>(DefaultThreads());
    return *pool;
}

void JobPool::SetSharedThreads(int threads) {
    std::unique_ptr<JobPool>& pool = SharedSlot();
    if (pool && pool->threads() == std::clamp(threads, 1, kMaxThreads)) return;
    pool.reset();
    pool = std::make_unique<JobPool>(threads);
}

}  // namespace squish
