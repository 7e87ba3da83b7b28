/*
 * Plays random input into a running engine and judges each frame by what it leaves behind.
 * BeforeFrame is the heartbeat: it times and checks the frame that just ended, then queues touches
 * or the back key on the frame driver for the next one. StartGesture begins a gesture and
 * PushInput carries it on, one step a call. The checks report through Fail, after which
 * BeforeFrame returns false. Finish belongs after the last frame and before Report, so that the
 * last frame is in the figures.
 */
#include "app/monkey.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/ads.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

namespace {

constexpr int kMaxFingers = 5;
constexpr float kBackChance = 0.03f;          // of a new gesture being the back key
constexpr float kStuckBackChance = 0.25f;     // the same after kStuckFrames in one scene
constexpr int kStuckFrames = 60 * 40;         // 40 s
constexpr float kTargetChance = 0.75f;        // of a tap or drag starting on a button or collider
constexpr float kPatienceChance = 0.3f;       // of waiting after a tap on a target ...
constexpr int kPatienceFrames[] = {60, 300};  // ... for 1 to 5 s
constexpr float kWatchVideoChance = 0.8f;     // of a rewarded video being watched to its end
constexpr double kBinMs = 0.01;
constexpr float kReferenceHeight = 720.0f;  // px of the screen the finger spans below are for
constexpr float kSpread = 150.0f;           // px from the first finger of a press to the others
constexpr float kWiggle = 40.0f;            // px a held finger wanders

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The quit button of the menu's exit panel ends the process; the monkey keeps playing instead
// (it still opens and closes the panel with the back key).
bool InExitPanel(const GameObject& object) {
    // The walk starts at the object itself and matches by name, so renaming the panel in the scene
    // would let the monkey press its quit button.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().name == "Exit Panel") return true;
    return false;
}

// Whether a touch on `hit` is a touch on `target` (the element itself or one of its parts).
bool Reaches(const Graphic* hit, const GameObject& target) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

}  // namespace

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    // The second field counts pages, not bytes: 25600 pages of 4096 bytes give 104857600 bytes, or
    // 100 MB.
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

// RunApp seeds the engine's generator with the same number; the XOR makes the monkey's start from
// a different one.
Monkey::Monkey(Engine& engine, FrameDriver& driver, std::uint64_t seed, MonkeyMemoryRule memory)
    : engine_(engine), driver_(driver), seed_(seed), random_(seed ^ 0x6d6f6e6b6579ULL), memory_(memory) {
    // Judging N steps between windows takes N + 1 floors: 11 for the default of 10.
    floors_.reserve(static_cast<size_t>(memory_.growthWindows) + 1);
}

bool Monkey::BeforeFrame() {
    const auto now = std::chrono::steady_clock::now();
    // `timing_` is set while a frame is out and not yet checked. On the first call no frame has
    // run, so this part is skipped.
    if (timing_) {
        const double ms = std::chrono::duration<double, std::milli>(now - frameStart_).count();
        // The clamp comes before the cast, so a long frame lands in the last bin and not past the
        // end: 16.675 ms goes to bin 1667, 250 ms to bin 19999.
        ++histogram_[static_cast<size_t>(std::min(ms / kBinMs, static_cast<double>(kBins - 1)))];
        ++timed_;
        worstMs_ = std::max(worstMs_, ms);
        // Counted before Check, because the memory sampling and the failure text go by the number
        // of finished frames.
        ++frame_;
        Check();
        timing_ = false;
    }
    if (failed()) return false;
    // A window's front end sets its link opener before the loop: the monkey opens no browser.
    engine_.urlOpener = nullptr;
    PushInput();
    timing_ = true;
    // The clock starts after the input is chosen, and `now` was read before the checks, so neither
    // adds to the frame time.
    frameStart_ = std::chrono::steady_clock::now();
    return true;
}

void Monkey::Finish() {
    if (!timing_) return;
    BeforeFrame();
    // BeforeFrame pushed the input of a frame that never runs; it does not matter after the end.
    timing_ = false;
}

// The frame that threw counts as run but gets no time and no checks; with `timing_` cleared, a
// later Finish does nothing.
void Monkey::Thrown(const std::string& what) {
    ++frame_;
    timing_ = false;
    Fail("a component threw: " + what);
}

