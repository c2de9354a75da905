/*
 * Three feeders, the pointer, the keys and setInput(), pass their deflections through apply(),
 * which limits the length, cuts the dead zone and moves the handle. input_ holds that unsnapped
 * result; horizontal() and vertical() snap it on each read, so a change of `snapping` shows at
 * once. source_ records who fed the stick last and settles who may change it: drags and pointer
 * releases count only while it is Pointer, and onUpdate() leaves a pressed stick alone.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/scene/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

const EnumName<Joystick::AxisSnapping> kSnappings[] = {
    {"None", Joystick::AxisSnapping::None},
    {"Horizontal", Joystick::AxisSnapping::Horizontal},
    {"Vertical", Joystick::AxisSnapping::Vertical},
    {"Both", Joystick::AxisSnapping::Both},
};

constexpr float kDegrees = 57.29577951f;

// Opposite keys cancel: holding A and D gives 0, which onUpdate() can't tell from no key held.
float axisFromKeys(const Input& in, const char* plusA, const char* plusB, const char* minusA,
                   const char* minusB) {
    float v = 0;
    if (in.keyHeld(plusA) || in.keyHeld(plusB)) v += 1;
    if (in.keyHeld(minusA) || in.keyHeld(minusB)) v -= 1;
    return v;
}

}  // namespace

bool Joystick::snaps(bool horizontalAxis) const {
    if (snapping == AxisSnapping::Both) return true;
    return snapping == (horizontalAxis ? AxisSnapping::Horizontal : AxisSnapping::Vertical);
}

float Joystick::snap(float value, bool horizontalAxis) const {
    // An exact 0 must leave here, since the sign below would turn it into -1.
    if (value == 0 || !snaps(horizontalAxis)) return value;
    // x goes first into atan2, so the angle starts at straight up, and fabs folds left onto right.
    // With both axes snapped, (0.3, 0.8) lies at about 20.6 degrees: horizontal reads 0 and
    // vertical reads 1.
    const float angle = std::atan2(std::fabs(input_.x), input_.y) * kDegrees;  // 0 up .. 180 down
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (horizontalAxis) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float Joystick::horizontal() const {
    return snap(input_.x, true);
}
float Joystick::vertical() const {
    return snap(input_.y, false);
}

// The dead zone is compared with the length before clamping. With deadZone 0.2, (0.1, 0.1) has
// length 0.14 and becomes 0, while (3, 4) has length 5 and becomes (0.6, 0.8).
void Joystick::apply(Vec2 raw) {
    if (std::isnan(raw.x) || std::isnan(raw.y)) raw = {};
    const float length = raw.length();
    if (length > 1) raw = raw / length;
    // An infinite input divides into not-a-number and reads 0 with the dead zone.
    if (std::isnan(raw.x) || std::isnan(raw.y) || !(length > deadZone)) raw = {};
    input_ = raw;
    // The handle follows the unsnapped deflection: (0.6, 0.8) at range 150 puts it at (90, 120). A
    // zero deflection brings it back to the centre.
    if (RectTransform* h = handle.get()) h->setAnchoredPosition(input_ * handleRange);
}

void Joystick::setInput(Vec2 raw) {
    // Takes the stick over even from a pointer press, whose later drags and release are then
    // ignored.
    source_ = Source::Direct;
    apply(raw);
}

void Joystick::release() {
    source_ = Source::None;
    apply({});
    if (hideWhenReleased) showVisuals(false);
}

void Joystick::pointerDown(Vec2 canvasPoint) {
    if (!isActiveAndEnabled()) return;
    source_ = Source::Pointer;
    base_ = canvasPoint;
    showVisuals(true);
    if (RectTransform* bg = background.get()) bg->setPivotCanvasPosition(canvasPoint);
    // The base now lies at the press point, so the press itself has no deflection; only a drag
    // away from it gives one.
    apply({});
}

void Joystick::pointerDrag(Vec2 canvasPoint) {
    if (source_ != Source::Pointer) return;
    // Code can write handleRange directly, so the floor keeps a zero or negative range from
    // dividing by 0 or flipping the direction. At range 150, a drag 75 units right gives (0.5, 0).
    const float range = handleRange > 1e-3f ? handleRange : 1e-3f;
    apply((canvasPoint - base_) / range);
}

void Joystick::pointerUp(Vec2, bool) {
    if (source_ == Source::Pointer) release();
}

void Joystick::onEnable() {
    if (hideWhenReleased && source_ != Source::Pointer) showVisuals(false);
}

void Joystick::onUpdate() {
    if (!keyboardInput || source_ == Source::Pointer) return;
    const Input& in = scene().platform().input;
    const Vec2 keys{axisFromKeys(in, "D", "Right", "A", "Left"),
                    axisFromKeys(in, "W", "Up", "S", "Down")};
    if (keys.x != 0 || keys.y != 0) {
        source_ = Source::Keys;
        // Scales diagonals to length 1: W with D gives (1, 1), then about (0.71, 0.71).
        apply(keys / keys.length());
    } else if (source_ == Source::Keys) {
        source_ = Source::None;
        apply({});
    }
}

// A disabled joystick gets no pointerUp from the router, so the press has to end here.
void Joystick::onDisable() {
    release();
}

void Joystick::showVisuals(bool shown) {
    RectTransform* bg = background.get();
    if (!bg) return;
    Entity& visual = bg->entity();
    // Never switch off the joystick's own entity or one above it: it would stop taking input.
    if (&visual == &entity() || entity().isDescendantOf(visual)) return;
    visual.setActive(shown);
}

void Joystick::declareFields(Fields<Joystick>& f) {
    f.add<float>("handleRange", [](Joystick& j, const float& range) {
         // Written as a negated test so that not a number is refused too.
         if (!(range > 0)) {
             return Status::failure("must be positive");
         }
         j.handleRange = range;
         return Status::success();
     }).above(0);
    f.readFrom(&Joystick::handleRange);
    f.add<float>("deadZone",
                 [](Joystick& j, const float& zone) {
                     if (!(zone >= 0 && zone < 1)) {
                         return Status::failure("must lie in [0, 1)");
                     }
                     j.deadZone = zone;
                     return Status::success();
                 })
        .atLeast(0)
        .below(1);
    f.readFrom(&Joystick::deadZone);
    f.add<std::string>("axisSnapping", [](Joystick& j, const std::string& s) {
         return parseEnum(s, kSnappings, "axis snapping", j.snapping);
     }).choices(kSnappings);
    f.readFrom([](const Joystick& j) { return std::string(enumName(j.snapping, kSnappings)); });
    f.add("hideWhenReleased", &Joystick::hideWhenReleased)
        .add("keyboardInput", &Joystick::keyboardInput)
        .add("background", &Joystick::background)
        .add("handle", &Joystick::handle);
}

}  // namespace engine
