/*
 * Turns each paid hiring step into an assistant, and re-creates the assistants of earlier runs at
 * start. The stored level ties the two together: a purchase raises it, and onStart() derives from
 * it both the step to show and how many assistants to create. onCreate() has to make the level
 * valid before either reads it. hiringControl spans a whole step change, from the purchase until
 * the next step has grown, so one payment cannot move the chain twice.
 */
#include "unlockables/hiring_assistant_parent_script.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "unlockables/chain_steps.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {

void HiringAssistantParentScript::declareFields(engine::Fields<HiringAssistantParentScript>& f) {
    f.add("HiringAssistantUnlockableList",
          &HiringAssistantParentScript::HiringAssistantUnlockableList)
        .add("assistantInstanstiatePositionRef",
             &HiringAssistantParentScript::assistantInstanstiatePositionRef);
}

engine::Entity* HiringAssistantParentScript::stepAt(int level) const {
    return chain::stepAt(HiringAssistantUnlockableList, level);
}

// Entries are not erased when an assistant goes away; its reference then tests false and is not
// counted.
int HiringAssistantParentScript::hiredCount() const {
    return static_cast<int>(
        std::count_if(hired_.begin(), hired_.end(),
                      [](const engine::Ref<engine::Entity>& a) { return static_cast<bool>(a); }));
}

engine::Status HiringAssistantParentScript::checkReferences() const {
    if (!assistantInstanstiatePositionRef && !HiringAssistantUnlockableList.empty())
        return fieldFault("assistantInstanstiatePositionRef", "hired assistants need a place");
    return chain::checkSteps(HiringAssistantUnlockableList, "HiringAssistantUnlockableList",
                             &UnlockableContentScript::isHiringAssistant, "hiring");
}

void HiringAssistantParentScript::onCreate() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    // At level 0 a purchase would hide no step and hire nobody, so a fresh store starts at 1.
    if (prefs.getInt(keys::kHiredAssistantLevel) == 0) prefs.setInt(keys::kHiredAssistantLevel, 1);
}

void HiringAssistantParentScript::onStart() {
    gameManScr = findGameManager(*this);
    // Comes before the early return, so the steps' records are restored even while the area stays
    // hidden.
    chain::restoreAll(HiringAssistantUnlockableList);
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    if (prefs.getInt(keys::kFirstWeddingFinished) == 0) {
        // Nobody can have been hired before the area opened.
        scaleTemp = chain::hideArea(entity());
        hidden_ = true;
        return;
    }
    const int level =
        chain::showStoredLevel(HiringAssistantUnlockableList, prefs, keys::kHiredAssistantLevel);
    // Level 3 means steps 1 and 2 are bought: i takes 0 and 1, placing templates 0 and 1 at x
    // offsets 0 and 1. Level 1 hires nobody.
    for (int i = 0; i + 2 <= level; ++i)
        hire(static_cast<size_t>(i), {static_cast<float>(i), 0, 0});
}

void HiringAssistantParentScript::hire(size_t index, engine::Vec3 offset) {
    if (!gameManScr || !assistantInstanstiatePositionRef) return;
    const std::vector<engine::TemplateRef>& templates = gameManScr->assistantList;
    if (index >= templates.size() || !templates[index]) return;
    const engine::Entity& mark = *assistantInstanstiatePositionRef;
    hired_.emplace_back(
        scene().instantiate(*templates[index], mark.position() + offset, mark.rotation(), nullptr));
}

void HiringAssistantParentScript::IncreaseHiredAssistantLevel() {
    if (hiringControl) return;
    hiringControl = true;
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    const int level = prefs.getInt(keys::kHiredAssistantLevel);
    if (engine::Entity* bought = stepAt(level)) chain::hideStep(*bought);
    if (level >= 1) hire(static_cast<size_t>(level - 1), engine::Vec3::zero());
    // Stored before the next step grows, because growNextStep() reads the key at its end. Buying
    // at level 2 creates template 1 at the mark itself, stores 3 and grows step 3.
    prefs.setInt(keys::kHiredAssistantLevel, level + 1);
    const size_t templates = gameManScr ? gameManScr->assistantList.size() : 0;
    // With two templates, buying step 2 gives 2 < 3 and ends the chain even if a third step is
    // listed; hiringControl then stays set, so later calls are ignored.
    engine::Entity* next = stepAt(level + 1);
    // Every template hired, or no step left to show: the chain is finished.
    if (templates < static_cast<size_t>(level + 1) || !next) return;
    chain::growNextStep(*next, engine::Ref<engine::Component>(this), HiringAssistantUnlockableList,
                        keys::kHiredAssistantLevel, hiringControl);
}

void HiringAssistantParentScript::OpenHiringAssistantArea() {
    if (!hidden_) return;  // nothing was hidden, so there is no scale to give back
    hidden_ = false;
    chain::openArea(entity(), scaleTemp);
}

}  // namespace venue
