#include "engine/core/scene_loading.h"

#include "engine/core/log.h"

namespace engine {

int SceneLoading::indexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneLoading::loadScene(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) {
        log_.warning("cannot load scene \"" + name + "\": it is not in the build list");
        return false;
    }
    requested_ = index;
    return true;
}

bool SceneLoading::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        if (buildIndex == -1 && !active_.empty() && indexOf(active_) < 0)
            log_.warning("cannot reload scene \"" + active_ + "\": it is not in the build list");
        else
            log_.warning("cannot load the scene at build index " + std::to_string(buildIndex) +
                         ": the build list holds " + std::to_string(sceneCount()) + " scenes");
        return false;
    }
    requested_ = buildIndex;
    return true;
}

std::optional<int> SceneLoading::takeRequest() {
    std::optional<int> r = requested_;
    requested_.reset();
    return r;
}

}  // namespace engine
