// The slime switcher: one button per record, each without its lock badge; a pick puts every
// field of the record where it belongs, counts an interstitial step and logs "Slime_" + index;
// the slime keeps wobbling from where it was.
#include "shell/slime_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/meshes.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Each call creates a new clip, so the pointer comparisons in ExpectLoaded can tell one record's
// sound from another's even though the samples are equal.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return AudioClip::Create(name, std::vector<float>(64, 0.1f), 1, 48000);
}

// Every call gives a separate sprite, so comparing pointers is enough to know which record a
// button shows.
std::shared_ptr<Sprite> Picture(const std::string& name) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto sprite = Sprite::Create(texture, Rect{0, 0, 4, 4});
    sprite->name = name;
    return sprite;
}

// Record k: every number distinct from every other record's and from the other fields.
Slime Record(int k) {
    Slime s;
    s.name = "Slime " + std::to_string(k);
    s.icon = Picture("icon " + std::to_string(k));
    s.material = std::make_shared<Material>("Slime/Glossy");
    s.material->name = "material " + std::to_string(k);
    s.material->color = {0.1f * static_cast<float>(k + 1), 0.5f, 0.5f, 1.0f};
    // Record 0 uses 1 to 8, record 1 uses 11 to 18 and record 2 uses 21 to 28. A field copied to
    // the wrong place or taken from the wrong record therefore gives a number that does not match.
    const float base = static_cast<float>(k) * 10.0f;
    s.bounceSpeed = base + 1.0f;
    s.stiffness = base + 2.0f;
    s.pressure = base + 3.0f;
    s.targetElevation = base + 4.0f;
    s.follow = base + 5.0f;
    s.maxFollow = base + 6.0f;
    s.aoe = base + 7.0f;
    s.sum = base + 8.0f;
    s.loop = Clip("loop " + std::to_string(k));
    s.release = Clip("release " + std::to_string(k));
    return s;
}

// A list card: a Button and a SlimeButton with its picture and a badge, as the scene's are.
GameObject& Card(Engine& engine, Transform* parent) {
    GameObject& card = engine.CreateObject("Card", parent);
    Image& picture = engine.CreateObject("Picture", &card.transform()).AddComponent<Image>();
    Button& badge = engine.CreateObject("Badge", &card.transform()).AddComponent<Button>();
    // The card's own button is the one players press to pick a slime. The badge is a second button
    // on a child object, which is why tests fetch the button from the card itself.
    card.AddComponent<Button>();
    SlimeButton& button = card.AddComponent<SlimeButton>();
    button.slimeImage = &picture;
    button.vipButton = &badge;
    return card;
}

