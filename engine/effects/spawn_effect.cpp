/*
 * Instantiates a template per event and, on request, writes the event's rounded change into the
 * first Text found in the new instance.
 */
#include "engine/effects/spawn_effect.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace engine {

void SpawnEffect::react(const EffectEvent& event) {
    if (!spawn) return;
    // Checked before instantiating, so no instance is built without a number to show; the
    // dereference below relies on it.
    if (showChange && !event.change) return;
    const Entity& where = at ? *at : entity();
    Entity& made = scene().instantiate(*spawn, where.position() + offset, Quat());
    if (!showChange) return;
    const long change = std::lround(*event.change);
    // std::to_string supplies a minus sign itself, so only the plus is added: 9.6 gives "+10", 0
    // gives "0".
    const std::string number = (change > 0 ? "+" : "") + std::to_string(change);
    if (Text* label = made.getComponentInChildren<Text>()) label->setText(prefix + number + suffix);
}

void SpawnEffect::declareFields(Fields<SpawnEffect>& f) {
    declareEffectFields(f);
    f.add("spawn", &SpawnEffect::spawn)
        .required()
        .add("at", &SpawnEffect::at)
        .add("offset", &SpawnEffect::offset)
        .add("showChange", &SpawnEffect::showChange)
        .add("prefix", &SpawnEffect::prefix)
        .add("suffix", &SpawnEffect::suffix)
        .check([](const SpawnEffect& e) {
            if (e.spawn) return Status::success();
            return Status::failure("field \"spawn\": no template given");
        });
}

}  // namespace engine
