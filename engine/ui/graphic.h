#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/scene/fields.h"

namespace engine {

// Base of the drawn UI elements (images, text labels): a colour, and the switch that decides
// whether the element takes pointer input (and so blocks what lies beneath it).
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    void setAlpha(float alpha) { color.a = alpha; }

protected:
    template <class T>
    static void declareGraphicFields(Fields<T>& f) {
        f.add("color", static_cast<Color T::*>(&Graphic::color));
        f.add("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    }
};

}  // namespace engine
