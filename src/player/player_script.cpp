/*
 * Runs the character: contact calls pick an action by the other entity's tag, and the action moves
 * money or chairs between piles, carried stacks, pay spots and chair slots. The paced actions are
 * routines that shut a gate flag, wait out a delay and then open the flag again. A money piece
 * joins or leaves stackedMoneyList when its flight starts, but is booked when it lands, so
 * moneyInFlight_ holds the pieces that quitting must still land. The start step restores the saved
 * total before it rebuilds the carried pieces, whose number comes from that total.
 */
#include "player/player_script.h"

#include <algorithm>
#include <string>

#include "chairs/carrier_chair_bar.h"
#include "chairs/chair_base_script.h"
#include "chairs/chair_carrier.h"
#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "money/money_area_script.h"
#include "persistence/save_system_game_data.h"
#include "tutorial/tutorial_manager.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {

void PlayerScript::declareFields(engine::Fields<PlayerScript>& f) {
    f.add("stackedMoneyList", &PlayerScript::stackedMoneyList)
        .add("moneyValue", &PlayerScript::moneyValue)
        .add("moneyFirstPosRef", &PlayerScript::moneyFirstPosRef)
        .add("moneyDiffY", &PlayerScript::moneyDiffY)
        .add("moneyStackMaxCapacityY", &PlayerScript::moneyStackMaxCapacityY)
        .add("chairStackMaxCapacity", &PlayerScript::chairStackMaxCapacity)
        .add("collectMoneyDelay", &PlayerScript::collectMoneyDelay)
        .add("dropMoneyDelay", &PlayerScript::dropMoneyDelay)
        .add("playerCanvas", &PlayerScript::playerCanvas)
        .add("chairFillBarBack", &PlayerScript::chairFillBarBack)
        .add("charFillBarFiller", &PlayerScript::charFillBarFiller)
        .add("maxCapacityText", &PlayerScript::maxCapacityText)
        .add("chairFirstPosRef", &PlayerScript::chairFirstPosRef)
        .add("collectChairDelay", &PlayerScript::collectChairDelay)
        .above(0)
        .add("dropChairDelay", &PlayerScript::dropChairDelay)
        .above(0)
        .add("charFillBarFillingTime", &PlayerScript::charFillBarFillingTime)
        .above(0)
        .check([](const PlayerScript& p) {
            // Each divides a time step or paces a gate that must close for a while.
            for (auto [value, name] :
                 {std::pair{p.collectChairDelay, "collectChairDelay"},
                  std::pair{p.dropChairDelay, "dropChairDelay"},
                  std::pair{p.charFillBarFillingTime, "charFillBarFillingTime"}})
                if (!(value > 0)) {
                    // The negated test also catches NaN, which a test for value <= 0 would let
                    // through.
                    return engine::Status::failure(std::string("field \"") + name +
                                                   "\": must be above 0");
                }
            return engine::Status::success();
        });
}

// Creation step: restore the saved player and rebuild the carried money.
void PlayerScript::onStart() {
    gameManScr = findGameManager(*this);
    computeMoneyCursor();
    // A damaged record fails here just like a missing one, so the scene's values stand then too;
    // load has already logged the damage.
    const engine::Result<PlayerData> data = SaveSystemGameData::LoadPlayer(*this);
    if (!data) return;  // first run: the scene's values stand
    moneyValue = data->moneyValue;
    // The manager keeps its own total, which has to start from the same saved number as the
    // player's.
    if (gameManScr) gameManScr->totalMoney = data->moneyValue;
    chairStackMaxCapacity = data->chairStackMaxCapacity;
    entity().setPosition(
        {data->playerPosition[0], data->playerPosition[1], data->playerPosition[2]});
    // Comes after moneyValue is restored, since the number of pieces is worked out from it.
    LoadMoneyDataAndCreateMoneys();
}

void PlayerScript::onUpdate() {
    chairBar().faceCamera(scene(), barFacing_);
}

// Put together anew on each call from the current references, so no separate bar object has to be
// kept in step with them.
CarrierChairBar PlayerScript::chairBar() const {
    return {playerCanvas.get(), chairFillBarBack.get(), charFillBarFiller.get(),
            maxCapacityText.get()};
}

