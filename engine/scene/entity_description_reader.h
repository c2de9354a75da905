#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/data_value.h"
#include "engine/scene/entity_description.h"

namespace engine {

// Reads the entities of one scene or template file into EntityDescriptions. Entity ids and
// component ids must each be unique within the file and hold no '/' (reserved for reaching inside
// placed templates). An entry with "place" places a template (see README.md). Layers are numbers
// 0-31 or names, looked up in the file's "layers" table, then in the registry's layer lookup.
// Errors are whole messages that start with the file name.
class EntityDescriptionReader {
public:
    static constexpr int kLayerCount = 32;

    EntityDescriptionReader(const ComponentRegistry& registry, std::string fileName);

    // The file's {"Wall": 9, ...} table; null when the file has none.
    Status readLayers(const DataValue* table);
    // One entity and its subtree. `where` locates it for messages until its name is known
    // ("entities[2]").
    Status read(const DataValue& v, const std::string& where, EntityDescription& out);

private:
    Status readEntity(const DataValue& v, const std::string& where, const std::string& parentPath,
                      EntityDescription& out);
    Status readPlacement(const DataValue& v, const std::string& parentPath, EntityDescription& out);
    Status readId(const DataValue* id, const std::string& label, std::string& out);
    // active, position, rotation, scale and parent: the keys plain entries and placements share.
    Status readPlacementCommon(const DataValue& v, const std::string& label,
                               EntityDescription& out);
    Status readChildren(const DataValue& v, const std::string& label, const std::string& path,
                        EntityDescription& out);
    Status readComponent(const DataValue& v, const std::string& entityLabel, size_t index,
                         EntityDescription::Component& out);
    Status readLayer(const DataValue& v, int& layer) const;
    Status fail(const std::string& what) const;

    const ComponentRegistry& registry_;
    std::string fileName_;
    std::map<std::string, int> layers_;
    std::set<std::string> entityIds_;
    std::set<std::string> componentIds_;
};

}  // namespace engine
