// The autoplay bot: in small scenes against the game's own components, and end to end through
// the venue executable on the shipped scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/venue/autoplay_bot.h"
#include "apps/venue/progress_tracker.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/json_writer.h"
#include "engine/storage/data_directory.h"
#include "engine/ui/button.h"
#include "money/money_taker_script.h"
#include "tests/game/app/venue_run.h"
#include "tests/game/venue_fixture.h"

namespace venue::testing {
namespace {

using engine::Vec3;

struct Bot : GameFixture {
    AutoplayBot bot;

    Bot() {
        engine::Entity& floor = scene->createEntity("Floor");
        floor.setPosition({0, -0.05f, 0});
        floor.setLocalScale({12, 0.1f, 12});
        floor.addComponent<engine::NavMeshSurface>();
    }
    // A solid wall on the "Wall" layer that navigation also walks around.
    void addWall(Vec3 at, Vec3 size) {
        engine::Entity& wall = scene->createEntity("Wall");
        wall.setLayer(9);
        wall.setPosition(at);
        wall.setLocalScale(size);
        wall.addComponent<engine::BoxCollider>();
        wall.addComponent<engine::NavMeshObstacle>();
    }
    // Plays as the runner does: the bot decides, then the frame runs.
    void play(double s, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            bot.step(*scene);
            scene->update(kFrame);
            if (eachFrame) eachFrame();
        }
    }
};

TEST_F(Bot, WalksAroundAWallToAPileAndCollectsItAll) {
    addWall({0, 1, 2}, {4, 2, 0.3f});  // straight across the way from the start to the pile
    MoneyAreaScript& pile = addPile({0, 0, 4}, 4, 6);
    start();
    bool crossed = false;
    play(12, [&] {
        const Vec3 p = player->position();
        crossed = crossed || (std::fabs(p.x) < 2 && std::fabs(p.z - 2) < 0.15f);
    });
    EXPECT_FALSE(crossed) << "walked through the wall";
    EXPECT_TRUE(pile.moneyList.empty());
    EXPECT_EQ(gm->totalMoney, 60);
    EXPECT_EQ(bot.goal(), "");  // nothing left to do
    EXPECT_EQ(joystick->direction().x, 0);
    EXPECT_EQ(joystick->direction().y, 0);
}

TEST_F(Bot, DropsAGoalItCannotReachAndStandsStill) {
    for (Vec3 side : {Vec3{0, 1, 3}, Vec3{0, 1, 5}}) addWall(side, {2.4f, 2, 0.3f});
    for (Vec3 side : {Vec3{-1.2f, 1, 4}, Vec3{1.2f, 1, 4}}) addWall(side, {0.3f, 2, 2.3f});
    MoneyAreaScript& pile = addPile({0, 0, 4}, 2, 2);  // walled in on all four sides
    start();
    play(1);
    EXPECT_EQ(bot.goal(), "collect");
    play(AutoplayBot::kStuckSeconds + 0.5);
    EXPECT_EQ(bot.goal(), "");
    EXPECT_EQ(joystick->direction().y, 0);
    EXPECT_EQ(pile.moneyList.size(), 2u);
    play(AutoplayBot::kShunSeconds);
    EXPECT_EQ(bot.goal(), "collect");  // tried again later
}

// The chair and wedding loop, played by the bot alone: chairs fetched and placed, the pad stood
// on, the button pressed when it is in, the wedding's money collected.
struct WeddingBot : VenueFixture {
    AutoplayBot bot;
    ProgressTracker* progress = nullptr;

    WeddingBot() {
        engine::Entity& floor = scene->createEntity("Floor");
        floor.setPosition({0, -0.05f, 4});
        floor.setLocalScale({20, 0.1f, 30});
        floor.addComponent<engine::NavMeshSurface>();
        floor.addComponent<engine::BoxCollider>();  // popped pieces land on it
        engine::Button& press = button->entity().addComponent<engine::Button>();
        press.addPressHandler([this] { gm->StartWeddingButton(); });
        progress = &scene->system<ProgressTracker>();
        engine::Entity& taker = scene->createEntity("MoneyTaker", player);
        trigger(taker, {1, 1, 1});
        taker.addComponent<MoneyTakerScript>();
    }
    void play(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            bot.step(*scene);
            scene->update(kFrame);
        }
    }
};

