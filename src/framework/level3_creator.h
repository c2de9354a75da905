#pragma once

#include "framework/reminder_level_creator.h"

namespace venue {

// The creator a Level3Manager asks to build its level.
class Level3Creator : public ReminderLevelCreator {};

}  // namespace venue
