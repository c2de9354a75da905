#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/scene/fields.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class RectTransform;

// A dynamic on-screen joystick. Its entity's rectangle is the area that takes presses; the
// base (`background`) appears where a press begins and stays there while the finger drags the
// handle. The deflection is the handle's offset from the base divided by `handleRange` (the
// handle's reach in canvas units), so it lies in the unit circle:
// - full deflection at the range; beyond it the direction is kept at length 1;
// - a deflection whose length is at or below `deadZone` reads 0 (lengths above it are kept as
//   they are, not rescaled);
// - axis snapping, for the axes it names, makes an axis read -1, 0 or 1 by the direction's
//   angle a from straight up (0..180 degrees, either side):
//     horizontal reads 0 when a < 22.5 or a > 157.5, else the sign of x;
//     vertical reads 0 when 67.5 < a < 112.5, else the sign of y;
//   so snapping both axes gives eight directions. An axis at exactly 0 stays 0.
// Feeding: the pointer (through the pointer router), the keyboard (W A S D or the arrow keys
// "Up" "Down" "Left" "Right" held: full deflection towards their sum), or setInput() in
// headless runs. The pointer owns the stick while pressed; otherwise held keys take it and it
// returns to 0 when they are let go; a value from setInput() stays until something else feeds
// it or release() is called.
class Joystick : public Component, public PointerTarget {
public:
    enum class AxisSnapping { None, Horizontal, Vertical, Both };

    float handleRange = 150;
    float deadZone = 0;
    AxisSnapping snapping = AxisSnapping::None;
    // Base and handle hidden (inactive) while not pressed by the pointer.
    bool hideWhenReleased = true;
    bool keyboardInput = true;
    // Visuals: the base is moved to the press point; the handle, anchored at the base's centre,
    // is placed at the deflection times the range.
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    // Read after snapping, each in [-1, 1].
    float horizontal() const;
    float vertical() const;
    Vec2 direction() const { return {horizontal(), vertical()}; }
    // The deflection before snapping (after clamping and the dead zone).
    Vec2 input() const { return input_; }

    bool isPressed() const { return source_ == Source::Pointer; }
    // Canvas point where the current (or last) pointer press began.
    Vec2 basePosition() const { return base_; }

    // Headless feeding: a raw deflection (1 = the full range).
    void setInput(Vec2 raw);
    // Back to 0, whoever fed it; hides the visuals when the setting says so.
    void release();

    void pointerDown(Vec2 canvasPoint) override;
    void pointerDrag(Vec2 canvasPoint) override;
    void pointerUp(Vec2 canvasPoint, bool over) override;

    // Before the game's components, so they read this frame's keys.
    int executionOrder() const override { return -400; }
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    static void declareFields(Fields<Joystick>& f);

private:
    enum class Source { None, Pointer, Keys, Direct };

    void apply(Vec2 raw);
    void showVisuals(bool shown);
    float snap(float value, bool horizontalAxis) const;
    bool snaps(bool horizontalAxis) const;

    Vec2 input_;
    Vec2 base_;
    Source source_ = Source::None;
};

}  // namespace engine