void Monkey::Fail(const std::string& what) {
    // The first failure is kept and later ones are dropped, so the text names the frame where
    // things first went wrong.
    if (!failed())
        failure_ = "monkey (seed " + std::to_string(seed_) + ") failed at frame " + std::to_string(frame_) + " in '" +
                   engine_.activeScene().name + "': " + what;
}

void Monkey::Check() {
    const std::string& scene = engine_.activeScene().name;
    ++visited_[scene];
    // Compared by name, so loading the same scene again does not restart the count that
    // StartGesture uses to tell a stuck monkey.
    if (scene != scene_) {
        scene_ = scene;
        framesInScene_ = 0;
    }
    ++framesInScene_;

    // sharedMesh is what the renderer draws (mesh() would make a copy on first access).
    for (MeshFilter* filter : engine_.FindObjectsOfType<MeshFilter>()) {
        const Mesh* mesh = filter->sharedMesh.get();
        if (!mesh) continue;
        for (size_t i = 0; i < mesh->vertices.size(); ++i)
            if (!Finite(mesh->vertices[i])) {
                Fail("vertex " + std::to_string(i) + " of the mesh of '" + filter->gameObject().name +
                     "' is not finite");
                return;
            }
    }
    for (Slider* slider : engine_.FindObjectsOfType<Slider>(true))
        if (!std::isfinite(slider->value())) {
            Fail("the slider '" + slider->gameObject().name + "' has a value that is not finite");
            return;
        }
    CheckMemory();
}

// Samples fall on multiples of `sampleFrames` and a window closes on a sampled frame that is also
// a multiple of `windowFrames`; both are divisors and must not be zero. With the defaults a window
// holds 60 samples. If the reading fails on a closing frame, the window stays open and its floor
// carries on into the next.
void Monkey::CheckMemory() {
    if (frame_ % memory_.sampleFrames != 0) return;
    const std::int64_t bytes = ResidentBytes();
    if (bytes <= 0) return;
    peakBytes_ = std::max(peakBytes_, bytes);
    windowFloor_ = windowFloor_ < 0 ? bytes : std::min(windowFloor_, bytes);
    if (frame_ % memory_.windowFrames != 0) return;
    ++windowsSeen_;
    const std::int64_t floor = windowFloor_;
    // -1 marks a window without a sample yet, so the next reading becomes its floor.
    windowFloor_ = -1;
    // With the defaults windows 1 to 5 are dropped and 6 to 16 fill the list, so the first verdict
    // comes at frame 57600.
    if (windowsSeen_ <= memory_.warmupWindows) return;
    if (floors_.size() == static_cast<size_t>(memory_.growthWindows) + 1) floors_.erase(floors_.begin());
    floors_.push_back(floor);
    if (floors_.size() < static_cast<size_t>(memory_.growthWindows) + 1) return;
    // A single drop between neighbours clears the run; equal floors pass here and are left to the
    // total rise below. Floors that go from 200 MB to 216 MB without a drop just reach the default
    // limit and fail.
    for (size_t i = 1; i < floors_.size(); ++i)
        if (floors_[i] < floors_[i - 1]) return;
    const std::int64_t rise = floors_.back() - floors_.front();
    if (rise >= memory_.growthBytes)
        Fail("the resident memory kept growing: its floor rose " + std::to_string(rise >> 20) + " MB over the last " +
             std::to_string(memory_.growthWindows) + " windows of " + std::to_string(memory_.windowFrames) +
             " frames, to " + std::to_string(floor >> 20) + " MB");
}

Vector2 Monkey::RandomPoint() {
    // A braced list is evaluated left to right, so x is drawn before y and a seed repeats the same
    // points.
    return {random_.Range(0.0f, static_cast<float>(engine_.screen.width)),
            random_.Range(0.0f, static_cast<float>(engine_.screen.height))};
}

