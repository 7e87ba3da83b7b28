#include "platform/base/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace squish {
namespace {

struct CutCase {
    int threads;
    std::size_t count, grain;
    int pieces;  // expected
};

// Every item once, pieces in order and whole grains but the last, at most one per thread.
TEST(JobPool, CutsEveryLoopIntoWholeGrainsOncePerThreadAtMost) {
    const CutCase cases[] = {
        {1, 1000, 8, 1}, {4, 0, 8, 0},     {4, 5, 8, 1},       {4, 16, 8, 2},   {4, 17, 8, 3},
        {4, 1000, 8, 4}, {3, 1000, 64, 3}, {8, 40000, 256, 8}, {16, 10, 1, 10}, {2, 7, 0, 2},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " items, grain " << c.grain);
        JobPool pool(c.threads);
        const JobPool::Cut cut = pool.CutFor(c.count, c.grain);
        EXPECT_EQ(cut.pieces, c.pieces);
        EXPECT_LE(cut.pieces, pool.threads());
        EXPECT_EQ(cut.PieceBegin(0), 0u);
        EXPECT_EQ(cut.PieceBegin(cut.pieces), c.count);
        for (int i = 0; i + 1 < cut.pieces; ++i) {
            EXPECT_LT(cut.PieceBegin(i), cut.PieceBegin(i + 1));
            if (c.grain > 0) {
                EXPECT_EQ(cut.PieceBegin(i + 1) % c.grain, 0u);
            }
        }

        std::vector<int> hits(c.count, 0);
        std::vector<std::pair<std::size_t, std::size_t>> ran(static_cast<std::size_t>(cut.pieces));
        pool.ParallelFor(c.count, c.grain, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) ++hits[i];
            for (int p = 0; p < cut.pieces; ++p)
                if (cut.PieceBegin(p) == begin) ran[static_cast<std::size_t>(p)] = {begin, end};
        });
        for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(hits[i], 1) << "item " << i;
        for (int p = 0; p < cut.pieces; ++p)
            EXPECT_EQ(ran[static_cast<std::size_t>(p)].second, cut.PieceBegin(p + 1)) << "piece " << p;
    }
}

// Loops back to back, as a frame runs them: a worker late for one loop must not take pieces of the
// next one or miss it; every sum comes out whole.
TEST(JobPool, BackToBackLoopsEachFinishBeforeReturning) {
    JobPool pool(4);
    std::vector<long> values(4096);
    std::iota(values.begin(), values.end(), 0L);
    std::vector<long> partial(JobPool::kMaxThreads);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t count = 1 + static_cast<std::size_t>(round * 37 % 4096);
        const JobPool::Cut cut = pool.CutFor(count, 16);
        pool.ParallelFor(count, 16, [&](std::size_t begin, std::size_t end) {
            long sum = 0;
            for (std::size_t i = begin; i < end; ++i) sum += values[i] + round;
            for (int p = 0; p < cut.pieces; ++p)
                if (cut.PieceBegin(p) == begin) partial[static_cast<std::size_t>(p)] = sum;
        });
        long total = 0;
        for (int p = 0; p < cut.pieces; ++p) total += partial[static_cast<std::size_t>(p)];
        const long n = static_cast<long>(count);
        ASSERT_EQ(total, n * (n - 1) / 2 + n * round) << "round " << round;
    }
}

TEST(JobPool, OneThreadRunsOnTheCaller) {
    JobPool pool(1);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    pool.ParallelFor(1000, 1, [&](std::size_t, std::size_t) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(JobPool(0).threads(), 1) << "no pool is smaller than its caller";
    EXPECT_EQ(JobPool(1000).threads(), JobPool::kMaxThreads);
}

// A body that runs a loop of its own (a mesh's shading calling a soft body's step, which cuts its
// vertices for the pool too): the inner loop runs where it was called, the same pieces, and
// neither loop waits for the other.
TEST(JobPool, LoopInsideABodyRunsOnThatThread) {
    JobPool pool(4);
    constexpr std::size_t kOuter = 64, kInner = 1000;
    std::vector<int> hits(kOuter * kInner, 0);
    std::vector<char> innerElsewhere(kOuter, 0);
    for (int round = 0; round < 50; ++round) {
        pool.ParallelFor(kOuter, 4, [&](std::size_t begin, std::size_t end) {
            const std::thread::id here = std::this_thread::get_id();
            for (std::size_t o = begin; o < end; ++o)
                pool.ParallelFor(kInner, 10, [&](std::size_t b, std::size_t e) {
                    if (std::this_thread::get_id() != here) innerElsewhere[o] = 1;
                    for (std::size_t i = b; i < e; ++i) ++hits[o * kInner + i];
                });
        });
    }
    for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i], 50) << "item " << i;
    for (std::size_t o = 0; o < kOuter; ++o) EXPECT_FALSE(innerElsewhere[o]) << "outer item " << o;
    // After the nested loops, a loop from the caller uses the workers again: its first piece
    // waits (up to a few seconds) for another piece to start, which only a worker can do.
    std::atomic<int> started{0};
    std::vector<std::thread::id> ran(2);
    pool.ParallelFor(2, 1, [&](std::size_t begin, std::size_t) {
        ran[begin] = std::this_thread::get_id();
        ++started;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (started.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    });
    EXPECT_NE(ran[0], ran[1]);
}

TEST(JobPool, SharedPoolFollowsTheSetting) {
    JobPool::SetSharedThreads(3);
    EXPECT_EQ(JobPool::Shared().threads(), 3);
    JobPool::SetSharedThreads(1);
    EXPECT_EQ(JobPool::Shared().threads(), 1);
    JobPool::SetSharedThreads(JobPool::DefaultThreads());
    EXPECT_EQ(JobPool::Shared().threads(), JobPool::DefaultThreads());
}

}  // namespace
}  // namespace squish
