/*
 * Turns one template description into entities through a fresh EntityBuilder for each instance, so
 * the ids of two instances stay apart. build() wraps tryBuild() and turns its failure into a
 * logged warning.
 */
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

Status DataTemplate::tryBuild(Scene& scene, Entity* parent, Entity*& root) const {
    // The locked pointer keeps the library alive until applyFields() has returned; an expired one
    // gives the builder a null library.
    std::shared_ptr<const LoadContext> library = library_.lock();
    EntityBuilder builder(fileName_, library.get());
    root = &builder.build(root_, scene, parent);
    return builder.applyFields();
}

Entity& DataTemplate::build(Scene& scene, Entity* parent) const {
    Entity* root = nullptr;
    if (const Status built = tryBuild(scene, parent, root); !built)
        scene.platform().log.warning("template \"" + id_ + "\": " + built.message());
    return *root;
}

}  // namespace engine