// Pools the reachable controls and the visible colliders and draws one with equal chance. When
// there is none it leaves `at` alone, so the caller's random point stands.
bool Monkey::PickTarget(Vector2& at) {
    const float w = static_cast<float>(engine_.screen.width), h = static_cast<float>(engine_.screen.height);
    auto onScreen = [&](Vector2 p) { return p.x >= 0.0f && p.y >= 0.0f && p.x < w && p.y < h; };
    std::vector<Vector2> targets;
    const UiEventSystem* ui = engine_.FindSystem<UiEventSystem>();
    for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
        if (!s->IsInteractable() || InExitPanel(s->gameObject())) continue;
        const RectTransform* rect = s->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        // Aims at the middle 60% of each side: a control at x = 100 and 200 wide is touched
        // between 140 and 260.
        const Vector2 p{r.x + r.width * random_.Range(0.2f, 0.8f), r.y + r.height * random_.Range(0.2f, 0.8f)};
        // A button under a cover (a lock, a dialog, a full-screen ad) is not one a finger can reach.
        if (onScreen(p) && (!ui || Reaches(ui->Raycast(p), s->gameObject()))) targets.push_back(p);
    }
    if (const Camera* camera = Camera::main()) {
        auto project = [&](Vector3 world) {
            const Vector3 s = camera->WorldToScreenPoint(world);
            // A point behind the camera can still project into the screen's area; the depth test
            // drops it.
            if (s.z > 0.0f && onScreen({s.x, s.y})) targets.push_back({s.x, s.y});
        };
        for (Collider* c : engine_.FindObjectsOfType<Collider>())
            if (!InExitPanel(c->gameObject())) project(c->bounds().center);
        for (Collider2D* c : engine_.FindObjectsOfType<Collider2D>()) {
            if (InExitPanel(c->gameObject())) continue;
            const Vector2 centre = c->bounds().center;
            // The 2D bounds give no depth, so it is taken from the object's transform.
            project({centre.x, centre.y, c->transform().position().z});
        }
    }
    if (targets.empty()) return false;
    at = targets[static_cast<size_t>(random_.Range(0, static_cast<int>(targets.size())))];
    return true;
}

// Needed besides the filter in PickTarget, because random points and the extra fingers of a press
// do not come from there. It tests plain rectangles, so a point over a covered button is refused
// too.
bool Monkey::OnQuitButton(Vector2 at) const {
    for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
        if (!InExitPanel(s->gameObject())) continue;
        const RectTransform* rect = s->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        if (at.x >= r.x && at.y >= r.y && at.x <= r.x + r.width && at.y <= r.y + r.height) return true;
    }
    return false;
}

void Monkey::AddFinger(Vector2 at, Vector2 to, int frames) {
    if (fingers_.size() >= kMaxFingers || OnQuitButton(at)) return;
    Finger f;
    f.id = nextFingerId_;
    // A new gesture waits until all fingers are up, so at most five successive ids are in use and
    // the wrap at 10 cannot give two fingers the same one.
    nextFingerId_ = (nextFingerId_ + 1) % 10;  // ids are reused, like a device's
    f.at = at;
    f.to = to;
    f.framesLeft = std::max(1, frames);
    fingers_.push_back(f);
    driver_.Push(InputEvent::TouchDown(f.id, at));
}

void Monkey::StartGesture() {
    const bool stuck = framesInScene_ > kStuckFrames;
    // The back key is the way out of a scene that random taps do not leave: its chance goes from
    // 3% to 25% after 2400 frames there.
    if (random_.value() < (stuck ? kStuckBackChance : kBackChance)) {
        driver_.Push(InputEvent::KeyDown(Key::Escape));
        backHeld_ = true;
        idle_ = random_.Range(10, 40);
        return;
    }
    Vector2 start = RandomPoint();
    const bool onTarget = random_.value() < kTargetChance && PickTarget(start);
    const float kind = random_.value();
    // One draw picks the kind: 55% taps, 25% drags and 20% presses.
    if (kind < 0.55f) {  // a tap
        AddFinger(start, start, random_.Range(1, 7));
        if (onTarget && random_.value() < kPatienceChance) {
            // The integer Range leaves out its upper end, so this waits 60 to 299 frames.
            // PushInput counts them down only once the finger is up.
            idle_ = random_.Range(kPatienceFrames[0], kPatienceFrames[1]);
            return;
        }
    } else if (kind < 0.8f) {  // a drag
        AddFinger(start, RandomPoint(), random_.Range(10, 60));
    } else {  // a press with one to five fingers, held and wiggled
        // A hand's size on the screen: the spans are for a 720-pixel-high one.
        const float scale = static_cast<float>(engine_.screen.height) / kReferenceHeight;
        const int count = random_.Range(1, kMaxFingers + 1);
        const int hold = random_.Range(20, 120);
        for (int i = 0; i < count; ++i) {
            const Vector2 p =
                i == 0 ? start
                       : start + Vector2{random_.Range(-kSpread, kSpread), random_.Range(-kSpread, kSpread)} * scale;
            AddFinger(p, p + Vector2{random_.Range(-kWiggle, kWiggle), random_.Range(-kWiggle, kWiggle)} * scale, hold);
        }
    }
    idle_ = random_.Range(0, 20);
}

