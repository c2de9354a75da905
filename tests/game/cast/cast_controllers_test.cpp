/*
 * Runs the shipped animator controllers through timed parameter changes and compares the state and
 * clip they end in with the expected ones. The fixture loads the game's content into a library,
 * and play() takes a controller from it, drives it frame by frame in a scene of its own and
 * returns the state reached. The first test feeds play() a table of cases. The second plays
 * nothing: it looks up the clip of each controller state in the models listed for that controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_playback.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/register_engine_types.h"
#include "engine/render/model.h"
#include "engine/scene/content_library.h"
#include "register_game.h"

namespace {

using engine::AnimatorController;

// Kept as a double for the playback; the scene's update gets it narrowed to float.
constexpr double kFrameSeconds = 1.0 / 60.0;

// One parameter change. The defaults make the short form {0.3, "transport_walk"} mean a Bool set
// to true at 0.3 s, so only triggers and switching off need the helpers below.
struct Step {
    double at;  // seconds into the run
    const char* name;
    enum Kind { Bool, Trigger } kind = Bool;
    bool value = true;
};
// The value keeps its default of true, but play() does not read it for a trigger.
Step trigger(double at, const char* name) {
    return {at, name, Step::Trigger};
}
Step off(double at, const char* name) {
    return {at, name, Step::Bool, false};
}

// The steps must be in ascending time: play() takes the length of the run from the last one and
// stops applying steps at the first that is not yet due. State and clip are separate because they
// can differ, as with the wedding pair, whose "walk" state plays "couple_walk".
struct Case {
    const char* what;
    const char* controller;
    std::vector<Step> steps;
    const char* state;
    const char* clip;
};

struct CastControllers : ::testing::Test {
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;

    // Both sets of types go into the registry before the load, which is handed that registry. A
    // failed load is reported but does not end the test, so a controller missing because of it
    // shows up again as a null from play().
    CastControllers() {
        engine::registerEngineTypes(registry);
        venue::registerGameTypes(registry);
        const engine::Status r = library.loadDirectory(VENUE_CONTENT_DIR, registry);
        EXPECT_TRUE(r.ok()) << r.message();
    }

    // Plays the steps frame by frame as the game sets them, then half a second more, and asks
    // the controller where it is, as a picture drawn then would.
    const AnimatorController::State* play(const Case& c) {
        // An unknown id comes back as null, so the caller can name the case that asked for it.
        const AnimatorController* controller = library.asset<AnimatorController>(c.controller);
        if (!controller) return nullptr;
        // A new platform, scene and animator for each call keep parameters and playback from
        // carrying over into the next case; only the library's controller is shared.
        engine::Platform platform;
        engine::Scene scene(platform);
        engine::Entity& figure = scene.createEntity("Figure");
        engine::Animator& animator = figure.addComponent<engine::Animator>();
        animator.controller =
            engine::Ref<AnimatorController>(const_cast<AnimatorController*>(controller));
        scene.start();
        // A last step at 2.75 s gives a run of 3.25 s. With no steps the run is 0.5 s, which shows
        // where the controller goes when nothing is set.
        const double end = (c.steps.empty() ? 0 : c.steps.back().at) + 0.5;
        size_t next = 0;
        while (scene.time() < end) {
            // Steps with the same time are all set before the same update, in list order. The
            // small tolerance keeps a step from slipping a frame when the summed frame times fall
            // just short of its time. At 60 frames a second a step at 0.5 is due on frame 30 and
            // one at 0.52 (31.2 frames) on frame 32, so for two frames both parameters are on.
            for (; next < c.steps.size() && c.steps[next].at <= scene.time() + 1e-9; ++next) {
                const Step& s = c.steps[next];
                if (s.kind == Step::Bool)
                    animator.setBool(s.name, s.value);
                else
                    animator.setTrigger(s.name);
            }
            scene.update(static_cast<float>(kFrameSeconds));
        }
        engine::AnimatorPlayback& playback = animator.playback();
        playback.advance(animator, *controller, scene.time(), kFrameSeconds);
        // The result points into the library's controller, not into the local scene, so it
        // outlives this call.
        return &controller->states[static_cast<size_t>(playback.state())];
    }
};

// What the game's code sets, in the order it sets it, and where each figure's controller is
// afterwards.
TEST_F(CastControllers, EachParameterSequenceOfTheGameReachesItsMotion) {
    const std::vector<Case> cases = {
        {"the player at rest", "playerController", {}, "idle", "idle"},
        {"the player walks", "playerController", {{0, "walk"}}, "walk", "walk"},
        {"the player stops with nothing carried",
         "playerController",
         {{0, "walk"}, off(0.5, "walk"), trigger(0.5, "carrying_to_idle")},
         "idle",
         "idle"},
        {"the player picks up a chair on the move",
         "playerController",
         {{0, "walk"}, {0.3, "transport_walk"}, off(0.3, "walk")},
         "carry_walk",
         "carry_walk"},
        {"the player stands with chairs",
         "playerController",
         {{0, "transport_walk"}, off(0.5, "transport_walk")},
         "carry_idle",
         "carry_idle"},
        {"the player puts the last chair down on the move",
         "playerController",
         {{0, "transport_walk"}, {0.5, "walk"}, off(0.52, "transport_walk")},
         "walk",
         "walk"},
        {"an idle frame's trigger does not end a later carry",
         "playerController",
         {trigger(0, "carrying_to_idle"),
          {0.1, "walk"},
          {0.3, "transport_walk"},
          off(0.3, "walk"),
          off(0.6, "transport_walk")},
         "carry_idle",
         "carry_idle"},
        {"the player empties the stack and rests",
         "playerController",
         {{0, "transport_walk"}, off(0.4, "transport_walk"), trigger(0.8, "carrying_to_idle")},
         "idle",
         "idle"},
        {"an assistant walks to the base", "assistantController", {{0, "walk"}}, "walk", "walk"},
        {"an assistant carries to a group",
         "assistantController",
         {{0, "walk"}, {0.4, "transport_walk"}, off(0.4, "walk")},
         "carry_walk",
         "carry_walk"},
        {"an assistant stops",
         "assistantController",
         {{0, "transport_walk"}, off(0.4, "transport_walk"), off(0.4, "walk")},
         "idle",
         "idle"},
        {"a follower follows", "guestController", {{0, "walking"}}, "walk", "walk"},
        {"a follower sits down",
         "guestController",
         {{0, "walking"}, off(0.6, "walking"), trigger(0.6, "sit")},
         "sit",
         "sit"},
        {"a guest sits", "guestController", {trigger(0, "sit")}, "sit", "sit"},
        {"a seated guest claps",
         "guestController",
         {trigger(0, "sit"), trigger(1, "clap")},
         "clap",
         "clap"},
        {"a guest falls backwards",
         "guestController",
         {trigger(0, "sit"), trigger(1, "clap"), trigger(2.75, "fall1")},
         "fall1",
         "fall1"},
        {"a guest falls sideways",
         "guestController",
         {trigger(0, "sit"), trigger(1, "clap"), trigger(2.75, "fall2")},
         "fall2",
         "fall2"},
        {"the everyday couple walks in",
         "everydayCoupleController",
         {{0, "walking"}},
         "walk",
         "walk"},
        {"the everyday couple stops",
         "everydayCoupleController",
         {{0, "walking"}, off(1, "walking")},
         "idle",
         "idle"},
        {"the wedding pair walks to the table",
         "weddingPairController",
         {{0, "walk"}},
         "walk",
         "couple_walk"},
        {"the wedding pair kisses",
         "weddingPairController",
         {{0, "walk"}, off(2, "walk"), {2.7, "kiss"}},
         "kiss",
         "kiss"},
        {"the mouse scurries", "mouseController", {}, "scurry", "walk"},
    };
    for (const Case& c : cases) {
        const AnimatorController::State* s = play(c);
        // A missing controller ends the whole test, while a wrong state or clip below is only
        // recorded and the remaining cases still run.
        ASSERT_NE(s, nullptr) << c.what << ": no controller " << c.controller;
        EXPECT_EQ(s->name, c.state) << c.what;
        EXPECT_EQ(s->clip, c.clip) << c.what;
    }
}

// Every figure's model has every clip its controller plays (the load checks the controller's
// own model; the figures that share a controller are checked here).
TEST_F(CastControllers, EveryModelHasTheClipsOfItsFigure) {
    // A further model that shares one of these controllers has to be added here by hand, or this
    // test does not look at it.
    const std::vector<std::pair<const char*, std::vector<const char*>>> figures = {
        {"guestController",
         {"guestSlimShortModel", "guestSlimLongModel", "guestRoundBunModel",
          "guestRoundSpikyModel"}},
        {"everydayCoupleController", {"manModel", "womanModel"}},
        {"weddingPairController", {"brideModel", "groomModel"}},
    };
    for (const auto& [controllerId, models] : figures) {
        const AnimatorController* c = library.asset<AnimatorController>(controllerId);
        ASSERT_NE(c, nullptr) << controllerId;
        for (const char* modelId : models) {
            const engine::Model* m = library.asset<engine::Model>(modelId);
            ASSERT_NE(m, nullptr) << modelId;
            // With four guest models, each state of the guest controller is looked up four times.
            // Each missing clip is recorded without stopping, so one run lists them all.
            for (const auto& state : c->states)
                EXPECT_NE(m->findClip(state.clip), nullptr) << modelId << " lacks " << state.clip;
        }
    }
}

}  // namespace
