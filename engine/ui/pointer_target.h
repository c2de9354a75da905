#pragma once

#include "engine/math/vec2.h"

namespace engine {

// A UI component that takes pointer input (buttons, input areas, the joystick). The pointer
// router sends it a press that begins over it, every held frame after, and the release.
// Points are in the units of the canvas it lies on.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void pointerDown(Vec2 canvasPoint) = 0;
    virtual void pointerDrag(Vec2 /*canvasPoint*/) {}
    // `over`: the release happened over this same target.
    virtual void pointerUp(Vec2 canvasPoint, bool over) = 0;
};

}  // namespace engine
