#pragma once

#include <string>

#include "core/boolean_list.h"
#include "core/non_persistent_singleton.h"
#include "core/string_list.h"
#include "engine/core/result.h"
#include "engine/scene/fields.h"

namespace venue {

// Turns the overall level number into the scene to load: with N active scenes, k = level mod N,
// and the scene is sceneNames[i], i being the number of true flags among the first k entries of
// sceneActiveStatus (every flag true: level L loads sceneNames[L mod N]).
// - At creation, unless preventLoadOnAwake, it loads that scene — except when it is the scene
//   already playing, which would reload itself for ever: then it loads nothing and warns.
// - No active scene, missing lists or a name missing at position i: a warning, no load.
class LevelLoader : public NonPersistentSingleton<LevelLoader> {
public:
    bool preventLoadOnAwake = false;
    engine::Ref<StringList> sceneNames;
    engine::Ref<BooleanList> sceneActiveStatus;

    void onCreate() override;
    void LoadSaveFile();

    static void declareFields(engine::Fields<LevelLoader>& f) {
        f.add("preventLoadOnAwake", &LevelLoader::preventLoadOnAwake)
            .add("sceneNames", &LevelLoader::sceneNames)
            .add("sceneActiveStatus", &LevelLoader::sceneActiveStatus)
            .method("LoadSaveFile", &LevelLoader::LoadSaveFile);
    }

private:
    int GetActiveSceneCount() const;
    // The scene the saved level picks, or why there is none (warned by the caller).
    engine::Result<std::string> chosenScene() const;
};

}  // namespace venue
