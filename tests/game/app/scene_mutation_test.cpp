// The shipped scene, damaged one value at a time and loaded with the real engine and game types:
// every load either fails with one message naming the file (and, below it, entity, component
// and field) and leaves the scene empty, or succeeds and then plays without crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/venue/game_session.h"
#include "apps/venue/scene_wiring.h"
#include "core/game_manager.h"
#include "engine/core/scene.h"
#include "engine/register_engine_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/json_writer.h"
#include "engine/scene/scene_loader.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/joystick.h"
#include "register_game.h"
#include "tests/game/game_fixture.h"

using engine::DataValue;

namespace {

// A step into the tree: a member's key, or an item's index when key is empty.
struct Step {
    std::string key;
    size_t index = 0;
};
using Path = std::vector<Step>;

// `v` with the value at `path` replaced by `with`, or removed when `with` is null.
DataValue edit(const DataValue& v, const Path& path, size_t depth, const DataValue* with) {
    if (v.isObject()) {
        DataValue::Members members;
        for (const auto& [key, item] : v.members()) {
            if (key != path[depth].key) {
                members.emplace_back(key, item);
            } else if (depth + 1 < path.size()) {
                members.emplace_back(key, edit(item, path, depth + 1, with));
            } else if (with) {
                members.emplace_back(key, *with);
            }
        }
        return DataValue::object(std::move(members));
    }
    std::vector<DataValue> items;
    for (size_t i = 0; i < v.items().size(); ++i) {
        if (i != path[depth].index) {
            items.push_back(v.items()[i]);
        } else if (depth + 1 < path.size()) {
            items.push_back(edit(v.items()[i], path, depth + 1, with));
        } else if (with) {
            items.push_back(*with);
        }
    }
    return DataValue::array(std::move(items));
}

// `v` with the object at `path` given `key` = `value` (replaced, or added last).
DataValue withMember(const DataValue& v, const Path& path, const std::string& key,
                     const DataValue& value) {
    const DataValue* at = &v;
    for (const Step& step : path)
        at = step.key.empty() ? &at->items()[step.index] : at->find(step.key);
    DataValue::Members members;
    for (const auto& [k, item] : at->members())
        if (k != key) members.emplace_back(k, item);
    members.emplace_back(key, value);
    DataValue changed = DataValue::object(std::move(members));
    return path.empty() ? changed : edit(v, path, 0, &changed);
}

// The paths of every entity under `v`'s array `key`, and of their children, depth first.
void entityPaths(const DataValue& v, const Path& at, const char* key, std::vector<Path>& out) {
    const DataValue* list = v.find(key);
    if (!list || !list->isArray()) return;
    for (size_t i = 0; i < list->items().size(); ++i) {
        Path path = at;
        path.push_back({key, 0});
        path.push_back({"", i});
        out.push_back(path);
        entityPaths(list->items()[i], path, "children", out);
    }
}

// One place of each kind in the tree: its path and the value there. Places count as the same
// kind when they differ only in array indices, except that a component is told apart by its
// type, so that each component type's each field is met once (not once per entity).
struct Place {
    Path path;
    std::string kind;  // e.g. ".entities[*].components<GameManager>.fields.player"
    const DataValue* value = nullptr;
};

void collect(const DataValue& v, Path& path, const std::string& kind, std::set<std::string>& seen,
             std::vector<Place>& out) {
    if (!path.empty() && seen.insert(kind).second) out.push_back({path, kind, &v});
    if (v.isObject()) {
        for (const auto& [key, item] : v.members()) {
            path.push_back({key, 0});
            collect(item, path, kind + "." + key, seen, out);
            path.pop_back();
        }
    } else if (v.isArray()) {
        for (size_t i = 0; i < v.items().size(); ++i) {
            const DataValue* type = v.items()[i].find("type");
            path.push_back({"", i});
            collect(v.items()[i], path,
                    kind + (type && type->isString() ? "<" + type->asString() + ">" : "[*]"), seen,
                    out);
            path.pop_back();
        }
    }
}

// A value of another kind than `v`, so that every field reader meets a wrong type once.
DataValue otherKind(const DataValue& v) {
    switch (v.kind()) {
        case DataValue::Kind::Number:
            return DataValue::string("7");
        case DataValue::Kind::String:  // not a number: a layer may be a name or a number
            return DataValue::boolean(true);
        case DataValue::Kind::Bool:
            return DataValue::number(1);
        case DataValue::Kind::Array:
            return DataValue::object({});
        case DataValue::Kind::Object:
            return DataValue::array({});
        case DataValue::Kind::Null:
            break;
    }
    return DataValue::boolean(true);
}

// The key a change at `path` is to: the last named step (the field, inside a component).
std::string keyAt(const Path& path) {
    for (auto step = path.rbegin(); step != path.rend(); ++step)
        if (!step->key.empty()) return step->key;
    return "";
}

// {"entity": id}, {"component": id}, {"asset": id}, {"template": id}
bool isReference(const DataValue& v) {
    if (!v.isObject() || v.members().size() != 1 || !v.members()[0].second.isString()) return false;
    const std::string& key = v.members()[0].first;
    return key == "entity" || key == "component" || key == "asset" || key == "template";
}

struct SceneMutation : ::testing::Test {
    static constexpr const char* kFile = "venue.json";
    venue::testing::TempDir dir;
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
    DataValue shipped;
    std::vector<Place> places;
    // The templates the scene places, damaged the same way: by file, their documents and places.
    std::vector<engine::ContentLibrary::Source> assetFiles;
    std::vector<std::string> templateFiles;  // in the order the library reads them
    std::map<std::string, DataValue> templates;
    std::map<std::string, std::vector<Place>> templatePlaces;
    // The shipped assets and sounds (models read and decoded once): a damaged template loads
    // over them with the other template files, as a library that loads every file would.
    std::unique_ptr<engine::ContentLibrary> shippedAssets;

