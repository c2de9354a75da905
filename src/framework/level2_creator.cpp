/*
 * Builds nothing: CreateLevel only logs the shared reminder as a warning.
 */
#include "framework/level2_creator.h"

#include "engine/core/scene.h"
#include "framework/level_content.h"

namespace venue {

void Level2Creator::CreateLevel() {
    scene().platform().log.warning(kCreateLevelReminder);
}

}  // namespace venue
