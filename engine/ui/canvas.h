#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// The root of a UI tree. A screen canvas covers the screen and is laid out at a reference
// resolution (1080 x 1920 portrait) scaled to the actual screen:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so with the default match of 0.5 a screen of another aspect is fitted by the geometric mean of
// the two ratios; 0 follows the width only, 1 the height only. Canvas units = pixels / scale,
// origin at the lower-left corner, +y up.
// A world canvas is placed in 3D by its entity; its layout rectangle is its own RectTransform's
// size around its pivot (the reference resolution around the centre without one, for canvases
// built in code: loaded ones must have it), and its entity's scale turns canvas units into
// metres.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    RenderMode renderMode = RenderMode::ScreenSpace;
    Vec2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    // Higher draws on top and is asked first for the pointer.
    int sortingOrder = 0;
    // A world canvas partly outside the picture is drawn moved inside it, by the least amount
    // across the screen (its depth kept), so that a label near the edge stays readable. One
    // wholly outside, or behind the camera, stays where it is.
    bool keepInView = false;

    // Pixels per canvas unit for a screen of this size (1 for world canvases and for screens or
    // references without a size).
    float scaleFactor(Vec2 screenSize) const;
    float scaleFactor() const;  // for the platform's screen
    // The layout rectangle its elements are placed in.
    UiRect rect() const;
    // Screen pixels (origin lower left) to canvas units, and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    // No canvas above it in the hierarchy.
    bool isRoot() const;

    // Canvases update first and route the frame's pointer input before the other components
    // read it.
    int executionOrder() const override { return -500; }
    void onUpdate() override;

    static void declareFields(Fields<Canvas>& f);
};

}  // namespace engine
