#include "engine/scene/data_template.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/scene/entity_builder.h"

namespace engine {

DataTemplate::DataTemplate(std::string id, std::string fileName, EntityDescription root,
                           std::weak_ptr<const LoadContext> library)
    : id_(std::move(id)),
      fileName_(std::move(fileName)),
      root_(std::move(root)),
      library_(std::move(library)) {}

bool DataTemplate::tryBuild(Scene& scene, Entity* parent, Entity*& root, std::string& error) const {
    std::shared_ptr<const LoadContext> library = library_.lock();
    EntityBuilder builder(fileName_, library.get());
    root = &builder.build(root_, scene, parent);
    return builder.applyFields(error);
}

Entity& DataTemplate::build(Scene& scene, Entity* parent) const {
    Entity* root = nullptr;
    std::string error;
    if (!tryBuild(scene, parent, root, error))
        scene.platform().log.warning("template \"" + id_ + "\": " + error);
    return *root;
}

}  // namespace engine
