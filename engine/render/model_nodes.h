#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace engine {

class Model;

// Places a model's node tree under its entity as child entities named after the nodes, at
// their rest placements, so that other things can follow a figure's hand or back. The skinned
// mesh's own node is left out. A child the entity already has with a node's name (written in
// the template, perhaps with an id and children of its own) is moved into the node's place
// rather than a second one made. Done once, on creation; the entities follow the rest pose,
// never the animation, so the simulation reads no pose.
class ModelNodes : public Component {
public:
    Ref<Model> model;

    void onCreate() override;

    static void declareFields(Fields<ModelNodes>& f);
};

}  // namespace engine
