#pragma once

#include <memory>
#include <string>

#include "engine/core/entity_template.h"
#include "engine/scene/entity_description.h"
#include "engine/scene/load_context.h"

namespace engine {

// A template read from a template file: builds its entity tree, then sets the fields, with ids
// inside the template resolving to the entities and components of this instance and templates
// and assets through the content library. The library checks every template when it loads it
// (tryBuild into a scratch scene), so build() itself does not fail; should it meet a field it
// cannot set (the library is gone), it logs a warning and leaves that and later fields unset.
class DataTemplate final : public EntityTemplate {
public:
    DataTemplate(std::string id, std::string fileName, EntityDescription root,
                 std::weak_ptr<const LoadContext> library);

    const std::string& id() const override { return id_; }
    const std::string& fileName() const { return fileName_; }
    const EntityDescription& root() const { return root_; }

    Entity& build(Scene& scene, Entity* parent) const override;
    // Builds the instance (`root`, set even when it fails); fails with the message when a field
    // cannot be set.
    Status tryBuild(Scene& scene, Entity* parent, Entity*& root) const;

private:
    std::string id_;
    std::string fileName_;
    EntityDescription root_;
    std::weak_ptr<const LoadContext> library_;
};

}  // namespace engine
