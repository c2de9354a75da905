#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/status.h"
#include "engine/scene/build_list.h"

namespace engine {

class ComponentRegistry;
class ContentLibrary;
class Scene;
struct Platform;

// Owns the scene that plays and carries out the loads its components request through
// Platform::scenes (SceneLoading):
// 1. the requested file is read and checked whole first; one that cannot be used is reported
//    with a warning and the playing scene goes on;
// 2. the playing scene is torn down (every onDisable and onDestroy; its per-scene singletons read
//    as empty from then on) before the new one is created — quit hooks run only at the end of
//    the run;
// 3. the new scene is loaded and started; a load it requests while starting waits for the next
//    call.
// Entities marked to survive a scene load are torn down with the rest: nothing carries them yet.
class SceneDirector {
public:
    // An extra check of a loaded scene (what the game takes for granted), run before it starts.
    using Check = std::function<Status(const Scene&, const std::string& file)>;

    SceneDirector(Platform& platform, const ComponentRegistry& registry,
                  const ContentLibrary& library, Check check = {});
    ~SceneDirector();
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    // The scenes that can be loaded by name and build index.
    void setBuildList(BuildList list);
    const BuildList& buildList() const { return buildList_; }

    // Loads the first scene, unstarted (the caller starts it).
    [[nodiscard]] Status open(const std::string& path);
    Scene& scene() const { return *scene_; }
    // The file the playing scene was loaded from (the opened one, or the last build-list entry
    // loaded), so the same scene can be loaded again.
    const std::string& scenePath() const { return scenePath_; }

    // Carries out a requested load, if any; tells whether the scene changed.
    bool applyRequestedLoad();
    // Scenes loaded after the first one.
    int loadCount() const { return loadCount_; }

private:
    Status loadInto(Scene& scene, const std::string& path) const;

    Platform& platform_;
    const ComponentRegistry& registry_;
    const ContentLibrary& library_;
    Check check_;
    BuildList buildList_;
    std::unique_ptr<Scene> scene_;
    std::string scenePath_;
    int loadCount_ = 0;
};

}  // namespace engine
