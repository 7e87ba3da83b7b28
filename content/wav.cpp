/*
 * Builds the complete WAV image in memory, a 44-byte header and then the samples as 16-bit
 * integers, and hands it over in a single write.
 */
#include "content/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/storage.h"

namespace squish {

namespace {

// Shifts fix the byte order as low byte first on any machine: 0x1234 is stored as 0x34, 0x12.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xffu));
    out.push_back(static_cast<char>((v >> 8u) & 0xffu));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffffu));
    Put16(out, static_cast<std::uint16_t>(v >> 16u));
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    if (clip.channels < 1 || clip.frequency <= 0) {
        Log::Error("Cannot write WAV file " + path + ": clip '" + clip.name + "' has no valid format");
        return false;
    }
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.frequency);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size()) * 2u;
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes (tag and size), hence 44 - 8 = 36 plus the data.
    Put32(out, 36u + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16u);  // size of the format chunk
    Put16(out, 1u);   // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2u);  // bytes per second
    // Bytes of one sample across all channels: 4 for stereo.
    Put16(out, static_cast<std::uint16_t>(channels * 2u));
    Put16(out, 16u);  // bits per sample
    out += "data";
    Put32(out, dataBytes);
    for (float s : clip.samples) {
        const float clamped = std::min(std::max(s, -1.0f), 1.0f);
        // Clamping first keeps the product within 16 bits; -1 becomes -32767, so both signs scale
        // alike.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return WriteTextFile(path, out);
}

}  // namespace squish
