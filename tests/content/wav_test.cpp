/*
 * Writes small clips to disk and reads the bytes back, checking header fields at their fixed
 * offsets and the samples after them. A second test covers a path that cannot be created.
 */
#include "content/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Little-endian. Each byte goes through unsigned char first, since a plain char may be signed and
// a byte of 0x80 or more would fill the upper bits with ones.
std::uint32_t Read32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8u |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16u |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24u;
}
std::int16_t Read16(const std::string& b, size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(b[at])) |
                                     static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + 1])) << 8u);
}

TEST(Wav, WritesA16BitPcmFileWithTheClipsFormat) {
    test::TempDir dir;
    const auto clip = AudioClip::Create("c", {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -0.25f}, 2, 22050);
    ASSERT_TRUE(WriteWav(*clip, dir.File("c.wav")));
    const std::string b = dir.Read("c.wav");
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 - 8 = 48.
    EXPECT_EQ(Read32(b, 4), 36u + 12u);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Read16(b, 20), 1);       // PCM
    EXPECT_EQ(Read16(b, 22), 2);       // channels
    EXPECT_EQ(Read32(b, 24), 22050u);  // rate
    // Bytes per second: 2 channels of 2 bytes make 4 per frame.
    EXPECT_EQ(Read32(b, 28), 22050u * 4u);
    EXPECT_EQ(Read16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(Read32(b, 40), 12u);
    // Scaled by 32767 and rounded: 0.5 gives 16383.5, so 16384, and -0.25 gives -8191.75, so
    // -8192.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767 /* clamped */, -8192};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Read16(b, 44 + 2 * i), expected[i]) << i;
}

TEST(Wav, FailureReturnsFalseAndNamesThePath) {
    Log::SetEcho(false);
    Log::Clear();
    const auto clip = AudioClip::Create("c", {0.0f});
    // Ordinary folders cannot be made under /proc, even by root.
    EXPECT_FALSE(WriteWav(*clip, "/proc/squish-no-such-folder/c.wav"));
    EXPECT_TRUE(Log::Contains("/proc/squish-no-such-folder/c.wav"));
}

}  // namespace
}  // namespace squish
