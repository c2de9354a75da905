// Arbitrary bytes as a scene file of the engine's own component types (physics, navigation,
// interface, camera, animation): loading must fail cleanly or succeed, and what loaded must
// start and run a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/scene.h"
#include "engine/register_engine_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"

namespace {

struct World {
    World() {
        engine::registerEngineTypes(registry);
        if (!library.loadFromStrings(
                {{"materials.json", R"({"assets": [{"id": "m", "type": "Material"}]})"}}, registry))
            __builtin_trap();
    }
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Platform platform;
    engine::Scene scene(platform);
    if (!engine::SceneLoader::loadFromString(text, "fuzz.json", scene, world.registry,
                                             world.library)) {
        if (!scene.entities().empty()) __builtin_trap();  // a failed load must leave it empty
        return 0;
    }
    scene.start();
    for (int i = 0; i < 3; ++i) scene.update(1.0f / 60.0f);
    return 0;
}
