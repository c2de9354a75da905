#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_components.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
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
DataValue nums(std::initializer_list<double> ns) {
    std::vector<DataValue> items;
    for (double n : ns) items.push_back(DataValue::number(n));
    return DataValue::array(std::move(items));
}
DataValue ref(const char* kind, const char* id) {
    return DataValue::object({{kind, DataValue::string(id)}});
}

struct Context : LoadContext {
    std::map<std::string, Entity*> entities;
    std::map<std::string, Asset*> assets;
    Entity* entity(const std::string& id) const override {
        auto it = entities.find(id);
        return it == entities.end() ? nullptr : it->second;
    }
    Component* component(const std::string&) const override { return nullptr; }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string&) const override {
        return nullptr;
    }
    Asset* asset(const std::string& id) const override {
        auto it = assets.find(id);
        return it == assets.end() ? nullptr : it->second;
    }
};

struct FieldsFixture : ::testing::Test {
    ComponentRegistry registry;
    Context ctx;
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("e");
    std::string error;

    void SetUp() override {
        registerUiComponents(registry);
        registerCameraComponents(registry);
        registerAnimationComponents(registry);
        registerRenderComponents(registry);
    }
    // Sets one field the way the loader does.
    bool set(const char* type, Object& target, const char* field, const DataValue& value) {
        const ComponentRegistry::TypeInfo* info = registry.component(type);
        if (!info) info = registry.asset(type);
        EXPECT_NE(info, nullptr) << type;
        if (!info) return false;
        const auto* setter = info->field(field);
        EXPECT_NE(setter, nullptr) << type << "." << field;
        error.clear();
        return setter && (*setter)(target, value, ctx, error);
    }
};

TEST_F(FieldsFixture, EveryTypeIsRegistered) {
    for (const char* type :
         {"Canvas", "RectTransform", "Text", "Image", "Slider", "Button", "TouchArea", "Joystick",
          "Camera", "FocusCamera", "Animator", "MeshRenderer"})
        EXPECT_NE(registry.component(type), nullptr) << type;
    EXPECT_NE(registry.asset("Material"), nullptr);
}

TEST_F(FieldsFixture, EnumsReadByNameAndUnknownNamesAreRejected) {
    Canvas& canvas = entity.addComponent<Canvas>();
    EXPECT_TRUE(set("Canvas", canvas, "renderMode", str("WorldSpace")));
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_FALSE(set("Canvas", canvas, "renderMode", str("Screen")));
    EXPECT_EQ(error, "unknown render mode \"Screen\" (expected ScreenSpace or WorldSpace)");
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::WorldSpace);

    Joystick& stick = entity.addComponent<Joystick>();
    EXPECT_TRUE(set("Joystick", stick, "axisSnapping", str("Both")));
    EXPECT_EQ(stick.snapping, Joystick::AxisSnapping::Both);
    EXPECT_FALSE(set("Joystick", stick, "axisSnapping", str("both")));
    EXPECT_EQ(error,
              "unknown axis snapping \"both\" (expected None, Horizontal, Vertical or Both)");

    MeshRenderer& renderer = entity.addComponent<MeshRenderer>();
    EXPECT_TRUE(set("MeshRenderer", renderer, "mesh", str("Capsule")));
    EXPECT_EQ(renderer.mesh, MeshRenderer::Mesh::Capsule);
    EXPECT_FALSE(set("MeshRenderer", renderer, "mesh", num(2)));
    EXPECT_FALSE(error.empty());

    Image& image = entity.addComponent<Image>();
    EXPECT_TRUE(set("Image", image, "type", str("Filled")));
    EXPECT_TRUE(set("Image", image, "fillMethod", str("Radial360")));
    EXPECT_FALSE(set("Image", image, "fillMethod", str("Radial")));
    EXPECT_THAT(error, HasSubstr("unknown fill method \"Radial\""));
}

