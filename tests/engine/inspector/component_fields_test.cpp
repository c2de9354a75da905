// The inspector's view of a live component: the registered field table, read from the running
// component and set through the loader's own setters.
#include "engine/scene/component_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/register_engine_types.h"
#include "engine/scene/component_registry.h"
#include "tests/support/every_type_shows_its_fields.h"

namespace {

using engine::ComponentFields;
using engine::DataValue;
using engine::FieldKind;

// One field of every kind, one checked by the type's own code, and one of those read back.
class Dial : public engine::Component {
public:
    float speed = 2.5f;
    int count = 3;
    bool lit = true;
    std::string label = "dial";
    engine::Vec2 offset{1, 2};
    engine::Vec3 size{1, 2, 3};
    engine::Color tint{0.5f, 0.25f, 1, 1};
    engine::Ref<engine::Entity> target;
    float limit = 1;  // set through code that refuses negatives
    float gain = 1;   // the same, read back

    // The order of the add calls matters: the listing test compares fields by index, from speed at
    // 0 to gain at 9, so a field added in the middle shifts every entry behind it and the expected
    // table must shift with it.
    static void declareFields(engine::Fields<Dial>& f) {
        f.add("speed", &Dial::speed)
            .add("count", &Dial::count)
            .add("lit", &Dial::lit)
            .add("label", &Dial::label)
            .add("offset", &Dial::offset)
            .add("size", &Dial::size)
            .add("tint", &Dial::tint)
            .add("target", &Dial::target)
            .add<float>("limit", [](Dial& d, const float& v) {
                // The check comes before the assignment, so a refused value leaves limit as it
                // was. Returning the failure is how the reason reaches the caller: its text turns
                // up inside the message that ComponentFields::set gives back.
                if (v < 0) {
                    return engine::Status::failure("must not be negative");
                }
                d.limit = v;
                return engine::Status::success();
            });
        // Like limit, gain is given as a setter function, which can write but not read. The
        // readFrom call at the end names the member to read, and that is why gain has a value in
        // the listing while limit has none.
        f.add<float>("gain", [](Dial& d, const float& v) {
             if (v < 0) {
                 return engine::Status::failure("must not be negative");
             }
             d.gain = v;
             return engine::Status::success();
         }).readFrom(&Dial::gain);
    }
};

// Deliberately never added to the registry, to show what the inspector gives for a component of an
// unknown type.
class Unlisted : public engine::Component {};

// Members are built in the order they stand here, and each needs the one before: the scene takes
// the platform, the entities come from the scene, and the dial sits on the entity. Lamp is a child
// of Room, which gives the path "Room/Lamp" that refusal messages are checked for.
struct ComponentFieldsTest : ::testing::Test {
    engine::Platform platform;
    engine::Scene scene{platform};
    engine::ComponentRegistry registry;
    engine::Entity& root = scene.createEntity("Room");
    engine::Entity& entity = scene.createEntity("Lamp", &root);
    Dial& dial = entity.addComponent<Dial>();

    void SetUp() override {
        // The string given here is the type name that fields.typeName() returns and that refusal
        // messages carry.
        registry.addComponent<Dial>("Dial");
        scene.start();
    }
};

TEST_F(ComponentFieldsTest, ListsTheDeclaredFieldsInOrderWithTheirLiveValues) {
    dial.speed = 4;  // a change since load is what is shown
    ComponentFields fields(dial, registry);
    ASSERT_TRUE(fields.registered());
    EXPECT_EQ(fields.typeName(), "Dial");
    struct Expected {
        const char* name;
        FieldKind kind;
        bool readable;
    };
    // Two rows have no value to show: target, whose kind is Other, and limit, which has a setter
    // but nothing to read from. Both are still listed, so a field without a value is not left out.
    const Expected expected[] = {
        {"speed", FieldKind::Float, true},  {"count", FieldKind::Int, true},
        {"lit", FieldKind::Bool, true},     {"label", FieldKind::String, true},
        {"offset", FieldKind::Vec2, true},  {"size", FieldKind::Vec3, true},
        {"tint", FieldKind::Color, true},   {"target", FieldKind::Other, false},
        {"limit", FieldKind::Float, false}, {"gain", FieldKind::Float, true},
    };
    const std::vector<ComponentFields::Field> got = fields.fields();
    // Must stop the test on a mismatch, because the loop below uses the index of got for expected
    // as well and would run past the shorter table.
    ASSERT_EQ(got.size(), std::size(expected));
    std::vector<std::string> names;
    for (size_t i = 0; i < got.size(); ++i) {
        names.push_back(got[i].name);
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].kind, expected[i].kind) << got[i].name;
        EXPECT_EQ(got[i].value.has_value(), expected[i].readable) << got[i].name;
    }
    EXPECT_EQ(names, registry.component("Dial")->fieldNames);
    // The indexes are places in the declared order: 0 is speed, showing the 4 set above and not
    // its initial 2.5, and 6 is tint, read as an array of four numbers. Its second number, 0.25,
    // is exact in a float, so it can be compared without a tolerance.
    EXPECT_EQ(got[0].value->asNumber(), 4);
    EXPECT_EQ(got[1].value->asNumber(), 3);
    EXPECT_TRUE(got[2].value->asBool());
    EXPECT_EQ(got[3].value->asString(), "dial");
    ASSERT_EQ(got[6].value->items().size(), 4u);
    EXPECT_EQ(got[6].value->items()[1].asNumber(), 0.25);
}

