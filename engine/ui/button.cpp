/*
 * Turns a release over the button into one run of its handlers and bound calls, if it is
 * interactable and active.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::addPressHandler(std::function<void()> handler) {
    if (handler) handlers_.push_back(std::move(handler));
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    const auto handlers = handlers_;  // a handler may add or clear handlers
    for (const auto& h : handlers) h();
    // Copied after the handlers have run, so their changes to onClick count for this press.
    const auto calls = onClick;
    for (const MethodCall& call : calls) call();
    return true;
}

void Button::pointerUp(Vec2, bool over) {
    if (over) press();
}

void Button::declareFields(Fields<Button>& f) {
    f.add("interactable", &Button::interactable).add("onClick", &Button::onClick);
}

}  // namespace engine
