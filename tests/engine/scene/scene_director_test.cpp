// Loading scenes by name and by build index, as components ask for it.
#include "engine/scene/scene_director.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/core/scene.h"
#include "engine/scene/build_list.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "tests/engine/storage/temp_dir.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Points at the running test's journal, or is null when none listens. It does not own the vector,
// so whoever sets it must clear it before that vector dies.
std::vector<std::string>* gJournal = nullptr;

// Journals its hooks with its scene's name; at creation it may ask for a scene by name.
class Stage : public Component {
public:
    std::string loadOnCreate;
    // Overwritten by each Stage created, so a test that wants the earlier instance must copy the
    // handle before loading another scene.
    static inline Ref<Stage> latest;  // a per-scene singleton's kind of handle

    void onCreate() override {
        note("create");
        latest = Ref<Stage>(this);
        if (loadOnCreate.empty()) return;
        // A refused request is only logged; the creation of the scene carries on.
        if (const Status loading = scene().platform().scenes.loadScene(loadOnCreate); !loading)
            scene().platform().log.warning(loading.message());
    }
    void onDestroy() override { note("destroy"); }
    void onQuit() override { note("quit"); }
    static void declareFields(Fields<Stage>& f) { f.add("loadOnCreate", &Stage::loadOnCreate); }

private:
    // Entries read "<hook> <scene name>", such as "create alpha"; a scene without a name leaves a
    // trailing space.
    void note(const std::string& what) {
        if (gJournal) gJournal->push_back(what + " " + scene().name());
    }
};

struct SceneDirectorTest : ::testing::Test {
    engine::testing::TempDir dir;
    std::vector<std::string> journal;
    ComponentRegistry registry;
    ContentLibrary library;
    Platform platform;

    // Writes the scene files before the list that names them. The order in build.json sets the
    // build indices: alpha 0, beta 1, loop 2. The loop scene's Stage asks for "loop" again
    // whenever it is created.
    SceneDirectorTest() {
        gJournal = &journal;
        platform.log.setCapture(true);
        registry.addComponent<Stage>("Stage");
        scene("a.json", "alpha");
        scene("b.json", "beta");
        scene("loop.json", "loop", "loop");
        write("build.json", R"({"scenes": ["a.json", "b.json", "loop.json"]})");
    }
    ~SceneDirectorTest() override { gJournal = nullptr; }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name)) << text;
    }
    // Writes a scene with one entity holding one Stage. An empty load string goes into
    // loadOnCreate as it is, and Stage::onCreate then requests nothing.
    void scene(const std::string& file, const std::string& name, const std::string& load = "") {
        write(file, R"({"scene": ")" + name + R"(", "entities": [{"name": "Stage", "components":
                [{"type": "Stage", "fields": {"loadOnCreate": ")" +
                        load + R"("}}]}]})");
    }
    // Hands over the build list before opening the first scene, then starts that scene so its
    // creation hooks run. The checks are EXPECT because a fatal ASSERT returns void and cannot be
    // used in a function that returns a value. The director refers to fixture members, so tests
    // keep it as a local, which is destroyed before them.
    std::unique_ptr<SceneDirector> open(const std::string& first) {
        auto director = std::make_unique<SceneDirector>(platform, registry, library);
        const Result<BuildList> list = BuildList::load(dir.file("build.json"));
        EXPECT_TRUE(list.ok()) << list.message();
        if (list) director->setBuildList(*list);
        Status r = director->open(dir.file(first));
        EXPECT_TRUE(r.ok()) << r.message();
        director->scene().start();
        return director;
    }
};

TEST_F(SceneDirectorTest, TheOldSceneIsTornDownBeforeTheNewOneIsCreated) {
    auto director = open("a.json");
    EXPECT_EQ(platform.scenes.activeSceneName(), "alpha");
    EXPECT_EQ(platform.scenes.activeSceneBuildIndex(), 0);
    Ref<Stage> old = Stage::latest;

    // loadScene only records the request; alpha keeps running until applyRequestedLoad does the
    // swap.
    EXPECT_TRUE(platform.scenes.loadScene("beta"));
    EXPECT_FALSE(director->scene().platform().app.quitRequested);
    EXPECT_TRUE(director->applyRequestedLoad());
    EXPECT_THAT(journal, ElementsAre("create alpha", "destroy alpha", "create beta"));
    EXPECT_FALSE(old) << "the old scene's instance does not survive the load";
    EXPECT_EQ(director->scene().name(), "beta");
    EXPECT_EQ(platform.scenes.activeSceneBuildIndex(), 1);

    // By build index, the active scene again: a fresh copy of it.
    EXPECT_TRUE(platform.scenes.loadScene(platform.scenes.activeSceneBuildIndex()));
    EXPECT_TRUE(director->applyRequestedLoad());
    EXPECT_THAT(journal, ElementsAre("create alpha", "destroy alpha", "create beta", "destroy beta",
                                     "create beta"));
    // Applying a request uses it up, so a further call finds nothing to do and returns false.
    EXPECT_FALSE(director->applyRequestedLoad()) << "nothing requested";
}

