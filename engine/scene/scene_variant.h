#pragma once

#include <string>

#include "engine/core/status.h"
#include "engine/scene/data_value.h"

namespace engine {

// A scene written as another scene with changes, so that a variant of a level is not a copy
// of it:
//   {"scene": "venueFollowers", "variantOf": "venue.json",
//    "overrides": {"<component id>": {"<field>": <value>, "<list field>[<i>]": <value>|null}},
//    "types": {"<component id>": "<component type>"},
//    "layers": {...}, "entities": [<entity>, ...]}
// The result is the base scene's document under the variant's name, each overridden
// component's fields replaced or added (an item key replaces item i of the base's list, null
// drops it; indices count in the base's list), each component named in `types` made as that
// type with its id and fields, the variant's layers added to the base's and its entities after
// the base's. The base is looked for beside the variant; it may not itself be a variant.
// Overrides and types reach components with an id in the base's entities (not inside placed
// templates); one that reaches none, or an item the base's list does not have, is an error.
class SceneVariant {
public:
    // A document that is not a variant stays as it is. `file` names the variant in messages
    // and its folder is where the base is looked for.
    static Status resolve(DataValue& doc, const std::string& file);
};

}  // namespace engine
