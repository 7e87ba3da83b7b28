// The desktop's link opener runs its program with the link as one argument, never through a
// shell: spaces, quotes and semicolons in a link reach the program as they are.
#include "frontend/desktop/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

TEST(UrlOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    // A stand-in opener that writes how many arguments it got and the first one.
    const std::string program = dir.File("opener");
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << dir.File("got") << "\"\n";
    }
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    UrlOpener opener(program);
    const std::string link = "https://example.org/a b?x=1;touch " + dir.File("pwned") + "&y='$(id)'";
    ASSERT_TRUE(opener.Open(link));
    EXPECT_EQ(opener.running(), 1);
    opener.WaitAll();
    EXPECT_EQ(opener.running(), 0);
    EXPECT_EQ(dir.Read("got"), "1\n" + link);
    EXPECT_EQ(dir.Read("pwned"), "") << "nothing in the link ran";
}

TEST(UrlOpener, AMissingProgramFailsWithOneErrorLine) {
    Log::SetEcho(false);
    Log::Clear();
    UrlOpener opener("/nonexistent/squish-opener");
    EXPECT_FALSE(opener.Open("https://example.org/"));
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("/nonexistent/squish-opener"), std::string::npos);
    EXPECT_EQ(opener.running(), 0);
    Log::SetEcho(true);
}

TEST(EngineLinks, OnlyHttpsLinksReachTheOpener) {
    test::TempDir dir;
    Engine engine(dir.path());
    std::vector<std::string> opened;
    engine.urlOpener = [&](const std::string& url) { opened.push_back(url); };
    Log::SetEcho(false);
    for (const char* url : {"https://example.org/policy", "http://example.org/", "file:///etc/passwd",
                            "javascript:alert(1)", "-n https://example.org/", ""})
        engine.OpenURL(url);
    Log::SetEcho(true);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/policy"}));
    EXPECT_EQ(engine.openedUrls(), opened);
}

}  // namespace
}  // namespace squish
