// World canvases are laid out in metres, so the screen's default sizes (100 x 100 units, the
// reference resolution) would make a bar over a chair 100 m wide: a loaded world canvas and its
// elements must give their size, and the load says which file, entity and field did not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_components.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Nests three entities so that error paths have some depth: "Chair/ChairCanvas/BarFill". Each
// argument is the inside of a JSON list, so several components are joined with commas by the
// caller.
std::string sceneWith(const std::string& canvasComponents, const std::string& barComponents) {
    return R"({"scene": "s", "entities": [{"name": "Chair", "children": [
        {"name": "ChairCanvas", "components": [)" +
           canvasComponents + R"(], "children": [
            {"name": "BarFill", "components": [)" +
           barComponents + R"(]}]}]}]})";
}

TEST(WorldCanvasSize, AWorldCanvasOrElementWithoutItsSizeIsRefusedAtLoad) {
    const std::string world = R"({"type": "Canvas", "fields": {"renderMode": "WorldSpace"}})";
    const std::string screen = R"({"type": "Canvas"})";
    const std::string sized = R"({"type": "RectTransform", "fields": {"sizeDelta": [0.8, 0.1]}})";
    // The same component with its size left out. What the load asks is whether "sizeDelta" was
    // given.
    const std::string unsized = R"({"type": "RectTransform"})";
    const std::string image = R"({"type": "Image"})";
    // The screen canvas takes the same unsized bar that the world canvas refuses, so the rule
    // depends on the render mode. The canvas itself can fail in two ways, with no RectTransform or
    // with one that lacks its size, and each has its own message.
    const struct {
        const char* what;
        std::string scene;
        const char* error;  // empty: loads
    } cases[] = {
        {"world canvas and bar sized", sceneWith(world + "," + sized, sized + "," + image), ""},
        {"screen canvas: defaults are fine", sceneWith(screen, unsized + "," + image), ""},
        {"the bar without its size", sceneWith(world + "," + sized, unsized + "," + image),
         "s.json: entity \"Chair/ChairCanvas/BarFill\", component RectTransform, field "
         "\"sizeDelta\": not given, on a world-space canvas"},
        {"the canvas without a RectTransform", sceneWith(world, sized + "," + image),
         "s.json: entity \"Chair/ChairCanvas\", component Canvas, field \"renderMode\": a "
         "world-space canvas needs a RectTransform"},
        {"the canvas's RectTransform without its size", sceneWith(world + "," + unsized, sized),
         "s.json: entity \"Chair/ChairCanvas\", component RectTransform, field \"sizeDelta\": "
         "not given"},
    };
    // Registry, library and scene are new for each case, so a refused load cannot affect the next.
    for (const auto& c : cases) {
        ComponentRegistry registry;
        registerUiComponents(registry);
        ContentLibrary library;
        Platform platform;
        Scene scene{platform};
        const Status r = SceneLoader::loadFromString(c.scene, "s.json", scene, registry, library);
        // An empty error text marks a case that must load; otherwise the load must fail with that
        // text.
        if (*c.error == '\0') {
            EXPECT_TRUE(r.ok()) << c.what << ": " << r.message();
        } else {
            EXPECT_FALSE(r.ok()) << c.what;
            // The expected text starts with the file name and the full entity path, so a wrong
            // place is caught as well as a wrong reason.
            EXPECT_THAT(r.message(), HasSubstr(c.error)) << c.what;
        }
    }
}

}  // namespace
