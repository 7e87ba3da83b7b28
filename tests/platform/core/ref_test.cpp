/*
 * Checks that weak references follow the life of their targets. The tests take references to
 * objects and components, ask the engine to destroy a target, run a frame with Step and read the
 * references again. Destroy only marks the target: it goes at the end of the frame, so a reference
 * changes across the Step and not at the call. References that never had a target are held to the
 * same reading as those that lost theirs.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class Plain : public Component {};

class WeakReferences : public test::EngineTest {};

TEST_F(WeakReferences, ReadAsNoneAfterDestruction) {
    Plain* r = nullptr;
    Build([&](Engine& e) { r = &e.CreateObject("o").AddComponent<Plain>(); });
    Ref<Plain> toComponent(r);
    Ref<GameObject> toObject(&r->gameObject());
    // Made from another reference and not from the pointer, so it shows that a converted copy
    // loses its target too.
    Ref<Component> upcast = toComponent;
    ASSERT_TRUE(toComponent && toObject && upcast);
    // r dangles after the next Step; from there on the object is reached through toObject.
    engine->Destroy(*r);
    Step();
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(upcast);
    EXPECT_TRUE(toObject) << "destroying a component leaves its object";
    engine->Destroy(*toObject);
    Step();
    EXPECT_FALSE(toObject);
    EXPECT_EQ(toObject.get(), nullptr);
}

TEST_F(WeakReferences, EmptyAndNullReadAsNone) {
    const Ref<GameObject> empty;
    const Ref<GameObject> null = nullptr;
    const Ref<GameObject> nullPointer(static_cast<GameObject*>(nullptr));
    for (const Ref<GameObject>* ref : {&empty, &null, &nullPointer}) {
        EXPECT_FALSE(*ref);
        EXPECT_EQ(ref->get(), nullptr);
        EXPECT_TRUE(*ref == nullptr);
        EXPECT_TRUE(*ref == empty);
    }
}

TEST_F(WeakReferences, CompareByTheirTargetsWhileTheyLiveAndAsNoneAfter) {
    GameObject& a = engine->CreateObject("a");
    GameObject& b = engine->CreateObject("b");
    const Ref<GameObject> toA(a), alsoA(&a), toB(b);
    EXPECT_TRUE(toA == alsoA);
    EXPECT_FALSE(toA == toB);
    EXPECT_TRUE(toA == &a);
    EXPECT_FALSE(toA == nullptr);
    EXPECT_EQ(&*toA, &a);
    EXPECT_EQ(toA->name, "a");

    engine->Destroy(a);
    engine->Destroy(b);
    // a and b are gone after this, so only the references may be used. toA and toB, unequal above,
    // now compare equal: a comparison made before a frame may not hold after it.
    Step();
    EXPECT_TRUE(toA == toB) << "both read as none";
    EXPECT_TRUE(toA == nullptr);
    EXPECT_FALSE(alsoA) << "every reference to a target sees it go";
}

TEST_F(WeakReferences, DestroyingAnObjectClearsReferencesIntoItsWholeTree) {
    GameObject& root = engine->CreateObject("root");
    GameObject& child = engine->CreateObject("child", &root.transform());
    GameObject& grandchild = engine->CreateObject("grandchild", &child.transform());
    const Ref<Plain> onRoot(root.AddComponent<Plain>());
    // Two levels below root, so clearing just the direct children would not pass.
    const Ref<Plain> onGrandchild(grandchild.AddComponent<Plain>());
    const Ref<GameObject> toChild(child), toGrandchild(grandchild);
    GameObject& bystander = engine->CreateObject("bystander");
    const Ref<Plain> onBystander(bystander.AddComponent<Plain>());

    engine->Destroy(root);
    EXPECT_TRUE(onRoot && toChild && toGrandchild && onGrandchild) << "until the end of the frame";
    Step();
    EXPECT_FALSE(onRoot);
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(toGrandchild);
    EXPECT_FALSE(onGrandchild);
    EXPECT_TRUE(onBystander);
}

}  // namespace
}  // namespace squish