    SceneMutation() {
        venue::GameSession::registerTypes(registry);  // as the game loads the scene
        engine::Status content = library.loadDirectory(VENUE_CONTENT_DIR, registry);
        EXPECT_TRUE(content.ok()) << content.message();
        engine::Result<DataValue> venue =
            engine::JsonReader::parseFile(std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json");
        EXPECT_TRUE(venue) << venue.message();
        if (venue) shipped = std::move(*venue);
        Path at;
        std::set<std::string> seen;
        collect(shipped, at, "", seen, places);
        readContentFiles();
    }

    void readContentFiles() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(VENUE_CONTENT_DIR)) {
            const fs::path& p = entry.path();
            // As the library reads them: everything but the scenes/ folder, at any depth.
            const std::string relative = fs::relative(p, VENUE_CONTENT_DIR).generic_string();
            if (p.extension() != ".json" || relative.rfind("scenes/", 0) == 0) continue;
            engine::ContentLibrary::Source source{p.generic_string(), {}};
            engine::Result<std::string> text = engine::JsonReader::readFile(source.name);
            EXPECT_TRUE(text) << text.message();
            if (text) source.text = std::move(*text);
            engine::Result<DataValue> parsed = engine::JsonReader::parse(source.text);
            EXPECT_TRUE(parsed) << parsed.message();
            const DataValue doc = parsed.valueOr(DataValue());
            if (!doc.find("template")) {
                assetFiles.push_back(std::move(source));
                continue;
            }
            templates[source.name] = doc;
            Path at;
            std::set<std::string> seen;
            collect(templates[source.name], at, "", seen, templatePlaces[source.name]);
            templateFiles.push_back(source.name);
        }
    }

    const engine::ContentLibrary& assets() {
        if (shippedAssets) return *shippedAssets;
        shippedAssets = std::make_unique<engine::ContentLibrary>();
        shippedAssets->setContentDirectory(VENUE_CONTENT_DIR);
        engine::Status sounds =
            shippedAssets->loadSounds(std::string(VENUE_CONTENT_DIR) + "/sounds", registry);
        EXPECT_TRUE(sounds.ok()) << sounds.message();
        engine::Status loaded = shippedAssets->loadFromStrings(assetFiles, registry);
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        return *shippedAssets;
    }

