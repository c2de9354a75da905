#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/status.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_value.h"

namespace engine {

// The key a content file may name its schema with ("$schema": "../schemas/scene.schema.json");
// every loader accepts it at the top of a file and ignores it.
inline constexpr const char* kSchemaKey = "$schema";
// A "$schema" that is not a string is refused ("$schema: expected ..."), like any key of the
// wrong type; ok without one.
Status checkSchemaKey(const DataValue& doc);

// JSON Schemas (draft-07) of the content files, written from the registered component and asset
// types and their declared fields (ValueShape), so that an editor completes and checks a file
// as it is typed and refuses what the loader refuses: unknown keys, component and asset types,
// fields, values of the wrong type or out of their declared range, missing required keys, and
// references of the wrong shape. What only a load can tell (an id that resolves, a template
// that exists, a type's own rules about its object as a whole) is left to the loader.
//
// Contract:
// - files() gives one schema per file kind, by file name: scene.schema.json,
//   variant.schema.json, template.schema.json and assets.schema.json (see
//   engine/scene/README.md); each stands alone (its own definitions).
// - The output depends only on the registry: object keys sorted, types in name order, fields by
//   name, so the same registry always writes the same bytes (text()).
// - Every file kind accepts a "$schema" key naming its schema (the loaders ignore it).
class ContentSchema {
public:
    using File = std::pair<std::string, DataValue>;

    static std::vector<File> files(const ComponentRegistry& registry);

    // A schema as the committed files hold it: keys sorted at every level, two spaces a level,
    // a newline at the end.
    static std::string text(const DataValue& schema);

    // The schema of one declared field's value.
    static DataValue fieldSchema(const ValueShape& shape);
};

}  // namespace engine
