/*
 * Registers the developer tool components by name, apart from registerGameTypes, so that a program
 * can take one set without the other.
 */
#include "tools/register_tools.h"

#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"
#include "tools/screenshot_taker.h"

namespace venue {

void registerToolTypes(engine::ComponentRegistry& registry) {
    registry.addComponent<MouseBrainScript>("MouseBrainScript");
    registry.addComponent<NavigationTest>("NavigationTest");
    registry.addComponent<ScreenshotTaker>("ScreenshotTaker");
}

}  // namespace venue
