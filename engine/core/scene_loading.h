#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// Loading another scene, as components ask for it (a level's next and restart buttons, a boot
// scene's loader). The application keeps the build list (the scenes that can be loaded, by name
// and by build index) and the active scene up to date, and carries out a requested load at the
// end of the frame: the playing scene is torn down before the requested one is created.
// - A name that is not in the build list, an index outside it, or asking for the active scene's
//   index while that scene is not in the list, is refused, saying which scene and why; nothing
//   is requested and the scene stays. The caller reports it (the log's warning, as a rule).
// - Several requests in one frame: the last one is carried out.
class SceneLoading {
public:
    // Requests: ok when accepted.
    Status loadScene(const std::string& name);
    Status loadScene(int buildIndex);

    // The scene playing now: its name, and its place in the build list (-1 when not in it).
    const std::string& activeSceneName() const { return active_; }
    int activeSceneBuildIndex() const { return indexOf(active_); }
    int sceneCount() const { return static_cast<int>(names_.size()); }
    // Build index of a scene name, -1 when not in the list.
    int indexOf(const std::string& name) const;

    // For the application.
    void setBuildList(std::vector<std::string> names) { names_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return names_; }
    void setActiveScene(std::string name) { active_ = std::move(name); }
    bool requested() const { return requested_.has_value(); }
    // The build index of the requested scene, once; nullopt when none was requested.
    std::optional<int> takeRequest();

private:
    std::vector<std::string> names_;
    std::string active_;
    std::optional<int> requested_;
};

}  // namespace engine
