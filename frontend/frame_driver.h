// Drives the engine one frame at a time for every front end, and records or replays the input.
//
// Live: the front end Push()es the events it sees, then calls RunFrame with the real frame time.
// Recording: the same, and every frame's time and events go into recording(), or, when a file
// is given, into the file as the frame runs (and not into memory, since a window left open
// would keep growing it).
// Replay: live events are ignored; RunFrame pushes the recorded events of the next frame and runs
// it with the recorded frame time, whatever time the front end measured, so a replay steps the
// very same frames.
#pragma once

#include "frontend/input_event.h"
#include "frontend/input_recording.h"
#include "platform/engine.h"

namespace squish {

class FrameDriver {
public:
    enum class Mode { Live, Recording, Replay };

    explicit FrameDriver(Engine& engine) : engine_(engine) {}

    // Starts recording from the next frame; `header` gives the scene and seed to note down.
    // `file`, when given, is open with that header and outlives the recording.
    void StartRecording(InputRecording header, InputRecordingWriter* file = nullptr);
    // Replays `recording` from its first frame.
    void StartReplay(InputRecording recording);

    // A live event. Applied (and recorded) unless a replay runs.
    void Push(const InputEvent& event);
    // Runs one whole engine frame. False when a replay has no frame left (nothing ran).
    bool RunFrame(float realDeltaSeconds);

    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] bool replayFinished() const { return mode_ == Mode::Replay && next_ >= recording_.frames.size(); }
    // Recorded frames still to run (0 when no replay runs).
    [[nodiscard]] size_t replayFramesLeft() const {
        return mode_ == Mode::Replay && next_ < recording_.frames.size() ? recording_.frames.size() - next_ : 0;
    }
    // The header and, when recording without a file, the frames recorded so far.
    [[nodiscard]] const InputRecording& recording() const { return recording_; }
    [[nodiscard]] int framesRun() const { return framesRun_; }
    // What the front end did with the frames' pictures: drawn, or skipped as unchanged.
    void NoteDrawn(bool drawn) { ++(drawn ? framesDrawn_ : framesSkipped_); }
    [[nodiscard]] int framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] int framesSkipped() const { return framesSkipped_; }

private:
    Engine& engine_;
    Mode mode_ = Mode::Live;
    InputRecording recording_;
    InputRecordingWriter* file_ = nullptr;  // where the frames go while recording; none: recording_
    RecordedFrame pending_;                 // events of the frame being collected while recording
    size_t next_ = 0;                       // next frame to replay
    int framesRun_ = 0;
    int framesDrawn_ = 0;
    int framesSkipped_ = 0;
};

}  // namespace squish
