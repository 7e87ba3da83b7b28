// Pictures made on first use, drawn offscreen: the play scene lists every skin and studio but
// makes only those of the slime on screen, and a skin made at its first draw gives the same
// picture as one made before the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/assets.h"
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

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// Channels of `a` and `b` that differ, and by how much at most.
struct Difference {
    int channels = 0;
    int largest = 0;
};
Difference Compare(const RgbaImage& a, const RgbaImage& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int delta = std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
                if (delta == 0) continue;
                ++d.channels;
                d.largest = std::max(d.largest, delta);
            }
    return d;
}

class LazyPicturesRenderTest : public test::PlaySceneRenderFixture {
protected:
    LazyPicturesRenderTest() : PlaySceneRenderFixture(kWidth, kHeight) {}
    static GameObject* ShownDeformer(const SlimeMaking& m) {
        for (const Ref<GameObject>& o : m.slimeObjects)
            if (o && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
};

TEST_F(LazyPicturesRenderTest, ThePlaySceneMakesOnlyTheSkinAndStudioOnScreen) {
    // The Virus slime in its second skin: the knobbed ball, lit by studio 7.
    const int skin = FirstPredefinedSkinOf(SlimeType::Virus) + 1;
    // What earlier scenes of this process made stays made; the rest is counted from here.
    ContentAssets& assets = ContentAssets::Get();
    std::vector<bool> skinWaiting, studioWaiting;
    for (int i = 0; i < kPredefinedSkinCount; ++i)
        skinWaiting.push_back(assets.PredefinedSlimeTexture(i)->pixelsDeferred());
    for (int i = 0; i < 8; ++i) studioWaiting.push_back(assets.Studio(i)->pixelsDeferred());
    const size_t buildsBefore = assets.builds().size();
    SlimeMaking& m = Show(SlimeType::Virus, skin);
    ASSERT_NE(ShownDeformer(m), nullptr);
    (void)Frame();

    ASSERT_EQ(m.PreDefineSlimeTextures.size(), static_cast<size_t>(kPredefinedSkinCount));
    ASSERT_TRUE(skinWaiting[static_cast<size_t>(skin)]) << "no earlier test may show this skin";
    for (int i = 0; i < kPredefinedSkinCount; ++i) {
        const auto& texture = m.PreDefineSlimeTextures[static_cast<size_t>(i)];
        const bool waiting = skinWaiting[static_cast<size_t>(i)] && i != skin;
        EXPECT_EQ(texture->pixelsDeferred(), waiting) << "predefined skin " << i;
        EXPECT_EQ(texture->normalMap->pixelsDeferred(), waiting) << "relief of predefined skin " << i;
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(assets.Studio(i)->pixelsDeferred(), studioWaiting[static_cast<size_t>(i)] && i != 7)
            << "studio " << i;

    // The profile's list names what was made, relief included, and nothing of the rest.
    int skinsListed = 0;
    for (size_t b = buildsBefore; b < assets.builds().size(); ++b)
        if (assets.builds()[b].name.find("SlimeTexture") != std::string::npos) ++skinsListed;
    EXPECT_EQ(skinsListed, 2) << "the skin and its relief";
}

const auto& materialsOf(GameObject& slime) { return slime.GetComponent<MeshRenderer>()->materials(); }

TEST_F(LazyPicturesRenderTest, ASkinMadeAtItsFirstDrawLooksAsOneMadeBeforehand) {
    const int skin = FirstPredefinedSkinOf(SlimeType::Stony);
    SlimeMaking& m = Show(SlimeType::Stony, skin);
    GameObject* slime = ShownDeformer(m);
    ASSERT_NE(slime, nullptr);
    // The scene's first frames drew the skin, and so made it.
    const std::shared_ptr<Texture2D> lazy = m.PreDefineSlimeTextures[static_cast<size_t>(skin)];
    ASSERT_FALSE(lazy->pixelsDeferred());
    ASSERT_EQ(materialsOf(*slime).back()->mainTexture, lazy);
    Step(1);
    const RgbaImage lazyFrame = Frame();

    // The same skin made before it is drawn: its pixels and relief read at once.
    std::shared_ptr<Texture2D> eager = MakeSkinTexture(PredefinedSkin(skin), lazy->width());
    ASSERT_FALSE(eager->pixels32().empty());
    ASSERT_FALSE(eager->normalMap->pixels32().empty());
    ASSERT_FALSE(eager->pixelsDeferred() || eager->normalMap->pixelsDeferred());
    const auto& materials = materialsOf(*slime);
    materials.back()->mainTexture = eager;
    Step(1);
    const Difference same = Compare(lazyFrame, Frame());
    EXPECT_EQ(same.channels, 0) << "largest difference " << same.largest;

    // The comparison sees the skin: another skin changes the picture.
    materials.back()->mainTexture = MakeSkinTexture(PredefinedSkin(skin + 1), lazy->width());
    Step(1);
    EXPECT_GT(Compare(lazyFrame, Frame()).channels, 1000);
}

}  // namespace
}  // namespace squish
