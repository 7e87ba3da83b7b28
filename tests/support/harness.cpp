/*
 * Gives each test a private folder, an engine running on it, and scripted pointer and key input.
 * The constructor puts process-wide values back to fixed starting values before it builds the
 * engine, so what one test left there does not reach the next. Input calls hand state to the
 * engine, and Step runs the frames that act on it. The engine is destroyed first, the folder after
 * it.
 */
#include "tests/support/harness.h"

#include "ads/watch_video.h"
#include "platform/audio.h"
#include "shell/main_menu_script.h"
#include "shell/rate_us.h"
#include "shell/slime_game_controller.h"
#include "slimes/create_slimes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace squish::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "squish-test-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's, so it needs this writable string; it
    // gives null on failure.
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A folder left without owner rights could not be emptied, so they are added back first. Both
    // calls report through ec, since a throw from a destructor would end the program.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

std::string TempDir::Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
// Process-wide values live for the whole test program: every test starts from launch values.
void ResetProcessWideValues() {
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    SlimeGameController::gameState = GameState::GAME;
    CreateSlimes::mouseMoving = false;
    WatchVideo::initialCamerPosition = {};
    WatchVideo::nameOfCanvas = "none";
    mainMenuScript::dataLoaded = false;
    RateUs::counter = 1;
}
}  // namespace

EngineTest::EngineTest() {
    ResetProcessWideValues();
    Log::SetEcho(false);
    Log::Clear();
    engine = std::make_unique<Engine>(data.path());
}

// The pointer is already empty when TearDown has run, and reset then does nothing.
EngineTest::~EngineTest() { engine.reset(); }

void EngineTest::TearDown() { engine.reset(); }

void EngineTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine->RunFrame(dt);
}

void EngineTest::MouseDown(float x, float y) {
    engine->input.SetMousePosition({x, y});
    engine->input.SetMouseButton(0, true);
}

void EngineTest::MouseUp(float x, float y) {
    engine->input.SetMousePosition({x, y});
    engine->input.SetMouseButton(0, false);
}

void EngineTest::KeyUp(Key key) { engine->input.PushKeyUp(key); }

}  // namespace squish::test
