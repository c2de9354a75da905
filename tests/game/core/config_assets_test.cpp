/*
 * Loads configuration assets from inline JSON through the content library and checks both the
 * values that arrive and the messages of refused texts. The fixture registers the engine and game
 * types once for each test, and load() passes a text to the library under a fixed file name. A
 * refusal comes back as a Status whose message the tests search for the file, asset and field. The
 * library lives as long as one test, so several loads within a test act on the same library.
 */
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
    // Types are looked up in the registry while a text is loaded, so both sets are registered
    // before a test body can call load().
    ConfigAssets() {
        engine::registerEngineTypes(registry);
        registerGameTypes(registry);
    }
    // No such file exists on disk. The name only labels the text, and the refusal tests expect to
    // find it in the message.
    engine::Status load(const std::string& text) {
        return library.loadFromStrings({{"config.json", text}}, registry);
    }
};

TEST_F(ConfigAssets, LoadEveryValueFromTheAssetFile) {
    // This is an assertion and not an expectation because the lines below dereference what asset()
    // returns.
    ASSERT_TRUE(load(R"({"assets": [
        {"id": "cfg", "type": "GameConfig", "fields": {"playerSpeed": 0.06, "moneyValue": 10,
                                                       "maxChairCapacityToHold": 5,
                                                       "chairProducingInterval": 1.5}},
        {"id": "scenes", "type": "StringList", "fields": {"items": ["Level1", "Level2"]}},
        {"id": "active", "type": "BooleanList", "fields": {"items": [true, false]}},
        {"id": "colors", "type": "ColorList", "fields": {"items": [[1, 0, 0, 1]]}}]})")
                    .ok());
    const GameConfig* cfg = library.asset<GameConfig>("cfg");
    ASSERT_NE(cfg, nullptr);
    EXPECT_FLOAT_EQ(cfg->playerSpeed, 0.06f);
    EXPECT_EQ(cfg->moneyValue, 10);
    EXPECT_EQ(cfg->maxChairCapacityToHold, 5);
    EXPECT_EQ(library.asset<StringList>("scenes")->items,
              (std::vector<std::string>{"Level1", "Level2"}));
    EXPECT_EQ(library.asset<BooleanList>("active")->items, (std::vector<bool>{true, false}));
    // at() throws on an empty list, where an index would read past its end.
    EXPECT_EQ(library.asset<ColorList>("colors")->items.at(0), (engine::Color{1, 0, 0, 1}));
}

TEST_F(ConfigAssets, BadValuesAreRefusedWithTheirField) {
    // One text for each way a field can be wrong: a fraction for a whole number, a name the type
    // does not have, and a number inside a list of booleans.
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
        engine::Status r = load(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
        EXPECT_NE(r.message().find("config.json"), std::string::npos) << r.message();
    }
}

// Every value of a configuration asset comes from its file: leaving one out is refused, naming
// the file, the asset and the field, and leaves the library as it was.
TEST_F(ConfigAssets, AMissingFieldIsRefusedWithFileAssetAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text leaves out just moneyValue, so the message must name that field and no other.
    // The second has no "fields" key at all and the third has an empty one: both count as leaving
    // the field out.
    const Case cases[] = {
        {R"({"assets": [{"id": "cfg", "type": "GameConfig", "fields": {"playerSpeed": 0.06,
            "maxChairCapacityToHold": 5, "chairProducingInterval": 1.5}}]})",
         R"(config.json: asset "cfg" (GameConfig), field "moneyValue": missing)"},
        {R"({"assets": [{"id": "touch", "type": "RunnerTouchConfig"}]})",
         R"(config.json: asset "touch" (RunnerTouchConfig), field "sensitivity": missing)"},
        {R"({"assets": [{"id": "names", "type": "StringList", "fields": {}}]})",
         R"(config.json: asset "names" (StringList), field "items": missing)"},
    };
    for (const Case& c : cases) {
        engine::Status r = load(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
        // The loop shares one library, so this also shows that none of the earlier refused texts
        // left an asset behind.
        EXPECT_TRUE(library.assetIds().empty()) << c.text;
    }
    // Materials are not configuration: their colours may be left out.
    EXPECT_TRUE(load(R"({"assets": [{"id": "m", "type": "Material"}]})").ok());
}

}  // namespace