// Builds the array form in which vectors and colours are set, one number per part. The length is
// not checked here, so a test can also make an array that is too short for its field.
DataValue numbers(std::vector<double> v) {
    std::vector<DataValue> items;
    for (double x : v) items.push_back(DataValue::number(x));
    return DataValue::array(std::move(items));
}

TEST_F(ComponentFieldsTest, AnEditChangesTheRunningComponent) {
    ComponentFields fields(dial, registry);
    ASSERT_TRUE(fields.set("speed", DataValue::number(7.5)).ok());
    ASSERT_TRUE(fields.set("count", DataValue::number(9)).ok());
    ASSERT_TRUE(fields.set("lit", DataValue::boolean(false)).ok());
    ASSERT_TRUE(fields.set("label", DataValue::string("knob")).ok());
    ASSERT_TRUE(fields.set("size", numbers({4, 5, 6})).ok());
    ASSERT_TRUE(fields.set("tint", numbers({1, 0, 0, 0.5})).ok());
    // Setting limit works although it cannot be read back through fields, so its result is checked
    // on the dial itself further down.
    ASSERT_TRUE(fields.set("limit", DataValue::number(3)).ok());  // through the type's code
    EXPECT_EQ(dial.speed, 7.5f);
    EXPECT_EQ(dial.count, 9);
    EXPECT_FALSE(dial.lit);
    EXPECT_EQ(dial.label, "knob");
    EXPECT_EQ(dial.size, (engine::Vec3{4, 5, 6}));
    EXPECT_EQ(dial.tint, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(dial.limit, 3);
    // What is read back is what was set.
    EXPECT_EQ(fields.fields()[0].value->asNumber(), 7.5);
}

// A refused edit names the entity, the component and the field, says why, and changes nothing.
TEST_F(ComponentFieldsTest, ARefusedEditSaysWhyAndChangesNothing) {
    struct Case {
        const char* field;
        DataValue value;
        const char* says;
    };
    // Each row is refused for what its text says: the first two by the setters in Dial, the others
    // by the kind or size of the value or by the field itself. For example, 1.5 has a fraction and
    // count is an int, and 1e300 is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"limit", DataValue::number(-1), "must not be negative"},
        {"gain", DataValue::number(-2), "must not be negative"},
        {"speed", DataValue::string("fast"), "expected a number, got a string"},
        {"count", DataValue::number(1.5), "whole number"},
        {"size", numbers({1, 2}), "expected 3 numbers"},
        {"speed", DataValue::number(1e300), "range of a float"},
        {"target", DataValue::string("x"), "not set from here"},
        {"missing", DataValue::number(1), "no such field"},
    };
    for (const Case& c : cases) {
        ComponentFields fields(dial, registry);
        const engine::Status status = fields.set(c.field, c.value);
        ASSERT_FALSE(status.ok()) << c.field;
        // The field name is searched for with its quotes and the whole path before it, so a
        // message naming only the component or only the field would not pass.
        EXPECT_NE(status.message().find("entity \"Room/Lamp\", component Dial, field \"" +
                                        std::string(c.field) + "\""),
                  std::string::npos)
            << status.message();
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
    }
    // Checked once after all the rows, against the initial values in Dial. A count of 3 shows that
    // 1.5 was not cut down to 1 and stored.
    EXPECT_EQ(dial.limit, 1);
    EXPECT_EQ(dial.gain, 1);
    EXPECT_EQ(dial.speed, 2.5f);
    EXPECT_EQ(dial.count, 3);
    EXPECT_EQ(dial.size, (engine::Vec3{1, 2, 3}));
}

TEST_F(ComponentFieldsTest, AnUnregisteredComponentHasNoFields) {
    // Added to the same entity as the registered Dial, so the speed edit below must fail even
    // though a sibling component has a field of that name.
    Unlisted& other = entity.addComponent<Unlisted>();
    ComponentFields fields(other, registry);
    EXPECT_FALSE(fields.registered());
    EXPECT_TRUE(fields.fields().empty());
    EXPECT_FALSE(fields.set("speed", DataValue::number(1)).ok());
}

// Every engine type, as the window's inspector meets it on a live entity.
TEST(ComponentFieldsOfEngineTypes, EveryRegisteredTypeShowsItsDeclaredFields) {
    // A registry of its own, filled before the check, since the helper is given nothing but the
    // registry to work from.
    engine::ComponentRegistry registry;
    engine::registerEngineTypes(registry);
    engine::testing::expectEveryTypeShowsItsDeclaredFields(registry);
}

}  // namespace
