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
//   0 text Zo%C3%AB%20Jelly         typed text: its UTF-8 bytes, each byte that is not a printable
//                                  ASCII character (or is '%') written as %XX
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

    // The text of the header lines alone, and the lines of frame `index` (its own and its
    // events'): Serialize() is the header followed by every frame.
    [[nodiscard]] std::string SerializeHeader() const;
    static void AppendFrame(std::string& out, size_t index, const RecordedFrame& frame);
};

// Writes a recording while the session plays, so a crash or a closed window keeps every frame
// played. The reader needs no end mark: a file that stops after any frame reads back as the
// frames up to there.
//
// Open() creates "<path>.tmp" in the same folder and writes the header: the path is known to be
// writable before the first frame. The first frame renames it to `path` (an older file of that
// name is kept until then). Each frame goes to the file in one write of whole lines, with no
// buffer in the process, so the file always ends at the end of a frame; it is flushed to the disk
// at Finish(). A write that fails (a full disk) is cut back to the last whole frame, logged once
// naming the file, and the frames after it are dropped.
class InputRecordingWriter {
public:
    InputRecordingWriter() = default;
    ~InputRecordingWriter() { Close(); }
    InputRecordingWriter(const InputRecordingWriter&) = delete;
    InputRecordingWriter& operator=(const InputRecordingWriter&) = delete;

    // False, with `error` saying why in a few words (no file name), when the file cannot be
    // created. The folder must exist: it is not created.
    bool Open(const std::string& path, const InputRecording& header, std::string* error = nullptr);
    // Appends the next frame (numbered from 0). False once any write has failed.
    bool Append(const RecordedFrame& frame);
    // Ends a session that went well: a recording of no frame is put in place too, and the file
    // is flushed to the disk. False when any write failed.
    bool Finish();
    // Ends the session where it is: the frames written stay; a recording that has no frame yet
    // (the session failed before it began) is removed, leaving nothing.
    void Close();

    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    bool Write(std::string_view text);
    bool PutInPlace();
    bool Fail(const std::string& step, int error);  // logs the first failure; false

    std::string path_, temp_;
    int fd_ = -1;
    bool inPlace_ = false;  // renamed from the temporary to `path_`
    bool failed_ = false;
    size_t frames_ = 0;  // frames in the file
    size_t size_ = 0;    // bytes in the file, all of them whole lines
    std::string lines_;  // the frame being written; kept to reuse its storage
};

}  // namespace squish
