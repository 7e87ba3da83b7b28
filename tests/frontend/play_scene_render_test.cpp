// The play scene drawn offscreen once per slime type: the type's slime is on screen where its
// camera puts it, its skin's relief changes the picture, and Magical and Depth draw no scene.
// Each picture is written to the tests' output folder (test-output/play_scene/, or the folder
// SQUISH_TEST_OUTPUT names) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/build.h"
#include "content/font.h"
#include "content/slime_skins.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "slimes/slime_making.h"
#include "tests/frontend/play_scene_render_fixture.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

std::string OutputFolder() {
    const char* env = std::getenv("SQUISH_TEST_OUTPUT");
    std::filesystem::path folder = env && *env ? std::filesystem::path(env) : std::filesystem::path("test-output");
    folder /= "play_scene";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Mean change per channel (0..255) over a square of `radius` around image point (x, y).
float MeanDifference(const RgbaImage& a, const RgbaImage& b, int cx, int cy, int radius) {
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, a.height); ++y)
        for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, a.width); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            ++n;
        }
    return n ? static_cast<float>(sum / (3.0 * n)) : 0.0f;
}

class PlaySceneRenderTest : public test::PlaySceneRenderFixture {
protected:
    PlaySceneRenderTest() : PlaySceneRenderFixture(kWidth, kHeight) {}
    // The play scene showing the predefined slime of `type` with the type's own first skin.
    SlimeMaking& Show(SlimeType type) { return PlaySceneRenderFixture::Show(type, FirstPredefinedSkinOf(type)); }
    // The one slime object the loader switched on, or none.
    static GameObject* ShownSlime(const SlimeMaking& m) {
        for (const Ref<GameObject>& o : m.slimeObjects)
            if (o && o->activeInHierarchy()) return o.get();
        for (const Ref<GameObject>* o : {&m.classicSlime, &m.flareSlime, &m.glitterSlime})
            if (*o && (*o)->activeInHierarchy()) return o->get();
        return nullptr;
    }
};

TEST_F(PlaySceneRenderTest, EveryTypeShowsItsSlimeAndLeavesAPicture) {
    const std::string folder = OutputFolder();
    for (int t = 0; t < kSlimeTypeCount; ++t) {
        const auto type = static_cast<SlimeType>(t);
        const std::string name(SlimeTypeName(type));
        SlimeMaking& m = Show(type);
        const RgbaImage with = Frame();
        EXPECT_TRUE(WritePng(folder + "/" + std::to_string(t) + "_" + name + ".png", with)) << name;

        GameObject* slime = ShownSlime(m);
        if (type == SlimeType::Magical || type == SlimeType::Depth) {
            EXPECT_EQ(slime, nullptr) << name;
            EXPECT_EQ(Camera::main(), nullptr) << name;
            continue;
        }
        ASSERT_NE(slime, nullptr) << name;
        const Vector3 s = Camera::main()->WorldToScreenPoint(slime->transform().position());
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        ASSERT_TRUE(x > 100 && x < kWidth - 100 && y > 60 && y < kHeight - 60)
            << name << " is framed: " << x << "," << y;
        slime->SetActive(false);
        Step(1);
        const RgbaImage without = Frame();
        EXPECT_GT(MeanDifference(with, without, x, y, 40), 15.0f) << name << " covers the middle of the picture";
        EXPECT_LT(MeanDifference(with, without, 20, 20, 15), 1.0f) << name << ": the corner is backdrop";
    }
}

TEST_F(PlaySceneRenderTest, TheSkinsReliefShapesTheLight) {
    for (SlimeType type : {SlimeType::Stony, SlimeType::Virus, SlimeType::Glitter}) {
        const std::string name(SlimeTypeName(type));
        SlimeMaking& m = Show(type);
        GameObject* slime = ShownSlime(m);
        ASSERT_NE(slime, nullptr) << name;
        const RgbaImage relief = Frame();
        const auto& materials = slime->GetComponent<MeshRenderer>()->materials();
        materials.back()->SetFloat("_BumpScale", 0.0f);
        Step(1);
        const RgbaImage flat = Frame();
        const Vector3 s = Camera::main()->WorldToScreenPoint(slime->transform().position());
        EXPECT_GT(MeanDifference(relief, flat, static_cast<int>(s.x), kHeight - static_cast<int>(s.y), 50), 2.0f)
            << name << ": the normal map on the recomputed tangents changes the shading";
    }
}

}  // namespace
}  // namespace squish
