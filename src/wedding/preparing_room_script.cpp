/*
 * Keeps one wedding couple after another in supply and runs its walk to the table. onUpdate
 * creates a couple whenever coupleCapacity is below the maximum, and that count stays up until
 * cleanCoroutine resets it, which is what holds back the next couple. A table calls
 * StartWalkingForGroomAndBride, the walk ends by starting that table's GetMarried, and the table
 * calls CleanForNewWedding when its ceremony is over. Arrivals are counted apart, in
 * coupleCapacityForText, which feeds the label.
 */
#include "wedding/preparing_room_script.h"

#include <string>

#include "core/game_manager.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "wedding/civil_couple_parent_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {

void PreparingRoomScript::declareFields(engine::Fields<PreparingRoomScript>& f) {
    f.add("capacityText", &PreparingRoomScript::capacityText)
        .add("roomDestination", &PreparingRoomScript::roomDestination)
        .required()
        .add("preparingRoomCamera", &PreparingRoomScript::preparingRoomCamera)
        .add("doorLeft", &PreparingRoomScript::doorLeft)
        .add("doorRight", &PreparingRoomScript::doorRight)
        .add("confettis", &PreparingRoomScript::confettis)
        .add("feathers", &PreparingRoomScript::feathers)
        .check([](const PreparingRoomScript& r) {
            if (r.roomDestination) return engine::Status::success();
            return engine::Status::failure(
                "field \"roomDestination\": is not set (new couples walk to it)");
        });
}

void PreparingRoomScript::onStart() {
    gameManScr = findGameManager(*this);
}

void PreparingRoomScript::onUpdate() {
    if (capacityText)
        capacityText->setText(std::to_string(coupleCapacityForText) + "/" +
                              std::to_string(coupleCapacityMax));
    CreateCivilCouple();
}

// More than a query: a count above the maximum is pulled back to it.
bool PreparingRoomScript::isCapacityFull() {
    if (coupleCapacity < coupleCapacityMax) return false;
    coupleCapacity = coupleCapacityMax;
    return true;
}

bool PreparingRoomScript::hasCoupleToMarry() const {
    // The count alone is not enough, as it stays at the maximum until the end of cleanCoroutine.
    // clearing_ refuses a start while the old couple shrinks and disappears.
    return currentCivilCouple && !clearing_ && coupleCapacity >= coupleCapacityMax;
}

void PreparingRoomScript::CreateCivilCouple() {
    if (coupleCapacity >= coupleCapacityMax) {
        coupleCapacity = coupleCapacityMax;
        return;
    }
    // Tested before the count is raised, so a missing manager, template or marker leaves the count
    // as it was and the next update tries again.
    if (!gameManScr || !gameManScr->civilCoupleParentPrefab ||
        !gameManScr->civilCoupleParentCretionPos)
        return;
    // Counted at creation and not on arrival; otherwise each frame of the walk in would create
    // another couple.
    ++coupleCapacity;
    engine::Entity& couple =
        scene().instantiate(*gameManScr->civilCoupleParentPrefab);  // the template's rotation
    // Placed before SetTarget, so that the walk begins at the creation marker.
    couple.setPosition(gameManScr->civilCoupleParentCretionPos->position());
    if (auto* script = couple.getComponent<CivilCoupleParentScript>())
        script->SetTarget(roomDestination);
    currentCivilCouple = engine::Ref<engine::Entity>(couple);
}

// Slides the doors apart or together by 0.45 along their local x, relative to where they are now.
// A left door at x = 1 goes to 1.45 with sign +1 and back to 1 with -1. Calls therefore have to
// alternate, and a slide must be over before the next one reads the position.
void PreparingRoomScript::moveDoors(float sign) {
    auto& tweens = scene().tweens();
    if (doorLeft) {
        const engine::Vec3 p = doorLeft->localPosition();
        tweens.moveLocal(*doorLeft, {p.x + sign * 0.45f, p.y, p.z}, 0.2f);
    }
    if (doorRight) {
        const engine::Vec3 p = doorRight->localPosition();
        tweens.moveLocal(*doorRight, {p.x - sign * 0.45f, p.y, p.z}, 0.2f);
    }
}

void PreparingRoomScript::showEffects(bool shown) {
    if (confettis) confettis->setActive(shown);
    if (feathers) feathers->setActive(shown);
}

void PreparingRoomScript::setCameraPriority(int priority) {
    if (preparingRoomCamera)
        if (auto* camera = preparingRoomCamera->getComponent<engine::FocusCamera>())
            camera->setPriority(priority);
}

