/*
 * Loads the scene that the saved level number selects, either on its own at creation or when
 * LoadSaveFile is called. Both paths go through chosenScene, which returns a name or a failure and
 * logs nothing itself. The callers turn that failure, or a refused load, into a warning, so the
 * current scene simply keeps running.
 */
#include "framework/level_loader.h"

#include "framework/save_system.h"

namespace venue {

void LevelLoader::onCreate() {
    // Registration comes before the early return, so the instance can be found even when
    // preventLoadOnAwake is set.
    registerInstance();
    if (preventLoadOnAwake) return;
    const engine::Result<std::string> name = chosenScene();
    if (!name) {
        scene().platform().log.warning(name.message());
        return;
    }
    engine::SceneLoading& scenes = scene().platform().scenes;
    if (*name == scenes.activeSceneName()) {
        scene().platform().log.warning("LevelLoader: scene \"" + *name +
                                       "\" is the one playing; loading it at creation would "
                                       "reload it for ever, so nothing is loaded");
        return;
    }
    if (const engine::Status loading = scenes.loadScene(*name); !loading)
        scene().platform().log.warning(loading.message());
}

// Unlike onCreate, this makes no comparison with the scene now playing, so a call can load that
// same scene again.
void LevelLoader::LoadSaveFile() {
    const engine::Result<std::string> name = chosenScene();
    const engine::Status loading =
        name ? scene().platform().scenes.loadScene(*name) : name.status();
    if (!loading) scene().platform().log.warning(loading.message());
}

int LevelLoader::GetActiveSceneCount() const {
    int count = 0;
    if (sceneActiveStatus)
        for (bool active : sceneActiveStatus->items) count += active ? 1 : 0;
    return count;
}

engine::Result<std::string> LevelLoader::chosenScene() const {
    const int n = GetActiveSceneCount();
    // A missing sceneActiveStatus also counts as n == 0, so the modulo and the dereference below
    // need no checks of their own.
    if (!sceneNames || n == 0)
        return engine::Status::failure(
            "LevelLoader: no active scene to load (sceneNames and sceneActiveStatus "
            "need at least one active entry)");
    const SaveSystem* save = SaveSystem::Instance(scene());
    const int level = save ? save->currentLevel : 1;
    // The second modulo folds a negative remainder back into range: level -1 with n = 3 gives -1,
    // then 2, then 2.
    const int k = ((level % n) + n) % n;
    size_t i = 0;
    for (int j = 0; j < k && j < static_cast<int>(sceneActiveStatus->items.size()); ++j)
        i += sceneActiveStatus->items[static_cast<size_t>(j)] ? 1 : 0;
    if (i >= sceneNames->items.size())
        return engine::Status::failure("LevelLoader: sceneNames has no entry at position " +
                                       std::to_string(i));
    return sceneNames->items[i];
}

}  // namespace venue
