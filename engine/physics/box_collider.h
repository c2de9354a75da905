#pragma once

#include "engine/physics/collider.h"

namespace engine {

template <class T>
class Fields;

// A box of `size` (full edge lengths, local axes).
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();

    Shape scaledShape(Vec3 lossyScale) const override;
    static void declareFields(Fields<BoxCollider>& f);
};

}  // namespace engine
