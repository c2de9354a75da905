#pragma once

#include <string>

#include "engine/scene/fields.h"
#include "engine/ui/change_listeners.h"
#include "engine/ui/graphic.h"

namespace engine {

// A picture, plain colour or fill bar. A filled image draws the fraction fillAmount of itself:
// from the left (Horizontal), from the bottom (Vertical) or clockwise from the top (Radial360).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // empty: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not a number reads as 0. Tells `fillChanges` when the amount changes.
    void setFillAmount(float amount);
    ChangeListeners<float> fillChanges;

    static void declareFields(Fields<Image>& f);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
