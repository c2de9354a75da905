/*
 * Runs the short life of a floating label: it may turn to the camera at creation, and from its
 * start one routine moves it, waits, fades it and destroys the entity. Movement and fade are scene
 * tweens; the routine's waits set the pace.
 */
#include "engine/effects/float_away.h"

#include <algorithm>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

void collectGraphics(Entity& e, std::vector<std::pair<Ref<Graphic>, float>>& out) {
    for (Graphic* g : e.getComponents<Graphic>()) out.emplace_back(Ref<Graphic>(g), g->color.a);
    for (Entity* c : e.children()) collectGraphics(*c, out);
}

}  // namespace

void FloatAway::onCreate() {
    if (faceCamera)
        if (const Camera* camera = Camera::main(scene())) {
            // Looking the way the camera looks, turned round: +z faces the camera, level.
            const Vec3 ahead = camera->entity().forward();
            entity().lookAt(entity().position() - Vec3{ahead.x, 0, ahead.z});
        }
}

void FloatAway::onStart() {
    startRoutine(floatCoroutine());
}

Routine FloatAway::floatCoroutine() {
    Entity& e = entity();
    const float total = std::max(seconds, 0.01f);
    scene().tweens().moveLocal(e, e.localPosition() + travel, total).setEase(Ease::OutSine);
    std::vector<std::pair<Ref<Graphic>, float>> graphics;
    collectGraphics(e, graphics);
    // 0.8 seconds with a fade of 0.4 holds for 0.4; a fade of 2 clamps the hold to 0 and fades
    // over the whole 0.8.
    const float hold = std::clamp(total - fade, 0.0f, total);
    co_await wait(hold);
    // The list is copied into the callback, so the tween does not lean on the routine's locals.
    scene().tweens().value(*this, 1, 0, std::max(total - hold, 0.01f), [graphics](float v) {
        // Scaling the starting alpha takes a graphic at 0.5 through 0.25 halfway, without a jump
        // to full.
        for (const auto& [g, alpha] : graphics)
            if (g) g->color.a = alpha * v;
    });
    co_await wait(total - hold);
    scene().destroy(e);
}

void FloatAway::declareFields(Fields<FloatAway>& f) {
    f.add("travel", &FloatAway::travel)
        .add("seconds", &FloatAway::seconds)
        .add("fade", &FloatAway::fade)
        .add("faceCamera", &FloatAway::faceCamera);
}

}  // namespace engine
