/*
 * Applies turning and visibility to whichever overhead parts a carrier has, testing each pointer
 * separately.
 */
#include "chairs/carrier_chair_bar.h"

#include "chairs/camera_facing.h"
#include "engine/core/entity.h"
#include "engine/ui/image.h"

namespace venue {

void CarrierChairBar::faceCamera(const engine::Scene& scene, CameraFacing& facing) const {
    // A missing filler still passes a null, so the part list keeps its length and order between
    // frames.
    facing.turn(scene, {barBack_, barFiller_ ? &barFiller_->entity() : nullptr, fullLabel_});
}

void CarrierChairBar::show(bool canvas, bool bar, bool fullLabel) const {
    if (canvas_) canvas_->setActive(canvas);
    if (barBack_) barBack_->setActive(bar);
    if (barFiller_) barFiller_->entity().setActive(bar);
    if (fullLabel_) fullLabel_->setActive(fullLabel);
}

}  // namespace venue