// The next piece's place, from the number of pieces carried now: columns of
// moneyStackMaxCapacityY pieces, each further column one step along local -z.
void PlayerScript::computeMoneyCursor() {
    const int n = static_cast<int>(stackedMoneyList.size());
    const engine::Vec3 anchor =
        moneyFirstPosRef ? moneyFirstPosRef->localPosition() : engine::Vec3{};
    // A capacity of 0 or less counts as 1, which keeps the remainder and the division below from
    // dividing by zero; each piece then starts its own column.
    const int perColumn = moneyStackMaxCapacityY > 0 ? moneyStackMaxCapacityY : 1;
    // With 10 pieces per column and 23 carried, the next piece goes to row 3 of column 2: 3 *
    // moneyDiffY above the anchor and 2 * moneyDiffZ along z.
    moneyStackCursor = {anchor.x, anchor.y + moneyDiffY * static_cast<float>(n % perColumn),
                        anchor.z + moneyDiffZ * static_cast<float>(n / perColumn)};
}

// Rebuilds one piece per ten money; the total itself is not touched. A stored total is outside
// input: however large it is, the rebuild makes at most kMaxRebuiltPieces pieces.
void PlayerScript::LoadMoneyDataAndCreateMoneys() {
    if (moneyValue < 10 || !gameManScr || !gameManScr->moneyPrefab || !moneyFirstPosRef) return;
    engine::Entity& anchor = *moneyFirstPosRef;
    // The division drops the remainder: a total of 57 gives 5 pieces, and the other 7 exist only
    // in the number.
    int pieces = moneyValue / 10;
    if (pieces > kMaxRebuiltPieces) {
        scene().platform().log.warning(
            "the saved money total " + std::to_string(moneyValue) + " would rebuild " +
            std::to_string(pieces) + " carried pieces; rebuilding " +
            std::to_string(kMaxRebuiltPieces) + " (the total stays as saved)");
        pieces = kMaxRebuiltPieces;
    }
    for (int i = 0; i < pieces; ++i) {
        // The cursor depends on the list's size, so it is worked out before the new piece is
        // added; the first piece then lands on the anchor's own place.
        computeMoneyCursor();
        engine::Entity& piece = scene().instantiate(*gameManScr->moneyPrefab, anchor.parent());
        stackedMoneyList.emplace_back(piece);
        piece.setLocalPosition(moneyStackCursor);
        piece.setLocalEulerAngles(anchor.localEulerAngles());
        piece.setLocalScale(anchor.localScale());
    }
}

// Pieces still in the air land now: each is counted (and a paid one paid) before the game ends.
void PlayerScript::onQuit() {
    // The list is moved to a local first, so the landing callbacks run by completeAll cannot
    // disturb the loop through the member.
    const std::vector<engine::Ref<engine::Entity>> flying = std::move(moneyInFlight_);
    moneyInFlight_.clear();
    for (const engine::Ref<engine::Entity>& piece : flying)
        if (piece) scene().tweens().completeAll(*piece);
}

// Keeps the pieces whose flight has not ended, so that onQuit can land them.
void PlayerScript::noteInFlight(engine::Entity& piece) {
    auto& tweens = scene().tweens();
    // Sweeping out landed and destroyed pieces on each call keeps the list about as long as the
    // number of pieces in the air.
    moneyInFlight_.erase(std::remove_if(moneyInFlight_.begin(), moneyInFlight_.end(),
                                        [&tweens](const engine::Ref<engine::Entity>& p) {
                                            return !p || !tweens.isTweening(*p);
                                        }),
                         moneyInFlight_.end());
    // Added after the sweep, because callers note a piece before they start its tween; a sweep at
    // this point would take it for landed and drop it.
    moneyInFlight_.emplace_back(piece);
}

// Called again while the contact lasts, so each branch must bear repetition: the gates and timers
// in the handlers decide how often something really happens.
void PlayerScript::onContactStay(engine::Collider& other) {
    engine::Entity& e = other.entity();
    if (e.compareTag("MoneyArea")) {
        collectFromMoneyArea(e);
    } else if (e.compareTag("Unlockable")) {
        payIntoUnlockable(e);
    } else if (e.compareTag("ChairBase")) {
        atChairBase(e);
    } else if (e.compareTag("ChairSlotGroup")) {
        if (!stackedChairList.empty() && chairToSlotGroupControl)
            startRoutine(PlaceChairToSlotCoroutine(engine::Ref<engine::Entity>(e)));
    } else if (e.compareTag("WeddingStartButton")) {
        if (WeddingTableScript* table = e.getComponentInParent<WeddingTableScript>())
            table->StayOnWeddingButton();
    }
}

