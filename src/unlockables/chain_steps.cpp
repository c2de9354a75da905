/*
 * Shows a chain of pay spots one step at a time: it finds the step to show from a stored level,
 * shrinks the bought one away and grows in the next. The functions keep no state of their own; the
 * step list and the busy flag belong to the caller, and the level lives in the preference store. A
 * caller stores the new level before growNextStep(), whose end reads it back to decide which sign
 * can be touched.
 */
#include "unlockables/chain_steps.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/storage/preference_store.h"
#include "unlockables/unlockable_content_script.h"

namespace venue::chain {
namespace {
// A bought step is gone at 0.25 s and the next starts at 0.5 s, so the two do not overlap at their
// shared place.
constexpr float kStepSeconds = 0.25f;
constexpr float kGrowDelay = 0.5f;
}  // namespace

engine::Entity* stepAt(const std::vector<engine::Ref<engine::Entity>>& steps, int level) {
    if (level < 1 || level > static_cast<int>(steps.size())) return nullptr;
    // Level 1 is index 0. The range test above also keeps level 0 from wrapping to a huge index in
    // the cast.
    return steps[static_cast<size_t>(level - 1)].get();
}

UnlockableContentScript* spotOf(engine::Entity& step) {
    UnlockableContentScript* spot = step.getComponent<UnlockableContentScript>();
    // isUnlocked() only looks at the price, which is the scene's value until the record is
    // restored.
    if (spot) spot->restore();
    return spot;
}

void restoreAll(const std::vector<engine::Ref<engine::Entity>>& steps) {
    for (const auto& step : steps)
        if (step) spotOf(*step);
}

// With steps 1 and 2 of three paid, level 1 gives 3. With all three paid it gives 4, where
// stepAt() is null and nothing shows.
int firstUnpaidLevel(const std::vector<engine::Ref<engine::Entity>>& steps, int level) {
    for (; engine::Entity* step = stepAt(steps, level); ++level) {
        UnlockableContentScript* spot = spotOf(*step);
        if (!spot || !spot->isUnlocked()) break;
    }
    return level;
}

int showStoredLevel(const std::vector<engine::Ref<engine::Entity>>& steps,
                    engine::PreferenceStore& prefs, const char* levelKey) {
    if (engine::Entity* first = stepAt(steps, 1)) first->setActive(false);
    const int stored = std::max(1, prefs.getInt(levelKey));
    const int level = firstUnpaidLevel(steps, stored);
    // Compared with the raw stored value, so that a 0 raised to 1 is written back too.
    if (level != prefs.getInt(levelKey)) prefs.setInt(levelKey, level);
    // Must follow the hiding of the first step, since at level 1 this is that same step.
    if (engine::Entity* shown = stepAt(steps, level)) shown->setActive(true);
    return level;
}

engine::Status checkSteps(const std::vector<engine::Ref<engine::Entity>>& steps,
                          const std::string& field, bool UnlockableContentScript::*flag,
                          const char* kindName) {
    if (engine::Status unset = allSet(steps, field); !unset) return unset;
    for (size_t i = 0; i < steps.size(); ++i) {
        const UnlockableContentScript* spot = steps[i]->getComponent<UnlockableContentScript>();
        if (!spot || !(spot->*flag))
            return fieldFault(field, "item " + std::to_string(i) + " (\"" + steps[i]->name() +
                                         "\") is not a " + kindName + " pay spot");
    }
    return engine::Status::success();
}

void setTouchable(engine::Entity& step, bool on) {
    UnlockableContentScript* spot = step.getComponent<UnlockableContentScript>();
    engine::Entity* sign = spot ? spot->signEntity() : nullptr;
    if (!sign) return;
    for (engine::Collider* c : sign->getComponents<engine::Collider>()) c->setEnabled(on);
}

void hideStep(engine::Entity& step) {
    setTouchable(step, false);
    engine::Ref<engine::Entity> gone(step);
    step.scene()
        .tweens()
        .scale(step, engine::Vec3::zero(), kStepSeconds)
        .setEase(engine::Ease::InOutSine)
        .onComplete([gone] {
            if (gone) gone->setActive(false);
        });
}

void growStep(engine::Entity& step, std::function<void()> done) {
    const engine::Vec3 scale = step.localScale();
    setTouchable(step, false);
    // The target scale has been read above; at zero the step can be active through the 0.5 s delay
    // without being seen.
    step.setLocalScale(engine::Vec3::zero());
    step.setActive(true);  // its pay spot now runs its own creation steps
    step.scene()
        .tweens()
        .scale(step, scale, kStepSeconds)
        .setDelay(kGrowDelay)
        .setEase(engine::Ease::InOutSine)
        .onComplete(std::move(done));
}

void growNextStep(engine::Entity& next, const engine::Ref<engine::Component>& owner,
                  const std::vector<engine::Ref<engine::Entity>>& steps, const char* levelKey,
                  bool& busy) {
    growStep(next, [owner, &steps, levelKey, &busy] {
        if (!owner) return;  // `steps` and `busy` went with it
        const int shown = owner->scene().platform().prefs->getInt(levelKey);
        if (engine::Entity* step = stepAt(steps, shown)) setTouchable(*step, true);
        busy = false;
    });
}

engine::Vec3 hideArea(engine::Entity& area) {
    const engine::Vec3 scale = area.localScale();
    // The returned scale is the only copy: hiding an area twice would give back zero.
    area.setLocalScale(engine::Vec3::zero());
    return scale;
}

void openArea(engine::Entity& area, engine::Vec3 scale) {
    area.scene().tweens().scale(area, scale, kStepSeconds).setEase(engine::Ease::InOutSine);
}

}  // namespace venue::chain
