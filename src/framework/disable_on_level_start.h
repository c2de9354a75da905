#pragma once

#include "framework/hide_on_notification.h"

namespace venue {

// Hides its own entity on the level's start; listens only while enabled.
class DisableOnLevelStart : public HideOnNotification<> {
public:
    DisableOnLevelStart() : HideOnNotification(&GameFlowActions::onLevelStarted) {}
};

}  // namespace venue
