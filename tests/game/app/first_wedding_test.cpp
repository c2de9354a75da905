// The chair and wedding loop through the headless runner: the demo timeline from a fresh data
// directory to one finished wedding, looked at before, during and after, and the next run on
// the same data.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/json_writer.h"
#include "tests/game/app/venue_run.h"

using namespace venue::testing;
using engine::DataValue;

namespace {

struct FirstWedding : VenueRun {
    const std::string timeline = std::string(VENUE_CONTENT_DIR) + "/demo/first_wedding.timeline";
    int runs = 0;
    // Each from a fresh data directory; `data` is the last one's.
    RunResult play(double seconds) {
        data = dir.str() + "/data" + std::to_string(++runs);
        return venue("--headless --seconds " + std::to_string(seconds) + " --input " + timeline +
                     " --data-dir " + data);
    }
    static const DataValue& table(const RunResult& r) {
        return r.report.find("tables")->items().at(0);
    }
    static double group(const RunResult& r, size_t g, const char* key) {
        return number(table(r).find("groups")->items().at(g), {key});
    }
    static bool flag(const DataValue& v, const char* key) { return v.find(key)->asBool(); }
    // The pay spot of the third chair group.
    static const DataValue* groupSpot(const RunResult& r) {
        for (const DataValue& s : r.report.find("unlockables")->items())
            if (number(s, {"id"}) == 20) return &s;
        return nullptr;
    }
};

TEST_F(FirstWedding, WithoutInputTheBaseFillsItsPilesAndTheRoomItsCouple) {
    RunResult r = venue("--headless --seconds 4 --data-dir " + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(number(r.report, {"chairs", "ready"}), 10);
    EXPECT_EQ(number(r.report, {"chairs", "carried"}), 0);
    EXPECT_EQ(r.report.find("room")->find("label")->asString(), "1/1");
    EXPECT_FALSE(flag(table(r), "padShown"));
    ASSERT_TRUE(groupSpot(r));
    EXPECT_FALSE(flag(*groupSpot(r), "shown"));  // hidden until the first wedding
}

TEST_F(FirstWedding, ChairsArePickedUpToTheCapacityAndPlacedUpToTheFreeSlots) {
    RunResult r = play(7.3);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"chairs", "carried"}), 5);
    r = play(10.1);
    EXPECT_EQ(number(r.report, {"chairs", "carried"}), 2);
    EXPECT_EQ(group(r, 0, "filled"), 3);  // all the group's slots
    EXPECT_EQ(group(r, 0, "slots"), 3);
    EXPECT_TRUE(flag(table(r), "padShown"));
}

TEST_F(FirstWedding, ThePadOpensTheButtonAndThePressStartsTheWedding) {
    RunResult r = play(14.15);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(flag(*r.report.find("startButton"), "open"));
    EXPECT_EQ(number(r.report, {"startButton", "anchoredY"}), 175);
    EXPECT_EQ(group(r, 1, "seated"), 2);
    r = play(15.5);
    EXPECT_FALSE(flag(*r.report.find("startButton"), "open"));
    EXPECT_TRUE(flag(table(r), "weddingActive"));
    EXPECT_EQ(number(r.report, {"weddings", "started"}), 1);
    EXPECT_EQ(number(r.report, {"camera", "priority"}), 15);  // the room frames the walk
}

TEST_F(FirstWedding, TheWholeWeddingPaysRevealsAndIsStoredAndTheNextRunKeepsIt) {
    RunResult r = play(24.9);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"camera", "priority"}), 10);
    EXPECT_GT(number(table(r), {"moneyInArea"}), 0);
    r = play(30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"weddings", "finished"}), 1);
    EXPECT_FALSE(flag(table(r), "weddingActive"));
    EXPECT_EQ(number(r.report, {"chairs", "placed"}), 0);  // every chair removed
    EXPECT_EQ(number(table(r), {"moneyInArea"}), 0);       // the pay collected
    EXPECT_EQ(number(r.report, {"money", "total"}), 220);  // 12 from the pile, 10 of pay
    EXPECT_EQ(number(r.report, {"prefs", "firstWeddingFinished"}), 1);
    ASSERT_TRUE(groupSpot(r));
    EXPECT_TRUE(flag(*groupSpot(r), "shown"));
    EXPECT_TRUE(r.report.find("room")->find("couple")->asBool());  // the next couple

    RunResult next = venue("--headless --seconds 1 --data-dir " + data);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(number(next.report, {"money", "total"}), 220);
    EXPECT_EQ(number(next.report, {"prefs", "firstWeddingFinished"}), 1);
    EXPECT_TRUE(flag(*groupSpot(next), "shown"));
    EXPECT_EQ(number(*groupSpot(next), {"price"}), number(*groupSpot(next), {"priceTemp"}));
}

TEST_F(FirstWedding, TheSameRunGivesTheSameReport) {
    RunResult a = play(30);
    const std::string first = engine::toJson(a.report);
    RunResult b = play(30);
    EXPECT_EQ(first, engine::toJson(b.report));
}

}  // namespace
