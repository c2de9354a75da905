// Limits a type declares on its fields (Fields::atLeast, ::choices, ...) are kept by the loader
// even where the field's own code checks nothing, and the field's own message stays where it
// does check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"

namespace {

using engine::Fields;

// Carries one field for each way a limit can apply: to a single number, to a set of allowed words,
// to every item of a vector or list, and to a field set through its own function.
class Limited : public engine::Component {
public:
    float share = 1;
    int count = 1;
    std::string mode = "fast";
    engine::Vec3 size;
    std::vector<float> delays;
    float checked = 0;

    static void declareFields(Fields<Limited>& f) {
        // `above` leaves its bound out and `atMost` lets it in, so 0 is refused and 1 is accepted.
        // Both limits appear in one message, whichever was broken.
        f.add("share", &Limited::share).above(0).atMost(1);
        f.add("count", &Limited::count).atLeast(1);
        f.add("mode", &Limited::mode).choices({"fast", "slow"});
        f.add("size", &Limited::size).atLeast(0);
        f.add("delays", &Limited::delays).atLeast(0);
        // The value -1 breaks both this check and the `atLeast(0)` below, and the message expected
        // is the one from here. The value is stored only after the check, so a refused one never
        // reaches the component.
        f.add<float>("checked", [](Limited& l, const float& v) {
             if (v < 0) {
                 return engine::Status::failure("checked by its own code");
             }
             l.checked = v;
             return engine::Status::success();
         }).atLeast(0);
    }
};

struct Case {
    // The inside of a JSON object, without its braces, as the test puts it between them.
    const char* fields;
    const char* error;  // the end of the load's message; "" when it loads
};

// The count 3000000000 is above 2147483647, so it is refused as not fitting the type before its
// lower limit matters. Items are counted from 0: in [1, -2, 0] the bad one is item 1.
const Case kCases[] = {
    {R"("share": 1)", ""},
    {R"("share": 0)", "field \"share\": must be above 0 and at most 1, got 0"},
    {R"("share": 1.5)", "field \"share\": must be above 0 and at most 1, got 1.5"},
    {R"("count": 0)", "field \"count\": must be at least 1, got 0"},
    {R"("count": 3000000000)", "field \"count\": expected a whole number in the 32-bit range"},
    {R"("mode": "slow")", ""},
    {R"("mode": "Slow")", "field \"mode\": \"Slow\" is not one of fast or slow"},
    {R"("size": [0, 2, 0])", ""},
    {R"("size": [1, -2, 0])", "field \"size\": item 1 must be at least 0, got -2"},
    {R"("delays": [0, 0.5])", ""},
    {R"("delays": [0, -0.5])", "field \"delays\": item 1: must be at least 0, got -0.5"},
    {R"("checked": -1)", "field \"checked\": checked by its own code"},
};

TEST(FieldLimits, TheLoaderKeepsTheDeclaredLimits) {
    engine::ComponentRegistry registry;
    registry.addComponent<Limited>("Limited");
    engine::ContentLibrary library;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fields);
        engine::Platform platform;
        // Each case gets a new scene, so no entity from an earlier load is left in it.
        engine::Scene scene(platform);
        const std::string text =
            std::string(R"({"scene": "s", "entities": [{"name": "E", "components": [)") +
            R"({"type": "Limited", "fields": {)" + c.fields + "}}]}]}";
        const engine::Status r =
            engine::SceneLoader::loadFromString(text, "t.json", scene, registry, library);
        const std::string message = r.message();
        if (*c.error == 0) {
            EXPECT_TRUE(r.ok()) << message;
            continue;
        }
        ASSERT_FALSE(r.ok());
        // Compares only the end, because the message starts with where the field is. Taking the
        // smaller length keeps the subtraction from wrapping below zero: a message shorter than
        // the expected text is compared whole and fails normally.
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), std::strlen(c.error))),
                  c.error)
            << message;
    }
}

}  // namespace
