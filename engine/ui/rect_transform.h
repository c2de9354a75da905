#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

// The layout rectangle of a UI element inside its parent's rectangle, in canvas units:
// - the anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right); equal
//   anchors pin the element to a point, spread anchors stretch it with the parent;
// - sizeDelta is the size beyond the anchors' span (the full size when the anchors meet);
// - anchoredPosition is the pivot's offset from its place between the anchors;
// - the pivot is the element's own reference point, as a fraction of its size.
// The entity's local scale and rotation apply about the pivot when drawn; its local position
// is not used by the layout.
// The 100 x 100 default size suits screen canvases, whose units are near pixels; on a world
// canvas units are metres, so an element loaded there must give its sizeDelta (refused at load
// otherwise).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }

    // This element's rectangle inside a parent rectangle.
    UiRect rectIn(const UiRect& parent) const;
    // The rectangle its parent gives it, in the units of its root canvas. The chain of
    // parents ends at the root canvas; an element on no canvas is laid out in a rectangle of
    // the reference resolution at the origin.
    UiRect parentRect() const;
    // Its own rectangle in the units of its root canvas (a screen canvas: origin at the
    // screen's lower left). The root canvas's own entity answers with the canvas rectangle.
    UiRect canvasRect() const;
    // Where its pivot lies in canvas units, and moving it there (through anchoredPosition).
    Vec2 pivotCanvasPosition() const;
    void setPivotCanvasPosition(Vec2 point);
    // The outermost canvas above it (or on its own entity); null when it is on none.
    Canvas* canvas() const;

    // Whether the loaded data gave sizeDelta.
    bool sizeGiven() const { return sizeGiven_; }

    static void declareFields(Fields<RectTransform>& f);

private:
    Vec2 anchoredPosition_;
    bool sizeGiven_ = false;
};

}  // namespace engine
