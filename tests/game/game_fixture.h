/*
 * Gives the game tests a common base: a private data directory, a platform with captured log and a
 * preference store in that directory, and a hand-built scene around the player. The constructor
 * prepares these and ends with buildScene(); a test then adds what it needs, calls start(), and
 * moves time on with frames() or seconds(). Calling buildScene() again replaces the scene but
 * keeps directory, preferences and configuration, so a test can play a second run. The raw
 * pointers are reassigned on each build, and references a test took from the earlier scene must be
 * fetched anew.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_config.h"
#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "money/money_area_script.h"
#include "money/money_script.h"
#include "player/player_script.h"
#include "tests/support/frame_length.h"

namespace venue::testing {

using engine::testing::kFrame;

// A fresh data directory per test.
class TempDir {
public:
    TempDir() {
        // GoogleTest constructs the fixture while its test is current, so this pointer is set;
        // outside a running test it would be null.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's full name keeps tests apart and the process id keeps parallel runs apart, as
        // in "venue-Records-NoFileMeansNoRecord-4242".
        path_ = std::filesystem::temp_directory_path() /
                ("venue-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        // A reused process id could meet the leftovers of a run that ended before its destructor,
        // so the directory is emptied first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The smallest play scene: the game manager with its configuration, a joystick, a money label
// and the player character with its trigger, animator and money-stack anchor. Build more on it,
// then call start().
struct GameFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the scene goes while the platform, preferences
    // and configuration it works with still exist, and the directory is deleted last.
    TempDir dir;
    engine::Platform platform;
    std::unique_ptr<engine::PreferenceStore> prefs;
    GameConfig config;
    std::shared_ptr<engine::FunctionTemplate> moneyTemplate;
    std::unique_ptr<engine::Scene> scene;

    GameManager* gm = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Entity* player = nullptr;
    PlayerScript* playerScript = nullptr;
    engine::Entity* stackRoot = nullptr;
    engine::Entity* anchor = nullptr;

    GameFixture() {
        platform.dataPath = dir.str();
        platform.log.setCapture(true);
        openPrefs();
        config.playerSpeed = 0.1f;
        // One piece is worth 10, which is where expected totals such as 240 for 24 pieces come
        // from.
        config.moneyValue = 10;
        moneyTemplate = std::make_shared<engine::FunctionTemplate>(
            "moneyPiece", [](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                engine::Entity& piece = s.createEntity("MoneyPiece", parent);
                piece.addComponent<MoneyScript>();
                return piece;
            });
        buildScene();
    }

    // The assignment destroys any earlier store, so the platform's raw pointer has to be renewed
    // right after it.
    void openPrefs() {
        prefs = std::make_unique<engine::PreferenceStore>(dir.str() + "/preferences.txt");
        platform.prefs = prefs.get();
    }

    // A new scene on the same data directory, as the next run of the game.
    void buildScene() {
        // Without this reset the new scene would be constructed while the old one was still alive
        // on the same platform.
        scene.reset();
        scene = std::make_unique<engine::Scene>(platform);
        engine::Entity& hub = scene->createEntity("GameManager");
        gm = &hub.addComponent<GameManager>();
        hub.addComponent<GameConfigBehaviour>().cfg = engine::Ref<GameConfig>(config);
        gm->moneyPrefab = moneyTemplate;

        joystick = &scene->createEntity("Joystick").addComponent<engine::Joystick>();
        gm->joystick = engine::Ref<engine::Joystick>(joystick);
        moneyText = &scene->createEntity("MoneyLabel").addComponent<engine::Text>();
        gm->totalMoneyText = engine::Ref<engine::Text>(moneyText);

        player = &scene->createEntity("Player");
        player->setTag("Player");
        playerScript = &player->addComponent<PlayerScript>();
        player->addComponent<engine::Animator>();
        auto& trigger = player->addComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {0.8f, 2, 0.8f};
        trigger.center = {0, 1, 0};
        // The anchor hangs under the stack root and that under the player, so the stack moves with
        // the player. With the player unturned at the origin, the anchor lies at (0, 1.1, -0.4).
        stackRoot = &scene->createEntity("StackRoot", player);
        stackRoot->setLocalPosition({0, 1, -0.4f});
        anchor = &scene->createEntity("MoneyFirstPos", stackRoot);
        anchor->setLocalPosition({0, 0.1f, 0});
        playerScript->moneyFirstPosRef = engine::Ref<engine::Entity>(anchor);
        gm->player = engine::Ref<engine::Entity>(player);
    }

    // A pile with its trigger, `refs` floor references in a row and `pieces` pieces lying on it.
    MoneyAreaScript& addPile(engine::Vec3 at, int refs, int pieces = 0, bool tutorial = false) {
        engine::Entity& e = scene->createEntity("Pile");
        e.setTag("MoneyArea");
        e.setPosition(at);
        auto& trigger = e.addComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.8f, 1, 1.8f};
        trigger.center = {0, 0.5f, 0};
        auto& pile = e.addComponent<MoneyAreaScript>();
        pile.isTutorialMoneyStack = tutorial;
        for (int i = 0; i < refs; ++i) {
            engine::Entity& ref = scene->createEntity("Ref", &e);
            ref.setLocalPosition({0.3f * static_cast<float>(i), 0, 0.1f});
            pile.stackGroundRefList.emplace_back(ref);
        }
        for (int i = 0; i < pieces; ++i)
            pile.moneyList.emplace_back(scene->instantiate(*moneyTemplate, &e));
        return pile;
    }

    void start() { scene->start(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->update(kFrame);
    }
    // Rounds to the nearest whole frame at 60 per second: 0.05 gives 3 frames, 0.5 gives 30.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    int pathLines() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const auto& l : platform.log.lines()) n += l.text.rfind("path: ", 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace venue::testing
