// The build's scenes: their order and names, and that each scene carries what the game relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/build.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "simulation/jellyfier.h"
#include "simulation/meld_dynamic_ripple.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "simulation/raycaster.h"
#include "slimes/slime_making.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Loads scenes of the real build into a test engine and checks the objects and settings in them.
// SetUp only registers the scene list; each test that needs a scene loads it by name, steps a
// frame or two so that its components can start, and then finds them by type. One test stays with
// the list itself, and the last one loads scenes in turn to see that nothing is carried over.
// Pointers into a scene are good only until the next load.
class BuildScenesTest : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
};

TEST_F(BuildScenesTest, ListsTheScenesByIndex) {
    // The splash, the menu and the home screen are reached by build index; the rest by name.
    EXPECT_EQ(engine->BuildIndexOf("Startup"), 0);
    EXPECT_EQ(engine->BuildIndexOf("Scene1"), 1);
    EXPECT_EQ(engine->BuildIndexOf("mainScene"), 2);
    // The pause menu's back button goes one index down: from a game to the one before, from the
    // first game to the catalogue.
    std::vector<std::string> names;
    // The whole list is compared, so a scene that is added, removed or moved fails here. Order
    // matters to the back button: GameScene1 is at index 8, and one down is UIScene at 7.
    for (const SceneEntry& scene : engine->buildScenes()) names.push_back(scene.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Startup",
                                               "Scene1",
                                               "mainScene",
                                               "SampleScene",
                                               "Scene",
                                               "CreateSlime",
                                               "ChooseCustomSlimeScene",
                                               "UIScene",
                                               "GameScene1",
                                               "GameScene2",
                                               "GameScene3",
                                               "GameScene4",
                                               "GameScene5",
                                               "GameScene6",
                                               "GameScene7",
                                               "GameScene8",
                                               "GameScene9",
                                               "GameScene10",
                                               "Picture Slime",
                                               "SoundMixer",
                                               "Coins",
                                               "ads"}));
}

TEST_F(BuildScenesTest, SampleSceneHasTheJellySlimeAndItsInput) {
    engine->LoadSceneNow("SampleScene");
    Step(1);
    ASSERT_NE(Camera::main(), nullptr) << "a camera tagged MainCamera";
    Light* light = engine->FindObjectOfType<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Directional);

    std::vector<Jellyfier*> jellies = engine->FindObjectsOfType<Jellyfier>();
    ASSERT_EQ(jellies.size(), 2u);
    // The two are told apart by their flag, since the order of the search result is not relied on.
    // If both had the same flag, one of the two checks below would fail: with both controllable,
    // big would be controllable too; with neither, small would not be.
    Jellyfier* big = jellies[0]->controllable ? jellies[1] : jellies[0];
    Jellyfier* small = jellies[0]->controllable ? jellies[0] : jellies[1];
    EXPECT_FALSE(big->controllable);
    EXPECT_TRUE(small->controllable) << "the second slime can be dragged";
    // An ASSERT, because the next line reads through the mesh and would crash without one.
    ASSERT_TRUE(big->mesh);
    EXPECT_GE(big->mesh->vertexCount(), 30000) << "the jelly slime is the high-resolution mesh";
    EXPECT_NE(big->gameObject().GetComponent<MeshCollider>(), nullptr);
    EXPECT_NE(small->gameObject().GetComponent<MeshCollider>(), nullptr);

    Raycaster* raycaster = engine->FindObjectOfType<Raycaster>();
    ASSERT_NE(raycaster, nullptr);
    // The size is settled before the entries are indexed, and the next line does the same for the
    // references before they are followed.
    ASSERT_EQ(raycaster->loopReleaseSounds.size(), 2u);
    ASSERT_TRUE(raycaster->loopReleaseSounds[0] && raycaster->loopReleaseSounds[1]);
    EXPECT_TRUE(raycaster->loopReleaseSounds[0]->loop) << "source 0 loops";
    EXPECT_FALSE(raycaster->loopReleaseSounds[1]->loop);
    EXPECT_TRUE(raycaster->loopReleaseSounds[0]->clip && raycaster->loopReleaseSounds[1]->clip);
    EXPECT_FALSE(raycaster->loopReleaseSounds[0]->isPlaying()) << "nothing plays before a press";
    ASSERT_TRUE(raycaster->slimeSoundSlider);
    EXPECT_NE(raycaster->slimeSoundSlider->gameObject().transform().parent(), nullptr);
    EXPECT_NE(engine->FindObjectOfType<Canvas>(), nullptr);
}