    // The shipped scene on a library whose template file `file` is `doc`. A library that
    // refuses it names that file in one line. The template files go in as the documents they
    // were read as, so that only the damaged one differs.
    void loadWithTemplate(const std::string& file, DataValue doc, const std::string& what,
                          int frames) {
        std::vector<engine::ContentLibrary::Document> documents;
        for (const std::string& name : templateFiles) {
            if (name == file) {
                documents.push_back({name, std::move(doc)});
            } else {
                documents.push_back({name, templates.at(name)});
            }
        }
        std::unique_ptr<engine::ContentLibrary> damaged = engine::ContentLibrary::over(assets());
        engine::Status r = damaged->loadFromDocuments(std::move(documents), registry);
        if (!r.ok()) {
            EXPECT_EQ(r.message().rfind(file + ": ", 0), 0u) << what << ": " << r.message();
            EXPECT_EQ(r.message().find('\n'), std::string::npos) << what << ": " << r.message();
            return;
        }
        loadAndPlay(shipped, what, frames, *damaged);
    }

    // Loads the scene text as the session does (loader, then the game's wiring check). A
    // refusal must name the file in one line and leave the scene empty. What loads is played
    // for `frames` frames: into the tutorial pile, a pause to collect, then up to the pay spot.
    bool loadAndPlay(DataValue doc, const std::string& what, int frames) {
        return loadAndPlay(std::move(doc), what, frames, library);
    }
    // `doc` by value: the loader takes the document over, so a mutant made for the call is
    // moved in, not copied.
    bool loadAndPlay(DataValue doc, const std::string& what, int frames,
                     const engine::ContentLibrary& content) {
        engine::Platform platform;
        platform.log.setCapture(true);
        // Each mutant starts from a fresh data directory: what one saved is no other's to read.
        const std::string data = dir.str() + "/" + std::to_string(runs++);
        std::filesystem::create_directories(data);
        platform.dataPath = data;
        // Navigation meshes are kept as the game keeps them, by what they are built from: a
        // mutant whose floors and obstacles are the shipped ones reuses the shipped mesh.
        platform.navMeshCachePath = dir.str() + "/navmesh";
        engine::PreferenceStore prefs(data + "/preferences.txt");
        platform.prefs = &prefs;
        engine::Scene scene(platform);
        engine::Status r =
            engine::SceneLoader::loadFromValue(std::move(doc), kFile, scene, registry, content);
        if (!r.ok()) {
            EXPECT_TRUE(scene.entities().empty()) << what;
        }
        if (r.ok()) r = venue::SceneWiring::check(scene, kFile);
        refusal = r.ok() ? "" : r.message();
        if (!r.ok()) {
            EXPECT_EQ(r.message().rfind(std::string(kFile) + ": ", 0), 0u)
                << what << ": " << r.message();
            EXPECT_EQ(r.message().find('\n'), std::string::npos) << what << ": " << r.message();
            return false;
        }
        scene.start();
        for (int i = 0; i < frames; ++i) {
            const engine::Vec2 stick = i < 70    ? engine::Vec2{-0.7071f, 0.7071f}
                                       : i < 130 ? engine::Vec2{0, 0}
                                                 : engine::Vec2{0, 1};
            if (engine::Entity* hub = scene.find("GameManager"))
                if (auto* gm = hub->getComponent<venue::GameManager>(); gm && gm->joystick)
                    gm->joystick->setInput(stick);
            scene.update(venue::testing::kFrame);
        }
        warnings.clear();
        for (const engine::Log::Line& line : platform.log.lines())
            if (line.level == engine::Log::Level::Warning) warnings.push_back(line.text);
        return true;
    }

    // What the last loadAndPlay ended with: the refusal (empty when it played) and the
    // warnings logged while it played.
    std::string refusal;
    std::vector<std::string> warnings;
    int runs = 0;

    // The mutant at `p` was refused with a message naming the file, an entity (by name, or by
    // its place when the entity itself is what broke) and the field or key at fault (the changed
    // one, or the field of another entity that referred to what was dropped); or it played
    // without a warning.
    void expectRefusedAtOrSilent(bool played, const Place& p, const std::string& what) {
        if (played) {
            EXPECT_TRUE(warnings.empty()) << what << " played with: " << warnings.front();
            return;
        }
        auto names = [&](std::initializer_list<std::string> any) {
            for (const std::string& part : any)
                if (refusal.find(part) != std::string::npos) return true;
            return false;
        };
        const bool inEntity = !p.path.empty() && p.path[0].key == "entities" && p.path.size() > 2;
        EXPECT_TRUE(!inEntity || names({"entity \"", "entities["}))
            << what << ": no entity named: " << refusal;
        const bool namesField = names({"\"" + keyAt(p.path) + "\"", ", " + keyAt(p.path),
                                       keyAt(p.path) + "[", ": " + keyAt(p.path) + ":", "field \"",
                                       "key \"", "component ", "components[", "children["});
        EXPECT_TRUE(namesField) << what << ": no field named: " << refusal;
    }
};

