/*
 * Plays the kiss as a routine: Kiss starts it, the figures are tweened to the local pose of their
 * markers, and the animators are switched after a wait.
 */
#include "wedding/groom_and_bride_script.h"

#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace venue {

void GroomAndBrideScript::declareFields(engine::Fields<GroomAndBrideScript>& f) {
    f.add("bride", &GroomAndBrideScript::bride)
        .add("groom", &GroomAndBrideScript::groom)
        .add("brideKissRef", &GroomAndBrideScript::brideKissRef)
        .add("groomKissRef", &GroomAndBrideScript::groomKissRef);
}

void GroomAndBrideScript::onCreate() {
    gameManScr = findGameManager(*this);
}

void GroomAndBrideScript::Kiss() {
    startRoutine(kissCoroutine());
}

engine::Routine GroomAndBrideScript::kissCoroutine() {
    auto& tweens = scene().tweens();
    // A figure without a marker stays where it is but still gets the animation below. Local values
    // match only if marker and figure share a parent.
    for (auto [figure, pose] : {std::pair{bride, brideKissRef}, std::pair{groom, groomKissRef}})
        if (figure && pose) {
            tweens.moveLocal(*figure, pose->localPosition(), 0.25f);
            tweens.rotateLocal(*figure, pose->localEulerAngles(), 0.25f);
        }
    // Outlasts the 0.25 s tweens by 0.05 s, so the animation starts on figures that stand still.
    co_await engine::wait(0.3f);
    for (const auto& figure : {bride, groom})
        if (figure)
            if (auto* animator = figure->getComponent<engine::Animator>())
                animator->setBool("kiss", true);
}

}  // namespace venue
