/*
 * Reads the list of scene files and answers lookups by name or by path. load() resolves each entry
 * against the list's folder, gets its name through sceneName() and refuses a repeated name, so
 * pathOf() can stop at its first match. The list is returned only when every entry passes.
 */
#include "engine/scene/build_list.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "engine/scene/json_reader.h"

namespace engine {
namespace {

// A scene's name is read only as far as its "scene" key (it comes first in a scene file): the
// rest of the file is read when that scene loads. A file that does not give its name that way
// is read whole for the reason.
Result<std::string> sceneName(const std::string& file) {
    Result<std::string> text = JsonReader::readFile(file);
    if (!text) return text.status();
    // A name found this way ends the work without a parse, so faults further down the file do not
    // show here. An empty name falls through to the full parse.
    if (std::optional<std::string> name = JsonReader::peekTopLevelString(*text, "scene");
        name && !name->empty())
        return std::move(*name);
    Result<DataValue> scene = JsonReader::parse(*text);
    if (!scene) return scene.status();
    const DataValue* name = scene->isObject() ? scene->find("scene") : nullptr;
    if (!name || !name->isString() || name->asString().empty())
        return Status::failure("the scene has no name (\"scene\": \"<name>\")");
    // A well-formed file whose name the quick look did not find still succeeds.
    return name->asString();
}

}  // namespace

std::vector<std::string> BuildList::names() const {
    std::vector<std::string> out;
    for (const Entry& e : scenes) out.push_back(e.name);
    return out;
}

const BuildList::Entry* BuildList::findPath(const std::string& path) const {
    namespace fs = std::filesystem;
    // The error_code form of equivalent() does not throw: a path that does not exist counts as no
    // match and the search goes on. Equal text matches without asking the file system.
    std::error_code ec;
    for (const Entry& e : scenes)
        if (e.path == path || fs::equivalent(e.path, path, ec)) return &e;
    return nullptr;
}

Result<std::string> BuildList::pathOf(const std::string& name) const {
    for (const Entry& e : scenes)
        if (e.name == name) return e.path;
    return Status::failure("there is no scene \"" + name + "\" in the build list",
                           Status::Kind::NotFound);
}

Result<BuildList> BuildList::load(const std::string& path) {
    auto fail = [&](const std::string& what) { return Status::failure(path + ": " + what); };
    Result<DataValue> listed = JsonReader::parseFile(path);
    if (!listed) return fail(listed.message());
    const DataValue& doc = *listed;
    const DataValue* list = doc.isObject() ? doc.find("scenes") : nullptr;
    // Exactly one member is allowed, so a misspelt or extra key is refused rather than ignored.
    if (!list || !list->isArray() || doc.members().size() != 1)
        return fail("expected {\"scenes\": [\"<scene file>\", ...]}");

    const std::string folder = std::filesystem::path(path).parent_path().string();
    BuildList read;
    for (size_t i = 0; i < list->items().size(); ++i) {
        const DataValue& item = list->items()[i];
        const std::string label = "scenes[" + std::to_string(i) + "]";
        if (!item.isString() || item.asString().empty())
            return fail(label + ": expected the path of a scene file");
        // For a list at "data/build.json", "venue.json" becomes "data/venue.json"; a list with no
        // folder in its path leaves the entry as written.
        const std::string file = folder.empty() ? item.asString() : folder + "/" + item.asString();
        Result<std::string> name = sceneName(file);
        if (!name) return fail(label + " (" + file + "): " + name.message());
        for (const Entry& e : read.scenes)
            if (e.name == *name)
                return fail(label + " (" + file + "): the scene name \"" + e.name +
                            "\" is already used by " + e.path);
        read.scenes.push_back({*name, file});
    }
    return read;
}

}  // namespace engine