TEST_F(BuildScenesTest, SliderSetsTheVolumeOfBothSlimeSounds) {
    engine->LoadSceneNow("SampleScene");
    Step(1);
    Raycaster* raycaster = engine->FindObjectOfType<Raycaster>();
    ASSERT_NE(raycaster, nullptr);
    // No frame is stepped between this call and the checks, so the new value has to reach both
    // sources within SetValue itself and not in a later update.
    raycaster->slimeSoundSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(raycaster->loopReleaseSounds[0]->volume, 0.25f);
    EXPECT_FLOAT_EQ(raycaster->loopReleaseSounds[1]->volume, 0.25f);
}

TEST_F(BuildScenesTest, PlaySceneShowsTheClassicRippleByDefaultAndADeformerSlimeWhenSelected) {
    // No save file: the default slime, the Classic ripple.
    engine->LoadSceneNow("Scene");
    Step(2);
    ASSERT_NE(Camera::main(), nullptr);
    MeldDynamicRipple* ripple = engine->FindObjectOfType<MeldDynamicRipple>();
    ASSERT_NE(ripple, nullptr);
    EXPECT_FLOAT_EQ(ripple->damping, 0.56f);
    EXPECT_NE(ripple->gameObject().GetComponent<ModifyObject>(), nullptr);
    EXPECT_NE(ripple->gameObject().GetComponent<MeshCollider>(), nullptr) << "hits carry texture coordinates";
    const MeshFilter* filter = ripple->gameObject().GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    // Compared with exactly zero, with no tolerance: a single vertex off the plane fails the test.
    EXPECT_EQ(filter->sharedMesh->bounds.size().y, 0.0f) << "flat along y";
    EXPECT_EQ(ripple->vertcomponent, 1);
    const MeshRenderer* pool = ripple->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(pool && !pool->sharedMaterials.empty());
    EXPECT_TRUE(pool->sharedMaterials[0]->HasProperty("_Cube"));
    // Only one kind of slime may be found at a time; the end of this test checks the reverse for
    // the Shiny slime.
    EXPECT_EQ(engine->FindObjectOfType<MeshDeformer>(), nullptr) << "the deformer slimes wait inactive";

    // A Shiny slime selected: a deformer slime with its decoration layer over its body.
    UserSlimeData shiny;
    shiny.slimeType = SlimeType::Shiny;
    shiny.userCreated = false;
    // The override has to be in place before the scene loads, because it takes the place of a
    // saved selection while the scene sets itself up.
    SlimeMaking::slimeOverride = shiny;
    engine->LoadSceneNow("Scene");
    Step(2);
    // Reset as soon as the scene has started and before the first ASSERT: a failing ASSERT leaves
    // the test at once, and a static still set would hand the Shiny slime to the tests that
    // follow.
    SlimeMaking::slimeOverride.reset();
    ASSERT_NE(Camera::main(), nullptr);
    MeshDeformer* deformer = engine->FindObjectOfType<MeshDeformer>();
    ASSERT_NE(deformer, nullptr);
    ASSERT_NE(engine->FindObjectOfType<MeshDeformerInput>(), nullptr);
    EXPECT_NE(deformer->gameObject().GetComponent<Collider>(), nullptr);
    const MeshRenderer* renderer = deformer->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // At least two slots, so that both can be indexed below. The decoration has to be the
    // transparent one, as the body would otherwise be hidden or see-through.
    ASSERT_GE(renderer->sharedMaterials.size(), 2u);
    EXPECT_TRUE(renderer->sharedMaterials[0]->transparent()) << "slot 0: the decoration layer";
    EXPECT_FALSE(renderer->sharedMaterials[1]->transparent()) << "slot 1: the body";
    EXPECT_EQ(engine->FindObjectOfType<MeldDynamicRipple>(), nullptr);
}

TEST_F(BuildScenesTest, ScenesRebuildCleanly) {
    // Assets are shared between loads; scene objects deform their own copies.
    engine->LoadSceneNow("SampleScene");
    Step(2);
    // Kept only as an address to compare. The loads below may free the mesh, so it must not be
    // read through afterwards.
    const Mesh* first = engine->FindObjectOfType<Jellyfier>()->mesh.get();
    // Another scene in between makes the second SampleScene a full rebuild after its objects were
    // dropped.
    engine->LoadSceneNow("Scene");
    Step(2);
    engine->LoadSceneNow("SampleScene");
    Step(2);
    const Jellyfier* again = engine->FindObjectOfType<Jellyfier>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->mesh.get(), first) << "a fresh instance per load";
    // front() is evaluated only when the expectation fails, and then the list has an entry, so an
    // empty list is no problem here.
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

}  // namespace
}  // namespace squish
