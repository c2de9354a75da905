#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"
#include "framework/notification.h"

namespace venue {

// The hub of level notifications of one scene. Created before every other framework component
// of its scene (they subscribe to it or raise its notifications while they are created).
// LevelCompleted and LevelFailed set the scene's LevelManager flag first; a scene without a
// LevelManager (a Level2Manager or Level3Manager alone) still gets the notification.
class GameFlowActions : public NonPersistentSingleton<GameFlowActions> {
public:
    Notification<> onLevelStarted;
    Notification<> onLevelCreated;
    Notification<LevelType> onLevelCompleted;
    Notification<> onLevelFailed;

    void LevelStarted();
    void LevelCreated();
    void LevelCompleted(LevelType levelType);
    void LevelFailed();

    int executionOrder() const override { return -1000; }
    static void declareFields(engine::Fields<GameFlowActions>&) {}
};

}  // namespace venue
