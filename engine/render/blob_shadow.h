#pragma once

#include "engine/core/component.h"
#include "engine/scene/fields.h"

namespace engine {

// A soft round shadow on the ground under its entity, so that figures and stacks seen from
// above read as standing on the floor. Drawn at groundHeight below the entity's position,
// darkest at the centre and fading out at `radius` (metres, scaled by nothing).
// Scene files: radius must be positive; opacity is clamped to [0, 1].
class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.4f;
    float groundHeight = 0;

    static void declareFields(Fields<BlobShadow>& f);
};

}  // namespace engine
