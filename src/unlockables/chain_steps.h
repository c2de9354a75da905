#pragma once

#include <functional>
#include <vector>

#include "core/references_set.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"

namespace engine {
class Component;
class Entity;
class PreferenceStore;
}  // namespace engine

namespace venue {

class UnlockableContentScript;

// What the two upgrade chains do alike with their steps: one pay spot shown at a time, the
// bought one shrinking away and the next growing in at the same place.
namespace chain {

// The step at a 1-based level, or null past either end of the list.
engine::Entity* stepAt(const std::vector<engine::Ref<engine::Entity>>& steps, int level);
// The pay spot of a step, its record restored.
UnlockableContentScript* spotOf(engine::Entity& step);
// Restores every step's record, shown or not, so that a step bought in an earlier run (and never
// shown again) reads as paid to whoever looks at it.
void restoreAll(const std::vector<engine::Ref<engine::Entity>>& steps);
// The first level from `level` on whose step is not paid yet: a step saved paid while its level
// was not (a crash between the two saves) is passed over. A missing step stops the search.
int firstUnpaidLevel(const std::vector<engine::Ref<engine::Entity>>& steps, int level);
// A run after the first wedding, at the second creation step: the first step (active as the
// scene has it) hides and the step of the level stored under `levelKey` shows, that level moved
// past steps saved paid and stored again if it moved. A level cleared after the first creation
// step (the key reset) counts as the first step. Returns the level shown.
int showStoredLevel(const std::vector<engine::Ref<engine::Entity>>& steps,
                    engine::PreferenceStore& prefs, const char* levelKey);
// A step list entry that is unset or not a pay spot with `flag` set.
engine::Status checkSteps(const std::vector<engine::Ref<engine::Entity>>& steps,
                          const std::string& field, bool UnlockableContentScript::*flag,
                          const char* kindName);
// Switches the trigger of the step's sign on or off.
void setTouchable(engine::Entity& step, bool on);
// The bought step: untouchable at once, shrunk away in 0.25 s, then inactive.
void hideStep(engine::Entity& step);
// The next step: untouchable, grown from nothing to its scale from 0.5 s to 0.75 s; then `done`.
void growStep(engine::Entity& step, std::function<void()> done);
// The end of a purchase both chains share: `next` grows in; once grown, if `owner` is still
// there, the step of the level then stored under `levelKey` turns touchable and `busy` clears,
// so the chain takes purchases again. `steps` and `busy` are the owner's own.
void growNextStep(engine::Entity& next, const engine::Ref<engine::Component>& owner,
                  const std::vector<engine::Ref<engine::Entity>>& steps, const char* levelKey,
                  bool& busy);
// Hides an area at creation; returns its scale to give back when it opens.
engine::Vec3 hideArea(engine::Entity& area);
// Grows a hidden area back to `scale` in 0.25 s.
void openArea(engine::Entity& area, engine::Vec3 scale);

}  // namespace chain
}  // namespace venue
