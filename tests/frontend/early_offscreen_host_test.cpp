// The offscreen context made on a thread of its own: the thread that takes it draws into it and
// reads back what it drew, and it is handed over once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/desktop/headless_app.h"
#include "frontend/gl/gl.h"

namespace squish {
namespace {

TEST(EarlyOffscreenHost, TheTakingThreadDrawsAndReadsBackOnce) {
    EarlyOffscreenHost early(64, 32);
    std::string error;
    std::unique_ptr<EglOffscreenHost> host = early.Take(&error);
    if (!host) GTEST_SKIP() << "no offscreen GL context here: " << error;
    EXPECT_EQ(host->width(), 64);
    EXPECT_EQ(host->height(), 32);

    glBindFramebuffer(GL_FRAMEBUFFER, host->drawFramebuffer());
    glViewport(0, 0, 64, 32);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    host->Present();
    RgbaImage image;
    ASSERT_TRUE(host->ReadPixels(image));
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    const std::uint8_t* p = image.At(10, 20);
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 0);

    std::string again;
    EXPECT_EQ(early.Take(&again), nullptr);
    EXPECT_NE(again.find("taken already"), std::string::npos) << again;
}

}  // namespace
}  // namespace squish
