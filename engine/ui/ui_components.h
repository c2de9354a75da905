#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the UI components scene files may name: Canvas, RectTransform, Text, Image,
// Slider, Button, TouchArea and Joystick.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