// Runs the switcher against a real controller, jelly body, raycaster and ad manager, and reads
// events back from the file logger, so a pick is checked at its destinations.
class SlimeManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        Build([&](Engine& e) {
            ads = &e.CreateObject("Ad Manager").AddComponent<AdManager>();
            ads->interstitialFrequency = 1000;  // counted, never shown
            controller = &e.CreateObject("Game Controller").AddComponent<SlimeGameController>();
            controller->adManager = ads;
            GameObject& body = e.CreateObject("Slime");
            body.AddComponent<MeshFilter>().sharedMesh = MakeSphereMesh(6);
            renderer = &body.AddComponent<MeshRenderer>();
            renderer->sharedMaterials = {std::make_shared<Material>("Slime/Glossy")};
            jelly = &body.AddComponent<Jellyfier>();
            GameObject& input = e.CreateObject("Raycaster");
            loop = &input.AddComponent<AudioSource>();
            release = &input.AddComponent<AudioSource>();
            raycaster = &input.AddComponent<Raycaster>();
            // The position carries the meaning: entry 0 receives a record's loop and entry 1 its
            // release sound.
            raycaster->loopReleaseSounds = {Ref<AudioSource>(loop), Ref<AudioSource>(release)};
            list = &e.CreateObject("Content");
            manager = &e.CreateObject("Slime Manager").AddComponent<SlimeManager>();
            manager->gameController = controller;
            manager->slime = jelly;
            manager->slimeRenderer = renderer;
            manager->raycaster = raycaster;
            manager->slimes = {Record(0), Record(1), Record(2)};
            manager->slimeContentParent = list;
            // The function takes the place of a prefab: the manager calls it to make a card under
            // the content object.
            manager->slimeButtonPrefab = Card;
        });
        // Start-up makes the buttons and picks record 0, so every test starts with one step
        // counted and "Slime_0" logged.
        Step();
    }

    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines()) {
            const size_t at = line.find("\"event\":\"");
            // The searched text is 9 characters long and the name runs from there to the last
            // quote on the line. For {"event":"Slime_2"} the match is at 1, the name starts at 10,
            // the last quote is at 17, and 17 - 1 - 9 gives 7 characters. This relies on the event
            // being the last quoted text on its line.
            if (at != std::string::npos) names.push_back(line.substr(at + 9, line.rfind('"') - at - 9));
        }
        return names;
    }
    [[nodiscard]] int Count(const std::string& event) const {
        int n = 0;
        // Adds 1 for an exact match of the whole name, so a longer index beginning with the same
        // digit would not be counted.
        for (const std::string& e : Events()) n += e == event;
        return n;
    }
    void ExpectLoaded(int k) {
        // Expected values come from the manager's own list, so the check holds for whichever
        // record was picked.
        const Slime& s = manager->slimes[static_cast<size_t>(k)];
        EXPECT_EQ(jelly->bounceSpeed, s.bounceSpeed);
        EXPECT_EQ(jelly->stiffness, s.stiffness);
        EXPECT_EQ(raycaster->pressure, s.pressure);
        EXPECT_EQ(raycaster->targetElevation, s.targetElevation);
        EXPECT_EQ(raycaster->followFactor, s.follow);
        EXPECT_EQ(raycaster->maxFollow, s.maxFollow);
        EXPECT_EQ(raycaster->aoe, s.aoe);
        EXPECT_EQ(raycaster->sum, s.sum);
        EXPECT_EQ(loop->clip, s.loop) << "source 0 plays the squish loop";
        EXPECT_EQ(release->clip, s.release) << "source 1 plays the release";
        // The renderer draws its own copy of the record's material, never the asset itself.
        const std::shared_ptr<Material> drawn = renderer->material();
        ASSERT_TRUE(drawn);
        // Were the pointers equal, a change to what is drawn would also alter the record, and the
        // next pick of it would start from the altered look.
        EXPECT_NE(drawn, s.material);
        EXPECT_EQ(drawn->color, s.material->color);
        // A search and not an equality, which leaves room for the copy to add something to the
        // name.
        EXPECT_NE(drawn->name.find(s.material->name), std::string::npos) << drawn->name;
    }

    AdManager* ads = nullptr;
    SlimeGameController* controller = nullptr;
    MeshRenderer* renderer = nullptr;
    Jellyfier* jelly = nullptr;
    AudioSource *loop = nullptr, *release = nullptr;
    Raycaster* raycaster = nullptr;
    GameObject* list = nullptr;
    SlimeManager* manager = nullptr;
};

TEST_F(SlimeManagerTest, StartUpListsOneUnlockedButtonPerRecordAndSelectsTheFirst) {
    // These two stop the test on a wrong count, because the loop below indexes both the children
    // and the buttons up to 2.
    ASSERT_EQ(list->transform().childCount(), 3);
    ASSERT_EQ(manager->buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject& card = list->transform().GetChild(i).gameObject();
        EXPECT_EQ(manager->buttons[static_cast<size_t>(i)].get(), &card) << "in record order";
        const SlimeButton* button = card.GetComponent<SlimeButton>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->slimeImage && button->vipButton);
        EXPECT_EQ(button->slimeImage->sprite, manager->slimes[static_cast<size_t>(i)].icon);
        EXPECT_FALSE(button->vipButton->gameObject().activeSelf()) << "no badge on button " << i;
    }
    ExpectLoaded(0);
    // Start-up goes through the same path as a press: one event for the slime, one step and its
    // "ShowInt".
    EXPECT_EQ(Count("Slime_0"), 1);
    EXPECT_EQ(Count("ShowInt"), 1);
    EXPECT_EQ(ads->counter, 1);
}

