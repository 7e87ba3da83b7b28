// The program cache: a second start takes every program from its binary, and a binary that does
// not fit (damaged, cut short, made from other sources or by another driver) is rebuilt from the
// sources with one log line naming its file, and written again so the next start is fast.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/program_cache.h"
#include "frontend/gl/renderer.h"
#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
        std::string error;
        EglOffscreenHost::Options options;
        options.width = 64;
        options.height = 64;
        host_ = EglOffscreenHost::Create(options, &error);
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
    }
    void TearDown() override { Log::SetEcho(true); }

    // A renderer started on the cache; how many programs it loaded and built.
    std::pair<int, int> Start() {
        GlRenderer renderer;
        std::string error;
        EXPECT_TRUE(renderer.Init(host_->api(), nullptr, &error, folder())) << error;
        return {renderer.programsLoaded(), renderer.programsBuilt()};
    }
    [[nodiscard]] std::string folder() const { return data_.File("cache"); }
    [[nodiscard]] std::string FileOf(gl::ProgramKind kind) const { return gl::ProgramCache(folder()).PathOf(kind); }

    test::TempDir data_;
    std::unique_ptr<EglOffscreenHost> host_;
};

TEST_F(ProgramCacheTest, SecondStartLoadsEveryProgramFromItsBinary) {
    EXPECT_EQ(Start(), std::make_pair(0, gl::kProgramCount));
    for (int k = 0; k < gl::kProgramCount; ++k)
        EXPECT_TRUE(FileExists(FileOf(static_cast<gl::ProgramKind>(k)))) << "program " << k;
    EXPECT_EQ(Start(), std::make_pair(gl::kProgramCount, 0));
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front().text;
}

TEST_F(ProgramCacheTest, ABinaryThatDoesNotFitIsRebuiltWithOneLogLine) {
    struct Damage {
        const char* name;
        std::string (*apply)(std::string);
        const char* reason;  // in the log line
    };
    const Damage damages[] = {
        {"another key", [](std::string b) { return b[8] ^= 1, b; }, "another driver or from other sources"},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut short"},
        {"header only", [](std::string b) { return b.substr(0, 10); }, "cut short"},
        {"not a cache", [](std::string b) { return b[0] = 'X', b; }, "not a program cache"},
        {"garbled binary",
         [](std::string b) {
             for (size_t i = 24; i < b.size(); ++i) b[i] = static_cast<char>(0x5a);
             return b;
         },
         "refused by the driver"},
    };
    ASSERT_EQ(Start().second, gl::kProgramCount);
    const std::string path = FileOf(gl::ProgramKind::Lit);
    const std::string good = *ReadTextFile(path);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(WriteTextFile(path, d.apply(good)));
        Log::Clear();
        EXPECT_EQ(Start(), std::make_pair(gl::kProgramCount - 1, 1)) << "only the damaged program is rebuilt";
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].text.find(path), std::string::npos) << Log::Lines()[0].text;
        EXPECT_NE(Log::Lines()[0].text.find(d.reason), std::string::npos) << Log::Lines()[0].text;
        // Written again: the next start loads all of them, silently.
        Log::Clear();
        EXPECT_EQ(Start(), std::make_pair(gl::kProgramCount, 0));
        EXPECT_TRUE(Log::Lines().empty());
    }
}

TEST_F(ProgramCacheTest, WithoutAFolderEveryProgramIsBuilt) {
    GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(host_->api(), nullptr, &error));
    EXPECT_EQ(renderer.programsBuilt(), gl::kProgramCount);
    EXPECT_EQ(renderer.programsLoaded(), 0);
}

}  // namespace
}  // namespace squish
