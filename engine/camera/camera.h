#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {

class RenderTexture;
class Scene;

// A perspective camera looking along its entity's +z, +y up. The main camera is the one the
// renderer draws the scene through; focus cameras move it (CameraDirector).
// Viewport: (0, 0) at the lower-left of the view, (1, 1) at the upper right. Screen: pixels of
// the platform's screen, origin at the lower left, +y up.
// Screens narrower than fitAspect keep that aspect's width of view: the vertical field of view
// widens until the sides that a fitAspect screen shows are in view again, so a framing made for
// 9:16 loses nothing on a taller phone. Wider screens keep fieldOfView and see more at the sides.
// The renderer and worldToViewport project with the same verticalFieldOfView.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees, at fitAspect or wider
    // Width over height whose width of view narrower screens keep; 0 keeps fieldOfView on every
    // screen. Scene files: must not be negative, clamped to at most 10.
    float fitAspect = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Seconds the main camera takes to glide to a focus camera that has become live, and back;
    // 0 cuts at once. Scene files: clamped to [0, 5].
    float blendTime = 0;
    // Where it draws: this texture, or the screen when empty.
    Ref<RenderTexture> targetTexture;

    // Width over height of the platform's screen; 1 when it has no size.
    float aspect() const;
    // The vertical field of view (degrees, below 180) the picture is drawn with on a screen of
    // that aspect, or of the platform's screen.
    float verticalFieldOfView(float screenAspect) const;
    float verticalFieldOfView() const { return verticalFieldOfView(aspect()); }
    // x, y in the viewport; z is the distance in front of the camera along its forward (negative
    // behind it).
    Vec3 worldToViewport(Vec3 world) const;
    Vec2 worldToScreen(Vec3 world) const;
    // (x / width, y / height) of the platform's screen; 0 on an axis the screen has no size on.
    Vec2 screenToViewport(Vec2 screen) const;
    Vec2 viewportToScreen(Vec2 viewport) const;

    // The active camera on an entity tagged "MainCamera", else the first active camera; null
    // when there is none.
    static Camera* main(const Scene& scene);

    static void declareFields(Fields<Camera>& f);
};

}  // namespace engine
