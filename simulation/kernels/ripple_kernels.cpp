/*
 * Steps the ripple's wave grid and displaces mesh vertices by its heights. RippleStep and
 * RippleDisplace pack their spans into a piece and run it whole on the caller or cut it up on the
 * shared JobPool; StepRows and DisplaceRange pass each piece to the scalar, SSE2 or AVX2 loop that
 * ActiveIsa names. Pieces write disjoint ranges, and their findings, a changed flag or lane
 * extremes, are merged so that the cut does not show in the result.
 */
#include "simulation/kernels/ripple_kernels.h"

#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/ripple_entries.h"

namespace squish::kernels {

// =============================================================================================
// The scalar flavour: the plain formulas, the yardstick of the vector ones.
// =============================================================================================
namespace detail::ripple_scalar {

bool RippleStepRows(const RippleStepPiece& p) noexcept {
    // The input of a cell is read only by that cell, so its damping is done in the same sweep.
    const int cols = p.cols;
    // Collects the xor of old and new bits, so one changed bit anywhere leaves it nonzero.
    // Comparing bits also counts a step from +0 to -0 as a change, which a float comparison would
    // miss.
    std::uint32_t differ = 0;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = 1; x < cols - 1; ++x) {
            const int i = y * cols + x;
            p.input[i] = p.input[i] * p.inputdamp;
            const float s = ((p.source[i - 1] + p.source[i + 1]) + p.source[i - cols]) + p.source[i + cols];
            // With a caller that swaps its two buffers, dest still holds the heights of two steps
            // ago. The wave formula needs that value, so it is read before the cell is
            // overwritten.
            const float old = p.dest[i];
            float d = p.input[i] + (s * p.speed - old);
            d = d * p.damping;
            if (p.blockers) d = d * p.blockers[i];
            differ |= std::bit_cast<std::uint32_t>(old) ^ std::bit_cast<std::uint32_t>(d);
            p.dest[i] = d;
        }
    return differ != 0;
}

void RippleDisplaceRange(const RippleDisplacePiece& p, RippleLanes& lanes) noexcept {
    for (int i = p.begin; i < p.end; ++i) {
        Vector3 v = p.verts[i];
        // A reference into the copy v, so the sum changes one component and the other two reach
        // out as they were.
        float& c = p.component == 0 ? v.x : (p.component == 1 ? v.y : v.z);
        c = c + p.heights[p.cell[i]] * p.scale;
        const int l = i % kBoundsLanes;
        lanes.lo[l] = c < lanes.lo[l] ? c : lanes.lo[l];
        lanes.hi[l] = c > lanes.hi[l] ? c : lanes.hi[l];
        p.out[i] = v;
    }
}

}  // namespace detail::ripple_scalar

namespace {

// Isa::Scalar leaves the switch and lands on the scalar call, which is also the sole path in a
// build without the x86 flavours.
bool StepRows(const detail::RippleStepPiece& p) noexcept {
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::ripple_avx2::RippleStepRows(p);
        case Isa::Sse2: return detail::ripple_sse2::RippleStepRows(p);
        case Isa::Scalar: break;
    }
#endif
    return detail::ripple_scalar::RippleStepRows(p);
}

void DisplaceRange(const detail::RippleDisplacePiece& p, detail::RippleLanes& lanes) noexcept {
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::ripple_avx2::RippleDisplaceRange(p, lanes);
        case Isa::Sse2: return detail::ripple_sse2::RippleDisplaceRange(p, lanes);
        case Isa::Scalar: break;
    }
#endif
    detail::ripple_scalar::RippleDisplaceRange(p, lanes);
}

// The extremes start the wrong way round so that the first ordinary value replaces both. A lane
// that receives no vertex keeps +inf / -inf.
detail::RippleLanes EmptyLanes() {
    detail::RippleLanes lanes;
    for (int l = 0; l < kBoundsLanes; ++l) {
        lanes.lo[l] = std::numeric_limits<float>::infinity();
        lanes.hi[l] = -std::numeric_limits<float>::infinity();
    }
    return lanes;
}

}  // namespace

