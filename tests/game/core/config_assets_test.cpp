#include <gtest/gtest.h>

#include "core/boolean_list.h"
#include "core/color_list.h"
#include "core/game_config.h"
#include "core/string_list.h"
#include "engine/register_engine_types.h"
#include "engine/scene/content_library.h"
#include "register_game.h"

using namespace venue;

namespace {

struct ConfigAssets : ::testing::Test {
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
    ConfigAssets() {
        engine::registerEngineTypes(registry);
        registerGameTypes(registry);
    }
    engine::LoadResult load(const std::string& text) {
        return library.loadFromStrings({{"config.json", text}}, registry);
    }
};

TEST_F(ConfigAssets, LoadEveryValueFromTheAssetFile) {
    ASSERT_TRUE(load(R"({"assets": [
        {"id": "cfg", "type": "GameConfig", "fields": {"playerSpeed": 0.06, "moneyValue": 10}},
        {"id": "scenes", "type": "StringList", "fields": {"items": ["Level1", "Level2"]}},
        {"id": "active", "type": "BooleanList", "fields": {"items": [true, false]}},
        {"id": "colors", "type": "ColorList", "fields": {"items": [[1, 0, 0, 1]]}}]})")
                    .ok);
    const GameConfig* cfg = library.asset<GameConfig>("cfg");
    ASSERT_NE(cfg, nullptr);
    EXPECT_FLOAT_EQ(cfg->playerSpeed, 0.06f);
    EXPECT_EQ(cfg->moneyValue, 10);
    EXPECT_EQ(cfg->maxChairCapacityToHold, 0);  // not given: the code supplies no value of its own
    EXPECT_EQ(library.asset<StringList>("scenes")->items,
              (std::vector<std::string>{"Level1", "Level2"}));
    EXPECT_EQ(library.asset<BooleanList>("active")->items, (std::vector<bool>{true, false}));
    EXPECT_EQ(library.asset<ColorList>("colors")->items.at(0), (engine::Color{1, 0, 0, 1}));
}

TEST_F(ConfigAssets, BadValuesAreRefusedWithTheirField) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"assets": [{"id": "c", "type": "GameConfig", "fields": {"moneyValue": 10.5}}]})",
         "moneyValue"},
        {R"({"assets": [{"id": "c", "type": "GameConfig", "fields": {"speed": 1}}]})", "speed"},
        {R"({"assets": [{"id": "c", "type": "BooleanList", "fields": {"items": [1]}}]})", "items"},
    };
    for (const Case& c : cases) {
        engine::LoadResult r = load(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("config.json"), std::string::npos) << r.error;
    }
}

}  // namespace
