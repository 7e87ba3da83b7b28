/*
 * Checks a Material's named properties and how renderers keep private copies of shared material
 * assets. Reading through material() or materials() puts copies into the renderer's slots, and
 * edits then reach those copies and not the asset. Assigning a new asset to a slot makes the next
 * read copy again, while an instance the renderer already owns is kept. The fixture supplies
 * assets with a recognisable property so that a copy can be compared with its source.
 */
#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

TEST(MaterialProperties, NamedColoursTexturesAndFloats) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_SpecColor"));
    // Reading an absent property needs no guard: a colour comes back black, a texture null and a
    // float zero.
    EXPECT_EQ(m.GetColor("_SpecColor"), Color::Black());
    m.SetColor("_SpecColor", {0.5f, 0.25f, 1, 1});
    EXPECT_TRUE(m.HasProperty("_SpecColor"));
    EXPECT_EQ(m.GetColor("_SpecColor"), (Color{0.5f, 0.25f, 1, 1}));
    m.SetColor("_SpecColor", Color::Red());  // replaces, does not add a second entry
    EXPECT_EQ(m.GetColor("_SpecColor"), Color::Red());
    EXPECT_EQ(m.colors().size(), 1u);

    auto cube = std::make_shared<Cubemap>(4);
    m.SetTexture("_Cube", cube);
    // GetTexture returns a base pointer, so the cast is needed to compare it with the cubemap;
    // equality shows that the same object is held.
    EXPECT_EQ(std::dynamic_pointer_cast<Cubemap>(m.GetTexture("_Cube")), cube);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);

    m.SetFloat("_Glossiness", 0.75f);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
}

TEST(MaterialProperties, MainColourAndTextureAreTheirNamedProperties) {
    Material m;
    m.SetColor("_Color", Color::Blue());
    EXPECT_EQ(m.color, Color::Blue());
    m.color = Color::Red();
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture, tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    // These two names are other ways to reach the color and mainTexture fields, so nothing goes
    // into the colour list and the two cannot drift apart.
    EXPECT_TRUE(m.colors().empty());
}

TEST(MaterialProperties, TransparentFromTheRenderQueue) {
    Material m;
    EXPECT_FALSE(m.transparent());
    m.renderQueue = kRenderQueueTransparent;
    EXPECT_TRUE(m.transparent());
}

class RendererMaterials : public test::EngineTest {
protected:
    std::shared_ptr<Material> MakeAsset(std::string name) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        // A named colour lives apart from the color field, so it shows whether the property list
        // is copied too.
        m->SetColor("_SpecColor", Color::White());
        return m;
    }
};

TEST_F(RendererMaterials, OwnInstancesLeaveTheAssetAndOtherRenderersAlone) {
    auto decoration = MakeAsset("Decoration");
    auto body = MakeAsset("Body");
    auto& a = engine->CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = engine->CreateObject("B").AddComponent<MeshRenderer>();
    a.sharedMaterials = {decoration, body};
    b.sharedMaterials = {decoration, body};

    const auto& own = a.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], decoration);
    EXPECT_NE(own[1], body);
    EXPECT_EQ(own[1]->name, "Body (Instance)");
    EXPECT_EQ(own[1]->GetColor("_SpecColor"), Color::White());  // properties are copied
    own[1]->color = Color::Red();
    own[1]->mainTextureScale = {10, 10};
    own[0]->SetColor("_SpecColor", Color::Blue());

    EXPECT_EQ(body->color, Color::White());
    EXPECT_EQ(body->mainTextureScale, (Vector2{1, 1}));
    EXPECT_EQ(decoration->GetColor("_SpecColor"), Color::White());
    EXPECT_EQ(b.sharedMaterials[1], body);
    // Checked after the slot above, because material() gives b its own copies and the slot would
    // then no longer hold the asset.
    EXPECT_EQ(b.material()->color, Color::White());

    // Kept: the same instances on every access, and they are what the renderer draws.
    EXPECT_EQ(a.materials()[1]->color, Color::Red());
    EXPECT_EQ(a.material(), a.materials()[0]);
    EXPECT_EQ(a.sharedMaterials[1], a.materials()[1]);
}

TEST_F(RendererMaterials, NewAssetsAreCopiedAgainOnTheNextAccess) {
    auto first = MakeAsset("First");
    auto second = MakeAsset("Second");
    auto& r = engine->CreateObject("R").AddComponent<MeshRenderer>();
    r.SetSharedMaterial(1, first);  // grows to two slots
    ASSERT_EQ(r.sharedMaterials.size(), 2u);
    // Filling slot 1 of an empty renderer leaves slot 0 null, and materials() below has to cope
    // with that gap.
    EXPECT_EQ(r.sharedMaterials[0], nullptr);
    // Holding a shared pointer keeps the old instance alive after its slot is replaced, so its
    // address cannot be reused by the next copy and confuse the IsOwnInstance check.
    auto instance = r.materials()[1];
    EXPECT_TRUE(r.IsOwnInstance(instance.get()));

    r.SetSharedMaterial(1, second);
    EXPECT_EQ(r.sharedMaterials[1], second);
    EXPECT_FALSE(r.IsOwnInstance(instance.get()));
    r.materials()[1]->color = Color::Blue();
    EXPECT_EQ(second->color, Color::White());

    // SetMaterials with assets: still copied before anything can change them.
    r.SetMaterials({first});
    r.material()->color = Color::Red();
    EXPECT_EQ(first->color, Color::White());
    // Handing back its own instance keeps it.
    auto own = r.material();
    // A second copy here would cut off code that still holds the earlier pointer: its edits would
    // no longer reach what is drawn.
    r.SetMaterials({own});
    EXPECT_EQ(r.material(), own);
}

TEST_F(RendererMaterials, NoSlotsMeansNoMaterial) {
    auto& r = engine->CreateObject("R").AddComponent<SpriteRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    EXPECT_TRUE(r.materials().empty());
}

}  // namespace
}  // namespace squish