void PlayerScript::onContactExit(engine::Collider& other) {
    engine::Entity& e = other.entity();
    if (e.compareTag("ChairBase")) {
        // Leaving the base throws away a partly filled bar, and the next visit has to fill it from
        // 0 before any chair is taken.
        charFillBarValue = 0;
        isChairCollectionActive = false;
        chairBar().show(false, false, false);
    } else if (e.compareTag("WeddingStartButton")) {
        if (WeddingTableScript* table = e.getComponentInParent<WeddingTableScript>())
            table->ExitWeddingButton();
    }
    if (e.compareTag("Unlockable")) {
        // The next visit to a spot waits a full second again before paying. The gate is opened as
        // well, because UnlockWithMoneyCoroutine leaves it shut once a spot has nothing left to
        // pay.
        unlockableDelayTime = 1.0f;
        moneyToUnlockedAreaControl = true;
    }
}

void PlayerScript::collectFromMoneyArea(engine::Entity& area) {
    MoneyAreaScript* pile = area.getComponent<MoneyAreaScript>();
    // Without a stack anchor a piece could be taken but never land, and so never be counted.
    if (!pile || pile->moneyList.empty() || !moneyCollectionControl || !moneyFirstPosRef) return;
    engine::Ref<engine::Entity> piece = pile->moneyList.back();
    // Must come before the push below: with 4 pieces carried the new one gets place 4, counted
    // from 0, and pushing first would leave that place empty.
    computeMoneyCursor();
    pile->moneyList.pop_back();
    // The piece counts as carried from take-off, so a piece taken while this one is still flying
    // gets the next place and not the same one.
    stackedMoneyList.push_back(piece);
    // The tutorial pile's stored count is lowered when the piece lands and is counted, so that no
    // piece is ever gone from the pile and uncounted.
    startRoutine(CollectMoneyCoroutine(
        piece, pile->isTutorialMoneyStack ? engine::Ref<MoneyAreaScript>(pile) : nullptr));
}

// Sends a piece to the place in moneyStackCursor, which the caller must have computed for it
// beforehand, and books it on landing. The caller also makes sure that moneyFirstPosRef is set.
void PlayerScript::flyToStack(engine::Entity& piece, float seconds,
                              engine::Ref<MoneyAreaScript> tutorialPile) {
    engine::Entity& anchor = *moneyFirstPosRef;
    // The target pose is local to the anchor's parent, so the piece needs that same parent for the
    // numbers to mean the same place.
    piece.setParent(anchor.parent(), true);
    noteInFlight(piece);
    engine::LocalPose pose = engine::LocalPose::of(anchor);
    // The cursor is copied into the pose now, so computing it again for a later piece does not
    // redirect this flight.
    pose.position = moneyStackCursor;
    // The callback captures references and not the component itself, and tests each one when the
    // piece lands, as the objects may be gone by then.
    engine::Ref<GameManager> gm = gameManScr;
    scene().tweens().flyTo(piece, pose, seconds).onComplete([gm, tutorialPile] {
        if (gm) gm->AddMoney();
        if (tutorialPile) tutorialPile->DecreaseMoneyCountOfTutorial();
    });
}

engine::Routine PlayerScript::CollectMoneyCoroutine(engine::Ref<engine::Entity> collectingMoney,
                                                    engine::Ref<MoneyAreaScript> tutorialPile) {
    // Shut for the length of the flight, so a pile gives up one piece per collectMoneyDelay: at
    // 0.1 seconds, about ten a second at most.
    moneyCollectionControl = false;
    if (collectingMoney && moneyFirstPosRef)
        flyToStack(*collectingMoney, collectMoneyDelay, tutorialPile);
    co_await engine::wait(collectMoneyDelay);
    moneyCollectionControl = true;
}

// Not gated: several loose pieces can be caught in one step.
void PlayerScript::TakePhysicalMoney(engine::Entity& col) {
    // Without an anchor the piece is left as it is, with its physics intact, and not half taken.
    if (!moneyFirstPosRef) return;
    computeMoneyCursor();
    stackedMoneyList.emplace_back(col);
    // A carried piece must not take part in physics: its colliders could report the same piece as
    // a fresh contact, and a rigidbody would work against the tween.
    for (engine::Collider* c : col.getComponents<engine::Collider>()) scene().destroy(*c);
    if (engine::Rigidbody* body = col.getComponent<engine::Rigidbody>()) scene().destroy(*body);
    flyToStack(col, 0.05f);
}

void PlayerScript::payIntoUnlockable(engine::Entity& sign) {
    // The delay runs down by the frame time while the character stands on the spot, so someone
    // just walking across pays nothing. From 1.0 second at 0.02 per step, it takes about 50 steps
    // until the first piece can leave.
    if (unlockableDelayTime > 0) {
        unlockableDelayTime -= deltaTime();
        moneyToUnlockedAreaControl = true;
        return;
    }
    // The contact is with the sign, while the spot's script sits on it or on one of its parents.
    UnlockableContentScript* spot = sign.getComponentInParent<UnlockableContentScript>();
    if (spot && !stackedMoneyList.empty() && moneyToUnlockedAreaControl && spot->takesPayment())
        startRoutine(UnlockWithMoneyCoroutine(engine::Ref<engine::Entity>(sign)));
}

