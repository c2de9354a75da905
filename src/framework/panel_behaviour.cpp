/*
 * Records the resting look of a panel's elements at creation, then replays an opening from it on
 * each enable. OpenPanel blocks input, puts everything in its starting state and only then starts
 * the tweens. The recorded arrays and element() share one index, which ties all the steps
 * together.
 */
#include "framework/panel_behaviour.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace venue {

void PanelBehaviour::declareFields(engine::Fields<PanelBehaviour>& f) {
    f.add("images", &PanelBehaviour::images)
        .add("texts", &PanelBehaviour::texts)
        .add("panel", &PanelBehaviour::panel)
        .add("openTime", &PanelBehaviour::openTime)
        .add<float>("initialScaleAmount",
                    std::function<engine::Status(PanelBehaviour&, const float&)>(
                        [](PanelBehaviour& p, const float& amount) {
                            // An out-of-range amount is adjusted and still reported as success, so
                            // loading goes on: 0 becomes 0.01 and 2 becomes 1.
                            p.initialScaleAmount = std::clamp(amount, 0.01f, 1.0f);
                            return engine::Status::success();
                        }))
        .readFrom(&PanelBehaviour::initialScaleAmount)
        .add("NextBtn", &PanelBehaviour::NextBtn);
}

// The index must be below elementCount(). With 2 images, i = 3 is texts[1]. An empty slot gives
// null, which callers check.
engine::Graphic* PanelBehaviour::element(size_t i) const {
    if (i < images.size()) return images[i].get();
    return texts[i - images.size()].get();
}

// The arrays are sized here only, so images and texts must not grow afterwards, or later loops
// would index past their end. Empty slots keep the default scale and alpha, which holds the
// positions aligned.
void PanelBehaviour::onCreate() {
    initialScales.assign(elementCount(), engine::Vec3::one());
    initialAlphas.assign(elementCount(), 1);
    for (size_t i = 0; i < elementCount(); ++i)
        if (engine::Graphic* g = element(i)) {
            initialScales[i] = g->entity().localScale();
            initialAlphas[i] = g->color.a;
        }
    if (panel) panelAlpha = panel->color.a;
}

void PanelBehaviour::OpenPanel() {
    if (NextBtn) NextBtn->setActive(false);
    if (panel) panel->raycastTarget = false;
    ScaleAndAlphaChange();
    OpenAnimations();
}

void PanelBehaviour::ScaleAndAlphaChange() {
    if (panel) panel->setAlpha(0);
    for (size_t i = 0; i < elementCount(); ++i)
        if (engine::Graphic* g = element(i)) {
            // Scaling from the recorded value, not the current one, keeps repeated openings from
            // shrinking the element further: a resting 2 at amount 0.5 starts at 1 every time.
            g->entity().setLocalScale(initialScales[i] * initialScaleAmount);
            g->setAlpha(0);
        }
}

void PanelBehaviour::OpenAnimations() {
    engine::Tweens& tweens = scene().tweens();
    tweens.killAll(*this);  // the fades of an earlier opening, and the completion among them
    for (size_t i = 0; i < elementCount(); ++i) {
        engine::Graphic* g = element(i);
        if (!g) continue;
        tweens.scale(g->entity(), initialScales[i], openTime);
        // The callback holds a reference and tests it on each step, since the element may be gone
        // before the fade ends.
        engine::Ref<engine::Graphic> target(g);
        tweens.value(*this, 0, initialAlphas[i], openTime, [target](float alpha) {
            if (target) target->setAlpha(alpha);
        });
    }
    engine::Ref<engine::Image> background = panel;
    engine::Ref<engine::Entity> next = NextBtn;
    // This tween runs even without a panel, because its completion is also what shows NextBtn.
    tweens
        .value(*this, 0, panelAlpha, openTime,
               [background](float alpha) {
                   if (background) background->setAlpha(alpha);
               })
        .onComplete([background, next] {
            if (background) background->raycastTarget = true;
            if (next) next->setActive(true);
        });
}

}  // namespace venue
