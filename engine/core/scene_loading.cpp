/*
 * Checks load requests against the build list and holds the index of the latest accepted one until
 * takeRequest() collects it.
 */
#include "engine/core/scene_loading.h"

namespace engine {

int SceneLoading::indexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

Status SceneLoading::loadScene(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0)
        return Status::failure("cannot load scene \"" + name + "\": it is not in the build list");
    requested_ = index;
    return Status::success();
}

Status SceneLoading::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        // activeSceneBuildIndex() gives -1 for an active scene outside the list, so a reload asked
        // for by that index gets a message naming the scene instead of a bare number.
        if (buildIndex == -1 && !active_.empty() && indexOf(active_) < 0)
            return Status::failure("cannot reload scene \"" + active_ +
                                   "\": it is not in the build list");
        return Status::failure("cannot load the scene at build index " +
                               std::to_string(buildIndex) + ": the build list holds " +
                               std::to_string(sceneCount()) + " scenes");
    }
    requested_ = buildIndex;
    return Status::success();
}

std::optional<int> SceneLoading::takeRequest() {
    std::optional<int> r = requested_;
    // Cleared as it is handed over, so one request cannot be carried out twice.
    requested_.reset();
    return r;
}

}  // namespace engine
