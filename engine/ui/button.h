#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/method_call.h"
#include "engine/ui/pointer_target.h"

namespace engine {

// A pressable UI element. A pointer press counts when it is released over the button; headless
// runs and tests call press() directly. A press runs the handlers added in code, then the
// methods the scene binds in "onClick", each in order.
class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    std::vector<MethodCall> onClick;

    // Handlers run in the order added.
    void addPressHandler(std::function<void()> handler);
    void clearPressHandlers() { handlers_.clear(); }
    size_t pressHandlerCount() const { return handlers_.size(); }

    // Runs the press handlers when the button is interactable and active; tells whether it did.
    bool press();

    void pointerDown(Vec2) override {}
    void pointerUp(Vec2, bool over) override;

    static void declareFields(Fields<Button>& f);

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace engine
