/*
 * Steers the player from the joystick, keeps the money total and runs the start-wedding button.
 * While the game is started, each update shows the total and then either idles or moves the
 * player. Both money methods end in changeMoney, which hands the total to the player's script and
 * saves it. Opening the button remembers a table in activatedWeddingTable; a press starts that
 * table's wedding, and closing forgets it.
 */
#include "core/game_manager.h"

#include <cmath>
#include <string>

#include "core/game_config_behaviour.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/saturating.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/anchored_position_tween.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "persistence/save_system_game_data.h"
#include "player/player_script.h"
#include "tutorial/tutorial_manager.h"
#include "wedding/preparing_room_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {
constexpr float kDeadZone = 0.02f;
constexpr float kWallProbeLength = 0.25f;
constexpr float kRadToDeg = 57.295776f;  // the float nearest 180 / pi
}  // namespace

void GameManager::declareFields(engine::Fields<GameManager>& f) {
    f.add("isGameStarted", &GameManager::isGameStarted)
        .add("joystick", &GameManager::joystick)
        .add("player", &GameManager::player)
        .add("totalMoneyText", &GameManager::totalMoneyText)
        .add("totalMoney", &GameManager::totalMoney)
        .add("moneyPrefab", &GameManager::moneyPrefab)
        .add("tutorialManScr", &GameManager::tutorialManScr)
        .add("capacityUpgradeArea", &GameManager::capacityUpgradeArea)
        .add("hiringAssistantArea", &GameManager::hiringAssistantArea)
        .add("assistantList", &GameManager::assistantList)
        .add("groundPiecesList", &GameManager::groundPiecesList)
        .add("cpiChairStack", &GameManager::cpiChairStack)
        .add("cpiGroundTexture", &GameManager::cpiGroundTexture)
        .add("cpiChurch", &GameManager::cpiChurch)
        .add("cpiFollowerGuests", &GameManager::cpiFollowerGuests)
        .add("followerGuestCreator", &GameManager::followerGuestCreator)
        .add("preparingRoom", &GameManager::preparingRoom)
        .add("civilCoupleParentCretionPos", &GameManager::civilCoupleParentCretionPos)
        .add("civilCoupleParentPrefab", &GameManager::civilCoupleParentPrefab)
        .add("guestPrefabList", &GameManager::guestPrefabList)
        .add("currentChairBase", &GameManager::currentChairBase)
        .add("currentWeddingTable", &GameManager::currentWeddingTable)
        .add("startWeddingButton", &GameManager::startWeddingButton)
        .method("StartWeddingButton", &GameManager::StartWeddingButton);
}

GameManager* findGameManager(const engine::Component& from) {
    return findGameManager(from.scene());
}

// Found by entity name; null when there is no such entity or it lacks the component, so callers
// have to test the result.
GameManager* findGameManager(const engine::Scene& scene) {
    engine::Entity* e = scene.find("GameManager");
    return e ? e->getComponent<GameManager>() : nullptr;
}

PlayerScript* GameManager::playerScript() const {
    return player ? player->getComponent<PlayerScript>() : nullptr;
}

engine::Status GameManager::checkFloorPieces() const {
    if (!cpiGroundTexture) return engine::Status::success();  // the floor keeps its material
    if (groundPiecesList.empty())
        return fieldFault("groundPiecesList",
                          "a floor-texture spot needs floor pieces, and there are none");
    // Has to pass before the loop below, which dereferences each piece.
    if (engine::Status unset = allSet(groundPiecesList, "groundPiecesList"); !unset) return unset;
    for (size_t i = 0; i < groundPiecesList.size(); ++i)
        if (!groundPiecesList[i]->getComponent<engine::MeshRenderer>())
            return fieldFault("groundPiecesList", "item " + std::to_string(i) + " (\"" +
                                                      groundPiecesList[i]->name() +
                                                      "\") has no MeshRenderer");
    return engine::Status::success();
}

// The direction from vec2 to vec1 in the ground plane, from -180 to 180 degrees; y is ignored.
float GameManager::AngleInDeg(engine::Vec3 vec1, engine::Vec3 vec2) {
    return std::atan2(vec1.z - vec2.z, vec1.x - vec2.x) * kRadToDeg;
}

void GameManager::onUpdate() {
    if (!isGameStarted) return;
    // Shown before the steering test, so the total stays current even without a joystick or
    // player.
    if (totalMoneyText) totalMoneyText->setText(std::to_string(totalMoney));
    PlayerScript* script = playerScript();
    if (!joystick || !script) return;  // faulty scene data: nothing to steer

    // Strict comparisons: exactly the dead zone counts as idle.
    const float v = joystick->vertical();
    // One axis beyond the dead zone is enough: 0.03 sideways with 0 forward counts as moving.
    const bool moving = std::fabs(v) > kDeadZone || std::fabs(joystick->horizontal()) > kDeadZone;
    if (!moving) {
        Idle(*script);
        return;
    }
    Move(*script, joystick->horizontal(), joystick->vertical());
}

