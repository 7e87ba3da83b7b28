// --threads N: a session sizes the shared job pool from it before the engine starts, and the
// machine's default without it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/app.h"
#include "app/options.h"
#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

TEST(ThreadsOption, ASessionRunsOnThePoolItAsksFor) {
    const int before = JobPool::Shared().threads();
    for (const std::optional<int> threads : {std::optional<int>{3}, std::optional<int>{1}, std::optional<int>{}}) {
        SCOPED_TRACE(threads ? std::to_string(*threads) + " threads" : std::string("default"));
        test::TempDir data;
        AppOptions o;
        o.headless = true;
        o.scene = "SampleScene";
        o.frames = 2;
        o.width = 320;
        o.height = 180;
        o.dataDir = data.path();
        o.threads = threads;
        std::ostringstream out, err;
        ASSERT_EQ(RunApp(o, out, err), 0) << err.str();
        EXPECT_EQ(JobPool::Shared().threads(), threads.value_or(JobPool::DefaultThreads()));
    }
    JobPool::SetSharedThreads(before);
}

}  // namespace
}  // namespace squish