void PreparingRoomScript::StartWalkingForGroomAndBride(
    engine::Ref<engine::Entity> targetWeddingTable) {
    engine::Ref<WeddingTableScript> table(
        targetWeddingTable ? targetWeddingTable->getComponent<WeddingTableScript>() : nullptr);
    // Without a table script nothing happens, and a couple still walking in is left to its walk.
    if (!table) return;
    // The two moves would fight over the couple's position: the walk in ends first.
    if (currentCivilCouple)
        if (auto* couple = currentCivilCouple->getComponent<CivilCoupleParentScript>())
            couple->finishArrival();
    // The church variant is read once here, so a walk keeps its variant to the end.
    startRoutine(walkToTableCoroutine(table, gameManScr && gameManScr->cpiChurch));
}

// The walk, timed from the call: doors at 0.75 s, then stand and table (6.70 s in all; 7.20 s in
// the church variant). Every tween's wait is its own length, so each step starts when the one
// before has ended.
engine::Routine PreparingRoomScript::walkToTableCoroutine(engine::Ref<WeddingTableScript> table,
                                                          bool church) {
    // The walk keeps its own handle, so later steps act on this couple even if currentCivilCouple
    // changes meanwhile.
    engine::Ref<engine::Entity> couple = currentCivilCouple;
    auto& tweens = scene().tweens();
    auto moveTo = [&](const engine::Ref<engine::Entity>& marker, float seconds) {
        // A missing marker skips the move but not the wait that follows, so the timing stays the
        // same.
        if (couple && marker) tweens.move(*couple, marker->position(), seconds);
    };
    if (church) {
        if (couple && table && table->groomBrideRefForChurchy) {
            // The church variant starts from the table's own marker, so the couple is put there
            // before the doors open.
            couple->setPosition(table->groomBrideRefForChurchy->position());
            couple->setRotation(table->groomBrideRefForChurchy->rotation());
        }
    } else {
        setCameraPriority(15);
    }
    co_await engine::wait(0.75f);
    showEffects(true);
    moveDoors(+1);
    co_await engine::wait(0.2f);
    // The table may be destroyed during a wait, so its handle is tested again after each one
    // before its markers are read.
    if (!table) co_return;
    if (church) {
        moveTo(table->groomAndBrideStandRefForChurcy, 4.0f);
        co_await engine::wait(4.0f);
        if (!table) co_return;
        moveTo(table->groomAndBrideStandRef, 0.5f);
        co_await engine::wait(0.5f);
    } else {
        moveTo(table->groomAndBrideStandRef, 4.0f);
        // Runs beside the walk and lowers the camera's priority 1.2 s into the 4 s move, which is
        // 0.75 + 0.2 + 1.2 = 2.15 s after the start.
        invokeAfter(1.2f, [this] { setCameraPriority(5); });
        co_await engine::wait(4.0f);
    }
    if (!table) co_return;
    moveTo(table->groomAndBrideTableRef, 1.75f);
    // Turns the couple during the same 1.75 s as the move, so both end together.
    if (couple && table->groomAndBrideTableRef)
        tweens.rotate(*couple, table->groomAndBrideTableRef->eulerAngles(), 1.75f);
    co_await engine::wait(1.75f);
    if (couple)
        if (auto* script = couple->getComponent<CivilCoupleParentScript>())
            script->setPairWalking(false);
    // The ceremony is started and not awaited, so the doors close while it begins.
    if (table) startRoutine(table->GetMarried(), {engine::Ref<engine::Object>(table)});
    moveDoors(-1);
    showEffects(false);
}

void PreparingRoomScript::CleanForNewWedding() {
    startRoutine(cleanCoroutine());
}

engine::Routine PreparingRoomScript::cleanCoroutine() {
    // Set before the first wait, so no wedding can start with a couple that is about to go.
    clearing_ = true;
    engine::Ref<engine::Entity> couple = currentCivilCouple;
    if (couple) scene().tweens().scale(*couple, engine::Vec3::zero(), 0.15f);
    co_await engine::wait(0.15f);
    // The handle is tested again, as the couple may have gone during the shrink.
    if (couple) scene().destroy(*couple);
    co_await engine::wait(0.5f);
    currentCivilCouple.reset();
    // This reset lets onUpdate create the next couple. No wait lies between these resets, so no
    // update sees some of them done and others not.
    coupleCapacity = 0;
    coupleCapacityForText = 0;
    clearing_ = false;
}

}  // namespace venue