// Uses `player` untested, as does Move: onUpdate got `script` through it and so has already found
// it set.
void GameManager::Idle(PlayerScript& script) {
    engine::Animator* animator = player->getComponent<engine::Animator>();
    if (!animator) return;
    // The carried stack picks the flag here just as in Move. With empty hands the trigger is fired
    // on each idle frame.
    if (script.stackedChairList.empty()) {
        animator->setBool("walk", false);
        animator->setTrigger("carrying_to_idle");
    } else {
        animator->setBool("transport_walk", false);
    }
}

void GameManager::Move(PlayerScript& script, float h, float v) {
    if (engine::Animator* animator = player->getComponent<engine::Animator>())
        animator->setBool(script.stackedChairList.empty() ? "walk" : "transport_walk", true);

    // The speed does not depend on how far the stick is pushed.
    const engine::Vec3 d = engine::Vec3{h, 0, v}.normalized();

    // The probe looks along the facing before this frame's turn.
    engine::Entity& character = *player;
    auto& physics = scene().system<engine::PhysicsWorld>();
    const bool blocked =
        physics.raycast(character.position(), character.forward(), kWallProbeLength,
                        physics.layers().mask({"Wall"}), nullptr);
    // A wall stops the step and the save but not the turn below, so the player can turn away from
    // it and walk on in a later frame.
    if (!blocked) {
        // A per-frame step, not scaled by the frame time.
        character.setPosition(character.position() +
                              d * GameConfigBehaviour::Instance(scene())->cfg->playerSpeed);
        SaveSystemGameData::SavePlayer(script);
    }

    engine::Vec3 euler = character.eulerAngles();
    // Turns the stick direction into a heading. Forward (0, 0, 1) gives an angle of -90 and so a
    // heading of 0; right (1, 0, 0) gives 180 and so -270, which is the same as 90.
    euler.y = -AngleInDeg(engine::Vec3::zero(), d) - 90.0f;
    character.setEulerAngles(euler);
}

// The addition stops at the integer limit instead of overflowing.
void GameManager::AddMoney() {
    changeMoney(
        engine::addSaturating(totalMoney, GameConfigBehaviour::Instance(scene())->cfg->moneyValue));
}

// No lower bound: a total below one money value goes negative (held only at the int32 limit).
void GameManager::PayMoney() {
    changeMoney(engine::subtractSaturating(
        totalMoney, GameConfigBehaviour::Instance(scene())->cfg->moneyValue));
}

void GameManager::changeMoney(int total) {
    // Set before the player is looked up, so the total changes even without a player; only the
    // copy and the save are skipped then.
    totalMoney = total;
    PlayerScript* script = playerScript();
    if (!script) return;
    // Copied before the save, which is given the script and not the total.
    script->moneyValue = totalMoney;
    SaveSystemGameData::SavePlayer(*script);
}

void GameManager::OpenStartWeddingButton(engine::Entity& weddingTable) {
    if (!startWeddingButton) return;
    engine::RectTransform& button = *startWeddingButton;
    // While the button slides either way a new offer is dropped, and the remembered table stays as
    // it was.
    if (scene().tweens().isTweening(button.entity())) return;
    // Already open: the table that opened it keeps the offer. The exact comparison relies on the
    // slide ending on kButtonOpenY itself.
    if (button.anchoredPosition().y == kButtonOpenY) return;
    // The current table is asked, not the one that calls.
    const WeddingTableScript* current =
        currentWeddingTable ? currentWeddingTable->getComponent<WeddingTableScript>() : nullptr;
    if (current && current->isWeddingActive) return;
    engine::tweenAnchoredY(scene().tweens(), button, kButtonOpenY, 0.15f)
        .setEase(engine::Ease::OutSine);
    // Empty when the entity has no WeddingTableScript, and a press then does nothing.
    activatedWeddingTable =
        engine::Ref<WeddingTableScript>(weddingTable.getComponent<WeddingTableScript>());
}

void GameManager::CloseStartWeddingButton() {
    if (startWeddingButton)
        engine::tweenAnchoredY(scene().tweens(), *startWeddingButton, kButtonClosedY, 0.15f)
            .setEase(engine::Ease::InSine);
    // Forgotten at once, not when the slide ends, so a second press during the closing has no
    // effect.
    activatedWeddingTable.reset();
}

void GameManager::StartWeddingButton() {
    engine::Ref<WeddingTableScript> table = activatedWeddingTable;
    // Covers both a press with no offer open and a table destroyed since the offer.
    if (!table) return;
    const bool started = table->StartWedding();
    // Closes whether or not the wedding started, so a refused offer does not stay on screen.
    CloseStartWeddingButton();
    if (!started) return;  // a stale offer: the carried chairs stay
    if (PlayerScript* script = playerScript())
        startRoutine(script->DestroyStackedChairs(), {engine::Ref<engine::Object>(script)});
}

}  // namespace venue
