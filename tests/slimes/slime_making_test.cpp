// The play scene's slime loader on the build's own "Scene": which camera and prepared slime each
// type switches on, the softness and textures it sets, the Flare / Glitter / Classic looks, the
// designed and predefined branches of MakeSlime, records read from a save file, and the data
// errors (a texture number outside the lists, a colour code that does not parse).
#include "slimes/slime_making.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/build.h"
#include "platform/render.h"
#include "simulation/meld_dynamic_ripple.h"
#include "slimes/save_slime_data.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// The colour code and decoration keep the record's defaults. Clearing userCreated sends the record
// down the predefined branch, where the body keeps the texture that slimeTexture picks.
UserSlimeData Predefined(SlimeType type, int texture) {
    UserSlimeData s;
    s.slimeName = "Test Slime";
    s.slimeType = type;
    s.slimeTexture = texture;
    s.userCreated = false;
    return s;
}

// For the deformer types the texture number has no say in a designed slime's body, which is looked
// up by type. The default of 3 therefore matters to callers only as a valid number.
UserSlimeData Designed(SlimeType type, std::string colour, int decoration, int texture = 3) {
    UserSlimeData s;
    s.slimeName = "My Slime";
    s.slimeType = type;
    s.slimeTexture = texture;
    s.colorCode = std::move(colour);
    s.decorationItem = decoration;
    s.userCreated = true;
    return s;
}

// A test picks its record by one of two routes: a save file on disk, or the static slimeOverride
// that takes the file's place. After the start it reads the loader's public fields and the scene
// objects they refer to.
class SlimeMakingTest : public test::EngineTest {
protected:
    // The scene list has to be registered before StartScene can load "Scene" by name.
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    void TearDown() override {
        // slimeOverride is static and outlives the engine, so a value left here would replace the
        // save file in the next test.
        SlimeMaking::slimeOverride.reset();
        EngineTest::TearDown();
    }

    // Starts the play scene on the save file as it is in the data folder.
    SlimeMaking& StartScene() {
        // The step after the load gives the loader its start-up before its fields are read. The
        // returned reference belongs to the scene just loaded, so tests that loop take a new one
        // from each start.
        engine->LoadSceneNow("Scene");
        Step(1);
        SlimeMaking* making = engine->FindObjectOfType<SlimeMaking>();
        // EXPECT and not ASSERT, because the fatal gtest macros return void and do not compile in
        // a function that returns a value.
        EXPECT_NE(making, nullptr);
        return *making;
    }
    // Starts it on a save file whose selected slime is `slime`, written by the save code.
    SlimeMaking& StartWithSaved(const UserSlimeData& slime) {
        UserSlimes saved;
        // Engages the optional list, so the file holds an empty list and not a missing one.
        saved.UserCreatedSlimes.emplace();
        saved.SelectedSlime = std::make_shared<UserSlimeData>(slime);
        // The file must be on disk before StartScene runs, since the loader reads it during
        // start-up.
        EXPECT_TRUE(SaveSlimeData::SaveCharacter(saved, data.File("CharacterData.txt")));
        return StartScene();
    }
    // The override stays set after the call, so looping tests reset it at the end of each round.
    SlimeMaking& StartShowing(const UserSlimeData& slime) {
        SlimeMaking::slimeOverride = slime;
        return StartScene();
    }