// Sends the top piece to the spot and books the payment when it arrives. The caller has checked
// that the stack is not empty, which back() relies on.
engine::Routine PlayerScript::UnlockWithMoneyCoroutine(
    engine::Ref<engine::Entity> targetUnlockable) {
    moneyToUnlockedAreaControl = false;
    engine::Ref<engine::Entity> lastMoneyInStack = stackedMoneyList.back();
    // Taken off at once, so the next payment picks another piece and the stack cursor no longer
    // counts this one.
    stackedMoneyList.pop_back();
    engine::Ref<UnlockableContentScript> spot(
        targetUnlockable->getComponentInParent<UnlockableContentScript>());
    if (lastMoneyInStack) {
        // Without a parent the piece flies through the world on its own and does not swing along
        // with the walking character.
        lastMoneyInStack->setParent(nullptr, true);
        noteInFlight(*lastMoneyInStack);
        engine::Ref<GameManager> gm = gameManScr;
        scene()
            .tweens()
            .move(*lastMoneyInStack, targetUnlockable->position(), dropMoneyDelay)
            .onComplete([spot, gm, lastMoneyInStack] {
                // Booked on arrival, even if the character has left the spot meanwhile.
                if (spot) spot->PayToUnlock();
                // Both sides are booked in one callback, so the spot's price and the manager's
                // total change together.
                if (gm) gm->PayMoney();
                if (lastMoneyInStack) lastMoneyInStack->scene().destroy(*lastMoneyInStack);
            });
    }
    co_await engine::wait(dropMoneyDelay);
    // A spot that is paid off keeps the gate shut, and no further piece sets out for it; stepping
    // off the spot opens the gate again.
    if (spot && spot->price > 0) moneyToUnlockedAreaControl = true;
}

// ---- the chair stack -----------------------------------------------------------------------

void PlayerScript::setAnimatorBool(const char* name, bool value) {
    // The animator is optional: a character without one still carries chairs.
    if (engine::Animator* animator = entity().getComponent<engine::Animator>())
        animator->setBool(name, value);
}

// Place n counts from 0 at the anchor, with 0.15 between chairs, so n = 4 lies 0.6 above it.
engine::Vec3 PlayerScript::chairStackPosition(int n) const {
    const engine::Vec3 a = chairFirstPosRef ? chairFirstPosRef->localPosition() : engine::Vec3{};
    return {a.x, a.y + 0.15f * static_cast<float>(n), a.z};
}

// The bar fills while the character stays; once full, chairs are taken one per pick-up up to the
// capacity. A full stack shows only the full-stack label.
void PlayerScript::atChairBase(engine::Entity& base) {
    // The comparison is >= because the capacity can be below the number carried, for instance with
    // a capacity of 0 in the scene.
    const bool full = static_cast<int>(stackedChairList.size()) >= chairStackMaxCapacity;
    if (!isChairCollectionActive) {
        if (full) {
            chairBar().show(true, false, true);
        } else if (charFillBarValue < 1) {
            chairBar().show(true, true, false);
            // Each step adds its share of the filling time: with 2 seconds and steps of 0.02 that
            // is 0.01, so the bar is full after about 100 steps.
            charFillBarValue += deltaTime() / charFillBarFillingTime;
            if (charFillBarFiller) charFillBarFiller->setFillAmount(charFillBarValue);
        } else {
            chairBar().show(false, false, false);
            // This step only switches to collecting; the first chair is taken on a later contact
            // step.
            isChairCollectionActive = true;
            // Removes the overshoot of the last step, which may have carried the value past 1.
            charFillBarValue = 1;
        }
        return;
    }
    if (!chairCollectionControl) return;
    if (full) {
        chairBar().show(true, false, true);
        TutorialManager* tutorial = gameManScr ? gameManScr->tutorialManScr.get() : nullptr;
        // The flag lets the arrow advance once, although a full character standing here reaches
        // this branch again and again.
        if (!isTutorialArrowPassed && tutorial && tutorial->entity().activeInHierarchy()) {
            tutorial->PassToOtherArrow();
            isTutorialArrowPassed = true;
        }
        return;
    }
    ChairBaseScript* chairBase = base.getComponent<ChairBaseScript>();
    // Without a stack anchor a chair could be taken but never land on the stack.
    if (!chairBase || chairBase->chairStackList.empty() || !chairFirstPosRef) return;
    startRoutine(CollectChairCoroutine(ChairCarrier::take(*chairBase)));
}

