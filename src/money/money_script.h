#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace venue {

// The component of a money piece.
class MoneyScript : public engine::Component {
public:
    float moneyValue = 0;  // not read by any behaviour

    static void declareFields(engine::Fields<MoneyScript>& f) {
        f.add("moneyValue", &MoneyScript::moneyValue);
    }
};

}  // namespace venue
