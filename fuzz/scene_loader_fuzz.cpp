// Arbitrary bytes as a scene file and as a content file: loading must fail cleanly or succeed,
// and what loaded must start, instantiate and run a frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"

namespace {

using namespace engine;

class FuzzConfig : public Asset {
public:
    float rate = 0;
    std::vector<Color> colors;
    TemplateRef piece;
    static void declareFields(Fields<FuzzConfig>& f) {
        f.add("rate", &FuzzConfig::rate)
            .add("colors", &FuzzConfig::colors)
            .add("piece", &FuzzConfig::piece);
    }
};

class FuzzTag : public Component {
public:
    std::string note;
    static void declareFields(Fields<FuzzTag>& f) { f.add("note", &FuzzTag::note); }
};

class FuzzMover : public Component {
public:
    float speed = 0;
    int count = 0;
    bool loop = false;
    Vec2 offset;
    Vec3 size;
    Ref<Entity> target;
    Ref<FuzzTag> tag;
    Ref<FuzzMover> buddy;
    std::vector<Ref<Entity>> path;
    std::vector<bool> flags;
    TemplateRef spawn;
    Ref<FuzzConfig> config;

    void onStart() override {
        if (spawn && count > 0 && count < 4)
            for (int i = 0; i < count; ++i) scene().instantiate(*spawn, &entity());
    }
    void onUpdate() override {
        if (Entity* t = target.get()) t->setLocalPosition(t->localPosition() + size * speed);
    }

    static void declareFields(Fields<FuzzMover>& f) {
        f.add("speed", &FuzzMover::speed)
            .add("count", &FuzzMover::count)
            .add("loop", &FuzzMover::loop)
            .add("offset", &FuzzMover::offset)
            .add("size", &FuzzMover::size)
            .add("target", &FuzzMover::target)
            .add("tag", &FuzzMover::tag)
            .add("buddy", &FuzzMover::buddy)
            .add("path", &FuzzMover::path)
            .add("flags", &FuzzMover::flags)
            .add("spawn", &FuzzMover::spawn)
            .add("config", &FuzzMover::config);
    }
};

const char* const kAssets = R"({"assets": [{"id": "cfg", "type": "FuzzConfig", "fields": {"rate": 2,
    "piece": {"template": "piece"}}}]})";
const char* const kPiece =
    R"({"template": "piece", "entity": {"id": "p", "name": "Piece", "components": [
    {"type": "FuzzTag", "id": "p.tag"}, {"type": "FuzzMover", "fields": {"target": {"entity": "p"},
    "tag": {"component": "p.tag"}, "config": {"asset": "cfg"}}}]}})";

struct World {
    World() {
        registry.addComponent<FuzzMover>("FuzzMover");
        registry.addComponent<FuzzTag>("FuzzTag");
        registry.addAsset<FuzzConfig>("FuzzConfig");
        registry.setLayerLookup([](const std::string& name) -> std::optional<int> {
            if (name == "Wall") return 8;
            return std::nullopt;
        });
        loadBase(library);
    }
    void loadBase(ContentLibrary& into) const {
        if (!into.loadFromStrings({{"assets.json", kAssets}, {"piece.json", kPiece}}, registry))
            __builtin_trap();
    }
    ComponentRegistry registry;
    ContentLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);

    Platform platform;
    {
        Scene scene(platform);
        if (SceneLoader::loadFromString(text, "fuzz.json", scene, world.registry, world.library)) {
            scene.start();
            scene.update(1.0f / 60.0f);
        } else if (!scene.entities().empty()) {
            __builtin_trap();  // a failed load must leave the scene empty
        }
    }

    // As a content file on top of the base content, which it may refer to.
    ContentLibrary library;
    world.loadBase(library);
    if (library.loadFromStrings({{"fuzz.json", text}}, world.registry)) {
        Scene scene(platform);
        scene.start();
        for (const std::string& id : library.templateIds())
            scene.instantiate(*library.entityTemplate(id));
        scene.update(1.0f / 60.0f);
    } else if (library.assetIds().size() != 1 || library.templateIds().size() != 1) {
        __builtin_trap();  // a failed load must leave the library as it was
    }
    return 0;
}