// Flies one chair onto the stack and holds the gate for as long as the flight lasts, so chairs
// arrive one after another.
engine::Routine PlayerScript::CollectChairCoroutine(engine::Ref<engine::Entity> collectingChair) {
    chairCollectionControl = false;
    // Copied once, so the flight and the wait use the same time even if the field changes in
    // between.
    const float t = collectChairDelay;
    if (collectingChair && chairFirstPosRef) {
        engine::Entity& anchor = *chairFirstPosRef;
        engine::LocalPose pose = engine::LocalPose::of(anchor);
        // The size is read before flyOntoStack gets the list, so it is the index of the new chair:
        // with 3 carried it goes 0.45 above the anchor.
        pose.position = chairStackPosition(static_cast<int>(stackedChairList.size()));
        ChairCarrier::flyOntoStack(stackedChairList, collectingChair, anchor.parent(), pose, t);
        // Swaps the walking animation for the carrying one; PlaceChairToSlotCoroutine swaps it
        // back when the last chair is gone.
        setAnimatorBool("transport_walk", true);
        setAnimatorBool("walk", false);
    }
    co_await engine::wait(t);
    chairCollectionControl = true;
}

// Removes by identity and not by position, so it works wherever the chair now lies in the stack
// and does nothing if it has already left.
void PlayerScript::removeCarriedChair(const engine::Ref<engine::Entity>& chair) {
    stackedChairList.erase(std::remove(stackedChairList.begin(), stackedChairList.end(), chair),
                           stackedChairList.end());
}

engine::Routine PlayerScript::PlaceChairToSlotCoroutine(
    engine::Ref<engine::Entity> targetSlotGroup) {
    chairToSlotGroupControl = false;
    const float t = dropChairDelay;
    // An empty stack gives a null reference here, since back() on an empty vector is undefined.
    engine::Ref<engine::Entity> chair =
        stackedChairList.empty() ? engine::Ref<engine::Entity>() : stackedChairList.back();
    ChairSlotGroupScript* group =
        targetSlotGroup ? targetSlotGroup->getComponent<ChairSlotGroupScript>() : nullptr;
    if (!chair)
        removeCarriedChair(chair);  // destroyed while carried: it only leaves the stack
    else if (group)
        ChairCarrier::placeTop(stackedChairList, *group, t);
    // The walk flag goes on 0.02 seconds before the carrying flag goes off, so the animator does
    // not see both off in between.
    if (stackedChairList.empty()) {
        setAnimatorBool("walk", true);
        co_await engine::wait(0.02f);
        setAnimatorBool("transport_walk", false);
    }
    co_await engine::wait(t);
    // Reached on every path, including a missing group or a destroyed chair, so a failed placement
    // does not block the next one.
    chairToSlotGroupControl = true;
}

// Shrinks the carried chairs away from the top down, starting one every 0.1 seconds: 5 chairs take
// about half a second.
engine::Routine PlayerScript::DestroyStackedChairs() {
    size_t i = stackedChairList.size();
    while (i > 0) {
        // The stack may have shrunk meanwhile (a chair placed): never index past it.
        i = std::min(i, stackedChairList.size());
        // If i was 4 and the stack has meanwhile fallen to 2, the loop goes on at index 1; if it
        // has been emptied, it ends here.
        if (i == 0) break;
        engine::Ref<engine::Entity> chair = stackedChairList[i - 1];
        // The tween can outlast this component, so its callback holds a reference it can test and
        // not a bare this.
        engine::Ref<PlayerScript> self(this);
        if (chair) {
            scene().tweens().scale(*chair, engine::Vec3::zero(), 0.1f).onComplete([self, chair] {
                if (!self || !chair) return;
                self->removeCarriedChair(chair);
                chair->scene().destroy(*chair);
            });
        } else {
            removeCarriedChair(chair);
        }
        co_await engine::wait(0.1f);
        // The index steps down by itself and does not rely on the erase: after index 4 comes index
        // 3, whether or not the tween's callback has already removed the chair above.
        --i;
    }
}

void PlayerScript::UpgradeChairCapacity() {
    // The sum must stay within PlayerData::kMaxChairCapacity, or the next load refuses the whole
    // record, money and position included.
    chairStackMaxCapacity += 1;
    // Saved at once, so the new capacity does not depend on a later save; the record also takes
    // the money and position of this moment.
    SaveSystemGameData::SavePlayer(*this);
}

}  // namespace venue
