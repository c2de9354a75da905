/*
 * Forwards a component's requests to its entity's scene: routines, the frame step and changes of
 * the enabled flag all go through scene(). That dereferences entity_, so the component must be
 * attached first; setEnabled alone checks for null.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const {
    return entity_->scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so isActiveAndEnabled() already gives the new answer during
    // enableChanged.
    enabled_ = enabled;
    if (entity_) scene().enableChanged(*this);  // not yet attached: the flag is all there is
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && entity_->activeInHierarchy();
}

float Component::deltaTime() const {
    return scene().deltaTime();
}

void Component::startRoutine(Routine routine) {
    scene().routines().start(std::move(routine), *this);
}

void Component::startRoutine(Routine routine, std::vector<Ref<Object>> touches) {
    scene().routines().start(std::move(routine), *this, std::move(touches));
}

void Component::stopAllRoutines() {
    scene().routines().stopAll(*this);
}

namespace {
// Takes `fn` by value so that the coroutine frame owns it through the wait; a reference would
// dangle once invokeAfter returned.
Routine delayedCall(float delay, std::function<void()> fn) {
    co_await wait(delay);
    fn();
}
}  // namespace

void Component::invokeAfter(float delay, std::function<void()> fn) {
    startRoutine(delayedCall(delay, std::move(fn)));
}

}  // namespace engine
