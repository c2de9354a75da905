/*
 * Draws a couple's everyday models, walks them to a target and swaps them for the wedding pair.
 * The swap sits in arrive, which the walk's tween reaches by itself and finishArrival reaches
 * early. Both paths share arrived_, so whichever comes second does nothing. SetTarget needs the
 * models that onCreate drew, since it sets their walking animation.
 */
#include "wedding/civil_couple_parent_script.h"

#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "wedding/preparing_room_script.h"

namespace venue {
namespace {

void setBool(const engine::Ref<engine::Entity>& e, const char* name, bool value) {
    if (e)
        if (auto* animator = e->getComponent<engine::Animator>()) animator->setBool(name, value);
}

}  // namespace

void CivilCoupleParentScript::declareFields(engine::Fields<CivilCoupleParentScript>& f) {
    f.add("menList", &CivilCoupleParentScript::menList)
        .add("womenList", &CivilCoupleParentScript::womenList)
        .add("groomBrideParent", &CivilCoupleParentScript::groomBrideParent)
        .check([](const CivilCoupleParentScript& c) {
            for (auto [list, name] :
                 {std::pair{&c.menList, "menList"}, {&c.womenList, "womenList"}}) {
                if (list->empty()) {
                    return engine::Status::failure(std::string("field \"") + name +
                                                   "\": is empty (a couple needs one)");
                }
                // The item number in the message counts from 0, so the second entry is reported as
                // item 1.
                for (size_t i = 0; i < list->size(); ++i)
                    if (!(*list)[i]) {
                        return engine::Status::failure(std::string("field \"") + name +
                                                       "\": item " + std::to_string(i) +
                                                       " is not set");
                    }
            }
            if (c.groomBrideParent) return engine::Status::success();
            return engine::Status::failure("field \"groomBrideParent\": is not set");
        });
}

void CivilCoupleParentScript::onCreate() {
    gameManScr = findGameManager(*this);
    if (menList.empty() || womenList.empty()) return;  // refused at load
    // Item 0 is switched off before the draw because the draw may pick it again and switch it back
    // on. The other items are not touched here, so they have to be inactive in the template
    // already.
    if (menList[0]) menList[0]->setActive(false);
    if (womenList[0]) womenList[0]->setActive(false);
    engine::Random& random = scene().platform().random;
    // The result indexes the list directly, so the upper bound has to be exclusive: with two men
    // the call is range(0, 2) and may give 0 or 1.
    currentMan = menList[random.range(0, static_cast<int>(menList.size()))];
    currentWoman = womenList[random.range(0, static_cast<int>(womenList.size()))];
    if (currentMan) currentMan->setActive(true);
    if (currentWoman) currentWoman->setActive(true);
}

void CivilCoupleParentScript::setWalking(bool walking) {
    setBool(currentMan, "walking", walking);
    setBool(currentWoman, "walking", walking);
}

void CivilCoupleParentScript::setPairWalking(bool walking) {
    if (!groomBrideParent) return;
    for (size_t i = 0; i < 2 && i < groomBrideParent->childCount(); ++i)
        setBool(engine::Ref<engine::Entity>(groomBrideParent->child(i)), "walk", walking);
}

void CivilCoupleParentScript::SetTarget(engine::Ref<engine::Entity> target) {
    target_ = target;
    setWalking(true);
    // Without a target no tween is made, and arrival then comes through finishArrival.
    if (!target) return;
    engine::Ref<CivilCoupleParentScript> self(this);
    // The callback tests a handle, as the couple may be destroyed before the tween ends.
    scene().tweens().move(entity(), target->position(), 3.75f).onComplete([self] {
        if (self) self->arrive();
    });
}

void CivilCoupleParentScript::finishArrival() {
    if (arrived_) return;
    // The walk's tween has to go first, or it would keep pulling the couple after it is placed on
    // the target.
    scene().tweens().killAll(entity());
    if (target_) entity().setPosition(target_->position());
    arrive();
}

void CivilCoupleParentScript::arrive() {
    if (arrived_) return;
    // Set before the swap, so a later call cannot count this couple twice in the room's label.
    arrived_ = true;
    setWalking(false);
    if (gameManScr && gameManScr->preparingRoom)
        gameManScr->preparingRoom->IncreaseCoupleCapacityForText();
    if (currentMan) currentMan->setActive(false);
    if (currentWoman) currentWoman->setActive(false);
    if (groomBrideParent) groomBrideParent->setActive(true);
    setPairWalking(true);
    engine::Vec3 euler = entity().eulerAngles();
    // A quarter turn about y on top of the walking direction: a yaw of 90 becomes 0.
    euler.y -= 90;
    entity().setEulerAngles(euler);
}

}  // namespace venue
