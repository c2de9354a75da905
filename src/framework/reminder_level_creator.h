#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "framework/i_level_creator.h"

namespace venue {

// What the three level creators share: the hook in which a game builds its level, which here
// only reminds the designer with a warning. Each creator stays a scene type of its own, so a
// manager's creator field takes only its own kind.
class ReminderLevelCreator : public engine::Component, public ILevelCreator {
public:
    void CreateLevel() override;

    template <class Creator>
    static void declareFields(engine::Fields<Creator>&) {}
};

}  // namespace venue
