// The ripple's kernels: every vector flavour and every size of the job pool against the scalar
// flavour on one pool thread, bit for bit, on odd sizes that leave vector tails and on values
// at the edges of the float range; the bounds lanes against the mesh's own rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "simulation/kernels/ripple_kernels.h"
#include "tests/simulation/soft_body_fixture.h"
#include "tests/support/scoped_threads.h"

namespace squish {
namespace {

using test::ScopedIsa;

// Index of the first element whose bits differ, or -1. Where both are NaN they count as equal:
// which operand's NaN an addition passes on depends on the order the compiler gives the operands
// of a scalar sum, so the sign and payload of a NaN made from NaNs are not the same in every flavour.
int FirstBitDifference(std::span<const float> a, std::span<const float> b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]) &&
            !(std::isnan(a[i]) && std::isnan(b[i])))
            return static_cast<int>(i);
    return -1;
}

int FirstBitDifference(std::span<const Vector3> a, std::span<const Vector3> b) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    return FirstBitDifference(std::span<const float>(reinterpret_cast<const float*>(a.data()), a.size() * 3),
                              std::span<const float>(reinterpret_cast<const float*>(b.data()), b.size() * 3));
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Mostly ordinary heights, with zeros of both signs, subnormals, infinities and NaNs among them.
std::vector<float> Heights(size_t n, unsigned seed, bool special) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> out(n);
    const float odd[] = {0.0f, -0.0f, 1e-41f, -3e-39f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN(), 3e38f};
    for (size_t i = 0; i < n; ++i) out[i] = special && random() % 7 == 0 ? odd[random() % 8] : value(random);
    return out;
}

struct Grid {
    std::vector<float> source, dest, input, blockers;
};

Grid MakeGrid(int cols, int rows, unsigned seed, bool special) {
    const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    return {Heights(n, seed, special), Heights(n, seed + 1, special), Heights(n, seed + 2, special),
            Heights(n, seed + 3, false)};
}

bool Step(Grid& g, int cols, int rows, bool blockers) {
    return kernels::RippleStep(g.source, g.dest, g.input,
                               blockers ? std::span<const float>(g.blockers) : std::span<const float>(), cols, rows,
                               0.5f, 0.985f, 0.99f);
}

