/*
 * Finds the topmost UI element under the pointer and turns the pointer's state into press, drag
 * and release calls on one target. hitTest() walks the entity trees for the element, then climbs
 * from it to a receiver. route() keeps that receiver in pressed_, so drags reach it even when the
 * pointer has left it, and keeps its canvas in pressedCanvas_ to convert the later points.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The first active target in component order wins. PointerTarget is not a Component, so the cast
// goes across to the other base.
PointerTarget* activeTargetOn(const Entity& e) {
    for (const auto& c : e.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->isActiveAndEnabled()) return t;
    return nullptr;
}

bool takesPointer(const Entity& e, Vec2 canvasPoint) {
    const RectTransform* rt = e.getComponent<RectTransform>();
    if (!rt || !rt->canvasRect().contains(canvasPoint)) return false;
    const auto graphics = e.getComponents<Graphic>();
    // Once an element has a Graphic, its graphics alone decide: with raycastTarget off on all of
    // them, it isn't hit even if it carries a pointer target.
    if (graphics.empty()) return activeTargetOn(e) != nullptr;
    for (const Graphic* g : graphics)
        if (g->raycastTarget && g->isActiveAndEnabled()) return true;
    return false;
}

struct Search {
    Vec2 screen;
    PointerRouter::Hit best;
    int bestOrder = 0;

    // Walks parents before children. `root` stays null until the first canvas on the way down and
    // is then fixed for the branch, so a nested canvas's own sortingOrder plays no part. An
    // inactive entity, or an outermost canvas that is disabled or not in screen space, cuts off
    // its whole branch.
    void visit(Entity& e, Canvas* root) {
        if (!e.activeInHierarchy()) return;
        if (!root) {
            Canvas* c = e.getComponent<Canvas>();
            if (c) {
                if (!c->isActiveAndEnabled() || c->renderMode != Canvas::RenderMode::ScreenSpace)
                    return;
                root = c;
            }
        }
        if (root) {
            const Vec2 point = root->screenToCanvas(screen);
            // Later in hierarchy order wins at equal sorting order.
            if (takesPointer(e, point) && (!best.element || root->sortingOrder >= bestOrder)) {
                // The receiver stays null during the walk; hitTest() looks it up once, for the
                // final winner.
                best = {&e, nullptr, root, point};
                bestOrder = root->sortingOrder;
            }
        }
        // Children are visited even when this element misses the point, as they may reach outside
        // its rectangle.
        for (Entity* child : e.children()) visit(*child, root);
    }
};

Component* receiverFor(Entity& element) {
    for (Entity* e = &element; e; e = e->parent()) {
        if (PointerTarget* t = activeTargetOn(*e)) return dynamic_cast<Component*>(t);
        // The root canvas's own entity is still asked for a target before the climb stops.
        if (const Canvas* c = e->getComponent<Canvas>(); c && c->isRoot()) break;
    }
    return nullptr;
}

}  // namespace

PointerRouter::Hit PointerRouter::hitTest(const Scene& scene, Vec2 screenPoint) const {
    Search search{screenPoint, {}, 0};
    for (const auto& e : scene.entities())
        if (!e->parent() && !e->destroyed()) search.visit(*e, nullptr);
    if (search.best.element) search.best.receiver = receiverFor(*search.best.element);
    return search.best;
}

void PointerRouter::route(Scene& scene) {
    if (routedFrame_ == scene.frameCount()) return;
    // Marked before any handler runs, so a handler that calls route() again in this frame does
    // nothing.
    routedFrame_ = scene.frameCount();
    const Input& in = scene.platform().input;
    const Vec2 screen = in.pointerPosition();

    if (in.pointerDown()) {
        // A release and a new press within one frame: the earlier press ends first.
        endPress(scene, screen);
        const Hit hit = hitTest(scene, screen);
        if (hit.receiver) {
            pressed_ = Ref<Component>(hit.receiver);
            pressedCanvas_ = Ref<Canvas>(hit.canvas);
            dynamic_cast<PointerTarget*>(hit.receiver)->pointerDown(hit.canvasPoint);
        }
    }
    // Looked up again because pointerDown() may have disabled the target. A new press goes on from
    // here in the same frame: it gets a drag while held, or its release at once if the pointer is
    // already up.
    PointerTarget* target = pressedTarget();
    if (!target) return;
    if (in.pointerHeld())
        target->pointerDrag(toPressedCanvas(screen));
    else
        endPress(scene, screen);
}

PointerTarget* PointerRouter::pressedTarget() {
    Component* c = pressed_.get();
    if (c && c->isActiveAndEnabled()) return dynamic_cast<PointerTarget*>(c);
    pressed_.reset();  // it went away; its own disable hook let go of the press
    return nullptr;
}

Vec2 PointerRouter::toPressedCanvas(Vec2 screen) const {
    const Canvas* canvas = pressedCanvas_.get();
    return canvas ? canvas->screenToCanvas(screen) : screen;  // a canvas removed mid-press
}

void PointerRouter::endPress(const Scene& scene, Vec2 screen) {
    PointerTarget* target = pressedTarget();
    if (!target) return;
    const Component* held = pressed_.get();
    // Cleared before the call, so the handler already sees no press. `held` remains only for
    // comparison; since hitTest() climbs to the receiver, a release over a child of the target can
    // still count as over it.
    pressed_.reset();
    target->pointerUp(toPressedCanvas(screen), hitTest(scene, screen).receiver == held);
}

}  // namespace engine
