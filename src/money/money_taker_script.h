#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace venue {

// A trigger volume of the character that catches loose money pieces (tag "Money") and hands
// them to the character's money stack.
class MoneyTakerScript : public engine::Component {
public:
    static void declareFields(engine::Fields<MoneyTakerScript>&) {}
    void onContactEnter(engine::Collider& other) override;
};

}  // namespace venue
