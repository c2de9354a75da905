/*
 * Binds each UI class to the string under which the registry knows it, one entry per type. The
 * string is independent of the C++ class name, so renaming a class alone leaves the registered
 * name as it was.
 */
#include "engine/ui/ui_components.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_area.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.addComponent<Canvas>("Canvas");
    registry.addComponent<RectTransform>("RectTransform");
    registry.addComponent<Text>("Text");
    registry.addComponent<Image>("Image");
    registry.addComponent<Slider>("Slider");
    registry.addComponent<Button>("Button");
    registry.addComponent<TouchArea>("TouchArea");
    registry.addComponent<Joystick>("Joystick");
}

}  // namespace engine
