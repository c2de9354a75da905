// The stored level counters and the scene the level loader picks from them.
#include <gmock/gmock.h>

#include "core/boolean_list.h"
#include "core/string_list.h"
#include "framework/level_loader.h"
#include "tests/game/framework/framework_fixture.h"

namespace venue::testing {
namespace {

using Save = FrameworkFixture;

// Nothing is stored yet, and an absent key reads as 1 for each of the three types and for the
// overall level.
TEST_F(Save, AFirstRunStartsAtLevelOneOfEveryType) {
    SaveSystem& save = add<SaveSystem>("Save");
    start();
    EXPECT_EQ(save.currentLevelsForEachGameType, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(save.currentLevel, 1);
}

// The keys count from 0 and the types from 1, so completing LevelType_2 writes GAME_TYPE_1. Just
// that counter and CURRENT_LEVEL are written; the keys of the other types stay absent instead of
// being stored as 1.
TEST_F(Save, ACompletionAdvancesItsTypeAndTheOverallLevel) {
    SaveSystem& save = add<SaveSystem>("Save");
    start();
    hub->LevelCompleted(LevelType::LevelType_2);
    EXPECT_EQ(prefs->getInt("GAME_TYPE_1"), 2);
    EXPECT_EQ(prefs->getInt("CURRENT_LEVEL"), 2);
    EXPECT_FALSE(prefs->hasKey("GAME_TYPE_0"));
    EXPECT_FALSE(prefs->hasKey("GAME_TYPE_2"));
    EXPECT_TRUE(save.levelCountIncreased);
    EXPECT_EQ(save.currentLevelsForEachGameType[1], 1) << "the list keeps the value read";

    // Kept as the framework defines it: a second completion in the same scene raises the
    // overall level again but stores the type's counter from the value read at creation.
    hub->LevelCompleted(LevelType::LevelType_2);
    EXPECT_EQ(prefs->getInt("CURRENT_LEVEL"), 3);
    EXPECT_EQ(prefs->getInt("GAME_TYPE_1"), 2);

    // Read back by the next scene's SaveSystem.
    newScene();
    // The earlier reference save belongs to the scene that newScene() replaced and must not be
    // used from here on.
    SaveSystem& next = add<SaveSystem>("Save");
    start();
    EXPECT_EQ(next.currentLevelsForEachGameType, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(next.currentLevel, 3);
}

// Disabling the component ends its subscription, so the completion writes nothing and the key
// stays absent.
TEST_F(Save, ItListensOnlyWhileEnabled) {
    SaveSystem& save = add<SaveSystem>("Save");
    start();
    save.setEnabled(false);
    hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_FALSE(prefs->hasKey("CURRENT_LEVEL"));
}

// Levels count from 1, so a smaller stored value is raised to 1 when read, and a warning names the
// key and the value found. The stored 0 differs from an absent key, which is an ordinary first
// run.
TEST_F(Save, StoredValuesBelowOneAreReadAsOne) {
    prefs->setInt("CURRENT_LEVEL", 0);
    prefs->setInt("GAME_TYPE_2", -7);
    SaveSystem& save = add<SaveSystem>("Save");
    start();
    EXPECT_EQ(save.currentLevel, 1);
    EXPECT_EQ(save.currentLevelsForEachGameType[2], 1);
    EXPECT_TRUE(warned("the stored CURRENT_LEVEL = 0 lies before the first level; read as 1"));
    EXPECT_TRUE(warned("GAME_TYPE_2 = -7"));
}

TEST_F(Save, TheResetSwitchErasesTheLevelKeysAtQuit) {
    for (bool reset : {false, true}) {
        newScene();
        // All six keys get the same value 4, so what is left after quit() depends on the key
        // alone. The last two are not level counters and must survive the reset.
        for (const char* key : {"CURRENT_LEVEL", "GAME_TYPE_0", "GAME_TYPE_1", "GAME_TYPE_2",
                                "displayStartCanvas", "ssCount"})
            prefs->setInt(key, 4);
        platform.log.clearCaptured();
        add<SaveSystem>("Save").resetSaveFile = reset;
        start();
        // The erasing happens at quit and not at creation. No LevelCanvasManager is in this scene,
        // so nothing else rewrites displayStartCanvas at this moment.
        scene->quit();
        for (const char* key : {"CURRENT_LEVEL", "GAME_TYPE_0", "GAME_TYPE_1", "GAME_TYPE_2"})
            EXPECT_EQ(prefs->hasKey(key), !reset) << key;
        EXPECT_EQ(prefs->getInt("displayStartCanvas"), 4);
        EXPECT_EQ(prefs->getInt("ssCount"), 4);
        // Checked in both passes: the message must appear with the switch on and be missing with
        // it off.
        EXPECT_EQ(warned("Reset save file successful!"), reset);
    }
}

// The two lists are members of the fixture, so they outlive the loaders whose Refs point at them,
// and a test can refill them between scenes.
struct Loader : FrameworkFixture {
    StringList names;
    BooleanList active;

    LevelLoader& addLoader(bool preventLoadOnAwake) {
        auto& loader = add<LevelLoader>("Loader");
        loader.preventLoadOnAwake = preventLoadOnAwake;
        loader.sceneNames = engine::Ref<StringList>(names);
        loader.sceneActiveStatus = engine::Ref<BooleanList>(active);
        return loader;
    }
    void buildList(std::vector<std::string> list) { platform.scenes.setBuildList(list); }
    // Turns the requested build index back into a scene name, or gives an empty string when
    // nothing was requested. It takes the request, so a second call answers just for a load asked
    // for in between.
    std::string requested() {
        const std::optional<int> index = platform.scenes.takeRequest();
        return index ? platform.scenes.buildList()[static_cast<size_t>(*index)] : "";
    }
};

// The scene is names[level mod n], where n is the number of true flags. With three true flags,
// level 1 gives index 1, B, and level 3 gives index 0, A.
TEST_F(Loader, TheOverallLevelNamesTheScene) {
    buildList({"A", "B", "C", "boot"});
    names.items = {"A", "B", "C"};
    struct Case {
        // With true, false, true, n is 2, and level 1 picks index 1, B, although B's own flag is
        // false.
        std::vector<bool> flags;
        int level;
        const char* scene;
    } cases[] = {
        {{true, true, true}, 1, "B"},
        {{true, true, true}, 2, "C"},
        {{true, true, true}, 3, "A"},
        {{true, true, true}, 4, "B"},
        // Flags count, not positions: true, false, true makes two scenes, A and B.
        {{true, false, true}, 1, "B"},
        {{true, false, true}, 2, "A"},
    };
    for (const Case& c : cases) {
        newScene();
        // The loader does not load the scene it already stands in, so the active scene is one that
        // no case expects.
        platform.scenes.setActiveScene("boot");
        prefs->setInt("CURRENT_LEVEL", c.level);
        active.items = c.flags;
        add<SaveSystem>("Save");
        addLoader(false);
        start();
        EXPECT_EQ(requested(), c.scene) << "level " << c.level;
    }
}

// With no true flag n is 0 and level mod n has no result, so the loader has to stop before the
// division.
TEST_F(Loader, NoActiveSceneWarnsAndLoadsNothing) {
    buildList({"A"});
    names.items = {"A"};
    active.items = {false};
    add<SaveSystem>("Save");
    addLoader(false);
    start();
    EXPECT_EQ(requested(), "");
    EXPECT_TRUE(warned("LevelLoader: no active scene to load"));
}

// A loader that loads its own scene at creation would be created again by that load and ask once
// more, without end. The check applies to the automatic load; a direct call to LoadSaveFile() is a
// single request and goes through.
TEST_F(Loader, ALoaderThatWouldReloadItsOwnSceneAtCreationLoadsNothing) {
    buildList({"A", "B"});
    names.items = {"B", "A"};  // level 1 names A
    active.items = {true, true};
    platform.scenes.setActiveScene("A");
    add<SaveSystem>("Save");
    LevelLoader& loader = addLoader(false);
    start();
    EXPECT_EQ(requested(), "");
    EXPECT_TRUE(warned("would reload it for ever"));
    // Asked for explicitly (a next-level button), the same scene is loaded again.
    loader.LoadSaveFile();
    EXPECT_EQ(requested(), "A");
}

// Level 1 of two scenes would name B, so the empty request comes from the switch and not from a
// lack of scenes.
TEST_F(Loader, PreventLoadOnAwakeWaitsForAButton) {
    buildList({"A", "B"});
    names.items = {"A", "B"};
    active.items = {true, true};
    add<SaveSystem>("Save");
    addLoader(true);
    start();
    EXPECT_EQ(requested(), "");
}

}  // namespace
}  // namespace venue::testing
