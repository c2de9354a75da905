/*
 * Loads a scene document in stages: text is parsed, the document becomes a list of entity
 * descriptions, and that list is built into a scene. load hands over to loadFromString, and that
 * to loadFromValue, so a file, a text and a parsed document share the same checks. The
 * descriptions are built twice from one list, first into a scratch scene and then into the
 * caller's.
 */
#include "engine/scene/scene_loader.h"

#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/content_schema.h"
#include "engine/scene/entity_builder.h"
#include "engine/scene/entity_description_reader.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/load_words.h"
#include "engine/scene/scene_variant.h"

namespace engine {
namespace {

Status readScene(DataValue& doc, const std::string& file, const ComponentRegistry& registry,
                 std::string& sceneName, std::vector<EntityDescription>& entities) {
    auto fail = [&](const std::string& what) { return Status::failure(file + ": " + what); };
    // Runs before the checks below and may change doc, so they apply to the document as it stands
    // afterwards.
    if (Status variant = SceneVariant::resolve(doc, file); !variant) return variant;
    if (!doc.isObject())
        return fail("expected a scene object {\"scene\": ..., \"entities\": [...]}, got " +
                    got(doc));
    // An unknown key is an error, so a misspelt "layer" is reported rather than ignored.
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
    // Layers are optional, unlike the name and the entities: without the key, readLayers gets a
    // null pointer.
    if (Status s = reader.readLayers(doc.find("layers")); !s) return s;
    // Sized up front so that each description is read straight into its place; the label, such as
    // entities[3], tells the reader which one it is.
    entities.resize(list->items().size());
    for (size_t i = 0; i < entities.size(); ++i)
        if (Status s =
                reader.read(list->items()[i], "entities[" + std::to_string(i) + "]", entities[i]);
            !s)
            return s;
    return Status::success();
}

Status build(const std::vector<EntityDescription>& entities, const std::string& file, Scene& scene,
             const ContentLibrary& library) {
    // One builder serves the whole list, because applyFields must run once, after the last entity
    // exists. It is also where a failure of the build comes out.
    EntityBuilder builder(file, &library.context());
    for (const EntityDescription& description : entities)
        builder.build(description, scene, nullptr);
    return builder.applyFields();
}

}  // namespace

Status SceneLoader::loadFromString(const std::string& text, const std::string& displayName,
                                   Scene& scene, const ComponentRegistry& registry,
                                   const ContentLibrary& library) {
    // Tested here to avoid parsing for nothing, and again in loadFromValue, which can be called
    // directly.
    if (scene.started()) return Status::failure(displayName + ": the scene has already started");
    Result<DataValue> parsed = JsonReader::parse(text);
    if (!parsed) return Status::failure(displayName + ": " + parsed.message());
    return loadFromValue(std::move(*parsed), displayName, scene, registry, library);
}

Status SceneLoader::loadFromValue(DataValue doc, const std::string& displayName, Scene& scene,
                                  const ComponentRegistry& registry,
                                  const ContentLibrary& library) {
    if (scene.started()) return Status::failure(displayName + ": the scene has already started");
    std::vector<EntityDescription> entities;
    std::string sceneName;
    if (Status s = readScene(doc, displayName, registry, sceneName, entities); !s) return s;
    {
        // The scratch scene shares the real scene's platform and is destroyed at the end of this
        // block, before the real build begins.
        Scene scratch(scene.platform());
        if (Status s = build(entities, displayName, scratch, library); !s) return s;
    }
    // Checked: the same build cannot fail in the real scene.
    if (Status s = build(entities, displayName, scene, library); !s) return s;
    // The name is set last, so a failed load does not rename the scene.
    scene.setName(sceneName);
    return Status::success();
}

Status SceneLoader::load(const std::string& path, Scene& scene, const ComponentRegistry& registry,
                         const ContentLibrary& library) {
    const Result<std::string> text = JsonReader::readFile(path);
    // readFile's message names no file, so the path is supplied here. Later stages get it as the
    // display name.
    if (!text) return text.status().inFile(path);
    return loadFromString(*text, path, scene, registry, library);
}

}  // namespace engine
