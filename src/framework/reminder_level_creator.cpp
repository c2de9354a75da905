/*
 * Answers a request to build a level with a logged warning and creates nothing.
 */
#include "framework/reminder_level_creator.h"

#include "engine/core/scene.h"
#include "framework/level_content.h"

namespace venue {

void ReminderLevelCreator::CreateLevel() {
    scene().platform().log.warning(kCreateLevelReminder);
}

}  // namespace venue