    // A null Ref counts as inactive. activeInHierarchy also takes the parents into account, so an
    // object under a switched-off parent is not reported as shown.
    static bool Active(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    // The names of the prepared objects that are switched on.
    static std::vector<std::string> Shown(const SlimeMaking& m) {
        // Names come in a fixed order: the deformer slimes by index, then classic, flare and
        // glitter. Comparing the result with a one-name vector therefore checks two things at
        // once, that the right object is on and that the others are off.
        std::vector<std::string> names;
        for (const Ref<GameObject>& o : m.slimeObjects)
            if (Active(o)) names.push_back(o->name);
        // Pointers, because a braced list of the Refs themselves would copy them.
        for (const Ref<GameObject>* o : {&m.classicSlime, &m.flareSlime, &m.glitterSlime})
            if (Active(*o)) names.push_back((*o)->name);
        return names;
    }
    // Slot 0 as the renderer's own instance, where the loader's changes land. The callers use it
    // for the classic, flare and glitter objects, which leave the loader's materials list empty.
    static Material& OwnMaterial(const Ref<GameObject>& object) {
        return *object->GetComponent<MeshRenderer>()->materials()[0];
    }
};

// Each channel is compared within gtest's float tolerance, because expected values such as 0x66 /
// 255.0f come from a division. The text in `what` tells which case of a loop failed.
void ExpectColour(Color actual, Color expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// ---- the deformer types ------------------------------------------------------------------------

TEST_F(SlimeMakingTest, EachDeformerTypeShowsItsObjectWithItsSoftnessLightAndTexture) {
    // One row per deformer type. `object` is an index into slimeObjects; of the four numbers after
    // it, the first three belong to the deformer and `force` to its input component.
    struct Row {
        SlimeType type;
        float light;  // the scene's own light is 1
        int object;
        float springForce, dampingDown, dampingUp, force;
        Vector2 tiling;
    };
    // Seven types share four objects, so the object alone does not identify a type. Virus and
    // Tissues both use object 3 with spring 4.2 and tiling 18 by 12; they differ in light (0
    // against 1) and dampingDown (1.96 against 3).
    const Row rows[] = {
        {SlimeType::Virus, 0.0f, 3, 4.2f, 1.96f, 7.5f, 1.0f, {18, 12}},
        {SlimeType::Organic, 0.1f, 0, 16.8f, 5.5f, 3.0f, 1.8f, {15, 15}},
        {SlimeType::AlienSkin, 1.0f, 1, 15.28f, 4.31f, 10.2f, 2.0f, {8, 5}},
        {SlimeType::Shiny, 1.0f, 2, 20.0f, 7.0f, 10.48f, 4.1f, {8, 5}},
        {SlimeType::Tissues, 1.0f, 3, 4.2f, 3.0f, 7.5f, 1.0f, {18, 12}},
        {SlimeType::Stony, 1.0f, 2, 40.0f, 4.0f, 9.0f, 7.0f, {18, 12}},
        {SlimeType::Abstract, 1.0f, 2, 33.0f, 7.0f, 3.83f, 7.0f, {18, 10}},
    };
    for (const Row& row : rows) {
        const std::string name(SlimeTypeName(row.type));
        SCOPED_TRACE(name);
        // Entry 13 exists in the predefined list, so the number is used as it stands and no
        // clamping takes part.
        SlimeMaking& m = StartShowing(Predefined(row.type, 13));
        // Fatal, because the rows index this list up to 3 below.
        ASSERT_GE(m.slimeObjects.size(), 4u);
        EXPECT_TRUE(Active(m.sphereCamera));
        EXPECT_FALSE(Active(m.planeCamera));
        // The main camera follows whichever camera object is on; with both off it is null, as the
        // Magical and Depth test expects.
        EXPECT_EQ(Camera::main(), m.sphereCamera->GetComponent<Camera>());
        ASSERT_TRUE(m.objSlime);
        // Compares the object itself and not its name, so a second object with an equal name would
        // not pass.
        EXPECT_EQ(m.objSlime.get(), m.slimeObjects[static_cast<size_t>(row.object)].get());
        EXPECT_EQ(Shown(m), std::vector<std::string>{m.objSlime->name}) << "only the type's own object";
        EXPECT_FLOAT_EQ(m.directionLight->intensity, row.light);

        ASSERT_TRUE(m.meshDeformer);
        EXPECT_EQ(m.meshDeformer.get(), m.objSlime->GetComponent<MeshDeformer>());
        // Exact comparison: these settings are expected to arrive as the same float constants,
        // with no arithmetic in between.
        EXPECT_EQ(m.meshDeformer->springForce, row.springForce);
        EXPECT_EQ(m.meshDeformer->dampingDown, row.dampingDown);
        EXPECT_EQ(m.meshDeformer->dampingUp, row.dampingUp);
        EXPECT_EQ(m.meshDeformerInput->force, row.force);

        MeshRenderer* renderer = m.objSlime->GetComponent<MeshRenderer>();
        // Slot 0 is the decoration and slot 1 the body. Other tests rely on this order when they
        // read materials[0] and materials[1].
        ASSERT_EQ(m.materials.size(), 2u);
        // If the loader wrote to the shared assets instead, the texture and tiling of one slime
        // would carry over to other objects using the same material.
        EXPECT_TRUE(renderer->IsOwnInstance(m.materials[0].get()) && renderer->IsOwnInstance(m.materials[1].get()))
            << "the renderer's own instances, never the assets";
        EXPECT_EQ(m.materials[1]->mainTexture, m.PreDefineSlimeTextures[13]);
        EXPECT_EQ(m.materials[1]->mainTextureScale.x, row.tiling.x);
        EXPECT_EQ(m.materials[1]->mainTextureScale.y, row.tiling.y);
        SlimeMaking::slimeOverride.reset();
    }
}

// Guards the scene data that the other tests index without checking. If a list shrinks, this test
// points to the cause directly.
TEST_F(SlimeMakingTest, TheSceneHasEveryPreparedObjectAndListsForEveryRecordTexture) {
    // The lists and prepared objects checked here belong to the scene, so the record shown only
    // has to be a valid one.
    SlimeMaking& m = StartShowing(Predefined(SlimeType::Shiny, 0));
    // Four deformer slimes of distinct shapes, each with a deformer and two material slots.
    ASSERT_EQ(m.slimeObjects.size(), 4u);
    // Addresses of the shared meshes, so "distinct" means different mesh assets and not different
    // vertex data.
    std::vector<const Mesh*> shapes;
    for (const Ref<GameObject>& o : m.slimeObjects) {
        ASSERT_TRUE(o);
        EXPECT_NE(o->GetComponent<MeshDeformer>(), nullptr) << o->name;
        EXPECT_GE(o->GetComponent<MeshRenderer>()->sharedMaterials.size(), 2u) << o->name;
        shapes.push_back(o->GetComponent<MeshFilter>()->sharedMesh.get());
    }
    // std::unique drops equal neighbours only, hence the sort. With shapes A, B, B, C it would
    // return one before the end; it returns the end itself only when there are no duplicates.
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(std::unique(shapes.begin(), shapes.end()), shapes.end()) << "four different meshes";
    EXPECT_NE(m.classicSlime->GetComponent<MeldDynamicRipple>(), nullptr);
    EXPECT_TRUE(OwnMaterial(m.classicSlime).HasProperty("_Cube"));
    EXPECT_TRUE(OwnMaterial(m.flareSlime).HasProperty("_SpecColor"));
    // Designed slimes hold 0..7 and predefined ones reach Flare's 18 and Glitter's 20 and 21.
    EXPECT_GE(m.PreDefineSlimeTextures.size(), 22u);
    // Classic uses one number for both lists, so equal lengths make a number valid in both or in
    // neither.
    EXPECT_EQ(m.ClassicSlimeCubemap.size(), m.PreDefineSlimeTextures.size());
    EXPECT_EQ(m.UserCreatedSlimeTextures.size(), 8u);
    // Designed decoration numbers 1 to 3 map to entries 0 to 2.
    EXPECT_GE(m.DecorationItems.size(), 3u);
    for (const auto& t : m.PreDefineSlimeTextures) EXPECT_NE(t->normalMap, nullptr) << "every body has its relief";
}

// ---- the other types ---------------------------------------------------------------------------

TEST_F(SlimeMakingTest, FlareAndGlitterTakeTheirColoursFromTheTextureNumber) {
    // Flare 18 and Glitter 20 have looks of their own, and other numbers fall to a second look.
    // The rows for Flare 0 and Glitter 18 check that second branch with numbers apart from 19 and
    // 21.
    struct Case {
        SlimeType type;
        int texture;
        Color main;
        bool hasSpec;
        Color spec;
    };
    // The yellow is not pure: its green is 235/255 and its blue 4/255.
    const Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Color deepBlue{0.0f, 7.0f / 255.0f, 38.0f / 255.0f, 1.0f}, black{0, 0, 0, 1};
    const Case cases[] = {
        {SlimeType::Flare, 18, black, true, yellow}, {SlimeType::Flare, 19, deepBlue, true, red},
        {SlimeType::Flare, 0, deepBlue, true, red},  {SlimeType::Glitter, 20, red, false, {}},
        {SlimeType::Glitter, 21, blue, false, {}},   {SlimeType::Glitter, 18, blue, false, {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(SlimeTypeName(c.type)) + " " + std::to_string(c.texture);
        // Green matches none of the expected colours, and decoration 2 is a valid number, so a
        // record value that leaked into the look would show up as a failure.
        SlimeMaking& m = StartShowing(Designed(c.type, "00FF00FF", 2, c.texture));
        // Both branches are members of the same type, so the reference binds to the member itself
        // and no Ref is copied.
        const Ref<GameObject>& slime = c.type == SlimeType::Flare ? m.flareSlime : m.glitterSlime;
        EXPECT_TRUE(Active(m.planeCamera)) << what;
        EXPECT_FALSE(Active(m.sphereCamera)) << what;
        EXPECT_EQ(Shown(m), std::vector<std::string>{slime->name}) << what;
        // These two types leave the deformer fields empty, so code that reads materials or
        // meshDeformer has to allow for that.
        EXPECT_TRUE(m.materials.empty() && !m.objSlime && !m.meshDeformer) << what;
        const Material& material = OwnMaterial(slime);
        ExpectColour(material.color, c.main, what + " main colour (the record's own colour is not used)");
        if (c.hasSpec) {
            ExpectColour(material.GetColor("_SpecColor"), c.spec, what + " highlight");
        }
        EXPECT_FLOAT_EQ(m.directionLight->intensity, 1.0f) << what;
        SlimeMaking::slimeOverride.reset();
    }
}

TEST_F(SlimeMakingTest, TheFirstStartShowsTheDefaultClassicRipple) {
    // The precondition of a first start: a file left in the data folder would send the loader down
    // the normal reading path.
    ASSERT_FALSE(std::filesystem::exists(data.File("CharacterData.txt")));
    SlimeMaking& m = StartScene();
    // With nothing loaded the selection stays a default-constructed record, which means Classic
    // with texture number 0; the entries checked below follow from that.
    EXPECT_EQ(m.selectedSlime, UserSlimeData{});
    EXPECT_FALSE(m.userSlimes.has_value()) << "nothing came back from the load";
    EXPECT_TRUE(Active(m.planeCamera));
    EXPECT_EQ(Shown(m), std::vector<std::string>{m.classicSlime->name});
    EXPECT_FLOAT_EQ(m.classicSlime->GetComponent<MeldDynamicRipple>()->damping, 0.56f);
    const Material& pool = OwnMaterial(m.classicSlime);
    EXPECT_EQ(pool.GetTexture("_Cube"), m.ClassicSlimeCubemap[0]);
    EXPECT_EQ(pool.mainTexture, m.PreDefineSlimeTextures[0]);
    ExpectColour(pool.color, Color::White(), "a type without a material list keeps the type's look");
    // The load made the file, holding an empty container; the loader itself wrote nothing more.
    std::string error;
    // Parses the file again from disk, so the check covers what was written and not what the
    // loader holds in memory.
    const auto written = ReadUserSlimes(data.Read("CharacterData.txt"), error);
    ASSERT_TRUE(written) << error;
    EXPECT_TRUE(written->UserCreatedSlimes->empty());
}

TEST_F(SlimeMakingTest, ClassicPicksCubemapAndTextureOfItsNumber) {
    // Number 5 differs from the default 0, so a loader that ignored the record would fail here.
    SlimeMaking& m = StartWithSaved(Predefined(SlimeType::Classic, 5));
    const Material& pool = OwnMaterial(m.classicSlime);
    EXPECT_EQ(pool.GetTexture("_Cube"), m.ClassicSlimeCubemap[5]);
    EXPECT_EQ(pool.mainTexture, m.PreDefineSlimeTextures[5]);
    EXPECT_NE(m.classicSlime->GetComponent<MeshRenderer>()->sharedMaterials[0], nullptr);
    // The lookups above changed the renderer's own copy of the pool material, not the shared
    // asset.
    EXPECT_TRUE(m.classicSlime->GetComponent<MeshRenderer>()->IsOwnInstance(&pool));
}

TEST_F(SlimeMakingTest, MagicalAndDepthShowNoSlimeAndNoCamera) {
    // The records are otherwise valid, with a parsable colour, an existing decoration and texture
    // 2, so the empty scene can only come from the type.
    for (SlimeType type : {SlimeType::Magical, SlimeType::Depth}) {
        const std::string name(SlimeTypeName(type));
        // Cleared in each round, so the error check and the message check see this type's lines
        // alone.
        Log::Clear();
        SlimeMaking& m = StartWithSaved(Designed(type, "FF0000FF", 1, 2));
        EXPECT_FALSE(Active(m.sphereCamera)) << name;
        EXPECT_FALSE(Active(m.planeCamera)) << name;
        EXPECT_TRUE(Shown(m).empty()) << name;
        EXPECT_EQ(Camera::main(), nullptr) << name;
        EXPECT_TRUE(m.materials.empty()) << name;
        EXPECT_TRUE(Log::Errors().empty()) << name << ": not a data error";
        EXPECT_TRUE(Log::Contains("slime type " + name + " has no prepared object")) << name;
    }
}

// ---- MakeSlime ---------------------------------------------------------------------------------

TEST_F(SlimeMakingTest, APredefinedSlimeKeepsItsTextureAndHidesTheDecoration) {
    SlimeMaking& m = StartWithSaved(Predefined(SlimeType::Shiny, 9));
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_EQ(m.materials[1]->mainTexture, m.PreDefineSlimeTextures[9]);
    ExpectColour(m.materials[1]->color, Color::White(), "body colour untouched");
    // The decoration is hidden by an alpha of 0 on slot 0; the object and its renderer stay on.
    EXPECT_EQ(m.materials[0]->color.a, 0.0f);
    // The other objects' shared decoration asset stays visible.
    EXPECT_EQ(m.slimeObjects[0]->GetComponent<MeshRenderer>()->sharedMaterials[0]->color.a, 1.0f);
}

TEST_F(SlimeMakingTest, ADesignedSlimeShowsItsTypesTextureColourAndDecoration) {
    struct Case {
        SlimeType type;
        int decoration;
        int userTexture;      // entry of UserCreatedSlimeTextures
        int decorationEntry;  // entry of DecorationItems, -1: hidden
    };
    // Decoration 0 hides the layer and number n shows entry n - 1, so Stony's 3 expects entry 2.
    // Each of the seven deformer types appears once, with its own texture entry from 1 to 7.
    const Case cases[] = {
        {SlimeType::Organic, 0, 1, -1}, {SlimeType::Stony, 3, 4, 2},     {SlimeType::Virus, 1, 2, 0},
        {SlimeType::Tissues, 2, 3, 1},  {SlimeType::AlienSkin, 1, 5, 0}, {SlimeType::Abstract, 0, 6, -1},
        {SlimeType::Shiny, 2, 7, 1},
    };
    for (const Case& c : cases) {
        const std::string name(SlimeTypeName(c.type));
        // The texture number 6 differs from the expected entry in each row but Abstract's, so
        // using the number in place of the type would fail in the other six.
        SlimeMaking& m = StartWithSaved(Designed(c.type, "3366CC80", c.decoration, 6));
        ASSERT_EQ(m.materials.size(), 2u) << name;
        const Material& body = *m.materials[1];
        const Material& decoration = *m.materials[0];
        EXPECT_EQ(body.mainTexture, m.UserCreatedSlimeTextures[static_cast<size_t>(c.userTexture)])
            << name << ": looked up by type, not by its texture number";
        // The code reads as red, green, blue, alpha in two hex digits each: the final 80 is
        // 128/255, about 0.5, and the body is half transparent.
        ExpectColour(body.color, {0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 0x80 / 255.0f}, name);
        // The -1 has to be handled before the cast below, which would turn it into a huge index.
        if (c.decorationEntry < 0) {
            EXPECT_EQ(decoration.color.a, 0.0f) << name;
        } else {
            EXPECT_EQ(decoration.color.a, 1.0f) << name;
            EXPECT_EQ(decoration.mainTexture, m.DecorationItems[static_cast<size_t>(c.decorationEntry)]) << name;
            EXPECT_EQ(decoration.mainTextureScale.x, 10.0f) << name;
            EXPECT_EQ(decoration.mainTextureScale.y, 10.0f) << name;
        }
    }
}

// The list holds a Virus and the selection is an AlienSkin. The two use objects 3 and 1, so the
// object shown tells which record the loader took.
TEST_F(SlimeMakingTest, TheSelectedRecordComesFromTheSaveFileNotTheList) {
    UserSlimes saved;
    saved.UserCreatedSlimes.emplace();
    saved.UserCreatedSlimes->push_back(std::make_shared<UserSlimeData>(Designed(SlimeType::Virus, "FFFFFFFF", 0)));
    saved.SelectedSlime = std::make_shared<UserSlimeData>(Designed(SlimeType::AlienSkin, "FF00FFFF", 2));
    ASSERT_TRUE(SaveSlimeData::SaveCharacter(saved, data.File("CharacterData.txt")));
    // Taken after the save and before the start, so a rewrite by the loader would show as a
    // difference.
    const std::string before = data.Read("CharacterData.txt");
    SlimeMaking& m = StartScene();
    ASSERT_TRUE(m.userSlimes.has_value());
    EXPECT_EQ(m.userSlimes->UserCreatedSlimes->size(), 1u);
    EXPECT_EQ(m.selectedSlime.slimeType, SlimeType::AlienSkin);
    EXPECT_EQ(m.objSlime.get(), m.slimeObjects[1].get());
    EXPECT_EQ(SaveSlimeData::dataPath, data.File("CharacterData.txt"));
    EXPECT_EQ(data.Read("CharacterData.txt"), before) << "the loader never writes the file";
}

TEST_F(SlimeMakingTest, ASaveFileThatDoesNotParseBuildsNothing) {
    // The JSON breaks off after the key, so parsing fails before there is a record to show.
    data.Write("CharacterData.txt", "{\"SelectedSlime\":");
    SlimeMaking& m = StartScene();
    EXPECT_TRUE(Shown(m).empty());
    EXPECT_FALSE(Active(m.sphereCamera) || Active(m.planeCamera));
    // Exactly one line: a parse failure is reported once and start-up stops there without
    // follow-up errors.
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(data.Read("CharacterData.txt"), "{\"SelectedSlime\":") << "left as it is";
}

TEST_F(SlimeMakingTest, TheShownSlimeOverrideReadsAndWritesNoSaveFile) {
    SlimeMaking& m = StartShowing(Predefined(SlimeType::Stony, 12));
    EXPECT_EQ(m.objSlime.get(), m.slimeObjects[2].get());
    EXPECT_FALSE(m.userSlimes.has_value());
    // A start without the override would have created this file, so its absence shows that the
    // load was skipped altogether.
    EXPECT_FALSE(std::filesystem::exists(data.File("CharacterData.txt")));
}

// ---- bad data ----------------------------------------------------------------------------------

TEST_F(SlimeMakingTest, ATextureNumberOutsideTheListsIsClampedWithOneErrorLine) {
    struct Case {
        SlimeType type;
        int texture;
    };
    // Covers both ends and both kinds of slime. 99 only works as a bad number while the lists hold
    // fewer than 100 entries.
    for (const Case c : {Case{SlimeType::Virus, 99}, Case{SlimeType::Classic, 99}, Case{SlimeType::Stony, -4}}) {
        const std::string what = std::string(SlimeTypeName(c.type)) + " " + std::to_string(c.texture);
        Log::Clear();
        SlimeMaking& m = StartShowing(Predefined(c.type, c.texture));
        // Clamping goes to the nearest end: -4 becomes 0, and 99 becomes the last index, which is
        // 21 for a list of 22.
        const size_t want = c.texture < 0 ? 0 : m.PreDefineSlimeTextures.size() - 1;
        // Classic leaves the materials list empty, so its body is read from the pool object; at(1)
        // runs only for the other types.
        const Material& body = c.type == SlimeType::Classic ? OwnMaterial(m.classicSlime) : *m.materials.at(1);
        EXPECT_EQ(body.mainTexture, m.PreDefineSlimeTextures[want]) << what;
        if (c.type == SlimeType::Classic) {
            EXPECT_EQ(body.GetTexture("_Cube"), m.ClassicSlimeCubemap[want]) << what;
        }
        // One line even for Classic, where the same number picks from two lists.
        ASSERT_EQ(Log::Errors().size(), 1u) << what;
        // The message must carry the number from the record, not the clamped one, so that the bad
        // record can be found.
        EXPECT_NE(Log::Errors()[0].find("slimeTexture " + std::to_string(c.texture)), std::string::npos)
            << Log::Errors()[0];
        SlimeMaking::slimeOverride.reset();
    }
}

TEST_F(SlimeMakingTest, AColourCodeThatDoesNotParseShowsTheRecordsDefaultColour) {
    // Among these are a code with ten digits instead of eight and one with a leading # and six
    // digits; neither is cut down or completed.
    for (const char* code : {"nothex", "", "FF6F6F6F6F", "#FF0000"}) {
        Log::Clear();
        SlimeMaking& m = StartWithSaved(Designed(SlimeType::Organic, code, 0));
        // The fallback colour is FF6F6F at full alpha; 0x6F is 111, so green and blue are about
        // 0.435.
        ExpectColour(m.materials.at(1)->color, {1.0f, 0x6F / 255.0f, 0x6F / 255.0f, 1.0f}, code);
        int lines = 0;
        // Each comparison adds 0 or 1, which counts the matching lines. The check is on the text
        // and leaves the log level open.
        for (const LogLine& line : Log::Lines()) lines += line.text.find("colour code") != std::string::npos;
        EXPECT_EQ(lines, 1) << code;
    }
}

TEST_F(SlimeMakingTest, ADecorationBeyondTheListShowsTheLastOneWithOneErrorLine) {
    // Number 40 would be entry 39, far past the list, so it is clamped to the last entry and not
    // hidden.
    SlimeMaking& m = StartWithSaved(Designed(SlimeType::Shiny, "FFFFFFFF", 40));
    EXPECT_EQ(m.materials.at(0)->mainTexture, m.DecorationItems.back());
    EXPECT_EQ(m.materials.at(0)->color.a, 1.0f);
    EXPECT_EQ(Log::Errors().size(), 1u);
}

// ---- a press still dents the slime -------------------------------------------------------------

TEST_F(SlimeMakingTest, APressDentsTheSlimeOfEveryShownType) {
    // Runs over the type numbers and not a fixed list, so a type added to the enum is tested here
    // without further work. Magical and Depth are skipped because they show no object to press.
    for (int t = 0; t < kSlimeTypeCount; ++t) {
        const auto type = static_cast<SlimeType>(t);
        if (type == SlimeType::Magical || type == SlimeType::Depth) continue;
        const std::string name(SlimeTypeName(type));
        SlimeMaking& m = StartShowing(Predefined(type, 0));
        const std::vector<std::string> shown = Shown(m);
        ASSERT_EQ(shown.size(), 1u) << name;
        GameObject* slime = engine->Find(shown[0]);
        // The mesh instance that this object deforms. It is held by shared_ptr, and `rest` copies
        // its vertices before the press as the baseline.
        const std::shared_ptr<Mesh> mesh = slime->GetComponent<MeshFilter>()->mesh();
        const std::vector<Vector3> rest = mesh->vertices;
        // Aims at the object's centre as seen by the active camera, so the same code works for the
        // plane and the sphere view.
        const Vector3 at = Camera::main()->WorldToScreenPoint(slime->transform().position());
        MouseDown(at.x, at.y);
        // Half a second: the softest types (Virus, Tissues: force 1 on spring 4.2) give slowly.
        for (int i = 1; i <= 30; ++i) {
            // The finger drifts one pixel per step, 30 in total, with the button held down.
            MouseMove(at.x + static_cast<float>(i), at.y);
            Step(1);
        }
        float moved = 0.0f;
        // The largest shift of a single vertex. An average would be diluted by the vertices far
        // from the finger.
        for (size_t i = 0; i < rest.size(); ++i) moved = std::max(moved, (mesh->vertices[i] - rest[i]).Magnitude());
        EXPECT_GT(moved, 0.01f) << name << ": the surface under the finger gives";
        // Releases the button before the next type's scene starts, so the press does not carry
        // over into it.
        MouseUp(at.x, at.y);
        Step(1);
        SlimeMaking::slimeOverride.reset();
    }
}

// ---- names -------------------------------------------------------------------------------------

TEST(SlimeTypeNames, ParseByNameInAnyCaseOrByNumber) {
    for (int t = 0; t < kSlimeTypeCount; ++t) {
        const auto type = static_cast<SlimeType>(t);
        std::string upper(SlimeTypeName(type));
        // std::toupper is undefined for negative values other than EOF, and plain char may be
        // signed, hence the cast through unsigned char.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ParseSlimeType(SlimeTypeName(type)), type);
        EXPECT_EQ(ParseSlimeType(upper), type);
        EXPECT_EQ(ParseSlimeType(std::to_string(t)), type);
    }
    // The last valid number is 11, so "12" is just past the end. "Stony " shows that input is not
    // trimmed, and "alien" that the start of a name is not enough.
    for (const char* bad : {"", "12", "-1", "Slime", "Stony ", "1.0", "alien"})
        EXPECT_FALSE(ParseSlimeType(bad)) << bad;
}

}  // namespace
}  // namespace squish
