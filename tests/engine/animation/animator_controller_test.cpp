/*
 * Feeds small controller assets, built as JSON text, through the content library and checks what
 * loading says of them. Faulty state and transition lists must be refused with a message that
 * names the file, the asset and the fault, and must leave no asset behind. A correct pair of
 * transitions then loads and its parsed conditions are read back. The parameter names have to be
 * declared and the engine types registered before the first load.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/register_engine_types.h"
#include "engine/scene/content_library.h"

namespace {

using engine::ContentLibrary;

// A controller asset file on the generated mouse (clips "idle" and "walk").
std::string controllerFile(const std::string& states, const std::string& transitions) {
    // Both arguments are pasted in unescaped, so each must be a complete JSON array, "[]"
    // included.
    return R"({"assets": [
        {"id": "mouse", "type": "Model", "fields": {"file": ")" +
           std::string(VENUE_CONTENT_DIR) + R"(/models/mouse.glb"}},
        {"id": "moves", "type": "AnimatorController", "fields": {
            "model": {"asset": "mouse"}, "states": )" +
           states + R"(, "transitions": )" + transitions + "}}]}";
}

TEST(AnimatorController, IsRefusedAtLoadNamingWhatItCannotPlay) {
    // Conditions are checked against these names: "walk" passes in the cases below, while
    // "running" and "jump" are refused for not being among them.
    engine::AnimatorController::declareParameters({"walk", "sit"});
    engine::ComponentRegistry registry;
    engine::registerEngineTypes(registry);
    const std::string twoStates =
        R"([{"name": "rest", "clip": "idle"}, {"name": "run", "clip": "walk"}])";
    struct Case {
        std::string states, transitions, message;
    };
    // Each case carries one fault and is otherwise well formed, so the expected fragment can come
    // from that fault alone.
    const std::vector<Case> cases = {
        {R"([{"name": "rest", "clip": "dance"}])", "[]",
         "state \"rest\" plays clip \"dance\", which model"},
        {twoStates, R"([{"from": "rest", "to": "run", "when": ["running"]}])",
         "transition 0 (rest -> run): bool \"running\" is not a parameter the game sets"},
        {twoStates, R"([{"from": "any", "to": "run", "trigger": "jump"}])",
         "transition 0 (any -> run): trigger \"jump\" is not a parameter the game sets"},
        {twoStates, R"([{"from": "rest", "to": "fly", "when": ["walk"]}])",
         "transition 0 (rest -> fly): no state \"fly\""},
        {twoStates, R"([{"from": "rest", "to": "run"}])",
         "has no \"when\", \"trigger\" or \"atEnd\": it would always fire"},
        {twoStates, R"([{"from": "any", "to": "run", "atEnd": true}])",
         "\"atEnd\" needs a state to end"},
        {twoStates, R"([{"from": "rest", "to": "run", "when": ["walk"], "speed": 2}])",
         "unknown key \"speed\""},
        {"[]", "[]", "a controller needs at least one state"},
    };
    for (const Case& c : cases) {
        ContentLibrary library;
        const engine::Status r = library.loadFromStrings(
            {{"moves.json", controllerFile(c.states, c.transitions)}}, registry);
        EXPECT_FALSE(r.ok()) << c.message;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(r.message().rfind("moves.json: asset \"moves\"", 0), 0u) << r.message();
        EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
        EXPECT_EQ(library.asset("moves"), nullptr);
    }

    ContentLibrary library;
    const engine::Status r = library.loadFromStrings(
        {{"moves.json",
          controllerFile(twoStates, R"([{"from": "rest", "to": "run", "when": ["walk"]},
                                        {"from": "run", "to": "rest", "when": ["!walk"]}])")}},
        registry);
    ASSERT_TRUE(r.ok()) << r.message();
    const auto* c = library.asset<engine::AnimatorController>("moves");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->transitions.size(), 2u);
    // The leading "!" is split off while loading: "!walk" becomes parameter "walk" with the wanted
    // value false.
    EXPECT_EQ(c->transitions[1].when[0].parameter, "walk");
    EXPECT_FALSE(c->transitions[1].when[0].value);
}

}  // namespace
