/*
 * Runs a wedding at one table, from the start button to the cleared chairs. onUpdate offers the
 * button once a couple is counted and a chair has landed, and StartWedding hands the couple to the
 * room, whose walk calls back into GetMarried. From there the routines chain: kiss and applause,
 * then payment, then FinishWedding. isWeddingActive spans all of this and blocks a second start,
 * while isWeddingStarted covers just the button's closing. The first finished wedding also opens
 * further areas and is remembered in the preferences.
 */
#include "wedding/wedding_table_script.h"

#include "chairs/chair_script.h"
#include "chairs/chair_slot_group_script.h"
#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/image.h"
#include "money/money_area_script.h"
#include "persistence/game_keys.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/civil_couple_parent_script.h"
#include "wedding/groom_and_bride_script.h"
#include "wedding/preparing_room_script.h"

namespace venue {

void WeddingTableScript::declareFields(engine::Fields<WeddingTableScript>& f) {
    f.add("chairSlotGroupList", &WeddingTableScript::chairSlotGroupList)
        .add("connectedPreparingRoom", &WeddingTableScript::connectedPreparingRoom)
        .add("groomAndBrideStandRef", &WeddingTableScript::groomAndBrideStandRef)
        .add("groomAndBrideTableRef", &WeddingTableScript::groomAndBrideTableRef)
        .add("confetti_1", &WeddingTableScript::confetti_1)
        .add("confetti_2", &WeddingTableScript::confetti_2)
        .add("moneyAreaWeddingTable", &WeddingTableScript::moneyAreaWeddingTable)
        .add("startWeddingCanvas", &WeddingTableScript::startWeddingCanvas)
        .add("startWeddigFillerImage", &WeddingTableScript::startWeddigFillerImage)
        .add("groomBrideRefForChurchy", &WeddingTableScript::groomBrideRefForChurchy)
        .add("groomAndBrideStandRefForChurcy", &WeddingTableScript::groomAndBrideStandRefForChurcy)
        .check([](const WeddingTableScript& t) {
            // kHiddenGroup is an index, so the list has to be longer than it for that group to
            // exist.
            if (t.chairSlotGroupList.size() <= kHiddenGroup) {
                return engine::Status::failure(
                    "field \"chairSlotGroupList\": holds " +
                    std::to_string(t.chairSlotGroupList.size()) +
                    " groups; the table needs at least 3 (the third is revealed by the first "
                    "wedding)");
            }
            for (size_t i = 0; i < t.chairSlotGroupList.size(); ++i)
                if (!t.chairSlotGroupList[i]) {
                    return engine::Status::failure("field \"chairSlotGroupList\": item " +
                                                   std::to_string(i) + " is not set");
                }
            // room() is null when the entity lacks the script, so a wrong entity is refused as
            // well as a missing one.
            if (!t.connectedPreparingRoom || !t.room()) {
                return engine::Status::failure(
                    "field \"connectedPreparingRoom\": needs an entity with a "
                    "PreparingRoomScript");
            }
            if (!t.startWeddingCanvas || !t.moneyAreaWeddingTable || !t.groomAndBrideTableRef ||
                !t.groomAndBrideStandRef) {
                return engine::Status::failure(
                    "fields \"startWeddingCanvas\", \"moneyAreaWeddingTable\", "
                    "\"groomAndBrideTableRef\" and \"groomAndBrideStandRef\" must be set");
            }
            return engine::Status::success();
        });
}

// Looked up on each call and not stored, so callers get null once the entity or its script is
// gone, and have to test for it.
PreparingRoomScript* WeddingTableScript::room() const {
    return connectedPreparingRoom ? connectedPreparingRoom->getComponent<PreparingRoomScript>()
                                  : nullptr;
}

// The parent counts as a pay spot only if it carries an UnlockableContentScript. A group under
// some other parent gives null, which keeps callers from scaling an unrelated entity.
engine::Entity* WeddingTableScript::paySpotOf(const ChairSlotGroupScript* group) {
    engine::Entity* parent = group ? group->entity().parent() : nullptr;
    return parent && parent->getComponent<UnlockableContentScript>() ? parent : nullptr;
}

void WeddingTableScript::onStart() {
    gameManScr = findGameManager(*this);
    if (startWeddingCanvas) startWeddingCanvas->setActive(false);
    engine::PreferenceStore* prefs = scene().platform().prefs;
    // The spot keeps its scale once a first wedding is on record, or when the manager's
    // cpiChairStack is set. Without a preference store the first condition is false.
    if ((prefs && prefs->getInt(keys::kFirstWeddingFinished) != 0) ||
        (gameManScr && gameManScr->cpiChairStack))
        return;
    if (chairSlotGroupList.size() > kHiddenGroup)
        if (engine::Entity* spot = paySpotOf(chairSlotGroupList[kHiddenGroup].get()))
            spot->setLocalScale(engine::Vec3::zero());  // hidden, and so takes no contacts
}

// True as soon as one chair in one group has landed. A filled slot is not enough: the chair's
// isPlacedToChairSlot must be set too.
bool WeddingTableScript::hasLandedChair() const {
    for (const auto& group : chairSlotGroupList) {
        if (!group) continue;
        for (const ChairSlot& slot : group->chairSlotList)
            if (slot.chairOnThisSlot)
                if (const ChairScript* chair = slot.chairOnThisSlot->getComponent<ChairScript>();
                    chair && chair->isPlacedToChairSlot)
                    return true;
    }
    return false;
}

void WeddingTableScript::onUpdate() {
    PreparingRoomScript* r = room();
    // An active canvas means the button is already offered or still shrinking, so it is not opened
    // again.
    if (isWeddingActive || !r || !startWeddingCanvas || startWeddingCanvas->activeSelf()) return;
    if (r->coupleCapacity >= r->coupleCapacityMax && hasLandedChair()) OpenStartWeddingButton();
}

// Meant to be called once per frame while the button is being held, since it adds that frame's
// time. At 0.02 s a frame it adds 0.04, so filling takes about 25 calls. The call that fills it
// still returns; the next one asks the manager to open the button.
void WeddingTableScript::StayOnWeddingButton() {
    if (startWeddigFillerValue < 1) {
        startWeddigFillerValue += 2 * deltaTime();  // full in 0.5 s
        if (startWeddigFillerImage) startWeddigFillerImage->setFillAmount(startWeddigFillerValue);
        return;
    }
    // Repeats on each further call until a wedding starts, and again once the canvas has closed if
    // the calls go on.
    if (!isWeddingStarted && gameManScr) gameManScr->OpenStartWeddingButton(entity());
}

void WeddingTableScript::ExitWeddingButton() {
    // Progress is dropped on leaving, so the 0.5 s have to be spent in one stay.
    startWeddigFillerValue = 0;
    if (startWeddigFillerImage) startWeddigFillerImage->setFillAmount(0);
    if (gameManScr) gameManScr->CloseStartWeddingButton();
}

void WeddingTableScript::OpenStartWeddingButton() {
    if (!startWeddingCanvas || startWeddingCanvas->activeSelf()) return;
    PreparingRoomScript* r = room();
    if (!r || r->coupleCapacity < r->coupleCapacityMax) return;  // no couple ready
    r->coupleCapacity = r->coupleCapacityMax;
    // Activated before it grows, so that the growth is seen. After an earlier wedding the scale
    // starts from the zero that StartWedding left.
    startWeddingCanvas->setActive(true);
    scene()
        .tweens()
        .scale(*startWeddingCanvas, engine::Vec3::one(), 0.25f)
        .setEase(engine::Ease::InOutSine);
}

// Returns false with nothing changed if a wedding is running or the room has no couple to give.
// True means the walk was requested and the flags are set.
bool WeddingTableScript::StartWedding() {
    PreparingRoomScript* r = room();
    if (isWeddingActive || !r || !r->hasCoupleToMarry()) return false;
    r->StartWalkingForGroomAndBride(engine::Ref<engine::Entity>(entity()));
    // Keeps StayOnWeddingButton from asking the manager again during the 0.25 s in which the
    // canvas shrinks.
    isWeddingStarted = true;
    // Stays set until the end of FinishWedding, long after the canvas has closed.
    isWeddingActive = true;
    ++started_;
    if (startWeddingCanvas) {
        engine::Ref<engine::Entity> canvas = startWeddingCanvas;
        engine::Ref<WeddingTableScript> self(this);
        scene()
            .tweens()
            .scale(*canvas, engine::Vec3::zero(), 0.25f)
            .setEase(engine::Ease::InOutSine)
            .onComplete([canvas, self] {
                // Switched off after the shrink and not before, or the shrink would not be seen.
                // Both handles are tested, as either object may be gone by then.
                if (canvas) canvas->setActive(false);
                if (self) self->isWeddingStarted = false;
            });
    } else {
        // With no canvas there is no tween to reset the flag, so it is done at once.
        isWeddingStarted = false;
    }
    return true;
}

void WeddingTableScript::showConfetti(bool shown) {
    if (confetti_1) confetti_1->setActive(shown);
    if (confetti_2) confetti_2->setActive(shown);
}

// Every step reads the couple afresh: it may be gone by then.
engine::Routine WeddingTableScript::GetMarried() {
    // Counted from the couple's arrival, the kiss is called at 0.4 s, the guests clap at 0.65 s,
    // the payment starts at 3.15 s and the clearing at 4.15 s.
    co_await engine::wait(0.4f);
    PreparingRoomScript* r = room();
    CivilCoupleParentScript* couple =
        r && r->currentCivilCouple ? r->currentCivilCouple->getComponent<CivilCoupleParentScript>()
                                   : nullptr;
    if (couple && couple->groomBrideParent)
        if (auto* pair = couple->groomBrideParent->getComponent<GroomAndBrideScript>())
            pair->Kiss();
    showConfetti(true);
    co_await engine::wait(0.25f);
    // Chairs are found through their slots, so a chair not assigned to a slot of this table does
    // not clap.
    for (const auto& group : chairSlotGroupList) {
        if (!group) continue;
        for (const ChairSlot& slot : group->chairSlotList)
            if (slot.chairOnThisSlot)
                if (ChairScript* chair = slot.chairOnThisSlot->getComponent<ChairScript>())
                    startRoutine(chair->GuestClap(), {engine::Ref<engine::Object>(chair)});
    }
    co_await engine::wait(2.5f);
    startRoutine(GetPaymentFromCoupleAndGuests());
    // Leaves room for the payment's flying pieces: the last is made 0.4 s in and flies for 0.2 s,
    // so they are through after about 0.6 s.
    co_await engine::wait(1.0f);
    startRoutine(FinishWedding());
}

// Two things run side by side: the money area's own CreateMoney routine, and a show of five pieces
// flying from the couple's place to that area.
engine::Routine WeddingTableScript::GetPaymentFromCoupleAndGuests() {
    MoneyAreaScript* area =
        moneyAreaWeddingTable ? moneyAreaWeddingTable->getComponent<MoneyAreaScript>() : nullptr;
    if (moneyAreaWeddingTable) moneyAreaWeddingTable->setActive(true);
    if (area) startRoutine(area->CreateMoney(10, 0.1f), {engine::Ref<engine::Object>(area)});
    for (int i = 0; i < 5; ++i) {
        if (gameManScr && gameManScr->moneyPrefab && groomAndBrideTableRef &&
            moneyAreaWeddingTable) {
            // Shown only: destroyed on arrival, it changes no total.
            engine::Entity& piece = scene().instantiate(*gameManScr->moneyPrefab, &entity());
            // The piece is a child of the table and both ends of its flight are local positions,
            // so the two markers have to be direct children of the table for the flight to line
            // up. It starts 1 above the couple's marker.
            piece.setLocalPosition(groomAndBrideTableRef->localPosition() + engine::Vec3{0, 1, 0});
            engine::Ref<engine::Entity> shown(piece);
            scene()
                .tweens()
                .moveLocal(piece, moneyAreaWeddingTable->localPosition(), 0.2f)
                .onComplete([shown] {
                    // Reaches the scene through the piece itself, so the callback does not depend
                    // on the table still being there.
                    if (shown) shown->scene().destroy(*shown);
                });
        }
        // Outside the condition, so the loop lasts 0.5 s even when no piece can be made.
        co_await engine::wait(0.1f);
    }
}

// Grows a group's pay spot to full size. An index past the list or a group without a pay spot is
// ignored, so callers need no test of their own.
void WeddingTableScript::revealPaySpot(size_t group) {
    if (group >= chairSlotGroupList.size()) return;
    if (engine::Entity* spot = paySpotOf(chairSlotGroupList[group].get()))
        scene().tweens().scale(*spot, engine::Vec3::one(), 0.2f);
}

engine::Routine WeddingTableScript::FinishWedding() {
    // Slots go by group handle and index: a group may vanish between two removals.
    for (size_t g = 0; g < chairSlotGroupList.size(); ++g)
        for (size_t s = 0;; ++s) {
            // Fetched anew on each turn, because the wait below may outlive the group or change
            // its slot list. A pointer kept across the wait could dangle.
            ChairSlotGroupScript* group = chairSlotGroupList[g].get();
            if (!group || s >= group->chairSlotList.size()) break;
            ChairSlot& slot = group->chairSlotList[s];
            // Empty slots are passed without waiting: a group with 3 chairs in 8 slots takes 0.3
            // s.
            if (!slot.chairOnThisSlot) continue;
            if (ChairScript* chair = slot.chairOnThisSlot->getComponent<ChairScript>())
                chair->DestroyChair();
            // Cleared even if the entity has no ChairScript, so the slot is free for the next
            // wedding.
            slot.clear();
            co_await engine::wait(0.1f);
        }
    showConfetti(false);
    co_await engine::wait(0.15f);
    // The room clears the couple in its own routine over 0.65 s, and this one does not wait for
    // it. isWeddingActive is thus false before the couple is gone, and the room's hasCoupleToMarry
    // refuses a start once that clearing has begun.
    if (PreparingRoomScript* r = room()) r->CleanForNewWedding();
    engine::PreferenceStore* prefs = scene().platform().prefs;
    // Runs for the first wedding on record only. It needs a preference store, since the record is
    // what keeps it from running again.
    if (prefs && prefs->getInt(keys::kFirstWeddingFinished) == 0) {
        revealPaySpot(kHiddenGroup);
        if (gameManScr && gameManScr->capacityUpgradeArea)
            if (auto* chain =
                    gameManScr->capacityUpgradeArea->getComponent<CapacityUpgradeParentScript>())
                chain->OpenCapacityUpgrade();
        if (gameManScr && gameManScr->hiringAssistantArea)
            if (auto* chain =
                    gameManScr->hiringAssistantArea->getComponent<HiringAssistantParentScript>())
                chain->OpenHiringAssistantArea();
        // Written in the same step as the openings above, with no wait between. From then on
        // onStart leaves the pay spot visible.
        prefs->setInt(keys::kFirstWeddingFinished, 1);
    }
    // Lets onUpdate offer the button again, which also needs a newly landed chair, as the loop
    // above emptied the slots.
    isWeddingActive = false;
    ++finished_;
}

// Reveals the pay spots of all groups, the hidden one included, without touching the first
// wedding's record.
void WeddingTableScript::OpenChairSlotGroupTrigger() {
    for (size_t g = 0; g < chairSlotGroupList.size(); ++g) revealPaySpot(g);
}

}  // namespace venue
