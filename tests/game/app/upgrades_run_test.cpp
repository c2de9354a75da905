// End to end through the venue executable: the decorative reveal, the upgrade chains and the
// tutorial, as a player meets them over several runs on one data directory.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/scene/data_value.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/nrbf_writer.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "persistence/player_data.h"
#include "tests/game/app/venue_run.h"

namespace venue::testing {
namespace {

using engine::DataValue;

// Reads the report of a finished run and prepares the data directory ahead of one. Runs that share
// `data` behave as restarts of one game, so seeding has to come before the run that should see it.
struct UpgradesRun : VenueRun {
    // The entries of the report's trace for one object.
    static std::vector<const DataValue*> traceOf(const RunResult& r, const std::string& name) {
        // The pointers lead into the report inside `r`, so the RunResult must be kept in a
        // variable for as long as they are used.
        std::vector<const DataValue*> out;
        for (const DataValue& e : r.report.find("trace")->items())
            if (e.find("name")->asString() == name) out.push_back(&e);
        return out;
    }
    // Gives null when no spot has the id; like traceOf(), it points into the report of `r`.
    static const DataValue* spotById(const RunResult& r, int id) {
        for (const DataValue& s : r.report.find("unlockables")->items())
            if (number(s, {"id"}) == id) return &s;
        return nullptr;
    }
    void seedKey(const char* key, int value) {
        // The directory has to exist before the preferences go into it, as no run may have used it
        // yet. A failed ASSERT_ leaves only this helper, and the test goes on with the failure
        // recorded.
        ASSERT_TRUE(engine::createDirectories(data));
        engine::PreferenceStore prefs(data + "/preferences.txt");
        prefs.setInt(key, value);
    }
    // A player record carrying `money` (one piece on the back per 10), standing at `at`.
    void seedPlayer(int money, std::array<float, 3> at) {
        ASSERT_TRUE(engine::createDirectories(data));
        PlayerData d;
        d.moneyValue = money;
        // The capacity before any upgrade; the chain tests count up from this 5.
        d.chairStackMaxCapacity = 5;
        d.playerPosition = at;
        // Written in the form the executable loads at its start, so the seeded run takes it for an
        // earlier game's save.
        auto bytes = engine::writeNrbf(d.toRecord());
        ASSERT_TRUE(
            engine::writeFileAtomically(data + "/player.pemra", bytes.data(), bytes.size()));
    }
};

TEST_F(UpgradesRun, FirstRunRevealsTheDecorativeSpotUnderItsCameraAndLaterRunsDoNot) {
    RunResult first = venue("--headless --seconds 3 --data-dir " + data);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto focus = traceOf(first, "LanternCamera");
    // One reveal leaves two entries: the priority goes up to 15 at 0.75 s and down to 5 at 2.0 s,
    // so the camera holds the view for 1.25 s.
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0]->find("event")->asString(), "priority");
    // The tolerance is a little more than one frame at 60 frames a second, about 0.017 s.
    EXPECT_NEAR(number(*focus[0], {"t"}), 0.75, 0.02);
    EXPECT_EQ(number(*focus[0], {"value"}), 15);
    EXPECT_NEAR(number(*focus[1], {"t"}), 2.0, 0.02);
    EXPECT_EQ(number(*focus[1], {"value"}), 5);
    const DataValue* lanterns = spotById(first, 4);
    ASSERT_NE(lanterns, nullptr);
    EXPECT_TRUE(lanterns->find("decorative")->asBool());
    EXPECT_TRUE(lanterns->find("shown")->asBool());

