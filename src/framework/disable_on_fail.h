#pragma once

#include "framework/hide_on_notification.h"

namespace venue {

// Hides its own entity on a failure; listens only while enabled.
class DisableOnFail : public HideOnNotification<> {
public:
    DisableOnFail() : HideOnNotification(&GameFlowActions::onLevelFailed) {}
};

}  // namespace venue