TEST_F(SceneMutation, ShippedSceneLoadsAndPlays) {
    EXPECT_TRUE(loadAndPlay(shipped, "as shipped", 240));
}

// Places inside components (their types, ids and fields) and the rest (scene keys, entities'
// own keys), taken one half at a time.
bool inComponents(const Place& p) {
    return p.kind.find(".components<") != std::string::npos;
}

// The component types whose every field, and the component itself, SceneMutationPlay drops and
// plays (below).
const char* const kPlayedTypes[] = {"GameManager",
                                    "GameConfigBehaviour",
                                    "PlayerScript",
                                    "MoneyAreaScript",
                                    "MoneyTakerScript",
                                    "MoneyScript",
                                    "UnlockableContentScript",
                                    "Animator",
                                    "Joystick",
                                    "Text",
                                    "Image",
                                    "Canvas",
                                    "BoxCollider",
                                    "Camera",
                                    "TutorialManager",
                                    "FocusCamera"};

// The component itself, or one of its fields (not a part of a field's value).
bool componentOrField(const Place& p, const std::string& type, bool& field) {
    const size_t at = p.kind.find(type);
    if (at == std::string::npos) return false;
    const std::string rest = p.kind.substr(at + type.size());
    field = rest.rfind(".fields.", 0) == 0 && rest.find_first_of(".[", 8) == std::string::npos;
    return rest.empty() || field;
}

// Whether SceneMutationPlay drops the value at `p` (and then plays the scene as well).
bool droppedAndPlayed(const Place& p) {
    bool field = false;
    for (const char* type : kPlayedTypes)
        if (componentOrField(p, std::string("<") + type + ">", field)) return true;
    return false;
}

class SceneMutationKeys : public SceneMutation, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneMutationKeys, EachKindOfValueDroppedLoadsOrIsRefused) {
    for (const Place& p : places) {
        if (inComponents(p) != GetParam() || droppedAndPlayed(p)) continue;
        const std::string what = "without " + p.kind;
        expectRefusedAtOrSilent(loadAndPlay(edit(shipped, p.path, 0, nullptr), what, 0), p, what);
    }
}

TEST_P(SceneMutationKeys, EachKindOfValueRetypedIsRefused) {
    for (const Place& p : places) {
        if (inComponents(p) != GetParam()) continue;
        const DataValue retyped = otherKind(*p.value);
        const std::string what = "retyped " + p.kind;
        const bool played = loadAndPlay(edit(shipped, p.path, 0, &retyped), what, 0);
        EXPECT_FALSE(played) << p.kind;
        expectRefusedAtOrSilent(played, p, what);
    }
}

INSTANTIATE_TEST_SUITE_P(InComponents, SceneMutationKeys, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(OutsideComponents, SceneMutationKeys, ::testing::Values(false));

TEST_F(SceneMutation, DanglingReferencesAreRefused) {
    int references = 0;
    for (const Place& p : places) {
        if (!isReference(*p.value)) continue;
        ++references;
        const DataValue dangling =
            DataValue::object({{p.value->members()[0].first, DataValue::string("no-such-id")}});
        EXPECT_FALSE(loadAndPlay(edit(shipped, p.path, 0, &dangling), "dangling " + p.kind, 0));
    }
    EXPECT_GT(references, 10);
}

// Scenes that load but lack a field, a component or a whole entity of one component type (a
// GameManager without its player or joystick, a pile without its refs, a template left unset)
// play without crashing, or are refused at load.
class SceneMutationPlay : public SceneMutation,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneMutationPlay, EachFieldOrComponentDroppedPlays) {
    const std::string type = std::string("<") + GetParam() + ">";
    int tried = 0;
    const DataValue null;
    bool field = false;
    for (const Place& p : places) {
        if (!componentOrField(p, type, field)) continue;
        ++tried;
        const std::string without = "without " + p.kind;
        expectRefusedAtOrSilent(loadAndPlay(edit(shipped, p.path, 0, nullptr), without, 250), p,
                                without);
        if (!field) continue;
        const std::string nulled = "null " + p.kind;
        expectRefusedAtOrSilent(loadAndPlay(edit(shipped, p.path, 0, &null), nulled, 250), p,
                                nulled);
    }
    for (const auto& [file, list] : templatePlaces)
        for (const Place& p : list) {
            if (!componentOrField(p, type, field)) continue;
            ++tried;
            const DataValue& doc = templates.at(file);
            loadWithTemplate(file, edit(doc, p.path, 0, nullptr), file + " without " + p.kind, 250);
            if (field)
                loadWithTemplate(file, edit(doc, p.path, 0, &null), file + " null " + p.kind, 250);
        }
    EXPECT_GT(tried, 0) << "no " << type << " in the scene or its templates";
}