TEST_F(WeddingBot, RunsWeddingsOnItsOwn) {
    start();
    play(60);
    EXPECT_GE(progress->weddings(), 2);
    EXPECT_GE(progress->milestone("firstWedding"), 0);
    EXPECT_GT(gm->totalMoney, 0);  // the couples' pay and the chairs' pieces, collected
}

// The shipped venue, played through by the bot.
struct Autoplay : VenueRun {
    static bool reached(const RunResult& r, const char* milestone) {
        const engine::DataValue* m = r.report.find("progress")->find("milestones")->find(milestone);
        return m && m->isNumber();
    }
};

// The designed progression of the venue (content/scenes/venue_progression.json): the buys in
// their intended order, with price and about when, and the milestones in order.
struct Progression {
    struct Step {
        int spot;
        int price;
        double about;
    };
    double firstWeddingWithin = 0;
    std::vector<Step> buys;
    std::vector<std::pair<std::string, double>> milestones;

    static Progression read() {
        const engine::Result<engine::DataValue> read = engine::JsonReader::parseFile(
            std::string(VENUE_CONTENT_DIR) + "/scenes/venue_progression.json");
        EXPECT_TRUE(read) << read.message();
        const engine::DataValue doc = read.valueOr(engine::DataValue());
        Progression p;
        p.firstWeddingWithin = VenueRun::number(doc, {"firstWeddingWithin"});
        for (const engine::DataValue& b : doc.find("buys")->items())
            p.buys.push_back({static_cast<int>(VenueRun::number(b, {"spot"})),
                              static_cast<int>(VenueRun::number(b, {"price"})),
                              VenueRun::number(b, {"about"})});
        for (const engine::DataValue& m : doc.find("milestones")->items())
            p.milestones.emplace_back(m.find("name")->asString(), VenueRun::number(m, {"about"}));
        return p;
    }
};

// "  4.88s  bought Table (pay spot 1)" lines of the narration, in order: {spot id, game time}.
std::vector<std::pair<int, double>> unlocksTold(const std::string& narration) {
    std::vector<std::pair<int, double>> out;
    std::istringstream lines(narration);
    for (std::string line; std::getline(lines, line);) {
        double t = 0;
        int id = 0;
        if (std::sscanf(line.c_str(), " %lfs bought %*s (pay spot %d)", &t, &id) == 2)
            out.emplace_back(id, t);
    }
    return out;
}

constexpr double kAboutSeconds = 20;  // how far a buy or milestone may stray from its design

