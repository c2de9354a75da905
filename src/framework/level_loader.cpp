#include "framework/level_loader.h"

#include "framework/save_system.h"

namespace venue {

void LevelLoader::onCreate() {
    registerInstance();
    if (preventLoadOnAwake) return;
    const std::optional<std::string> name = chosenScene();
    if (!name) return;
    engine::SceneLoading& scenes = scene().platform().scenes;
    if (*name == scenes.activeSceneName()) {
        scene().platform().log.warning("LevelLoader: scene \"" + *name +
                                       "\" is the one playing; loading it at creation would "
                                       "reload it for ever, so nothing is loaded");
        return;
    }
    scenes.loadScene(*name);
}

void LevelLoader::LoadSaveFile() {
    if (const std::optional<std::string> name = chosenScene())
        scene().platform().scenes.loadScene(*name);
}

int LevelLoader::GetActiveSceneCount() const {
    int count = 0;
    if (sceneActiveStatus)
        for (bool active : sceneActiveStatus->items) count += active ? 1 : 0;
    return count;
}

std::optional<std::string> LevelLoader::chosenScene() const {
    engine::Log& log = scene().platform().log;
    const int n = GetActiveSceneCount();
    if (!sceneNames || n == 0) {
        log.warning(
            "LevelLoader: no active scene to load (sceneNames and sceneActiveStatus "
            "need at least one active entry)");
        return std::nullopt;
    }
    const SaveSystem* save = SaveSystem::Instance(scene());
    const int level = save ? save->currentLevel : 1;
    const int k = ((level % n) + n) % n;
    size_t i = 0;
    for (int j = 0; j < k && j < static_cast<int>(sceneActiveStatus->items.size()); ++j)
        i += sceneActiveStatus->items[static_cast<size_t>(j)] ? 1 : 0;
    if (i >= sceneNames->items.size()) {
        log.warning("LevelLoader: sceneNames has no entry at position " + std::to_string(i));
        return std::nullopt;
    }
    return sceneNames->items[i];
}

}  // namespace venue
