/*
 * Checks that fields named in scene data reach the engine's objects, and that bad values are
 * refused with a readable reason. One test loads a whole scene through SceneLoader; the others use
 * FieldsFixture, which registers the types, looks up a setter by type and field name and calls it
 * directly on an object. References inside a value are resolved through Context, whose maps a test
 * fills before it sets such a field. Once a setter has run, the fixture's error text belongs to
 * that call, so a test reads it before setting the next field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_components.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/scene.h"
#include "engine/register_engine_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_components.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

DataValue num(double n) {
    return DataValue::number(n);
}
DataValue str(const char* s) {
    return DataValue::string(s);
}
// Used for vectors and colours alike. The length is not checked here, so a test can pass a wrong
// number of elements on purpose.
DataValue nums(std::initializer_list<double> ns) {
    std::vector<DataValue> items;
    for (double n : ns) items.push_back(DataValue::number(n));
    return DataValue::array(std::move(items));
}
// Gives a one-key object: ref("entity", "player") becomes {"entity": "player"}, the shape in which
// a field names another object.
DataValue ref(const char* kind, const char* id) {
    return DataValue::object({{kind, DataValue::string(id)}});
}

// Answers the setters' lookups from two maps, in place of a real load. It owns nothing: the
// pointers put in must stay valid while a setter or a check uses them. An id that was not put in
// gives null, which is how a test makes a reference fail.
struct Context : LoadContext {
    std::map<std::string, Entity*> entities;
    std::map<std::string, Asset*> assets;
    Entity* entity(const std::string& id) const override {
        // A find rather than an index, since the method is const and a failed lookup must not add
        // an entry.
        auto it = entities.find(id);
        return it == entities.end() ? nullptr : it->second;
    }
    // Components and entity templates are never found here, so a field that refers to one cannot
    // be resolved in these tests.
    Component* component(const std::string&) const override { return nullptr; }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string&) const override {
        return nullptr;
    }
    Asset* asset(const std::string& id) const override {
        auto it = assets.find(id);
        return it == assets.end() ? nullptr : it->second;
    }
};

// Members are initialised in the order they are declared: the scene needs the platform, and the
// entity is a reference into the scene, so these three must keep their order.
struct FieldsFixture : ::testing::Test {
    ComponentRegistry registry;
    Context ctx;
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("e");
    std::string error;

    void SetUp() override {
        // A type has to be registered here before set can find it by name; a new group of types
        // under test needs its own call.
        registerUiComponents(registry);
        registerCameraComponents(registry);
        registerAnimationComponents(registry);
        registerRenderComponents(registry);
    }
    // Sets one field the way the loader does.
    bool set(const char* type, Object& target, const char* field, const DataValue& value) {
        // Components are looked up first, then assets, so the same helper also sets the fields of
        // a Material. The target is passed as a plain Object, so the compiler cannot tell whether
        // it really is of the named type; the caller must match the two.
        const ComponentRegistry::TypeInfo* info = registry.component(type);
        if (!info) info = registry.asset(type);
        EXPECT_NE(info, nullptr) << type;
        // EXPECT_NE records a failure but lets the function go on, so the null cases need their
        // own returns, here and for the setter below.
        if (!info) return false;
        const auto* setter = info->field(field);
        EXPECT_NE(setter, nullptr) << type << "." << field;
        // Cleared before the setter is used, so that a field that is not found does not leave the
        // previous call's message behind.
        error.clear();
        if (!setter) return false;
        const Status set = (*setter)(target, value, ctx);
        error = set.message();
        return set.ok();
    }
};

// Each presentation type is made by its name in a scene file, with its fields set from it.
TEST(PresentationFieldsInAScene, EachTypeLoadsByNameWithItsFields) {
    // One entity carries all the types, so they must also load side by side. Button, TouchArea and
    // Animator have no "fields" at all, which shows that the key may be left out.
    const std::string text = R"({"scene": "s", "entities": [{"name": "Screen", "components": [
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [2, 1]}},
        {"type": "Text", "fields": {"text": "hello", "fontSize": 12}},
        {"type": "Image", "fields": {"fillAmount": 0.5}},
        {"type": "Slider", "fields": {"maxValue": 10, "value": 4}},
        {"type": "Button"}, {"type": "TouchArea"},
        {"type": "Joystick", "fields": {"handleRange": 90}},
        {"type": "Camera", "fields": {"fieldOfView": 40}},
        {"type": "FocusCamera", "fields": {"priority": 3}},
        {"type": "Animator"}, {"type": "MeshRenderer", "fields": {"mesh": "Capsule"}}]}]})";
    ComponentRegistry registry;
    registerEngineTypes(registry);
    ContentLibrary library;
    Platform platform;
    Scene scene{platform};
    const Status r = SceneLoader::loadFromString(text, "s.json", scene, registry, library);
    // An assertion, not an expectation: the lines below dereference what the load should have
    // made.
    ASSERT_TRUE(r.ok()) << r.message();
    Entity& e = *scene.find("Screen");
    ASSERT_NE(e.getComponent<Canvas>(), nullptr);
    EXPECT_EQ(e.getComponent<Canvas>()->renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(e.getComponent<RectTransform>()->anchoredPosition(), (Vec2{0, -100}));
    EXPECT_EQ(e.getComponent<RectTransform>()->sizeDelta, (Vec2{2, 1}));
    EXPECT_EQ(e.getComponent<Text>()->text, "hello");
    EXPECT_EQ(e.getComponent<Text>()->fontSize, 12);
    // Exact comparison works because 0.5 has an exact float form.
    EXPECT_EQ(e.getComponent<Image>()->fillAmount(), 0.5f);
    // The 4 also proves that maxValue was applied: a slider's range ends at 1 by default, and the
    // value would have been cut to that.
    EXPECT_EQ(e.getComponent<Slider>()->value(), 4);
    EXPECT_NE(e.getComponent<Button>(), nullptr);
    EXPECT_NE(e.getComponent<TouchArea>(), nullptr);
    EXPECT_EQ(e.getComponent<Joystick>()->handleRange, 90);
    EXPECT_EQ(e.getComponent<Camera>()->fieldOfView, 40);
    EXPECT_EQ(e.getComponent<FocusCamera>()->priority(), 3);
    EXPECT_NE(e.getComponent<Animator>(), nullptr);
    EXPECT_EQ(e.getComponent<MeshRenderer>()->mesh, MeshRenderer::Mesh::Capsule);
}

TEST_F(FieldsFixture, EnumsReadByNameAndUnknownNamesAreRejected) {
    Canvas& canvas = entity.addComponent<Canvas>();
    EXPECT_TRUE(set("Canvas", canvas, "renderMode", str("WorldSpace")));
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::WorldSpace);
    // Close to "ScreenSpace" but not equal: part of a name is not enough.
    EXPECT_FALSE(set("Canvas", canvas, "renderMode", str("Screen")));
    EXPECT_EQ(error, "unknown render mode \"Screen\" (expected ScreenSpace or WorldSpace)");
    // WorldSpace is not the default, so this shows that the refused value neither replaced the
    // field nor reset it.
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::WorldSpace);

    Joystick& stick = entity.addComponent<Joystick>();
    EXPECT_TRUE(set("Joystick", stick, "axisSnapping", str("Both")));
    EXPECT_EQ(stick.snapping, Joystick::AxisSnapping::Both);
    // Names are case-sensitive: "Both" was taken just above, "both" is not.
    EXPECT_FALSE(set("Joystick", stick, "axisSnapping", str("both")));
    EXPECT_EQ(error,
              "unknown axis snapping \"both\" (expected None, Horizontal, Vertical or Both)");

    MeshRenderer& renderer = entity.addComponent<MeshRenderer>();
    EXPECT_TRUE(set("MeshRenderer", renderer, "mesh", str("Capsule")));
    EXPECT_EQ(renderer.mesh, MeshRenderer::Mesh::Capsule);
    // Enum fields take names, not numbers. Only the presence of a message is checked, not its
    // wording.
    EXPECT_FALSE(set("MeshRenderer", renderer, "mesh", num(2)));
    EXPECT_FALSE(error.empty());

    Image& image = entity.addComponent<Image>();
    EXPECT_TRUE(set("Image", image, "type", str("Filled")));
    EXPECT_TRUE(set("Image", image, "fillMethod", str("Radial360")));
    // The start of "Radial360" does not stand for it. The check below looks for the first part of
    // the message only, so the list of accepted names can grow without breaking this test.
    EXPECT_FALSE(set("Image", image, "fillMethod", str("Radial")));
    EXPECT_THAT(error, HasSubstr("unknown fill method \"Radial\""));
}

// A value out of a field's range is refused with the reason, and the field keeps what it had:
// nothing is clamped into range behind the designer's back.
TEST_F(FieldsFixture, OutOfRangeValuesAreRejectedNotClamped) {
    Image& image = entity.addComponent<Image>();
    Joystick& stick = entity.addComponent<Joystick>();
    Canvas& canvas = entity.addComponent<Canvas>();
    Camera& cam = entity.addComponent<Camera>();
    Text& text = entity.addComponent<Text>();
    Animator& animator = entity.addComponent<Animator>();
    // The target is held as Object so that one table can cover different classes, and the value is
    // read back through a closure because some fields are public members and others sit behind
    // getters.
    struct Case {
        const char* type;
        Object& target;
        const char* field;
        DataValue value;
        std::function<double()> read;
    };
    // Several values lie exactly on a limit, to show that the limit itself is outside the range: 0
    // for handleRange and nearClip, 1 for deadZone, 180 for fieldOfView. In referenceResolution
    // only the second number is bad, so one bad part refuses the whole vector, and y is the part
    // read back.
    const Case cases[] = {
        {"Image", image, "fillAmount", num(1.5), [&] { return image.fillAmount(); }},
        {"Image", image, "fillAmount", num(-0.1), [&] { return image.fillAmount(); }},
        {"Joystick", stick, "handleRange", num(0), [&] { return stick.handleRange; }},
        {"Joystick", stick, "deadZone", num(1), [&] { return stick.deadZone; }},
        {"Canvas", canvas, "matchWidthOrHeight", num(2), [&] { return canvas.matchWidthOrHeight; }},
        {"Canvas", canvas, "referenceResolution", nums({1080, 0}),
         [&] { return canvas.referenceResolution.y; }},
        {"Camera", cam, "fieldOfView", num(180), [&] { return cam.fieldOfView; }},
        {"Camera", cam, "nearClip", num(0), [&] { return cam.nearClip; }},
        {"Text", text, "fontSize", num(-3), [&] { return text.fontSize; }},
        {"Animator", animator, "recordCapacity", num(0),
         [&] { return static_cast<double>(animator.recordCapacity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        // Read from the object rather than written into the table, so the test does not depend on
        // the defaults. For fillAmount the second case starts from whatever the first one left.
        const double before = c.read();
        EXPECT_FALSE(set(c.type, c.target, c.field, c.value));
        EXPECT_FALSE(error.empty());
        // Exact equality is right here: an untouched field converts to the same double both times.
        EXPECT_EQ(c.read(), before);
    }
    // The loop accepts any message; this repeats one case to pin the exact wording, with the limit
    // and the value given.
    EXPECT_FALSE(set("Animator", animator, "recordCapacity", num(0)));
    EXPECT_EQ(error, "must be at least 1, got 0");
    // In range, the value is taken as given.
    EXPECT_TRUE(set("Image", image, "fillAmount", num(0.25)));
    EXPECT_EQ(image.fillAmount(), 0.25f);
}

TEST_F(FieldsFixture, GraphicFieldsAndLayoutVectors) {
    Text& text = entity.addComponent<Text>();
    // The numbers arrive as doubles and are stored as floats, so the check below compares with
    // 0.8f, not 0.8.
    EXPECT_TRUE(set("Text", text, "color", nums({1, 0.5, 0, 0.8})));
    EXPECT_TRUE(set("Text", text, "raycastTarget", DataValue::boolean(false)));
    // Text that looks like a number is still a string and has to be accepted as one.
    EXPECT_TRUE(set("Text", text, "text", str("0")));
    EXPECT_EQ(text.color, (Color{1, 0.5f, 0, 0.8f}));
    EXPECT_FALSE(text.raycastTarget);
    // A colour needs all four numbers; a missing alpha is not filled in.
    EXPECT_FALSE(set("Text", text, "color", nums({1, 0.5, 0})));

    RectTransform& rt = entity.addComponent<RectTransform>();
    EXPECT_TRUE(set("RectTransform", rt, "anchoredPosition", nums({0, -100})));
    EXPECT_TRUE(set("RectTransform", rt, "anchorMin", nums({0.5, 0})));
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{0, -100}));
    EXPECT_EQ(rt.anchorMin, (Vec2{0.5f, 0}));
}

TEST_F(FieldsFixture, SliderRangeAndValueMayComeInAnyOrder) {
    Slider& slider = entity.addComponent<Slider>();
    // At this point the maximum is still the default 1, yet 5 is accepted, because a scene file
    // may list "value" before "maxValue".
    EXPECT_TRUE(set("Slider", slider, "value", num(5)));
    EXPECT_TRUE(set("Slider", slider, "maxValue", num(10)));
    // The 5 has survived the moment when it was above the maximum. Had it been cut to 1 for good,
    // raising the maximum to 10 would leave 1 here.
    EXPECT_EQ(slider.value(), 5);
    EXPECT_TRUE(set("Slider", slider, "minValue", num(6)));
    // A minimum of 6 lies above the value 5, so the value moves up to 6.
    EXPECT_EQ(slider.value(), 6);
}

TEST_F(FieldsFixture, FocusCameraPriorityAndTargets) {
    FocusCamera& focus = entity.addComponent<FocusCamera>();
    Entity& player = scene.createEntity("player");
    // Must come before "follow" is set, since the setter looks the id up in the context it is
    // given.
    ctx.entities["player"] = &player;
    EXPECT_TRUE(set("FocusCamera", focus, "priority", num(5)));
    EXPECT_TRUE(set("FocusCamera", focus, "follow", ref("entity", "player")));
    EXPECT_TRUE(set("FocusCamera", focus, "followOffset", nums({0, 10, -8})));
    EXPECT_EQ(focus.priority(), 5);
    EXPECT_EQ(focus.follow.get(), &player);
    // An id the context does not know is an error, not an empty reference, so a misspelt name in a
    // scene is noticed.
    EXPECT_FALSE(set("FocusCamera", focus, "lookAt", ref("entity", "nobody")));
}

TEST_F(FieldsFixture, MaterialColoursByNameAndRendererReference) {
    Material material;
    // Colours come as an object keyed by property name, so several can be set in one field.
    EXPECT_TRUE(set("Material", material, "colors",
                    DataValue::object({{"_BaseColor", nums({1, 0, 0, 1})},
                                       {"_EmissionColor", nums({0, 0, 0, 1})}})));
    // The texture is a plain name: no such asset is in the context, and the field is still
    // accepted.
    EXPECT_TRUE(set("Material", material, "texture", str("floor_wood")));
    // Ties the name used in scene data to the constant used in code: both must reach the same
    // colour.
    EXPECT_EQ(material.getColor(Material::kBaseColor), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material.colors().size(), 2u);
    EXPECT_FALSE(
        set("Material", material, "colors", DataValue::object({{"_BaseColor", str("red")}})));
    // The message names the entry at fault, which matters when several colours are given in one
    // field.
    EXPECT_THAT(error, HasSubstr("\"_BaseColor\": "));
    // A bare colour without a property name is refused, though the same four numbers are valid
    // inside the object.
    EXPECT_FALSE(set("Material", material, "colors", nums({1, 0, 0, 1})));
    EXPECT_EQ(material.colors().size(), 2u) << "a rejected value leaves the colours as they were";

    // The id "floor" exists only in the context; the renderer must end up pointing at this very
    // object, which the last check compares by address.
    ctx.assets["floor"] = &material;
    MeshRenderer& renderer = entity.addComponent<MeshRenderer>();
    EXPECT_TRUE(set("MeshRenderer", renderer, "material", ref("asset", "floor")));
    EXPECT_EQ(renderer.material(), &material);
}

}  // namespace
