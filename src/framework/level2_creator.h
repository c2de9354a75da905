#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "framework/i_level_creator.h"

namespace venue {

// Where a game builds its level; here it only reminds the designer, with a warning.
class Level2Creator : public engine::Component, public ILevelCreator {
public:
    void CreateLevel() override;
    static void declareFields(engine::Fields<Level2Creator>&) {}
};

}  // namespace venue
