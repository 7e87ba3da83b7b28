#include "simulation/kernels/ripple_kernels.h"

#include <cassert>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/kernel_entries.h"

namespace squish::kernels {

namespace {

template <int kComponent>
void Displace(const Vector3* verts, Vector3* sverts, const int* cell, const float* heights, size_t n, float scale) {
    for (size_t i = 0; i < n; ++i) {
        Vector3 v = verts[i];
        float& c = kComponent == 0 ? v.x : (kComponent == 1 ? v.y : v.z);
        c = c + heights[cell[i]] * scale;
        sverts[i] = v;
    }
}

}  // namespace

void RippleStep(std::span<const float> source, std::span<float> dest, std::span<float> input,
                std::span<const float> blockers, int cols, int rows, float speed, float damping,
                float inputdamp) noexcept {
    if (cols < 3 || rows < 3) return;  // no interior cell
    const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    assert(source.size() == n && dest.size() == n && input.size() == n && (blockers.empty() || blockers.size() == n) &&
           "RippleStep: every grid array holds cols * rows values");
    assert(source.data() != dest.data() && "RippleStep: source and dest must be different buffers");
    (void)n;
    const float* block = blockers.empty() ? nullptr : blockers.data();
#if defined(SQUISH_KERNELS_X86)
    const Isa isa = ActiveIsa();
    if (isa != Isa::Scalar) {
        const detail::RippleConstants c{cols, rows, speed, damping, inputdamp};
        if (isa == Isa::Avx2)
            detail::avx2::RippleStep(source.data(), dest.data(), input.data(), block, c);
        else
            detail::sse2::RippleStep(source.data(), dest.data(), input.data(), block, c);
        return;
    }
#endif
    // The input of a cell is read only by that cell, so its damping is done in the same sweep.
    const float* src = source.data();
    float* dst = dest.data();
    float* in = input.data();
    for (int y = 1; y < rows - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const int i = y * cols + x;
            in[i] = in[i] * inputdamp;
            const float s = ((src[i - 1] + src[i + 1]) + src[i - cols]) + src[i + cols];
            float d = in[i] + (s * speed - dst[i]);
            d = d * damping;
            if (block) d = d * block[i];
            dst[i] = d;
        }
    }
}

void RippleDisplace(std::span<const Vector3> verts, std::span<Vector3> sverts, std::span<const int> cell,
                    std::span<const float> heights, int component, float scale) noexcept {
    assert(sverts.size() == verts.size() && cell.size() == verts.size() &&
           "RippleDisplace: give one destination and one cell per vertex");
    const size_t n = verts.size();
    switch (component) {
        case 0: return Displace<0>(verts.data(), sverts.data(), cell.data(), heights.data(), n, scale);
        case 1: return Displace<1>(verts.data(), sverts.data(), cell.data(), heights.data(), n, scale);
        default: return Displace<2>(verts.data(), sverts.data(), cell.data(), heights.data(), n, scale);
    }
}

}  // namespace squish::kernels
