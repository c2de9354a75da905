#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/scene/fields.h"
#include "framework/level_type.h"
#include "framework/notification.h"

namespace venue {

// A separate hub for testing a game's listeners; nothing of the framework listens to it.
class TestActions : public NonPersistentSingleton<TestActions> {
public:
    Notification<LevelType> onLevelCompleted;
    Notification<> onLevelFailed;

    static void declareFields(engine::Fields<TestActions>&) {}
};

}  // namespace venue
