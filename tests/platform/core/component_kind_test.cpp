// Look-ups of the kinds that carry a bit must find exactly what dynamic_cast finds: a class
// derived from a kind is that kind, a kind's base is not the kind, and a type without a bit of
// its own (derived from one that has) is still told apart from its base.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Derived from kinds, without bits of their own.
class RoundImage : public Image {};
class HoldButton : public Button {};
class PlainPart : public Component {};

struct Lookup {
    const char* name;
    std::function<Component*(const GameObject&)> bits;     // the look-up under test
    std::function<Component*(const GameObject&)> castAll;  // dynamic_cast over the components
};

template <class T>
Lookup LookupOf(const char* name) {
    return {name, [](const GameObject& o) -> Component* { return o.GetComponent<T>(); },
            [](const GameObject& o) -> Component* {
                for (auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
                return nullptr;
            }};
}

class ComponentKinds : public test::EngineTest {};

TEST_F(ComponentKinds, LookupsFindWhatACastFinds) {
    std::vector<GameObject*> objects;
    auto add = [&](const char* name, auto make) {
        GameObject& o = engine->CreateObject(name);
        make(o);
        objects.push_back(&o);
    };
    add("image", [](GameObject& o) { o.AddComponent<Image>(); });
    add("text", [](GameObject& o) { o.AddComponent<Text>(); });
    add("round image", [](GameObject& o) { o.AddComponent<RoundImage>(); });
    add("button", [](GameObject& o) { o.AddComponent<Button>(); });
    add("hold button", [](GameObject& o) { o.AddComponent<HoldButton>(); });
    add("toggle", [](GameObject& o) { o.AddComponent<Toggle>(); });
    add("group", [](GameObject& o) { o.AddComponent<CanvasGroup>(); });
    add("mask", [](GameObject& o) { o.AddComponent<RectMask2D>(); });
    add("canvas", [](GameObject& o) { o.AddComponent<Canvas>(); });
    add("mesh", [](GameObject& o) {
        o.AddComponent<MeshFilter>();
        o.AddComponent<MeshRenderer>();
    });
    add("sprite", [](GameObject& o) { o.AddComponent<SpriteRenderer>(); });
    add("camera and light", [](GameObject& o) {
        o.AddComponent<Camera>();
        o.AddComponent<Light>();
    });
    add("particles", [](GameObject& o) { o.AddComponent<ParticleSystem>(); });
    add("plain", [](GameObject& o) { o.AddComponent<PlainPart>(); });

    const Lookup lookups[] = {
        LookupOf<UiBehaviour>("UiBehaviour"),
        LookupOf<Graphic>("Graphic"),
        LookupOf<Image>("Image"),
        LookupOf<Text>("Text"),
        LookupOf<RoundImage>("RoundImage"),
        LookupOf<Selectable>("Selectable"),
        LookupOf<Button>("Button"),
        LookupOf<HoldButton>("HoldButton"),
        LookupOf<Toggle>("Toggle"),
        LookupOf<CanvasGroup>("CanvasGroup"),
        LookupOf<RectMask2D>("RectMask2D"),
        LookupOf<Canvas>("Canvas"),
        LookupOf<RectTransform>("RectTransform"),
        LookupOf<Renderer>("Renderer"),
        LookupOf<MeshRenderer>("MeshRenderer"),
        LookupOf<SpriteRenderer>("SpriteRenderer"),
        LookupOf<MeshFilter>("MeshFilter"),
        LookupOf<Camera>("Camera"),
        LookupOf<Light>("Light"),
        LookupOf<ParticleSystem>("ParticleSystem"),
        LookupOf<PlainPart>("PlainPart"),
    };
    int found = 0;
    for (const GameObject* o : objects)
        for (const Lookup& l : lookups) {
            Component* expected = l.castAll(*o);
            EXPECT_EQ(l.bits(*o), expected) << o->name << " as " << l.name;
            found += expected != nullptr;
        }
    EXPECT_GT(found, static_cast<int>(objects.size())) << "the table finds something on every object";

    // The scene-wide look-up agrees as well.
    EXPECT_EQ(engine->FindObjectsOfType<Graphic>().size(), 3u);  // image, text, round image
    EXPECT_EQ(engine->FindObjectsOfType<Selectable>().size(), 3u);
    EXPECT_EQ(engine->FindObjectsOfType<Renderer>().size(), 2u);
    EXPECT_EQ(engine->FindObjectOfType<RoundImage>(), objects[2]->GetComponent<Image>());
}

}  // namespace
}  // namespace squish
