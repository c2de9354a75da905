#pragma once

#include "framework/reminder_level_creator.h"

namespace venue {

// The creator a LevelManager asks to build its level.
class LevelCreator : public ReminderLevelCreator {};

}  // namespace venue
