/*
 * Checks what a game object answers about itself: its defaults, its components, its place in the
 * active hierarchy, and messages sent to its components by name. Piece and its subclass Wheel
 * serve to test lookups by exact and by base type, and Recorder notes which components ran a
 * message. Destroy marks a component at once, and from then on lookups and messages pass it over,
 * though it leaves the object's component list when a frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

// Notes the published operation it ran, with its label.
class Recorder : public Component {
public:
    Recorder(Calls& calls, std::string label) : calls_(calls), label_(std::move(label)) {}
    void Ping() { calls_.push_back(label_ + ".ping"); }
    std::span<const Operation> Operations() const override {
        static constexpr Operation ops[] = {SQUISH_OP(Recorder, Ping)};
        return ops;
    }

private:
    Calls& calls_;
    std::string label_;
};

class Piece : public Component {
public:
    explicit Piece(int pieceId = 0) : id(pieceId) {}
    int id;
};
// Is a Piece too, so a lookup for Piece matches it, while a lookup for Wheel passes over a plain
// Piece.
class Wheel : public Piece {
public:
    using Piece::Piece;
};

class SceneObjects : public test::EngineTest {
protected:
    Calls calls;
};

// SendMessage runs the operation on each component that publishes the name, in attach order, and
// returns how many ran it.
TEST_F(SceneObjects, MessagesRunPublishedOperations) {
    GameObject* obj = nullptr;
    Build([&](Engine& e) {
        obj = &e.CreateObject("target");
        obj->AddComponent<Recorder>(calls, "one");
        obj->AddComponent<Recorder>(calls, "two");
    });
    calls.clear();
    EXPECT_EQ(obj->SendMessage("Ping"), 2);
    EXPECT_EQ(obj->SendMessage("Nobody"), 0);
    EXPECT_EQ(calls, (Calls{"one.ping", "two.ping"}));
    EXPECT_TRUE(Log::Errors().empty()) << "a message nobody publishes is not an error";
}

TEST_F(SceneObjects, MessagesSkipComponentsMarkedForRemoval) {
    GameObject& obj = engine->CreateObject("target");
    obj.AddComponent<Recorder>(calls, "one");
    Recorder& two = obj.AddComponent<Recorder>(calls, "two");
    obj.AddComponent<Recorder>(calls, "three");
    // No Step follows: the mark alone takes this one out of the count, 3 - 1 = 2.
    engine->Destroy(two);
    EXPECT_EQ(obj.SendMessage("Ping"), 2);
    EXPECT_EQ(calls, (Calls{"one.ping", "three.ping"}));
}

TEST_F(SceneObjects, ANewObjectIsActiveUntaggedOnLayerZero) {
    GameObject& obj = engine->CreateObject("plain");
    EXPECT_EQ(obj.name, "plain");
    EXPECT_TRUE(obj.CompareTag("Untagged"));
    EXPECT_EQ(obj.layer, 0);
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_TRUE(obj.activeInHierarchy());
    EXPECT_FALSE(obj.persistent());
    EXPECT_EQ(&obj.engine(), engine.get());
    EXPECT_EQ(&obj.transform().gameObject(), &obj);
    // Tags are compared as exact text, so after this "Player" matches and "player" does not.
    obj.tag = "Player";
    EXPECT_TRUE(obj.CompareTag("Player"));
    EXPECT_FALSE(obj.CompareTag("player"));
}

TEST_F(SceneObjects, ComponentsAreFoundByTheirTypeOrABaseInAttachOrder) {
    GameObject& car = engine->CreateObject("car");
    Piece& body = car.AddComponent<Piece>(1);
    Wheel& front = car.AddComponent<Wheel>(2);
    Wheel& back = car.AddComponent<Wheel>(3);
    EXPECT_EQ(car.GetComponent<Piece>(), &body) << "the first that is one";
    EXPECT_EQ(car.GetComponent<Wheel>(), &front);
    EXPECT_EQ(car.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(car.GetComponents<Piece>(), (std::vector<Piece*>{&body, &front, &back}));
    EXPECT_EQ(car.GetComponents<Wheel>(), (std::vector<Wheel*>{&front, &back}));
    EXPECT_EQ(&front.gameObject(), &car);
    EXPECT_EQ(car.components().size(), 3u);

    // Lookups drop front right away, before any frame runs; components() is checked after the
    // Step, when it has gone from 3 to 2.
    engine->Destroy(front);
    EXPECT_EQ(car.GetComponent<Wheel>(), &back) << "one marked for removal is no longer found";
    EXPECT_EQ(car.GetComponents<Piece>(), (std::vector<Piece*>{&body, &back}));
    Step();
    EXPECT_EQ(car.components().size(), 2u);
}

TEST_F(SceneObjects, ActiveInHierarchyNeedsEveryAncestorOn) {
    GameObject& root = engine->CreateObject("root");
    GameObject& middle = engine->CreateObject("middle", &root.transform());
    GameObject& leaf = engine->CreateObject("leaf", &middle.transform());
    // Only root's switch changes. leaf keeps activeSelf() true, because that reads its own switch,
    // while activeInHierarchy() also asks the ancestors.
    root.SetActive(false);
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(middle.activeInHierarchy());
    middle.SetActive(false);
    root.SetActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "its parent is still off";
    middle.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

// Tree:  root(Piece 0)  ->  a  ->  a1(Piece 1)
//                      ->  b(Piece 2)
TEST_F(SceneObjects, ComponentInChildrenSearchesItselfThenDepthFirst) {
    GameObject& root = engine->CreateObject("root");
    GameObject& a = engine->CreateObject("a", &root.transform());
    GameObject& a1 = engine->CreateObject("a1", &a.transform());
    GameObject& b = engine->CreateObject("b", &root.transform());
    Piece& p0 = root.AddComponent<Piece>(0);
    Piece& p1 = a1.AddComponent<Piece>(1);
    b.AddComponent<Piece>(2);

    EXPECT_EQ(root.GetComponentInChildren<Piece>(), &p0) << "itself first";
    // Once marked, root's own piece no longer counts, so the search goes down into a, which has
    // none, and then to a1.
    engine->Destroy(p0);
    EXPECT_EQ(root.GetComponentInChildren<Piece>(), &p1) << "a's subtree before b";
    // With a1 off the search goes on to b. Passing true below brings a1 back but not p0, which
    // stays out because of its removal mark.
    a1.SetActive(false);
    const Piece* active = root.GetComponentInChildren<Piece>();
    // Stops the test on null, since the next check reads through the pointer.
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->id, 2) << "inactive ones are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Piece>(true), &p1) << "unless asked for";
    EXPECT_EQ(a1.GetComponentInChildren<Piece>(), nullptr) << "an inactive object finds nothing";
    EXPECT_EQ(a1.GetComponentInChildren<Piece>(true), &p1);
    EXPECT_EQ(root.GetComponentInChildren<Wheel>(true), nullptr);
}

}  // namespace
}  // namespace squish