// Whole entities gone: the game manager, the player, a pile, a pay spot, the camera, ...
TEST_F(SceneMutation, EachTopLevelEntityDroppedPlays) {
    const DataValue& entities = *shipped.find("entities");
    for (size_t i = 0; i < entities.items().size(); ++i) {
        const DataValue* name = entities.items()[i].find("name");
        loadAndPlay(edit(shipped, {{"entities", 0}, {"", i}}, 0, nullptr),
                    "without entity " + (name ? name->asString() : std::to_string(i)), 150);
    }
}

// Each entity of the scene made inactive, one at a time: its components never register or
// start. The scene plays, or is refused at load when the game's tuning would never register.
TEST_F(SceneMutation, EachEntityMadeInactivePlaysOrIsRefused) {
    std::vector<Path> entities;
    entityPaths(shipped, {}, "entities", entities);
    const DataValue inactive = DataValue::boolean(false);
    for (const Path& path : entities) {
        const DataValue* at = &shipped;
        for (const Step& step : path)
            at = step.key.empty() ? &at->items()[step.index] : at->find(step.key);
        // One inactive as shipped is the shipped scene (ShippedSceneLoadsAndPlays).
        if (const DataValue* active = at->find("active");
            active && active->isBool() && !active->asBool())
            continue;
        const DataValue* label = at->find("name") ? at->find("name") : at->find("place");
        loadAndPlay(withMember(shipped, path, "active", inactive),
                    "inactive entity " + (label && label->isString() ? label->asString() : "?"),
                    250);
    }
    EXPECT_GT(entities.size(), 10u);
}

// The tuning moved from the game manager onto an entity of its own that starts inactive: it
// would never register, and the first step or coin would read it.
TEST_F(SceneMutation, AnInactiveEntityHoldingTheTuningIsRefused) {
    const DataValue& hub = shipped.find("entities")->items()[0];
    ASSERT_EQ(hub.find("name")->asString(), "GameManager");
    const auto& components = hub.find("components")->items();
    size_t config = 0;
    while (config < components.size() &&
           components[config].find("type")->asString() != "GameConfigBehaviour")
        ++config;
    ASSERT_LT(config, components.size());
    DataValue doc =
        edit(shipped, {{"entities", 0}, {"", 0}, {"components", 0}, {"", config}}, 0, nullptr);
    std::vector<DataValue> entities = doc.find("entities")->items();
    entities.push_back(DataValue::object({{"name", DataValue::string("Tuning")},
                                          {"active", DataValue::boolean(false)},
                                          {"components", DataValue::array({components[config]})}}));
    doc = withMember(doc, {}, "entities", DataValue::array(std::move(entities)));

    EXPECT_FALSE(loadAndPlay(doc, "tuning on an inactive entity", 250));
    engine::Platform platform;
    engine::Scene scene(platform);
    ASSERT_TRUE(
        engine::SceneLoader::loadFromString(engine::toJson(doc), kFile, scene, registry, library)
            .ok());
    EXPECT_EQ(venue::SceneWiring::check(scene, kFile).message(),
              "venue.json: entity \"Tuning\", component GameConfigBehaviour: the entity is "
              "inactive, so the game's tuning is never registered (entity \"GameManager\", "
              "component GameManager needs it)");
}

INSTANTIATE_TEST_SUITE_P(GameTypes, SceneMutationPlay, ::testing::ValuesIn(kPlayedTypes));

}  // namespace