TEST_F(FieldsFixture, OutOfRangeValuesAreRejectedNotClamped) {
    Image& image = entity.addComponent<Image>();
    EXPECT_FALSE(set("Image", image, "fillAmount", num(1.5)));
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_TRUE(set("Image", image, "fillAmount", num(0.25)));
    EXPECT_EQ(image.fillAmount(), 0.25f);

    Joystick& stick = entity.addComponent<Joystick>();
    EXPECT_FALSE(set("Joystick", stick, "handleRange", num(0)));
    EXPECT_FALSE(set("Joystick", stick, "deadZone", num(1)));
    Canvas& canvas = entity.addComponent<Canvas>();
    EXPECT_FALSE(set("Canvas", canvas, "matchWidthOrHeight", num(2)));
    EXPECT_FALSE(set("Canvas", canvas, "referenceResolution", nums({1080, 0})));
    Camera& cam = entity.addComponent<Camera>();
    EXPECT_FALSE(set("Camera", cam, "fieldOfView", num(180)));
    EXPECT_FALSE(set("Camera", cam, "nearClip", num(0)));
    Text& text = entity.addComponent<Text>();
    EXPECT_FALSE(set("Text", text, "fontSize", num(-3)));
    Animator& animator = entity.addComponent<Animator>();
    EXPECT_FALSE(set("Animator", animator, "recordCapacity", num(0)));
    EXPECT_EQ(error, "must be at least 1, got 0");
}

TEST_F(FieldsFixture, GraphicFieldsAndLayoutVectors) {
    Text& text = entity.addComponent<Text>();
    EXPECT_TRUE(set("Text", text, "color", nums({1, 0.5, 0, 0.8})));
    EXPECT_TRUE(set("Text", text, "raycastTarget", DataValue::boolean(false)));
    EXPECT_TRUE(set("Text", text, "text", str("0")));
    EXPECT_EQ(text.color, (Color{1, 0.5f, 0, 0.8f}));
    EXPECT_FALSE(text.raycastTarget);
    EXPECT_FALSE(set("Text", text, "color", nums({1, 0.5, 0})));

    RectTransform& rt = entity.addComponent<RectTransform>();
    EXPECT_TRUE(set("RectTransform", rt, "anchoredPosition", nums({0, -100})));
    EXPECT_TRUE(set("RectTransform", rt, "anchorMin", nums({0.5, 0})));
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{0, -100}));
    EXPECT_EQ(rt.anchorMin, (Vec2{0.5f, 0}));
}

TEST_F(FieldsFixture, SliderRangeAndValueMayComeInAnyOrder) {
    Slider& slider = entity.addComponent<Slider>();
    EXPECT_TRUE(set("Slider", slider, "value", num(5)));
    EXPECT_TRUE(set("Slider", slider, "maxValue", num(10)));
    EXPECT_EQ(slider.value(), 5);
    EXPECT_TRUE(set("Slider", slider, "minValue", num(6)));
    EXPECT_EQ(slider.value(), 6);
}

TEST_F(FieldsFixture, FocusCameraPriorityAndTargets) {
    FocusCamera& focus = entity.addComponent<FocusCamera>();
    Entity& player = scene.createEntity("player");
    ctx.entities["player"] = &player;
    EXPECT_TRUE(set("FocusCamera", focus, "priority", num(5)));
    EXPECT_TRUE(set("FocusCamera", focus, "follow", ref("entity", "player")));
    EXPECT_TRUE(set("FocusCamera", focus, "followOffset", nums({0, 10, -8})));
    EXPECT_EQ(focus.priority(), 5);
    EXPECT_EQ(focus.follow.get(), &player);
    EXPECT_FALSE(set("FocusCamera", focus, "lookAt", ref("entity", "nobody")));
}

TEST_F(FieldsFixture, MaterialColoursByNameAndRendererReference) {
    Material material;
    EXPECT_TRUE(set("Material", material, "colors",
                    DataValue::object({{"_BaseColor", nums({1, 0, 0, 1})},
                                       {"_EmissionColor", nums({0, 0, 0, 1})}})));
    EXPECT_TRUE(set("Material", material, "texture", str("floor_wood")));
    EXPECT_EQ(material.getColor(Material::kBaseColor), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material.colors().size(), 2u);
    EXPECT_FALSE(
        set("Material", material, "colors", DataValue::object({{"_BaseColor", str("red")}})));
    EXPECT_THAT(error, HasSubstr("\"_BaseColor\": "));
    EXPECT_FALSE(set("Material", material, "colors", nums({1, 0, 0, 1})));
    EXPECT_EQ(material.colors().size(), 2u) << "a rejected value leaves the colours as they were";

    ctx.assets["floor"] = &material;
    MeshRenderer& renderer = entity.addComponent<MeshRenderer>();
    EXPECT_TRUE(set("MeshRenderer", renderer, "material", ref("asset", "floor")));
    EXPECT_EQ(renderer.material(), &material);
}

}  // namespace
