/*
 * Builds nothing: CreateLevel only logs the shared reminder as a warning.
 */
#include "framework/level3_creator.h"

#include "engine/core/scene.h"
#include "framework/level_content.h"

namespace venue {

void Level3Creator::CreateLevel() {
    scene().platform().log.warning(kCreateLevelReminder);
}

}  // namespace venue
