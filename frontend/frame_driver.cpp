/*
 * Steps the engine one frame at a time, with mode_ deciding where its input comes from. While
 * recording, Push applies an event and also gathers it in pending_; RunFrame adds the frame time
 * and stores the result before the engine runs. In a replay, next_ walks the stored frames and
 * Push does nothing.
 */
#include "frontend/frame_driver.h"

#include <utility>

namespace squish {

void FrameDriver::StartRecording(InputRecording header, InputRecordingWriter* file) {
    recording_ = std::move(header);
    recording_.frames.clear();
    file_ = file;
    pending_ = {};
    mode_ = Mode::Recording;
}

void FrameDriver::StartReplay(InputRecording recording) {
    recording_ = std::move(recording);
    file_ = nullptr;
    next_ = 0;
    mode_ = Mode::Replay;
}

void FrameDriver::Push(const InputEvent& event) {
    if (mode_ == Mode::Replay) return;
    ApplyInputEvent(event, engine_.input);
    if (mode_ == Mode::Recording) pending_.events.push_back(event);
}

bool FrameDriver::RunFrame(float realDeltaSeconds) {
    if (mode_ == Mode::Replay) {
        if (next_ >= recording_.frames.size()) return false;
        const RecordedFrame& frame = recording_.frames[next_++];
        for (const InputEvent& e : frame.events) ApplyInputEvent(e, engine_.input);
        engine_.RunFrame(frame.deltaTime);
    } else {
        if (mode_ == Mode::Recording) {
            pending_.deltaTime = realDeltaSeconds;
            if (file_) {
                // A failed write is logged by the file, and the game plays on.
                (void)file_->Append(pending_);
                // Clearing only the events keeps the vector's capacity for the next frame;
                // deltaTime is overwritten then anyway.
                pending_.events.clear();
            } else {
                recording_.frames.push_back(std::move(pending_));
                pending_ = {};
            }
        }
        engine_.RunFrame(realDeltaSeconds);
    }
    ++framesRun_;
    return true;
}

}  // namespace squish
