#include "engine/ui/button.h"

namespace engine {

void Button::addPressHandler(std::function<void()> handler) {
    if (handler) handlers_.push_back(std::move(handler));
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    const auto handlers = handlers_;  // a handler may add or clear handlers
    for (const auto& h : handlers) h();
    return true;
}

void Button::pointerUp(Vec2, bool over) {
    if (over) press();
}

void Button::declareFields(Fields<Button>& f) {
    f.add("interactable", &Button::interactable);
}

}  // namespace engine