TEST_F(SlimeManagerTest, EachButtonLoadsItsRecordCountsAndLogsItsIndex) {
    // No press repeats the record already loaded, which is 0 at the beginning, so each one must
    // change every field. Record 2 comes twice to show that a record can be picked again.
    for (int k : {2, 1, 0, 2}) {
        list->transform().GetChild(k).gameObject().GetComponent<Button>()->Press();
        ExpectLoaded(k);
    }
    const std::vector<std::string> events = Events();
    // Four presses give two events each, so the last eight lines belong to them and the start-up's
    // lines are left out.
    const std::vector<std::string> picks(events.end() - 8, events.end());
    EXPECT_EQ(picks, (std::vector<std::string>{"ShowInt", "Slime_2", "ShowInt", "Slime_1", "ShowInt", "Slime_0",
                                               "ShowInt", "Slime_2"}))
        << "the step first, then the slime's event";
    EXPECT_EQ(ads->counter, 5) << "the start-up's pick and four presses";
}

TEST_F(SlimeManagerTest, ASwitchKeepsTheWobbleGoing) {
    // Push one vertex off its rest place and give it speed; the switch must not reset the body.
    JellyVertex v = jelly->jellyVertices[3];
    v.currentVertexPosition = static_cast<Vector3>(v.currentVertexPosition) + Vector3{0.0f, 0.0f, 0.05f};
    v.currentVelocity = Vector3{0.0f, 0.0f, 0.4f};
    // Kept as plain vectors before the switch, so they stay fixed while the body moves on.
    const Vector3 position = v.currentVertexPosition, velocity = v.currentVelocity;
    manager->SetSlime(1);
    // No frame has run since the push, so position and velocity must match exactly. Rebuilding or
    // resting the body during the switch would lose them.
    EXPECT_EQ(static_cast<Vector3>(jelly->jellyVertices[3].currentVertexPosition), position);
    EXPECT_EQ(static_cast<Vector3>(jelly->jellyVertices[3].currentVelocity), velocity);
    Step();
    EXPECT_NE(static_cast<Vector3>(jelly->jellyVertices[3].currentVertexPosition), position) << "it goes on moving";
}

TEST_F(SlimeManagerTest, AnIndexOutsideTheListChangesNothing) {
    Log::Clear();
    const int before = ads->counter;
    // With three records the valid indexes are 0 to 2, so these are the nearest values on either
    // side.
    for (int k : {3, -1}) manager->SetSlime(k);
    ExpectLoaded(0);
    // The index is refused before the step is counted, so a bad pick costs the player nothing.
    EXPECT_EQ(ads->counter, before);
    EXPECT_EQ(Count("Slime_3") + Count("Slime_-1"), 0);
    // One message per refused index, and the first names both the index and the size of the list.
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_NE(Log::Errors()[0].find("no slime 3 of 3"), std::string::npos) << Log::Errors()[0];
}

TEST(SlimeButton, ConfigureShowsThePictureAndHidesTheBadgeWhateverTheFlag) {
    // Declared before the engine so that it is destroyed after it, which keeps the folder in place
    // while the engine shuts down.
    test::TempDir dir;
    Engine engine(dir.path());
    // A new card is made on each pass, so the badge starts out shown and the second pass does not
    // inherit the hidden one from the first.
    for (bool requiresVIP : {false, true}) {
        GameObject& card = engine.CreateObject("Card");
        Image& picture = engine.CreateObject("Picture", &card.transform()).AddComponent<Image>();
        Button& badge = engine.CreateObject("Badge", &card.transform()).AddComponent<Button>();
        SlimeButton& button = card.AddComponent<SlimeButton>();
        button.slimeImage = &picture;
        button.vipButton = &badge;
        const auto sprite = Picture("p");
        button.Configure(sprite, requiresVIP);
        EXPECT_EQ(picture.sprite, sprite);
        EXPECT_FALSE(badge.gameObject().activeSelf()) << "requiresVIP " << requiresVIP;
    }
}

}  // namespace
}  // namespace squish
