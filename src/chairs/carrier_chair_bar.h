#pragma once

namespace engine {
class Entity;
class Image;
class Scene;
}  // namespace engine

namespace venue {

class CameraFacing;

// The overhead canvas of a chair carrier (the player, an assistant): the chair-base bar, its
// background and its filler, and the label shown when the carried stack is full. A view over
// the carrier's own scene references, made where it is used; parts left unset are skipped.
class CarrierChairBar {
public:
    CarrierChairBar(engine::Entity* canvas, engine::Entity* barBack, engine::Image* barFiller,
                    engine::Entity* fullLabel)
        : canvas_(canvas), barBack_(barBack), barFiller_(barFiller), fullLabel_(fullLabel) {}

    // The bar's background, its filler and the label turn to the main camera (not the canvas),
    // through the carrier's own `facing`.
    void faceCamera(const engine::Scene& scene, CameraFacing& facing) const;
    // Shows or hides the canvas, the bar (background and filler together) and the label.
    void show(bool canvas, bool bar, bool fullLabel) const;

private:
    engine::Entity* canvas_;
    engine::Entity* barBack_;
    engine::Image* barFiller_;
    engine::Entity* fullLabel_;
};

}  // namespace venue
