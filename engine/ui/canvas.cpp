/*
 * Works out how a canvas's layout units relate to screen pixels and which rectangle its elements
 * are laid out in. Everything for screen canvases rests on the scale factor, computed from the
 * platform's current screen size at each call and not cached, so a resize needs no notice. World
 * canvases have scale 1 and take their rectangle from their own size. Field setters check single
 * values, and a final check covers what depends on the rest of the entity.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/scene/enum_field.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

const EnumName<Canvas::RenderMode> kRenderModes[] = {
    {"ScreenSpace", Canvas::RenderMode::ScreenSpace},
    {"WorldSpace", Canvas::RenderMode::WorldSpace},
};

Vec2 screenSizeOf(const Canvas& c) {
    return c.scene().platform().input.screenSize();
}

}  // namespace

float Canvas::scaleFactor(Vec2 screen) const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const Vec2 ref = referenceResolution;
    // Keeps zero and negative sizes away from the logarithms, and the result from being a zero
    // that callers would divide by.
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / ref.x);
    const float logHeight = std::log2(screen.y / ref.y);
    // A 2160 x 1920 screen on a 1080 x 1920 reference gives logarithms 1 and 0; a match of 0.5
    // makes 2 ^ 0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    return scaleFactor(screenSizeOf(*this));
}

UiRect Canvas::rect() const {
    if (renderMode == RenderMode::ScreenSpace) {
        const Vec2 screen = screenSizeOf(*this);
        // That same screen is about 1527 x 1358 units. Without a screen size the reference is
        // used, so layout still has an area to work with.
        const Vec2 size =
            screen.x > 0 && screen.y > 0 ? screen / scaleFactor(screen) : referenceResolution;
        return {{0, 0}, size};
    }
    if (const RectTransform* rt = entity().getComponent<RectTransform>()) {
        const Vec2 size = rt->sizeDelta;
        // How far the rectangle reaches left of and below its pivot: size 2 x 1 with pivot (0.5,
        // 0) gives corners (-1, 0) and (1, 1).
        const Vec2 below{size.x * rt->pivot.x, size.y * rt->pivot.y};
        return {Vec2{} - below, size - below};
    }
    const Vec2 half = referenceResolution * 0.5f;
    return {Vec2{} - half, half};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

Vec2 Canvas::canvasToScreen(Vec2 canvasPoint) const {
    return canvasPoint * scaleFactor();
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the canvas does not count itself.
    for (const Entity* e = entity().parent(); e; e = e->parent())
        if (e->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onUpdate() {
    scene().system<PointerRouter>().route(scene());
}

void Canvas::declareFields(Fields<Canvas>& f) {
    f.add<std::string>("renderMode", [](Canvas& c, const std::string& s) {
         return parseEnum(s, kRenderModes, "render mode", c.renderMode);
     }).choices(kRenderModes);
    f.readFrom([](const Canvas& c) { return std::string(enumName(c.renderMode, kRenderModes)); });
    f.add<Vec2>("referenceResolution", [](Canvas& c, const Vec2& v) {
         // Written as a negated test so that NaN, which fails every comparison, is refused too.
         if (!(v.x > 0 && v.y > 0)) {
             return Status::failure("both sides must be positive");
         }
         c.referenceResolution = v;
         return Status::success();
     }).above(0);
    f.readFrom(&Canvas::referenceResolution);
    f.add<float>("matchWidthOrHeight",
                 [](Canvas& c, const float& v) {
                     if (!(v >= 0 && v <= 1)) {
                         return Status::failure("must lie between 0 (width) and 1 (height)");
                     }
                     c.matchWidthOrHeight = v;
                     return Status::success();
                 })
        .atLeast(0)
        .atMost(1)
        .readFrom(&Canvas::matchWidthOrHeight);
    f.add("sortingOrder", &Canvas::sortingOrder);
    f.add("keepInView", &Canvas::keepInView);
    // Looks at the component as a whole, since the render mode is only valid together with another
    // component on the entity.
    f.check([](const Canvas& c) {
        if (c.renderMode != Canvas::RenderMode::WorldSpace ||
            c.entity().getComponent<RectTransform>())
            return Status::success();
        return Status::failure(
            "field \"renderMode\": a world-space canvas needs a RectTransform with its size "
            "(\"sizeDelta\", in metres) on the same entity");
    });
}

}  // namespace engine
