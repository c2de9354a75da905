#include "tutorial/tutorial_manager.h"

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"

namespace venue {
namespace {
constexpr float kBobHeight = 0.5f;
constexpr float kBobSeconds = 0.5f;
}  // namespace

void TutorialManager::declareFields(engine::Fields<TutorialManager>& f) {
    f.add("tutorialArrowList", &TutorialManager::tutorialArrowList);
}

bool TutorialManager::isRunning(const TutorialManager* manager) {
    return manager && manager->entity().activeInHierarchy();
}

void TutorialManager::onStart() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    if (prefs.getInt(keys::kIsTutorialCompleted) != 0) {
        entity().setActive(false);
        return;
    }
    if (tutorialArrowList.empty())
        entity().setActive(false);  // nothing to show: over as soon as it starts
    else
        showArrow();
    prefs.setInt(keys::kIsTutorialCompleted, 1);
}

void TutorialManager::PassToOtherArrow() {
    const int count = static_cast<int>(tutorialArrowList.size());
    if (arrowCursor >= count) return;  // already past the last arrow
    if (engine::Entity* arrow = tutorialArrowList[arrowCursor].get()) {
        arrow->setActive(false);
        scene().tweens().killAll(*arrow);  // its bob would run on unseen for ever
    }
    ++arrowCursor;
    if (arrowCursor == count) {
        entity().setActive(false);
        return;
    }
    showArrow();
}

// Shows the arrow at the cursor, bobbing up and down for ever.
void TutorialManager::showArrow() {
    engine::Entity* arrow = tutorialArrowList[arrowCursor].get();
    if (!arrow) return;
    arrow->setActive(true);
    engine::Vec3 top = arrow->localPosition();
    top.y += kBobHeight;
    scene()
        .tweens()
        .moveLocal(*arrow, top, kBobSeconds)
        .setEase(engine::Ease::InOutSine)
        .pingPong();
}

}  // namespace venue
