/*
 * Writes 0 to five progress keys when the component starts, which reads the same as if those keys
 * had never been stored.
 */
#include "persistence/delete_preference_keys.h"

#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"

namespace venue {

void DeletePreferenceKeys::onStart() {
    engine::PreferenceStore& prefs = *scene().platform().prefs;
    for (const char* key :
         {keys::kFirstWeddingFinished, keys::kIsTutorialStackFinished, keys::kCapacityUpgradeLevel,
          keys::kHiredAssistantLevel, keys::kIsTutorialCompleted})
        prefs.setInt(key, 0);
}

}  // namespace venue
