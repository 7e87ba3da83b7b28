#include "platform/base/random.h"

namespace squish {

// splitmix64 seeding into a xorshift64* stream: small, fast and the same on every machine.
void Random::Seed(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    state_ = z ^ (z >> 31);
    if (state_ == 0) state_ = 0x2545f4914f6cdd1dULL;
}

std::uint64_t Random::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dULL;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24]: both ends reachable.
    std::uint64_t bits = Next() >> 40;  // 0 .. 2^24 - 1
    float t = static_cast<float>(bits) / 16777215.0f;
    return min + (max - min) * t;
}

}  // namespace squish
