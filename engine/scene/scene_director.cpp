/*
 * Holds the playing scene and replaces it with one loaded from a file. Both ways in go through
 * loadInto: open keeps the new scene only if that succeeds, while applyRequestedLoad tries the
 * file in a temporary scene before it gives up the old one.
 */
#include "engine/scene/scene_director.h"

#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"

namespace engine {

SceneDirector::SceneDirector(Platform& platform, const ComponentRegistry& registry,
                             const ContentLibrary& library, Check check)
    : platform_(platform), registry_(registry), library_(library), check_(std::move(check)) {}

// Defined here because destroying the unique_ptr needs the complete Scene type, which the header
// only declares.
SceneDirector::~SceneDirector() = default;

void SceneDirector::setBuildList(BuildList list) {
    buildList_ = std::move(list);
    platform_.scenes.setBuildList(buildList_.names());
}

Status SceneDirector::loadInto(Scene& scene, const std::string& path) const {
    Status loaded = SceneLoader::load(path, scene, registry_, library_);
    // The extra check sees only a scene that loaded, and its failure counts as a load failure.
    if (loaded.ok() && check_) return check_(scene, path);
    return loaded;
}

Status SceneDirector::open(const std::string& path) {
    auto scene = std::make_unique<Scene>(platform_);
    Status loaded = loadInto(*scene, path);
    if (!loaded.ok()) return loaded;
    // A file outside the build list plays under its own name but cannot be reloaded.
    scene_ = std::move(scene);
    scenePath_ = path;
    platform_.scenes.setActiveScene(scene_->name());
    return loaded;
}

bool SceneDirector::applyRequestedLoad() {
    const std::optional<int> index = platform_.scenes.takeRequest();
    // The request is already taken, so a bad index is dropped: with 3 scenes, only 0 to 2 go on.
    if (!index || *index < 0 || *index >= static_cast<int>(buildList_.scenes.size())) return false;
    const BuildList::Entry& entry = buildList_.scenes[*index];
    {
        Scene check(platform_);
        if (Status r = loadInto(check, entry.path); !r.ok()) {
            platform_.log.warning("cannot load scene \"" + entry.name + "\": " + r.message());
            return false;
        }
    }
    scene_.reset();
    platform_.scenes.takeRequest();  // asked for during the teardown: that scene is gone
    scene_ = std::make_unique<Scene>(platform_);
    if (Status r = loadInto(*scene_, entry.path); !r.ok())
        platform_.log.warning("cannot load scene \"" + entry.name + "\": " + r.message());
    // Replaces the name that the load took from the file. Name, path and active scene are set
    // before start(), so code that runs there finds them up to date.
    scene_->setName(entry.name);
    scenePath_ = entry.path;
    platform_.scenes.setActiveScene(entry.name);
    ++loadCount_;
    scene_->start();
    return true;
}

}  // namespace engine