TEST_F(SceneDirectorTest, UnknownScenesAndIndicesAreRefusedSayingWhyAndTheSceneStays) {
    auto director = open("a.json");
    struct Case {
        std::function<Status()> request;
        const char* why;
    } cases[] = {
        {[&] { return platform.scenes.loadScene("gamma"); },
         "cannot load scene \"gamma\": it is not in the build list"},
        {[&] { return platform.scenes.loadScene(3); },
         "cannot load the scene at build index 3: the build list holds 3 scenes"},
        {[&] { return platform.scenes.loadScene(-1); },
         "cannot load the scene at build index -1: the build list holds 3 scenes"},
    };
    // With three scenes the valid indices are 0 to 2, so 3 is the first one too high. A refusal
    // must leave no request behind, or the next applyRequestedLoad would act on it.
    for (const Case& c : cases) {
        const Status refused = c.request();
        EXPECT_EQ(refused.message(), c.why);
        EXPECT_FALSE(platform.scenes.requested()) << c.why;
        EXPECT_FALSE(director->applyRequestedLoad());
        EXPECT_EQ(director->scene().name(), "alpha");
    }
}

// open takes a path, so a scene missing from the list can still play, with index -1. Loading -1
// then gets its own message about reloading, unlike the plain index error seen while alpha, a
// listed scene, is active.
TEST_F(SceneDirectorTest, ASceneOutsideTheBuildListCannotBeReloaded) {
    scene("other.json", "other");
    auto director = open("other.json");
    EXPECT_EQ(platform.scenes.activeSceneBuildIndex(), -1);
    EXPECT_EQ(platform.scenes.loadScene(platform.scenes.activeSceneBuildIndex()).message(),
              "cannot reload scene \"other\": it is not in the build list");
}

TEST_F(SceneDirectorTest, ALoadAskedForWhileStartingWaitsForTheNextFrame) {
    auto director = open("a.json");
    ASSERT_TRUE(platform.scenes.loadScene("loop"));
    EXPECT_TRUE(director->applyRequestedLoad());
    // The loop scene asks for itself at creation: one load per call, never a spin.
    EXPECT_TRUE(director->applyRequestedLoad());
    // The first call loads loop, whose creation requests loop again; the second call serves that
    // request and leaves another pending. The scene opened at the start is not counted.
    EXPECT_EQ(director->loadCount(), 2);
}

TEST_F(SceneDirectorTest, ABrokenSceneFileIsReportedAndThePlayingSceneGoesOn) {
    auto director = open("a.json");
    // The list was already read from the good file, so beta is still a known name and the request
    // is accepted. The unknown component type shows up only when the load is applied, and the
    // journal proves alpha was not destroyed first.
    write("b.json",
          R"({"scene": "beta", "entities": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(platform.scenes.loadScene("beta"));
    EXPECT_FALSE(director->applyRequestedLoad());
    EXPECT_TRUE(platform.log.contains("cannot load scene \"beta\""));
    EXPECT_EQ(director->scene().name(), "alpha");
    EXPECT_THAT(journal, ElementsAre("create alpha"));
}

TEST_F(SceneDirectorTest, BuildListErrorsNameTheEntry) {
    struct Case {
        const char* list;
        const char* message;
    } cases[] = {
        {R"([])", "expected {\"scenes\""},
        {R"({"scenes": [3]})", "scenes[0]: expected the path"},
        {R"({"scenes": ["missing.json"]})", "scenes[0]"},
        {R"({"scenes": ["a.json", "a.json"]})", "scenes[1]"},
        {R"({"scenes": ["nameless.json"]})", "the scene has no name"},
        {R"({"scenes": ["broken.json"]})", "scenes[0] ("},  // broken before its name
    };
    // One file parses but has no "scene" key; the other breaks before its key, so the name cannot
    // be reached. That is why both fail at the list stage, before any scene is loaded.
    write("nameless.json", R"({"entities": []})");
    write("broken.json", R"({"entities": [,], "scene": "broken"})");
    for (const Case& c : cases) {
        write("list.json", c.list);
        const Result<BuildList> list = BuildList::load(dir.file("list.json"));
        EXPECT_FALSE(list.ok()) << c.list;
        EXPECT_THAT(list.message(), HasSubstr(c.message)) << c.list;
    }
}

// A scene is looked up by its name alone; a name the list lacks is told apart from a list
// that does not load.
TEST_F(SceneDirectorTest, AScenesFileIsFoundByItsNameInTheList) {
    const Result<BuildList> built = BuildList::load(dir.file("build.json"));
    ASSERT_TRUE(built.ok()) << built.message();
    const BuildList& list = *built;
    EXPECT_EQ(list.pathOf("beta"), dir.file("b.json"));
    // The file name "b.json" is refused although the list holds that file: only scene names match.
    // The empty name gets the same NotFound answer.
    for (const char* name : {"gamma", "b.json", ""}) {
        const Result<std::string> path = list.pathOf(name);
        ASSERT_FALSE(path.ok()) << name;
        EXPECT_EQ(path.status().kind(), Status::Kind::NotFound);
        EXPECT_EQ(path.message(),
                  std::string("there is no scene \"") + name + "\" in the build list");
    }
}

TEST(SceneQuit, QuitHooksRunOnce) {
    Platform platform;
    Scene scene(platform);
    std::vector<std::string> journal;
    gJournal = &journal;
    scene.createEntity("s").addComponent<Stage>();
    scene.start();
    scene.quit();
    scene.quit();
    EXPECT_TRUE(platform.app.quitRequested);
    // The scene was never given a name, so the entry is "quit " with its trailing space.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "quit "), 1);
    // Locals die in reverse order, so the journal goes before the scene. Clearing the pointer here
    // keeps a Stage hook that runs during the scene's destruction from writing into a dead vector.
    gJournal = nullptr;
}

}  // namespace