struct StepCase {
    const char* name;
    int cols, rows;
    bool blockers, special;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// 3 columns: one interior column, no vector at all; 12 and 13: an 8-lane vector and tails of 2
// and 3; 64 x 9: whole vectors and a tail of 6 lanes.
const StepCase kStepCases[] = {
    {"Grid3x3", 3, 3, false, false},         {"Grid3x17Blockers", 3, 17, true, true},
    {"Grid12x5", 12, 5, false, true},        {"Grid13x11Blockers", 13, 11, true, true},
    {"Grid37x20", 37, 20, false, true},      {"Grid64x9Blockers", 64, 9, true, false},
    {"Grid101x101", 101, 101, false, false},
};

class RippleStepFlavours : public ::testing::TestWithParam<StepCase> {};

TEST_P(RippleStepFlavours, EveryFlavourGivesTheScalarBits) {
    const StepCase& c = GetParam();
    Grid want = MakeGrid(c.cols, c.rows, 11, c.special);
    bool wantChanged = false;
    {
        ScopedIsa scalar(kernels::Isa::Scalar);
        wantChanged = Step(want, c.cols, c.rows, c.blockers);
    }
    EXPECT_TRUE(wantChanged);
    for (kernels::Isa isa : test::SupportedIsas()) {
        ScopedIsa flavour(isa);
        Grid got = MakeGrid(c.cols, c.rows, 11, c.special);
        EXPECT_EQ(Step(got, c.cols, c.rows, c.blockers), wantChanged) << kernels::IsaName(isa);
        EXPECT_EQ(FirstBitDifference(got.dest, want.dest), -1) << kernels::IsaName(isa);
        // The outer ring is never written.
        const Grid before = MakeGrid(c.cols, c.rows, 11, c.special);
        for (int x = 0; x < c.cols; ++x)
            for (int y : {0, c.rows - 1}) {
                const size_t i = static_cast<size_t>(y * c.cols + x);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got.dest[i]), std::bit_cast<std::uint32_t>(before.dest[i]));
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, RippleStepFlavours, ::testing::ValuesIn(kStepCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The step tells whether it changed a height: never for a surface at rest, always when one cell
// moves, wherever it is (in a vector or in a row's tail), in every flavour.
TEST(RippleStepChange, ReportsWhetherAnyHeightChangedItsBits) {
    constexpr int kCols = 21, kRows = 6;  // interior columns 1..19: two 8-lane vectors and a tail of 3
    const size_t n = static_cast<size_t>(kCols * kRows);
    for (kernels::Isa isa : test::SupportedIsas()) {
        ScopedIsa flavour(isa);
        Grid rest{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f), {}};
        EXPECT_FALSE(Step(rest, kCols, kRows, false)) << kernels::IsaName(isa);
        for (int x : {1, 8, 17, 19}) {
            Grid g = rest;
            g.input[static_cast<size_t>(3 * kCols + x)] = 1e-3f;
            EXPECT_TRUE(Step(g, kCols, kRows, false)) << kernels::IsaName(isa) << " column " << x;
            // -0 where +0 was is a change of bits, though the two compare equal.
            Grid z = rest;
            z.dest[static_cast<size_t>(2 * kCols + x)] = -0.0f;
            z.input[static_cast<size_t>(2 * kCols + x)] = -0.0f;
            EXPECT_TRUE(Step(z, kCols, kRows, false)) << kernels::IsaName(isa) << " column " << x;
        }
    }
}

// =============================================================================================
// Displacement
// =============================================================================================

struct Surface {
    std::vector<Vector3> verts;
    std::vector<int> cell;
    std::vector<float> heights;
};

Surface MakeSurface(size_t vertices, size_t cells, unsigned seed, bool special) {
    Surface s;
    const std::vector<float> a = Heights(vertices, seed, special), b = Heights(vertices, seed + 1, special),
                             c = Heights(vertices, seed + 2, special);
    std::mt19937 random(seed);
    for (size_t i = 0; i < vertices; ++i) {
        s.verts.push_back({a[i], b[i], c[i]});
        // Mostly the next cell, as on a grid mesh, sometimes anywhere.
        s.cell.push_back(random() % 5 == 0 ? static_cast<int>(random() % cells) : static_cast<int>(i % cells));
    }
    s.heights = Heights(cells, seed + 3, special);
    return s;
}

struct Displaced {
    std::vector<Vector3> out;
    kernels::LaneBounds bounds;
};

Displaced Displace(const Surface& s, int component, float scale) {
    Displaced d;
    d.out.assign(s.verts.size(), Vector3{7.0f, 7.0f, 7.0f});
    kernels::RippleDisplace(s.verts, d.out, s.cell, s.heights, component, scale, &d.bounds);
    return d;
}

std::vector<float> Lanes(const kernels::LaneBounds& b, int axis) {
    std::vector<float> out(b.lo[axis], b.lo[axis] + kernels::kBoundsLanes);
    out.insert(out.end(), b.hi[axis], b.hi[axis] + kernels::kBoundsLanes);
    return out;
}

struct DisplaceCase {
    const char* name;
    size_t vertices, cells;
    bool special;
};

void PrintTo(const DisplaceCase& c, std::ostream* os) { *os << c.name; }

const DisplaceCase kDisplaceCases[] = {
    {"NoVertex", 0, 4, false},
    {"OneVertex", 1, 4, true},
    {"Seven", 7, 9, true},
    {"Eight", 8, 9, false},
    {"Nine", 9, 9, true},
    {"OddHundreds", 437, 120, true},
    {"GridSized", 10201, 10201, false},
};

class RippleDisplaceFlavours : public ::testing::TestWithParam<DisplaceCase> {};

TEST_P(RippleDisplaceFlavours, EveryFlavourGivesThePlainSumAndTheMeshBounds) {
    const DisplaceCase& c = GetParam();
    const Surface s = MakeSurface(c.vertices, c.cells, 5, c.special);
    for (int component = 0; component < 3; ++component) {
        // The plain formula, and the bounds lanes as the mesh makes them from its vertices.
        std::vector<Vector3> want = s.verts;
        for (size_t i = 0; i < want.size(); ++i) {
            float& v = component == 0 ? want[i].x : (component == 1 ? want[i].y : want[i].z);
            v += s.heights[static_cast<size_t>(s.cell[i])] * 1.5f;
        }
        kernels::LaneBounds wantBounds;
        for (size_t i = 0; i < want.size(); ++i) wantBounds.Add(static_cast<int>(i), want[i]);
        for (kernels::Isa isa : test::SupportedIsas()) {
            ScopedIsa flavour(isa);
            const Displaced got = Displace(s, component, 1.5f);
            EXPECT_EQ(FirstBitDifference(got.out, want), -1) << kernels::IsaName(isa) << " component " << component;
            EXPECT_EQ(FirstBitDifference(Lanes(got.bounds, component), Lanes(wantBounds, component)), -1)
                << kernels::IsaName(isa) << " component " << component;
            // The other axes' lanes are not the kernel's to touch.
            const kernels::LaneBounds untouched;
            EXPECT_EQ(FirstBitDifference(Lanes(got.bounds, (component + 1) % 3), Lanes(untouched, 0)), -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RippleDisplaceFlavours, ::testing::ValuesIn(kDisplaceCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Zeros of both signs where the extremes are: the first of equal extremes in a lane stays, which
// the lanes of pieces must keep when they are combined.
TEST(RippleDisplaceBounds, SignedZeroExtremesFollowTheMeshRule) {
    Surface s;
    for (int i = 0; i < 40; ++i) {
        s.verts.push_back({0.0f, i % 3 == 0 ? -0.0f : 0.0f, 0.0f});
        s.cell.push_back(0);
    }
    s.heights = {0.0f};
    kernels::LaneBounds want;
    for (size_t i = 0; i < s.verts.size(); ++i) want.Add(static_cast<int>(i), s.verts[i]);
    for (kernels::Isa isa : test::SupportedIsas()) {
        ScopedIsa flavour(isa);
        const Displaced got = Displace(s, 1, -0.0f);
        EXPECT_EQ(FirstBitDifference(Lanes(got.bounds, 1), Lanes(want, 1)), -1) << kernels::IsaName(isa);
    }
}

// =============================================================================================
// Pieces on the job pool
// =============================================================================================

// A grid and a mesh large enough to be cut into pieces: 500 x 300 cells (rows of 500 cells, 65
// rows a piece), 300 001 vertices (a piece of 32 768 and a short last one).
TEST(RippleOnThePool, OneTwoAndFiveThreadsGiveTheSameBits) {
    constexpr int kCols = 500, kRows = 300;
    const Surface s = MakeSurface(300001, static_cast<size_t>(kCols * kRows), 21, true);
    for (kernels::Isa isa : test::SupportedIsas()) {
        ScopedIsa flavour(isa);
        Grid one;
        bool oneChanged = false;
        Displaced oneOut;
        {
            test::ScopedThreads threads(1);
            one = MakeGrid(kCols, kRows, 3, true);
            oneChanged = Step(one, kCols, kRows, true);
            oneOut = Displace(s, 2, 0.75f);
        }
        for (int n : {2, 5}) {
            test::ScopedThreads threads(n);
            ASSERT_EQ(JobPool::Shared().threads(), n);
            ASSERT_GE(JobPool::Shared().CutFor(kRows - 2, 32768 / kCols).pieces, 2);
            Grid g = MakeGrid(kCols, kRows, 3, true);
            EXPECT_EQ(Step(g, kCols, kRows, true), oneChanged);
            EXPECT_EQ(FirstBitDifference(g.dest, one.dest), -1) << kernels::IsaName(isa) << " threads " << n;
            EXPECT_EQ(FirstBitDifference(g.input, one.input), -1) << kernels::IsaName(isa) << " threads " << n;
            const Displaced d = Displace(s, 2, 0.75f);
            EXPECT_EQ(FirstBitDifference(d.out, oneOut.out), -1) << kernels::IsaName(isa) << " threads " << n;
            EXPECT_EQ(FirstBitDifference(Lanes(d.bounds, 2), Lanes(oneOut.bounds, 2)), -1)
                << kernels::IsaName(isa) << " threads " << n;
        }
    }
}

// Only one pool thread's changed cell: the others' pieces leave their rows as they were.
TEST(RippleOnThePool, AChangeInOnePieceIsReported) {
    constexpr int kCols = 400, kRows = 400;
    test::ScopedThreads threads(5);
    Grid g{std::vector<float>(kCols * kRows, 0.0f),
           std::vector<float>(kCols * kRows, 0.0f),
           std::vector<float>(kCols * kRows, 0.0f),
           {}};
    EXPECT_FALSE(Step(g, kCols, kRows, false));
    g.input[static_cast<size_t>(kRows - 2) * kCols + 7] = 0.25f;  // the last piece's last row
    EXPECT_TRUE(Step(g, kCols, kRows, false));
}

}  // namespace
}  // namespace squish
