#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The scenes a game can load by name or by build index, in build order:
//   {"scenes": ["venue.json", "levels/boot.json", "levels/level1.json"]}
// Paths are relative to the list's own folder. A scene's name is its file's "scene" key; names
// are unique in the list.
struct BuildList {
    struct Entry {
        std::string name;
        std::string path;
    };
    std::vector<Entry> scenes;

    std::vector<std::string> names() const;
    // The file of the scene named `name`; Kind::NotFound, naming it, when the list has none.
    Result<std::string> pathOf(const std::string& name) const;
    // The entry of a scene file (same path as listed, or naming the same file); null if absent.
    const Entry* findPath(const std::string& path) const;

    // Reads the list and the name of every scene in it; a missing or broken list, or a scene
    // file that is missing or does not give its name, is refused with a message naming the
    // list and the entry. A scene file is read only as far as its name here (the rest of it
    // is read, and its faults told, when it loads).
    static Result<BuildList> load(const std::string& path);
};

}  // namespace engine
