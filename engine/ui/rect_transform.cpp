/*
 * Works out layout rectangles on demand from anchors, pivot, size and offset. layoutRectOf()
 * climbs to the root canvas, or past the top of the hierarchy, and applies rectIn() for each
 * element on the way back down. No rectangle is stored here, so a changed ancestor shows at the
 * next read, and each read costs a climb through the parents.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/entity.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The rectangle that the children of `e` are laid out in.
UiRect layoutRectOf(const Entity* e) {
    if (!e) return {{0, 0}, Canvas::kReferenceResolution};
    if (const Canvas* c = e->getComponent<Canvas>(); c && c->isRoot()) return c->rect();
    if (const RectTransform* rt = e->getComponent<RectTransform>())
        return rt->rectIn(layoutRectOf(e->parent()));
    return layoutRectOf(e->parent());  // a plain entity in between passes its parent's on
}

}  // namespace

// In a parent from (0, 0) to (800, 600), anchors (0, 0) and (1, 0), a centred pivot, sizeDelta
// (-20, 50) and offset (0, 25) give a size of (780, 50) with the pivot at (400, 25), so the
// rectangle runs from (10, 0) to (790, 50).
UiRect RectTransform::rectIn(const UiRect& parent) const {
    const Vec2 lo = parent.min + mul(parent.size(), anchorMin);
    const Vec2 hi = parent.min + mul(parent.size(), anchorMax);
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + mul(hi - lo, pivot) + anchoredPosition_;
    const Vec2 min = pivotAt - mul(size, pivot);
    return {min, min + size};
}

UiRect RectTransform::parentRect() const {
    return layoutRectOf(entity().parent());
}

UiRect RectTransform::canvasRect() const {
    if (const Canvas* c = entity().getComponent<Canvas>(); c && c->isRoot()) return c->rect();
    return rectIn(parentRect());
}

Vec2 RectTransform::pivotCanvasPosition() const {
    const UiRect r = canvasRect();
    return r.min + mul(r.size(), pivot);
}

// Solves rectIn()'s pivot formula for the offset; the element's size doesn't enter it. With
// centred anchors and pivot in an 800 x 600 parent at the origin, moving to (500, 200) stores
// (100, -100).
void RectTransform::setPivotCanvasPosition(Vec2 point) {
    const UiRect parent = parentRect();
    const Vec2 lo = parent.min + mul(parent.size(), anchorMin);
    const Vec2 hi = parent.min + mul(parent.size(), anchorMax);
    anchoredPosition_ = point - (lo + mul(hi - lo, pivot));
}

Canvas* RectTransform::canvas() const {
    Canvas* outermost = nullptr;
    // Goes on to the top rather than stopping at the first canvas, so an outer canvas replaces a
    // nested one.
    for (const Entity* e = &entity(); e; e = e->parent())
        if (Canvas* c = e->getComponent<Canvas>()) outermost = c;
    return outermost;
}

void RectTransform::declareFields(Fields<RectTransform>& f) {
    f.add("anchorMin", &RectTransform::anchorMin)
        .add("anchorMax", &RectTransform::anchorMax)
        .add("pivot", &RectTransform::pivot);
    // A setter rather than a plain member, to record that the data gave a size; writing sizeDelta
    // in code leaves sizeGiven_ as it was.
    f.add<Vec2>("sizeDelta", [](RectTransform& rt, const Vec2& size) {
        rt.sizeDelta = size;
        rt.sizeGiven_ = true;
        return Status::success();
    });
    f.readFrom(&RectTransform::sizeDelta);
    f.add<Vec2>("anchoredPosition", [](RectTransform& rt, const Vec2& p) {
        rt.setAnchoredPosition(p);
        return Status::success();
    });
    f.readFrom([](const RectTransform& rt) { return rt.anchoredPosition(); });
    // canvas() climbs the parents, so this finds the world canvas only once the entity is attached
    // beneath it.
    f.check([](const RectTransform& rt) {
        const Canvas* canvas = rt.canvas();
        if (rt.sizeGiven() || !canvas || canvas->renderMode != Canvas::RenderMode::WorldSpace)
            return Status::success();
        return Status::failure(
            "field \"sizeDelta\": not given, on a world-space canvas (its units are metres: "
            "the default of 100 x 100 would be 100 m)");
    });
}

}  // namespace engine
