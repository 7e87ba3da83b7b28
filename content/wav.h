// Writing a clip to a WAV file, for listening to procedural sounds and for checking them with
// ordinary audio tools.
#pragma once

#include <string>

#include "platform/audio.h"

namespace squish {

// 16-bit PCM WAV with the clip's rate and channels; samples are clamped to [-1, 1]. Replaces the
// file as a whole (temporary file, then rename). False, with one error line naming the path,
// when it cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace squish
