// Nothing built is left out of the game: every game component type is placed in the default
// venue, in its own entities or in the templates it places or refers to.
#include <dirent.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/register_engine_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/json_reader.h"
#include "register_game.h"

namespace {

using engine::DataValue;

DataValue readJson(const std::string& path) {
    const engine::Result<DataValue> v = engine::JsonReader::parseFile(path);
    EXPECT_TRUE(v) << path << ": " << v.message();
    return v.valueOr(DataValue());
}

// The templates of the content folder by id.
std::map<std::string, DataValue> templates() {
    std::map<std::string, DataValue> byId;
    const std::string dir = std::string(VENUE_CONTENT_DIR) + "/templates";
    DIR* d = opendir(dir.c_str());
    if (!d) return byId;
    while (dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        DataValue t = readJson(dir + "/" + name);
        if (const DataValue* id = t.find("template"); id && id->isString())
            byId[id->asString()] = std::move(t);
    }
    closedir(d);
    return byId;
}

// Collects the component types under `node`, following the templates it places ("place") or
// refers to ({"template": id}).
void collectTypes(const DataValue& node, const std::map<std::string, DataValue>& library,
                  std::set<std::string>& types, std::set<std::string>& followed) {
    if (node.isArray()) {
        for (const DataValue& item : node.items()) collectTypes(item, library, types, followed);
        return;
    }
    if (!node.isObject()) return;
    if (const DataValue* list = node.find("components"); list && list->isArray())
        for (const DataValue& c : list->items())
            if (const DataValue* type = c.find("type"); type && type->isString())
                types.insert(type->asString());
    for (const char* key : {"place", "template"})
        if (const DataValue* id = node.find(key); id && id->isString()) {
            auto t = library.find(id->asString());
            if (t != library.end() && followed.insert(id->asString()).second)
                collectTypes(t->second, library, types, followed);
        }
    for (const auto& member : node.members()) collectTypes(member.second, library, types, followed);
}

TEST(VenueCoverage, EveryGameComponentTypeIsUsedByTheDefaultVenue) {
    // Types the default venue does not place, and the variant scene that does ("" for none).
    const std::map<std::string, std::string> elsewhere = {
        {"DeletePreferenceKeys", ""},  // a developer's reset of the stored keys
        {"FollowerGuestCreatorScript", "venue_followers.json"},
        {"FollowerGuestScript", "venue_followers.json"},
    };

    engine::ComponentRegistry engineOnly, game;
    engine::registerEngineTypes(engineOnly);
    engine::registerEngineTypes(game);
    venue::registerGameTypes(game);
    const std::string scenes = std::string(VENUE_CONTENT_DIR) + "/scenes/";
    std::set<std::string> used, followed;
    collectTypes(readJson(scenes + "venue.json"), templates(), used, followed);

    for (const std::string& type : game.componentNames()) {
        if (engineOnly.component(type)) continue;
        const auto other = elsewhere.find(type);
        if (other == elsewhere.end()) {
            EXPECT_TRUE(used.count(type)) << type
                                          << " is not used by the default venue: place it in "
                                             "content/scenes/venue.json or a template it places";
        } else if (!other->second.empty()) {
            std::set<std::string> inVariant, seen;
            collectTypes(readJson(scenes + other->second), templates(), inVariant, seen);
            EXPECT_TRUE(inVariant.count(type)) << type << " is not used by " << other->second;
        }
    }
}

}  // namespace
