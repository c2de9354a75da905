#pragma once

#include "framework/reminder_level_creator.h"

namespace venue {

// The creator a Level2Manager asks to build its level.
class Level2Creator : public ReminderLevelCreator {};

}  // namespace venue
