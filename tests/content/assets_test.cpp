// The shared assets: each is made once per process and handed to every scene that asks, and the
// generators made faster keep every texel of the pictures they made before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/assets.h"
#include "content/build.h"
#include "content/cubemaps.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

int TimesBuilt(const std::string& name) {
    int n = 0;
    for (const ContentAssets::Build& b : ContentAssets::Get().builds()) n += b.name == name;
    return n;
}

class SharedAssetsTest : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
};

TEST_F(SharedAssetsTest, AnAssetIsBuiltOnceAndSharedAcrossSceneLoads) {
    ContentAssets& assets = ContentAssets::Get();
    const auto first = assets.Studio(3);
    const auto body = assets.BodyTexture(3);
    EXPECT_EQ(assets.Studio(3), first) << "the same asset, not a copy";
    EXPECT_NE(assets.Studio(4), first) << "another index is another asset";
    // The home screen's bowls and the play scene use studios and skins: loading them again, and
    // one after the other, makes nothing a second time. Pictures are made when first read: each is
    // read after every load.
    for (const char* scene : {"SampleScene", "Scene", "SampleScene", "Scene"}) {
        engine->LoadSceneNow(scene);
        (void)assets.Studio(3)->GetPixel(CubemapFace::PositiveY, 0, 0);
        (void)assets.Studio(4)->GetPixel(CubemapFace::PositiveY, 0, 0);
        (void)assets.BodyTexture(3)->GetPixel(0, 0);
        (void)assets.PredefinedSlimeTexture(0)->GetPixel(0, 0);
    }
    for (const char* name : {"Studio 3", "Studio 4", "BodyTexture 3", "PredefinedSlimeTexture 0", "JellyBlob"})
        EXPECT_EQ(TimesBuilt(name), 1) << name;
    EXPECT_EQ(assets.Studio(3), first);
    EXPECT_EQ(assets.BodyTexture(3), body);
}

TEST_F(SharedAssetsTest, AScenesBuildMakesOnlyWhatItUses) {
    // The sound mixer shows no slime: its build makes no slime mesh, skin or environment.
    const size_t before = ContentAssets::Get().builds().size();
    engine->LoadSceneNow("SoundMixer");
    const auto& builds = ContentAssets::Get().builds();
    for (size_t i = before; i < builds.size(); ++i) {
        const std::string& name = builds[i].name;
        EXPECT_TRUE(name.rfind("Studio", 0) != 0 && name.rfind("PredefinedSlimeTexture", 0) != 0 &&
                    name.rfind("JellyBlob", 0) != 0)
            << name;
    }
}

// FNV-1a over every texel of every face.
std::uint64_t HashOf(const Cubemap& cube) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int f = 0; f < 6; ++f)
        for (const Color32& c : cube.facePixels(static_cast<CubemapFace>(f)))
            for (const std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
                h ^= byte;
                h *= 0x100000001b3ull;
            }
    return h;
}

TEST(StudioCubemap, KeepsEveryTexelOfEachStudio) {
    // Made by the generator before its lamps skipped the texels they cannot reach.
    constexpr std::uint64_t kExpected[] = {14618545794220819000ull, 8700036929237210062ull,  9163324907265792331ull,
                                           1152087811307158490ull,  13957767610956315325ull, 1839483951921580704ull};
    for (int style = 0; style < 6; ++style)
        EXPECT_EQ(HashOf(*MakeStudioCubemap(PredefinedStudioStyle(style), 64)), kExpected[style]) << "style " << style;
}

}  // namespace
}  // namespace squish
