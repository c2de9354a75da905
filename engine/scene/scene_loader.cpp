#include "engine/scene/scene_loader.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/content_schema.h"
#include "engine/scene/entity_builder.h"
#include "engine/scene/entity_description_reader.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_variant.h"

namespace engine {
namespace {

std::string got(const DataValue& v) {
    return DataValue::describe(v.kind());
}

bool readScene(const std::string& text, const std::string& file, const ComponentRegistry& registry,
               std::string& sceneName, std::vector<EntityDescription>& entities,
               std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    DataValue doc;
    std::string what;
    if (!JsonReader::parse(text, doc, what)) return fail(what);
    if (const Status variant = SceneVariant::resolve(doc, file); !variant) {
        error = variant.message();
        return false;
    }
    if (!doc.isObject())
        return fail("expected a scene object {\"scene\": ..., \"entities\": [...]}, got " +
                    got(doc));
    for (const auto& member : doc.members())
        if (member.first != "scene" && member.first != "layers" && member.first != "entities" &&
            member.first != kSchemaKey)
            return fail("unknown key \"" + member.first + "\" (expected scene, layers, entities)");
    if (const Status schema = checkSchemaKey(doc); !schema) return fail(schema.message());
    const DataValue* name = doc.find("scene");
    if (!name) return fail("missing required key \"scene\"");
    if (!name->isString()) return fail("scene: expected a string, got " + got(*name));
    sceneName = name->asString();
    const DataValue* list = doc.find("entities");
    if (!list) return fail("missing required key \"entities\"");
    if (!list->isArray()) return fail("entities: expected an array, got " + got(*list));

    EntityDescriptionReader reader(registry, file);
    if (!reader.readLayers(doc.find("layers"), error)) return false;
    entities.resize(list->items().size());
    for (size_t i = 0; i < entities.size(); ++i)
        if (!reader.read(list->items()[i], "entities[" + std::to_string(i) + "]", entities[i],
                         error))
            return false;
    return true;
}

bool build(const std::vector<EntityDescription>& entities, const std::string& file, Scene& scene,
           const ContentLibrary& library, std::string& error) {
    EntityBuilder builder(file, &library.context());
    for (const EntityDescription& description : entities)
        builder.build(description, scene, nullptr);
    return builder.applyFields(error);
}

}  // namespace

LoadResult SceneLoader::loadFromString(const std::string& text, const std::string& displayName,
                                       Scene& scene, const ComponentRegistry& registry,
                                       const ContentLibrary& library) {
    if (scene.started())
        return LoadResult::failure(displayName + ": the scene has already started");
    std::vector<EntityDescription> entities;
    std::string error, sceneName;
    if (!readScene(text, displayName, registry, sceneName, entities, error))
        return LoadResult::failure(error);
    {
        Scene scratch(scene.platform());
        if (!build(entities, displayName, scratch, library, error))
            return LoadResult::failure(error);
    }
    // Checked: the same build cannot fail in the real scene.
    if (!build(entities, displayName, scene, library, error)) return LoadResult::failure(error);
    scene.setName(sceneName);
    return LoadResult::success();
}

LoadResult SceneLoader::load(const std::string& path, Scene& scene,
                             const ComponentRegistry& registry, const ContentLibrary& library) {
    std::string text, what;
    if (!JsonReader::readFile(path, text, what)) return LoadResult::failure(path + ": " + what);
    return loadFromString(text, path, scene, registry, library);
}

}  // namespace engine
