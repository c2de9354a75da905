/*
 * Ties an observer to one scene at a time, leaving the former one before a switch or on
 * destruction.
 */
#include "engine/core/scene_observer.h"

#include "engine/core/scene.h"

namespace engine {

SceneObserver::~SceneObserver() {
    stopWatching();
}

void SceneObserver::watch(Scene& scene) {
    if (scene_ == &scene) return;
    stopWatching();
    scene.addObserver(*this);
}

void SceneObserver::stopWatching() {
    if (scene_) scene_->removeObserver(*this);
}

}  // namespace engine