// The second run of the seed starts over a damaged progress record: set aside, the counting
// starts afresh, so that run too plays the same game to the same report as the fresh one.
TEST_F(Autoplay, AFreshRunFinishesTheWholeProgressionAndTheSameSeedRepeatsIt) {
    const std::string args = "--headless --autoplay --narrate --seconds 900 --seed 7 --data-dir ";
    RunResult r = venue(args + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    {
        const std::string damagedDir = data + "-damaged";
        ASSERT_TRUE(engine::createDirectories(damagedDir));
        write("data-damaged/progress.json", "{\"playedSeconds\": \"long\"}");
        const RunResult again = venue(args + damagedDir);
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_NE(again.output.find("progress.json: not a progress record"), std::string::npos)
            << again.output;
        EXPECT_TRUE(engine::fileExists(damagedDir + "/progress.json.damaged"));
        EXPECT_EQ(engine::toJson(again.report), engine::toJson(r.report))
            << "the same seed over a set-aside record played another game";
    }
    const engine::DataValue& progress = *r.report.find("progress");
    EXPECT_GT(number(progress, {"spots"}), 0);
    EXPECT_EQ(number(progress, {"spotsUnlocked"}), number(progress, {"spots"}));
    for (const engine::DataValue& s : r.report.find("unlockables")->items())
        EXPECT_TRUE(s.find("unlocked")->asBool()) << number(s, {"id"});
    ASSERT_TRUE(reached(r, "complete"));
    // The venue's wedding table: ten weddings before it is complete.
    EXPECT_GE(number(progress, {"weddings"}), 10);
    EXPECT_TRUE(reached(r, "firstWedding"));
    EXPECT_TRUE(reached(r, "tenWeddings"));
    const double complete = number(progress, {"milestones", "complete"});
    EXPECT_GE(complete, number(progress, {"milestones", "allSpots"}));
    // The run ends a second after completion, not at its --seconds.
    EXPECT_NEAR(number(r.report, {"seconds"}), complete + 1, 0.05);

    // As a player meets it: the first wedding soon, every spot of the scene bought in the
    // designed order at its designed price, prices rising along it, each buy and milestone
    // about when it was designed to come, the last buy at about the tenth wedding.
    const Progression design = Progression::read();
    EXPECT_LE(number(progress, {"milestones", "firstWedding"}), design.firstWeddingWithin);
    std::map<int, int> scenePrice;  // a fresh run's full prices are the scene's
    for (const engine::DataValue& s : r.report.find("unlockables")->items())
        scenePrice[static_cast<int>(number(s, {"id"}))] =
            static_cast<int>(number(s, {"priceTemp"}));
    ASSERT_EQ(design.buys.size(), scenePrice.size()) << "every spot of the scene is designed";
    const std::vector<std::pair<int, double>> bought = unlocksTold(r.output);
    ASSERT_EQ(bought.size(), design.buys.size());
    for (size_t i = 0; i < design.buys.size(); ++i) {
        const Progression::Step& step = design.buys[i];
        EXPECT_EQ(scenePrice[step.spot], step.price) << "spot " << step.spot;
        EXPECT_EQ(step.price % 10, 0) << "spot " << step.spot << ": whole money pieces";
        if (i > 0) {
            EXPECT_GE(step.price, design.buys[i - 1].price) << "spot " << step.spot;
        }
        EXPECT_EQ(bought[i].first, step.spot) << "buy " << i;
        EXPECT_NEAR(bought[i].second, step.about, kAboutSeconds) << "spot " << step.spot;
    }
    double before = 0;
    for (const auto& [name, about] : design.milestones) {
        const double at = number(progress, {"milestones", name.c_str()});
        EXPECT_GE(at, before) << name << " out of order";
        EXPECT_NEAR(at, about, kAboutSeconds) << name;
        before = at;
    }
    EXPECT_NEAR(number(progress, {"milestones", "allSpots"}),
                number(progress, {"milestones", "tenWeddings"}), kAboutSeconds);
}

// "  40.48s  the couple reached the table, 7.18 s after the start": the seconds after the start,
// or a negative number when the narration has no such line.
double toldAfterStart(const std::string& narration, const std::string& what) {
    const size_t at = narration.find("  the couple " + what + ", ");
    if (at == std::string::npos) return -1;
    return std::atof(narration.c_str() + at + what.size() + 15);
}

// The focus-camera priorities the trace saw on the entity `name`, in order.
std::vector<double> priorities(const engine::DataValue& report, const std::string& name) {
    std::vector<double> out;
    for (const engine::DataValue& e : report.find("trace")->items())
        if (e.find("event")->asString() == "priority" && e.find("name")->asString() == name)
            out.push_back(e.find("value")->asNumber());
    return out;
}

// The walk's steps are timed by waits and tweens that each end on a frame.
constexpr double kTwoFrames = 2.5 * kFrame;

// Every scene variant of the venue loads, passes the wiring checks and plays with the bot to
// its first wedding, with what makes it a variant seen in the report and the narration.
TEST_F(Autoplay, EachVariantOfTheVenuePlaysToItsFirstWedding) {
    struct Case {
        const char* scene;
        std::function<void(const RunResult&)> check;
    };
    const Case cases[] = {
        {"venue.json",
         [](const RunResult& r) {
             EXPECT_EQ(toldAfterStart(r.output, "at ChurchPlace"), -1);
             EXPECT_NEAR(toldAfterStart(r.output, "at CoupleStand"), 4.95, kTwoFrames);
             EXPECT_NEAR(toldAfterStart(r.output, "reached the table"), 6.70, kTwoFrames);
             EXPECT_EQ(priorities(r.report, "RoomCamera"), (std::vector<double>{15, 5}));
         }},
        {"venue_church.json",
         [](const RunResult& r) {
             // Placed at the church door at once, up the aisle, then the stand and the table.
             EXPECT_NEAR(toldAfterStart(r.output, "at ChurchPlace"), 0, 1e-9);
             EXPECT_NEAR(toldAfterStart(r.output, "at ChurchStand"), 4.95, kTwoFrames);
             EXPECT_NEAR(toldAfterStart(r.output, "at CoupleStand"), 5.45, kTwoFrames);
             EXPECT_NEAR(toldAfterStart(r.output, "reached the table"), 7.20, kTwoFrames);
             EXPECT_TRUE(priorities(r.report, "RoomCamera").empty());
         }},
        {"venue_floors.json",
         [](const RunResult& r) {
             // Each floor spot bought turns the whole floor to its own material.
             std::vector<std::string> floors;
             int spots = 0;
             for (const engine::DataValue& s : r.report.find("unlockables")->items())
                 if (s.find("kind")->asString() == "groundTexture") {
                     ++spots;
                     EXPECT_TRUE(s.find("unlocked")->asBool()) << number(s, {"id"});
                 }
             for (const engine::DataValue& e : r.report.find("trace")->items())
                 if (e.find("event")->asString() == "material" &&
                     e.find("name")->asString() == "FloorTileEast")
                     floors.push_back(e.find("value")->asString());
             EXPECT_GE(spots, 3);
             EXPECT_EQ(std::set<std::string>(floors.begin(), floors.end()).size(),
                       static_cast<size_t>(spots));
         }},
        {"venue_followers.json",
         [](const RunResult& r) {
             EXPECT_EQ(number(r.report, {"followers", "waiting"}), 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        RunResult r = venue("--headless --autoplay --narrate --seconds 60 --scene " +
                            std::string(VENUE_CONTENT_DIR) + "/scenes/" + c.scene + " --data-dir " +
                            data + "/" + c.scene);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
        EXPECT_LE(number(r.report, {"progress", "milestones", "firstWedding"}), 60);
        EXPECT_GE(number(r.report, {"progress", "milestones", "firstWedding"}), 0);
        c.check(r);
    }
}

// Stopped half way through the designed time to completion (the fresh run's test holds the run
// to the design), then killed at whatever point each has reached, a few times over: each run
// leaves a record the next one goes on from, and the last finishes with nothing lost. The kills
// fall at wall-clock times, so how far each gets depends on the build's and the machine's speed:
// they come after the half-way stop, and one that finishes the progression before its kill
// ends as it should (the first, at 0.3 s, is a real kill on any machine).
TEST_F(Autoplay, KilledOrStoppedHalfWayTheNextRunFinishesWithNothingLost) {
    double complete = 0;
    for (const auto& [name, about] : Progression::read().milestones)
        if (name == "complete") complete = about;
    ASSERT_GT(complete, 0);
    const double half = complete / 2;

    RunResult first =
        venue("--headless --autoplay --seconds " + std::to_string(half) + " --data-dir " + data);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("warning"), std::string::npos) << first.output;
    EXPECT_FALSE(reached(first, "complete"));
    int kills = 0;
    for (const char* after : {"0.3", "0.6", "1"}) {
        const RunResult killed =
            venueKilledAfter(after, "--headless --autoplay --seconds 900 --data-dir " + data);
        if (killed.exitCode != 0) {
            ++kills;
        } else {
            const engine::Result<std::string> record =
                engine::JsonReader::readFile(data + "/progress.json");
            ASSERT_TRUE(record) << record.message();
            EXPECT_NE(record->find("\"complete\""), std::string::npos)
                << "ended before its kill without finishing: " << killed.output;
        }
        EXPECT_FALSE(engine::fileExists(data + "/progress.json.damaged"));
    }
    EXPECT_GE(kills, 1);
    RunResult second = venue("--headless --autoplay --seconds 900 --data-dir " + data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_TRUE(reached(second, "complete"));
    EXPECT_FALSE(engine::fileExists(data + "/progress.json.damaged"));
    // Game time goes on from the first run's.
    EXPECT_GT(number(second.report, {"progress", "milestones", "complete"}), half);
    for (size_t i = 0; i < first.report.find("unlockables")->items().size(); ++i) {
        if (spot(first.report, i).find("unlocked")->asBool()) {
            EXPECT_TRUE(spot(second.report, i).find("unlocked")->asBool()) << i;
        }
    }
}

TEST_F(Autoplay, RefusesATimelineBesideIt) {
    RunResult r = venue("--headless --autoplay --seconds 1 --input " + write("t", "0 key N\n"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--autoplay and --input"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace venue::testing
