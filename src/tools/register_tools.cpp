#include "tools/register_tools.h"

#include "tools/screenshot_taker.h"

namespace venue {

void registerToolTypes(engine::ComponentRegistry& registry) {
    registry.addComponent<ScreenshotTaker>("ScreenshotTaker");
}

}  // namespace venue
