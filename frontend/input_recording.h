// Input recordings: the raw input events of a session with the frame time of every frame, so a
// replay at those frame times gives the same frames, events and files.
//
// Text format, one item a line ('#' starts a comment line):
//   squish-input 1                 header and format version
//   scene SampleScene              optional: the scene the session started on
//   seed 42                        optional: the engine's random seed
//   frame 0 0.0166666675           frame number (from 0, consecutive) and its real frame time in s
//   0 touch-down 3 640 360         events pushed before that frame runs, each with its frame number
//   0 touch-move 3 650.5 362
//   0 touch-up 3 650.5 362
//   0 touch-cancel 3
//   0 mouse-move 640 360
//   0 mouse-button 0 1             button, 1 = down / 0 = up
//   0 key-up escape
// Floats are written in their shortest form that reads back to the same bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/input_event.h"

namespace squish {

struct RecordedFrame {
    float deltaTime = 0.0f;          // s, the real frame time handed to Engine::RunFrame
    std::vector<InputEvent> events;  // pushed before the frame runs, in order
    bool operator==(const RecordedFrame&) const = default;
};

struct InputRecording {
    static constexpr int kVersion = 1;

    std::string scene;                  // empty: the build's first scene
    std::optional<std::uint64_t> seed;  // none: the engine's default seed
    std::vector<RecordedFrame> frames;

    bool operator==(const InputRecording&) const = default;

    [[nodiscard]] std::string Serialize() const;
    // Nothing when `text` is not a recording; `error` then says which line and why.
    [[nodiscard]] static std::optional<InputRecording> Parse(std::string_view text, std::string* error = nullptr);

    // Whole-file save (through a temporary file and a rename) and load; failures log one line
    // naming the file.
    bool Save(const std::string& path) const;
    [[nodiscard]] static std::optional<InputRecording> Load(const std::string& path);
};

}  // namespace squish