bool RippleStep(std::span<const float> source, std::span<float> dest, std::span<float> input,
                std::span<const float> blockers, int cols, int rows, float speed, float damping,
                float inputdamp) noexcept {
    // Has to come before the size arithmetic below, where rows - 2 would wrap around as a size_t
    // for a grid of fewer than two rows.
    if (cols < 3 || rows < 3) return false;  // no interior cell
    const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    assert(source.size() == n && dest.size() == n && input.size() == n && (blockers.empty() || blockers.size() == n) &&
           "RippleStep: every grid array holds cols * rows values");
    assert(source.data() != dest.data() && "RippleStep: source and dest must be different buffers");
    (void)n;
    detail::RippleStepPiece piece{
        source.data(), dest.data(), input.data(), blockers.empty() ? nullptr : blockers.data(), cols, 1, rows - 1,
        speed,         damping,     inputdamp};
    // Pieces of whole rows: each writes only its own rows of dest and input, and reads source.
    const size_t interior = static_cast<size_t>(rows - 2);
    // Rows per piece, at least one. With 1024 columns it is 32768 / 1024 = 32, so the grid is cut
    // from 64 interior rows on; with 101 columns it is 324, so the 99 interior rows of a 101 x 101
    // grid stay on the caller.
    const size_t grain = static_cast<size_t>(cols >= kRipplePieceCells ? 1 : kRipplePieceCells / cols);
    if (interior < 2 * grain) return StepRows(piece);
    std::atomic<bool> changed{false};
    JobPool::Shared().ParallelFor(interior, grain, [&](size_t begin, size_t end) {
        detail::RippleStepPiece mine = piece;
        // ParallelFor counts interior rows from 0, but row 0 of the grid is border, hence the
        // shift by one.
        mine.y0 = 1 + static_cast<int>(begin);
        mine.y1 = 1 + static_cast<int>(end);
        // Relaxed order is enough: pieces can only set the flag to true, and no other data is
        // published through it.
        if (StepRows(mine)) changed.store(true, std::memory_order_relaxed);
    });
    return changed.load(std::memory_order_relaxed);
}

void RippleDisplace(std::span<const Vector3> verts, std::span<Vector3> out, std::span<const int> cell,
                    std::span<const float> heights, int component, float scale, LaneBounds* bounds) noexcept {
    assert(out.size() == verts.size() && cell.size() == verts.size() &&
           "RippleDisplace: give one destination and one cell per vertex");
    assert(component >= 0 && component <= 2 && "RippleDisplace: the component is 0, 1 or 2");
    (void)heights.size();
    const size_t n = verts.size();
    const detail::RippleDisplacePiece whole{verts.data(),        out.data(), cell.data(), heights.data(), 0,
                                            static_cast<int>(n), component,  scale};
    detail::RippleLanes lanes = EmptyLanes();
    // kRipplePieceVertices is a multiple of kBoundsLanes, so every piece starts on lane 0.
    static_assert(kRipplePieceVertices % kBoundsLanes == 0);
    constexpr size_t kGrain = kRipplePieceVertices;
    if (n < 2 * kGrain) {
        DisplaceRange(whole, lanes);
    } else {
        JobPool& pool = JobPool::Shared();
        // Must get the same n and grain as the ParallelFor call below: begin / cut.step then
        // numbers the pieces 0, 1, 2 and so on, and each has a slot to itself.
        const JobPool::Cut cut = pool.CutFor(n, kGrain);
        detail::RippleLanes pieces[JobPool::kMaxThreads];
        pool.ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
            detail::RippleDisplacePiece mine = whole;
            mine.begin = static_cast<int>(begin);
            mine.end = static_cast<int>(end);
            detail::RippleLanes& slot = pieces[begin / cut.step];
            // The array starts uninitialised and the scalar loop folds into whatever the slot
            // holds, so each piece resets its slot first.
            slot = EmptyLanes();
            DisplaceRange(mine, slot);
        });
        // Piece after piece, lane by lane: the first of equal extremes stays, as in one sweep.
        for (int k = 0; k < cut.pieces; ++k)
            for (int l = 0; l < kBoundsLanes; ++l) {
                lanes.lo[l] = pieces[k].lo[l] < lanes.lo[l] ? pieces[k].lo[l] : lanes.lo[l];
                lanes.hi[l] = pieces[k].hi[l] > lanes.hi[l] ? pieces[k].hi[l] : lanes.hi[l];
            }
    }
    if (!bounds) return;
    for (int l = 0; l < kBoundsLanes; ++l) {
        // Replaces the lanes of the displaced component alone; the caller supplies those of the
        // other two axes.
        bounds->lo[component][l] = lanes.lo[l];
        bounds->hi[component][l] = lanes.hi[l];
    }
}

}  // namespace squish::kernels