    RunResult second = venue("--headless --seconds 3 --data-dir " + data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // No priority change, yet the spot is shown: the second run takes the reveal as done from the
    // data directory.
    EXPECT_TRUE(traceOf(second, "LanternCamera").empty());
    EXPECT_TRUE(spotById(second, 4)->find("shown")->asBool());
}

TEST_F(UpgradesRun, PartPaymentIntoTheDecorativeSpotIsKeptAcrossARestart) {
    // Two pieces on the back, south of the lanterns' spot; once it has been revealed, up onto it.
    seedPlayer(20, {4.5f, 0, 4.5f});
    // The walk starts at 1.50 s, after the reveal at 0.75 s, and lasts 0.83 s; the rest of the 6.5
    // s is spent standing on the spot so that both pieces can be paid.
    const std::string walk = write("walk.timeline",
                                   "1.50 joystick 0 1\n"
                                   "2.33 joystick 0 0\n");
    RunResult first = venue("--headless --seconds 6.5 --data-dir " + data + " --input " + walk);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const double full = number(*spotById(first, 4), {"priceTemp"});
    // priceTemp keeps the full price while price counts down what is still owed, so two pieces of
    // 10 leave full - 20.
    EXPECT_EQ(number(*spotById(first, 4), {"price"}), full - 20);
    EXPECT_EQ(number(first.report, {"money", "carried"}), 0);

    // Half a second ends before the 0.75 s at which a reveal would start, so a spot shown here can
    // only come from the saved data.
    RunResult second = venue("--headless --seconds 0.5 --data-dir " + data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const DataValue& lanterns = *spotById(second, 4);
    EXPECT_EQ(number(lanterns, {"price"}), full - 20);
    EXPECT_EQ(number(lanterns, {"priceTemp"}), full);
    EXPECT_TRUE(lanterns.find("shown")->asBool());
    EXPECT_TRUE(traceOf(second, "LanternCamera").empty());
}

// A scene of the two chains alone: the capacity chain north-west of the player, the hiring chain
// north-east, three steps of 20$ each.
constexpr const char* kChainsScene = R"json({"scene": "upgrades", "entities": [
 {"id": "gameManager", "name": "GameManager", "components": [{"type": "GameManager", "fields": {"joystick": {"entity": "joystick"}, "player": {"entity": "player"}, "moneyPrefab": {"template": "moneyPiece"}, "capacityUpgradeArea": {"entity": "capacity"}, "hiringAssistantArea": {"entity": "hiring"}, "assistantList": [{"template": "assistant"}, {"template": "assistant"}, {"template": "assistant"}]}}, {"type": "GameConfigBehaviour", "fields": {"cfg": {"asset": "gameConfig"}}}]},
 {"id": "player", "name": "Player", "components": [{"type": "PlayerScript", "fields": {"moneyFirstPosRef": {"entity": "moneyAnchor"}}}, {"type": "Animator"}, {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [0.8, 2, 0.8]}}], "children": [{"name": "StackRoot", "position": [0, 1.1, -0.4], "children": [{"id": "moneyAnchor", "name": "MoneyFirstPos"}]}]},
 {"id": "capacity", "name": "CapacityArea", "position": [-3, 0, 3], "components": [{"type": "CapacityUpgradeParentScript", "fields": {"CapacityUpgradeUnlockableList": [{"entity": "capacity.step1"}, {"entity": "capacity.step2"}, {"entity": "capacity.step3"}]}}]},
 {"place": "paySpot", "id": "capacity.step1", "name": "capacityStep1", "parent": "capacity", "children": [{"id": "capacity.step1.label", "name": "CapacityLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}], "overrides": {"spot.script": {"price": 20, "unlockableId": 10, "isCapacityUpgrade": true, "capacityLevelText": {"entity": "capacity.step1.label"}}}},
 {"place": "paySpot", "id": "capacity.step2", "name": "capacityStep2", "parent": "capacity", "active": false, "children": [{"id": "capacity.step2.label", "name": "CapacityLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}], "overrides": {"spot.script": {"price": 20, "unlockableId": 11, "isCapacityUpgrade": true, "capacityLevelText": {"entity": "capacity.step2.label"}}}},
 {"place": "paySpot", "id": "capacity.step3", "name": "capacityStep3", "parent": "capacity", "active": false, "children": [{"id": "capacity.step3.label", "name": "CapacityLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}], "overrides": {"spot.script": {"price": 20, "unlockableId": 12, "isCapacityUpgrade": true, "capacityLevelText": {"entity": "capacity.step3.label"}}}},
 {"id": "hiring", "name": "HiringArea", "position": [3, 0, 3], "components": [{"type": "HiringAssistantParentScript", "fields": {"HiringAssistantUnlockableList": [{"entity": "hiring.step1"}, {"entity": "hiring.step2"}, {"entity": "hiring.step3"}], "assistantInstanstiatePositionRef": {"entity": "mark"}}}]},
 {"place": "paySpot", "id": "hiring.step1", "name": "hiringStep1", "parent": "hiring", "overrides": {"spot.script": {"price": 20, "unlockableId": 20, "isHiringAssistant": true}}},
 {"place": "paySpot", "id": "hiring.step2", "name": "hiringStep2", "parent": "hiring", "active": false, "overrides": {"spot.script": {"price": 20, "unlockableId": 21, "isHiringAssistant": true}}},
 {"place": "paySpot", "id": "hiring.step3", "name": "hiringStep3", "parent": "hiring", "active": false, "overrides": {"spot.script": {"price": 20, "unlockableId": 22, "isHiringAssistant": true}}},
 {"id": "mark", "name": "AssistantMark", "position": [0, 0, -3]},
 {"name": "ScreenCanvas", "components": [{"type": "Canvas"}], "children": [{"id": "joystick", "name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick", "fields": {"deadZone": 0, "axisSnapping": "None"}}]}]}
]}
)json";

// Plays the two chains in their own scene. The player starts at the origin between them, and the
// timeline chosen decides which chain is paid; the other keeps showing its first step.
struct ChainsRun : UpgradesRun {
    std::string scene;
    // 0.7071 on both axes is a stick pushed fully along the diagonal, towards the chain at (-3,
    // 3); at 1.18 s it is let go and the player stays there.
    std::string northWest = write("nw.timeline", "0 joystick -0.7071 0.7071\n1.18 joystick 0 0\n");
    std::string northEast = write("ne.timeline", "0 joystick 0.7071 0.7071\n1.18 joystick 0 0\n");

    // A run after the first wedding, carrying 60 money.
    RunResult play(const std::string& dataDir, double seconds, const std::string& timeline) {
        // The seeding helpers write to `data`, so it is pointed at the run's directory first. It
        // stays changed afterwards, and a caller that still needs the old value must copy it.
        data = dataDir;
        // Seeds only a directory without a player record. Playing again on the same one is
        // therefore a true restart; seeding it anew would put the capacity back to 5 and the money
        // back to 60.
        if (!engine::fileExists(data + "/player.pemra")) {
            seedKey(keys::kFirstWeddingFinished, 1);
            // 60 money pays for exactly three steps at 20 each, so one run can buy out one chain.
            seedPlayer(60, {0, 0, 0});
        }
        RunResult r =
            venue("--headless --seconds " + std::to_string(seconds) + " --scene " + scene +
                  " --data-dir " + data + (timeline.empty() ? "" : " --input " + timeline));
        // EXPECT_ and not ASSERT_, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r;
    }
    // The ids of the steps shown.
    static std::vector<int> shown(const RunResult& r) {
        // Ids keep the report's order, and the tests compare them as a sequence, so {10, 20} and
        // {20, 10} would differ.
        std::vector<int> ids;
        for (const DataValue& s : r.report.find("unlockables")->items())
            if (s.find("shown")->asBool()) ids.push_back(static_cast<int>(number(s, {"id"})));
        return ids;
    }
    void SetUp() override { scene = write("chains.json", kChainsScene); }
};

// Standing on the capacity chain: each bought step raises the carried capacity and the next step
// grows in where it stood.
TEST_F(ChainsRun, EachCapacityStepRaisesTheCapacityAndShowsTheNext) {
    struct Case {
        double seconds;
        int capacity, level;
        std::vector<int> shown;
    };
    // Each row is a new game stopped at a later moment. Every step bought adds one to both
    // numbers: capacity 5 at level 1 becomes 6 at 2, 7 at 3 and 8 at 4. Id 20 is in every row
    // because the hiring chain is never visited.
    const Case cases[] = {
        {1.5, 5, 1, {10, 20}},  // paying the first step
        {2.2, 6, 2, {20}},      // bought; the next one not grown in yet
        {3.0, 6, 2, {11, 20}}, {4.8, 7, 3, {12, 20}}, {7.0, 8, 4, {20}},  // the chain is bought out
    };
    // Copied because play() overwrites `data`; without it the directory names would grow from row
    // to row.
    const std::string base = data;
    for (const Case& c : cases) {
        // The seconds become part of the directory's name, so each row finds no player record and
        // is seeded afresh.
        RunResult r = play(base + std::to_string(c.seconds), c.seconds, northWest);
        EXPECT_EQ(number(r.report, {"player", "capacity"}), c.capacity) << c.seconds;
        EXPECT_EQ(number(r.report, {"prefs", "capacityUpgradeLevel"}), c.level) << c.seconds;
        EXPECT_EQ(shown(r), c.shown) << c.seconds;
    }
    // The next run keeps the capacity and shows no capacity step.
    RunResult again = play(base + std::to_string(7.0), 0.2, "");
    // This run reused the directory of the 7.0 row, so nothing was seeded and the 8 was loaded
    // from what that row saved.
    EXPECT_EQ(number(again.report, {"player", "capacity"}), 8);
    EXPECT_EQ(shown(again), std::vector<int>{20});
}

TEST_F(ChainsRun, HiredAssistantsAreRecreatedOnTheNextRun) {
    RunResult first = play(data, 7.0, northEast);
    EXPECT_EQ(number(first.report, {"assistants", "hired"}), 3);
    // The level starts at 1 and goes up with each hire, so three assistants leave it at 4.
    EXPECT_EQ(number(first.report, {"prefs", "hiredAssistantLevel"}), 4);
    EXPECT_EQ(shown(first), std::vector<int>{10});

    RunResult second = play(data, 0.2, "");
    // With no input and only 0.2 s to play, nobody can be hired here: the three come from the
    // saved level.
    EXPECT_EQ(number(second.report, {"assistants", "hired"}), 3);
    EXPECT_EQ(shown(second), std::vector<int>{10});
}

TEST_F(UpgradesRun, TutorialMovesOnWithThePileAndTheSpotAndStaysOffAfterwards) {
    const std::string walk = write("walk.timeline", kPileThenSpot);
    struct Case {
        double seconds;
        bool active;
        int arrow;
    };
    // Before the pile is empty, after it, after the spot unlocked (the chair base next).
    const Case cases[] = {{1.0, true, 0}, {3.9, true, 1}, {8.0, true, 2}};
    for (const Case& c : cases) {
        // A directory for each row, since a second run on the same one would start with the
        // tutorial already off.
        const std::string at = data + std::to_string(c.seconds);
        RunResult r = venue("--headless --seconds " + std::to_string(c.seconds) + " --data-dir " +
                            at + " --input " + walk);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.report.find("tutorial")->find("active")->asBool(), c.active) << c.seconds;
        // The arrow is an index that moves on with each goal reached: 0 until the pile is empty, 1
        // until the spot is unlocked, then 2.
        EXPECT_EQ(number(r.report, {"tutorial", "arrow"}), c.arrow) << c.seconds;
        // Already 1 in the one-second run, whose tutorial is still active at its first arrow: the
        // key marks that the tutorial has been started, not that it was played to its end.
        EXPECT_EQ(number(r.report, {"prefs", "isTutorialCompleted"}), 1);
    }
    // A second run on the first directory, stopped half way: off from the start.
    RunResult again = venue("--headless --seconds 3.9 --data-dir " + data + std::to_string(1.0) +
                            " --input " + walk);
    EXPECT_FALSE(again.report.find("tutorial")->find("active")->asBool());
    // The same walk had reached arrow 1 by 3.9 s in the second row; staying at 0 shows that a
    // tutorial that is off does not move on either.
    EXPECT_EQ(number(again.report, {"tutorial", "arrow"}), 0);
}

}  // namespace
}  // namespace venue::testing
