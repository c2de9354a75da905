#pragma once

#include <string>

#include "engine/core/status.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/data_value.h"

namespace engine {

class Scene;

// Loads a scene file into an unstarted scene (see README.md in this folder for the format):
//   {"scene": "venue", "layers": {"Wall": 9}, "entities": [<entity>, ...]}
// Entities and components are created first, then fields are set, so references may point at
// entities defined later in the file. Ids of entities and of components are file-local;
// {"asset": ...} and {"template": ...} resolve through the content library. No hook runs: the
// caller starts the scene.
//
// The file is checked whole before the scene is touched: it is read, then built once into a
// scratch scene where every field is set. Only then is it built into `scene`. So a failed load
// leaves the scene exactly as it was. (Field setters therefore run twice per load and must only
// change their own object.)
class SceneLoader {
public:
    static Status load(const std::string& path, Scene& scene, const ComponentRegistry& registry,
                       const ContentLibrary& library);
    // The same from text; `displayName` stands for the file in messages.
    static Status loadFromString(const std::string& text, const std::string& displayName,
                                 Scene& scene, const ComponentRegistry& registry,
                                 const ContentLibrary& library);
    // The same from the file's parsed document (e.g. one edited as data, without writing it
    // out and reading it again).
    static Status loadFromValue(DataValue doc, const std::string& displayName, Scene& scene,
                                const ComponentRegistry& registry, const ContentLibrary& library);
};

}  // namespace engine
