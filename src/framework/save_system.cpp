/*
 * Holds level progress in memory and writes it through to the scene's preference store. onCreate
 * has to run before the first completion, because LevelCompleted indexes the vector that onCreate
 * fills. The handler is attached to the GameFlowActions hub in onEnable and detached in onDisable.
 * Loading, storing and resetting build the per-type keys with the same helper, so they address the
 * same entries.
 */
#include "framework/save_system.h"

#include "engine/storage/preference_store.h"
#include "framework/game_flow_actions.h"
#include "framework/preference_key_constants.h"

namespace venue {
namespace {

std::string typeKey(int type) {
    return PreferenceKeyConstants::GAME_TYPE_KEY + std::to_string(type);
}

}  // namespace

void SaveSystem::onCreate() {
    registerInstance();
    // Cleared first so that an entry's index stays equal to its level type number.
    currentLevelsForEachGameType.clear();
    for (int type = 0; type < kLevelTypeCount; ++type)
        currentLevelsForEachGameType.push_back(readLevelKey(typeKey(type)));
    currentLevel = readLevelKey(PreferenceKeyConstants::CURRENT_LEVEL_KEY);
}

int SaveSystem::readLevelKey(const std::string& key) const {
    const int value = scene().platform().prefs->getInt(key, 1);
    if (value >= 1) return value;
    // Only the returned number is corrected; the stored entry stays as it is until a completion
    // overwrites it.
    scene().platform().log.warning("SaveSystem: the stored " + key + " = " + std::to_string(value) +
                                   " lies before the first level; read as 1");
    return 1;
}

void SaveSystem::onEnable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelCompleted.add(*this, &SaveSystem::LevelCompleted);
}

void SaveSystem::onDisable() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()))
        hub->onLevelCompleted.remove(*this, &SaveSystem::LevelCompleted);
}

void SaveSystem::LevelCompleted(LevelType levelType) {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    levelCountIncreased = true;
    currentLevel = currentLevel + 1;
    const int type = levelTypeValue(levelType);
    // The vector is not advanced here. With a counter of 4 and an overall level of 7 at creation,
    // two completions store 5 and again 5 for the type, but 8 and then 9 for the overall level.
    const int counter = currentLevelsForEachGameType[static_cast<size_t>(type)];
    prefs.setInt(typeKey(type), counter + 1);
    prefs.setInt(PreferenceKeyConstants::CURRENT_LEVEL_KEY, currentLevel);
    (void)prefs.flush();  // a failed write warns by itself
}

void SaveSystem::onQuit() {
    if (!resetSaveFile) return;
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    for (int type = 0; type < kLevelTypeCount; ++type) prefs.deleteKey(typeKey(type));
    prefs.deleteKey(PreferenceKeyConstants::CURRENT_LEVEL_KEY);
    (void)prefs.flush();  // a failed write warns by itself
    scene().platform().log.info("Reset save file successful!");
}

}  // namespace venue
