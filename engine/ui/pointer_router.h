#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/math/vec2.h"

namespace engine {

class Canvas;
class Component;
class Entity;
class PointerTarget;
class Scene;

// Delivers the platform's pointer to the UI of screen canvases, once per frame: a press goes to
// the topmost element under it that takes pointer input, drags and the release go to the
// element the press went to.
// - An element takes pointer input when its rectangle contains the point and it has an active
//   Graphic with raycastTarget set, or, having no Graphic at all, an active pointer target
//   (button, input area, joystick). Layout rectangles are tested; scale and rotation are not.
// - Topmost: the highest canvas sortingOrder, then the latest in hierarchy order (children
//   after their parent, later siblings after earlier ones), which is drawing order.
// - The press goes to the first pointer target on the hit element or above it; a hit element
//   with none swallows the press, so a raycast target blocks what lies beneath it.
// World canvases take no pointer input.
class PointerRouter : public SceneSystem {
public:
    struct Hit {
        Entity* element = nullptr;      // topmost element taking input, or null
        Component* receiver = nullptr;  // its pointer target, or null when it swallows the press
        Canvas* canvas = nullptr;       // the root canvas it lies on
        Vec2 canvasPoint;
    };

    // Routes this frame's pointer; later calls in the same frame do nothing. Canvases call it
    // from their update (so input is routed before other components read it); the frame step
    // catches frames without an updating canvas.
    void route(Scene& scene);
    void frameStep(Scene& scene, float) override { route(scene); }

    Hit hitTest(const Scene& scene, Vec2 screenPoint) const;
    // The target holding the current press, or null.
    Component* pressedComponent() const { return pressed_.get(); }

private:
    PointerTarget* pressedTarget();
    void endPress(const Scene& scene, Vec2 screen);
    Vec2 toPressedCanvas(Vec2 screen) const;

    long routedFrame_ = -1;
    Ref<Component> pressed_;
    Ref<Canvas> pressedCanvas_;
};

}  // namespace engine
