#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {

// A short-lived floating thing (a "+10" over the character): from its creation it travels by
// `travel` metres over `seconds`, easing out, fades every Graphic under it to nothing over the
// last `fade` seconds, and then destroys its entity. With `faceCamera` it turns its +z (a world
// canvas's readable side) to the main camera as it is created.
class FloatAway : public Component {
public:
    Vec3 travel{0, 1, 0};
    float seconds = 0.8f;
    float fade = 0.4f;
    bool faceCamera = true;

    void onCreate() override;
    void onStart() override;

    static void declareFields(Fields<FloatAway>& f);

private:
    Routine floatCoroutine();
};

}  // namespace engine
