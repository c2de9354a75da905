#include "engine/scene/build_list.h"

#include <filesystem>

#include "engine/scene/json_reader.h"

namespace engine {

std::vector<std::string> BuildList::names() const {
    std::vector<std::string> out;
    for (const Entry& e : scenes) out.push_back(e.name);
    return out;
}

const BuildList::Entry* BuildList::findPath(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const Entry& e : scenes)
        if (e.path == path || fs::equivalent(e.path, path, ec)) return &e;
    return nullptr;
}

Status BuildList::load(const std::string& path, BuildList& out) {
    auto fail = [&](const std::string& what) { return Status::failure(path + ": " + what); };
    Result<DataValue> listed = JsonReader::parseFile(path);
    if (!listed) return fail(listed.message());
    const DataValue& doc = *listed;
    const DataValue* list = doc.isObject() ? doc.find("scenes") : nullptr;
    if (!list || !list->isArray() || doc.members().size() != 1)
        return fail("expected {\"scenes\": [\"<scene file>\", ...]}");

    const std::string folder = std::filesystem::path(path).parent_path().string();
    BuildList read;
    for (size_t i = 0; i < list->items().size(); ++i) {
        const DataValue& item = list->items()[i];
        const std::string label = "scenes[" + std::to_string(i) + "]";
        if (!item.isString() || item.asString().empty())
            return fail(label + ": expected the path of a scene file");
        const std::string file = folder.empty() ? item.asString() : folder + "/" + item.asString();
        Result<DataValue> sceneRead = JsonReader::parseFile(file);
        if (!sceneRead) return fail(label + " (" + file + "): " + sceneRead.message());
        const DataValue& scene = *sceneRead;
        const DataValue* name = scene.isObject() ? scene.find("scene") : nullptr;
        if (!name || !name->isString() || name->asString().empty())
            return fail(label + " (" + file + "): the scene has no name (\"scene\": \"<name>\")");
        for (const Entry& e : read.scenes)
            if (e.name == name->asString())
                return fail(label + " (" + file + "): the scene name \"" + e.name +
                            "\" is already used by " + e.path);
        read.scenes.push_back({name->asString(), file});
    }
    out = std::move(read);
    return Status::success();
}

}  // namespace engine
