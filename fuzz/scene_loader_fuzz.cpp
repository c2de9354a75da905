// Arbitrary bytes as a scene file and as a content file: loading must fail cleanly or succeed,
// and what loaded must start, instantiate and run a few frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/test_types.h"

namespace {

using namespace engine;

// The scene-file tests' own types: a mover with a field of every kind, a marker and a
// configuration asset. What a test component would do when played, the fuzzer does for it:
// spawn its template `count` times and push its target along.
using engine::testing::Marker;
using engine::testing::Mover;

void play(Scene& scene) {
    for (const auto& e : scene.entities())
        for (Mover* m : e->getComponents<Mover>())
            if (m->spawn && m->count > 0 && m->count < 4)
                for (int i = 0; i < m->count; ++i) scene.instantiate(*m->spawn, e.get());
    scene.update(1.0f / 60.0f);
    for (const auto& e : scene.entities())
        for (Mover* m : e->getComponents<Mover>())
            if (Entity* t = m->target.get())
                t->setLocalPosition(t->localPosition() + m->size * m->speed);
    scene.update(1.0f / 60.0f);
}

const char* const kAssets = R"({"assets": [{"id": "cfg", "type": "TestConfig", "fields":
    {"gravity": 2, "piece": {"template": "piece"}}}]})";
const char* const kPiece =
    R"({"template": "piece", "entity": {"id": "p", "name": "Piece", "components": [
    {"type": "Marker", "id": "p.marker"}, {"type": "Mover", "fields": {"target": {"entity": "p"},
    "marker": {"component": "p.marker"}, "config": {"asset": "cfg"}}}]}})";

struct World {
    World() {
        engine::testing::registerTestTypes(registry);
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
            play(scene);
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
        play(scene);
    } else if (library.assetIds().size() != 1 || library.templateIds().size() != 1) {
        __builtin_trap();  // a failed load must leave the library as it was
    }
    return 0;
}
