/*
 * Runs a chain of capacity purchases whose position is a level kept in the preference store. At
 * start the steps are restored, the whole area is hidden if no first wedding has finished, and the
 * step for the stored level is shown. Each purchase then hides the bought step, stores the next
 * level and grows the next step, through helpers in the chain namespace.
 */
#include "unlockables/capacity_upgrade_parent_script.h"

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "unlockables/chain_steps.h"
#include "unlockables/unlockable_content_script.h"

namespace venue {

void CapacityUpgradeParentScript::declareFields(engine::Fields<CapacityUpgradeParentScript>& f) {
    f.add("CapacityUpgradeUnlockableList",
          &CapacityUpgradeParentScript::CapacityUpgradeUnlockableList);
}

engine::Entity* CapacityUpgradeParentScript::stepAt(int level) const {
    return chain::stepAt(CapacityUpgradeUnlockableList, level);
}

engine::Status CapacityUpgradeParentScript::checkReferences() const {
    return chain::checkSteps(CapacityUpgradeUnlockableList, "CapacityUpgradeUnlockableList",
                             &UnlockableContentScript::isCapacityUpgrade, "capacity-upgrade");
}

void CapacityUpgradeParentScript::onCreate() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    // Levels count from 1, so a stored 0 is raised before the chain uses it.
    if (prefs.getInt(keys::kCapacityUpgradeLevel) == 0)
        prefs.setInt(keys::kCapacityUpgradeLevel, 1);
}

void CapacityUpgradeParentScript::onStart() {
    chain::restoreAll(CapacityUpgradeUnlockableList);
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    if (prefs.getInt(keys::kFirstWeddingFinished) == 0) {
        scaleTemp = chain::hideArea(entity());
        hidden_ = true;
    }
    chain::showStoredLevel(CapacityUpgradeUnlockableList, prefs, keys::kCapacityUpgradeLevel);
}

void CapacityUpgradeParentScript::IncreaseCapacityUpgradeLevel() {
    // Ignores a report that arrives while an earlier one is being handled, which would otherwise
    // skip a level.
    if (increasingControl) return;
    increasingControl = true;
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    const int level = prefs.getInt(keys::kCapacityUpgradeLevel);
    if (engine::Entity* bought = stepAt(level)) chain::hideStep(*bought);
    // Stored before the next step grows, so the level does not depend on the growth finishing.
    // With level 2, step 2 is hidden, 3 is stored and step 3 grows.
    prefs.setInt(keys::kCapacityUpgradeLevel, level + 1);
    engine::Entity* next = stepAt(level + 1);
    if (!next) return;  // the chain is finished; no further purchase is taken
    chain::growNextStep(*next, engine::Ref<engine::Component>(this), CapacityUpgradeUnlockableList,
                        keys::kCapacityUpgradeLevel, increasingControl);
}

void CapacityUpgradeParentScript::OpenCapacityUpgrade() {
    if (!hidden_) return;  // nothing was hidden, so there is no scale to give back
    hidden_ = false;
    chain::openArea(entity(), scaleTemp);
}

}  // namespace venue
