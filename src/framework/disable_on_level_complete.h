#pragma once

#include "framework/hide_on_notification.h"
#include "framework/level_type.h"

namespace venue {

// Hides its own entity on a completion, whatever the level type; listens only while enabled.
class DisableOnLevelComplete : public HideOnNotification<LevelType> {
public:
    DisableOnLevelComplete() : HideOnNotification(&GameFlowActions::onLevelCompleted) {}
};

}  // namespace venue