// Ends or moves what is already held before it thinks of anything new, so a key pressed in one
// call is released in the next and gestures do not overlap.
void Monkey::PushInput() {
    if (backHeld_) {
        driver_.Push(InputEvent::KeyUp(Key::Escape));
        backHeld_ = false;
    }
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = *it;
        --f.framesLeft;
        // Taking 1/(frames left + 1) of the remaining way gives equal steps: a 4-frame drag from 0
        // to 100 goes to 25, 50, 75 and 100, where the finger lifts.
        const float t = f.framesLeft > 0 ? 1.0f / static_cast<float>(f.framesLeft + 1) : 1.0f;
        f.at = f.at + (f.to - f.at) * t;
        if (f.framesLeft <= 0) {
            driver_.Push(InputEvent::TouchUp(f.id, f.at));
            it = fingers_.erase(it);
        } else {
            driver_.Push(InputEvent::TouchMove(f.id, f.at));
            ++it;
        }
    }
    if (!fingers_.empty() || backHeld_) return;
    // Asked before the countdown, so `idle_` stands still while a video is being watched.
    if (WatchingVideo()) return;
    if (idle_ > 0) {
        --idle_;
        return;
    }
    StartGesture();
}

bool Monkey::WatchingVideo() {
    AdNetworks* ads = engine_.FindSystem<AdNetworks>();
    if (!ads || !ads->overlay().videoShown()) {
        video_ = Video::None;
        return false;
    }
    // Drawn once and kept until no video is shown; a new draw every frame would soon end the
    // watching. When skipping, the gestures simply go on.
    if (video_ == Video::None) video_ = random_.value() < kWatchVideoChance ? Video::Watching : Video::Skipping;
    return video_ == Video::Watching;
}

double Monkey::PercentileMs(double fraction) const {
    if (timed_ == 0) return 0.0;
    const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(timed_)));
    std::uint64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += histogram_[static_cast<size_t>(i)];
        // The rank is at least 1, or a fraction of 0 would match an empty first bin. The answer is
        // the bin's middle, 16.675 ms for bin 1667, capped so that it does not exceed the worst
        // frame.
        if (seen >= std::max<std::uint64_t>(rank, 1)) return std::min((i + 0.5) * kBinMs, worstMs_);
    }
    return worstMs_;
}

void Monkey::Report(std::ostream& out) const {
    out << "monkey: seed " << seed_ << ", " << frame_ << " frames; visited " << visited_.size() << " of "
        << engine_.buildScenes().size() << " scenes:";
    for (const auto& [name, frames] : visited_) out << " '" << name << "' (" << frames << ")";
    out << "\n";
    std::string missed;
    for (const SceneEntry& s : engine_.buildScenes())
        if (!visited_.contains(s.name)) missed += (missed.empty() ? " '" : ", '") + s.name + "'";
    if (!missed.empty()) out << "monkey: never reached:" << missed << "\n";
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "monkey: frame time median %.2f ms, 99th percentile %.2f ms, worst %.2f ms; peak resident %.1f MB\n",
                  MedianMs(), PercentileMs(0.99), WorstMs(), static_cast<double>(peakBytes_) / (1024.0 * 1024.0));
    out << figures;
}

}  // namespace squish
