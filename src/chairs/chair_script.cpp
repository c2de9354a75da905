/*
 * Takes a chair from its landing to its removal. Each update first shows the landing mark, then
 * fills the wait bar and seats one guest, and currentGuest being set is what stops the filling
 * afterwards. GuestClap and DestroyChair run only when called; the first plays on the seated guest
 * and swaps the intact model for the broken one, the second pays out a money piece and removes the
 * chair.
 */
#include "chairs/chair_script.h"

#include "chairs/camera_facing.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"

namespace venue {
namespace {
constexpr int kPoppedMoneyLayer = 8;
}

void ChairScript::declareFields(engine::Fields<ChairScript>& f) {
    f.add("guestRef", &ChairScript::guestRef)
        .add("chairMesh", &ChairScript::chairMesh)
        .add("chairDetach", &ChairScript::chairDetach)
        .add("chairCanvas", &ChairScript::chairCanvas)
        .add("landedMark", &ChairScript::landedMark)
        .add("seatedMark", &ChairScript::seatedMark)
        .add("chairFillBarFiller", &ChairScript::chairFillBarFiller);
}

void ChairScript::onCreate() {
    gameManScr = findGameManager(*this);
    if (chairDetach) chairDetach->setActive(false);
    if (landedMark) landedMark->setActive(false);
    if (seatedMark) seatedMark->setActive(false);
}

void ChairScript::faceCamera() {
    if (chairCanvas) canvasFacing_.turn(scene(), {chairCanvas->child(0), chairCanvas->child(1)});
}

void ChairScript::onUpdate() {
    // Comes before the variant test below, so the mark also appears where follower guests are in
    // use.
    if (isPlacedToChairSlot && landedMark && !landedMark->activeSelf()) landedMark->setActive(true);
    // CreateGuest dereferences gameManScr untested and relies on this return.
    if (!isPlacedToChairSlot || !gameManScr || gameManScr->cpiFollowerGuests) return;
    // The wait bar shows until a guest sits; switched only when that changes.
    if (chairCanvas) chairCanvas->setActive(!currentGuest);
    faceCamera();
    if (currentGuest) return;
    // At 0.5 per second the bar takes two seconds. A step may overshoot: 0.9 with a frame of 0.25
    // s gives 1.025, and the guest comes on the next update, after the value is set back to 1.
    if (chairGuestFillBar < 1) {
        chairGuestFillBar += 0.5f * deltaTime();
        if (chairFillBarFiller) chairFillBarFiller->setFillAmount(chairGuestFillBar);
        return;
    }
    chairGuestFillBar = 1;
    CreateGuest();
}

void ChairScript::CreateGuest() {
    const auto& guests = gameManScr->guestPrefabList;
    if (guests.empty() || !guestRef) return;  // refused at load; kept safe all the same
    const int index = scene().platform().random.range(0, static_cast<int>(guests.size()));
    // An unset entry seats nobody; the bar stays full, so the next update draws again.
    if (!guests[index]) return;
    // The guest becomes a sibling of guestRef and so takes over its local position and scale
    // unchanged.
    engine::Entity& guest = scene().instantiate(*guests[index], guestRef->parent());
    guest.setLocalPosition(guestRef->localPosition());
    guest.setLocalScale(guestRef->localScale());
    if (engine::Animator* animator = guest.getComponent<engine::Animator>())
        animator->setTrigger("sit");
    currentGuest = engine::Ref<engine::Entity>(guest);
    if (seatedMark) seatedMark->setActive(true);
}

engine::Routine ChairScript::GuestClap() {
    if (!currentGuest) co_return;
    if (auto* animator = currentGuest->getComponent<engine::Animator>())
        animator->setTrigger("clap");
    co_await engine::wait(1.75f);
    const bool first = scene().platform().random.range(0, 2) == 0;
    // Asked again because the guest may have been destroyed during the wait.
    if (currentGuest)
        if (auto* animator = currentGuest->getComponent<engine::Animator>())
            animator->setTrigger(first ? "fall1" : "fall2");
    co_await engine::wait(0.15f);
    // The break comes 1.9 s after the clap starts, 0.15 s into the fall.
    if (chairMesh) chairMesh->setActive(false);
    if (!chairDetach) co_return;
    chairDetach->setActive(true);
    for (size_t i = 0; i < chairDetach->childCount(); ++i)
        if (auto* body = chairDetach->child(i)->getComponent<engine::Rigidbody>())
            body->useGravity = true;
}

void ChairScript::DestroyChair() {
    PaidMoney(1);
    // The callback holds a reference instead of `this`, so a chair destroyed before the tween ends
    // is simply skipped.
    engine::Ref<engine::Entity> chair(&entity());
    scene().tweens().scale(entity(), engine::Vec3::zero(), 0.1f).onComplete([chair] {
        if (chair) chair->scene().destroy(*chair);  // with everything under it, the guest too
    });
}

void ChairScript::PaidMoney(int count) {
    if (count <= 0 || !gameManScr || !gameManScr->moneyPrefab) return;
    engine::Random& random = scene().platform().random;
    for (int i = 0; i < count; ++i) {
        const engine::EntityTemplate& money = *gameManScr->moneyPrefab;
        engine::Entity& piece = scene().instantiate(money);  // the template's own rotation
        piece.setPosition(entity().position());
        piece.addComponent<engine::Rigidbody>();
        piece.addComponent<engine::BoxCollider>().size = {0.9f, 0.24f, 0.48f};
        piece.setTag("Money");
        piece.setLayer(kPoppedMoneyLayer);
        // The upward part is fixed at 1, while the sideways spread reaches 2 along x but only 0.5
        // along z.
        const float x = random.range(-2.0f, 2.0f);
        const float z = random.range(-0.5f, 0.5f);
        piece.getComponent<engine::Rigidbody>()->addImpulse({x, 1, z});
    }
}

}  // namespace venue
