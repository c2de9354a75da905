/*
 * Supplies components and assets whose fields cover the kinds of value a content file can hold, so
 * tests can load text and read the results back from plain public members. Each type lists its
 * loadable members in declareFields, and registerTestTypes ties the types to the names used in the
 * files. The registration has to come before any content that names them is loaded.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/scene/asset.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

// Component and asset types that only the scene-file tests register.
namespace engine::testing {

// Declares no fields, so a file that gives it one is refused.
class Marker : public Component {
public:
    static void declareFields(Fields<Marker>&) {}
};

class TestConfig : public Asset {
public:
    float gravity = 0;
    TemplateRef piece;
    // Refers to its own type, so one config can point at another.
    Ref<TestConfig> fallback;
    static void declareFields(Fields<TestConfig>& f) {
        f.add("gravity", &TestConfig::gravity)
            .add("piece", &TestConfig::piece)
            .add("fallback", &TestConfig::fallback);
    }
};

class TestMaterial : public Asset {
public:
    // The keys are free text from the file, not declared names.
    std::map<std::string, Color> colors;
    static void declareFields(Fields<TestMaterial>& f) { f.add("colors", &TestMaterial::colors); }
};

// A member that the file does not mention keeps the default given here.
class Mover : public Component {
public:
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 size;
    Color tint;
    int positive = 0;
    Ref<Entity> target;
    Ref<Mover> buddy;
    Ref<Marker> marker;
    std::vector<Ref<Entity>> waypoints;
    TemplateRef spawn;
    Ref<TestConfig> config;
    Ref<TestMaterial> material;

    // What the creation hooks saw.
    bool created = false;
    bool enabledHook = false;
    // Starts at -1, not at the default speed of 0, so a hook that never ran differs from one that
    // saw no speed.
    float speedAtCreate = -1;
    Entity* targetAtCreate = nullptr;

    // Copies what is set at this moment, so a test can tell whether fields and references were
    // filled in before the hook ran.
    void onCreate() override {
        created = true;
        speedAtCreate = speed;
        targetAtCreate = target.get();
    }
    void onEnable() override { enabledHook = true; }

    // The members that record the hooks are left out, so a file cannot set them.
    static void declareFields(Fields<Mover>& f) {
        f.add("speed", &Mover::speed)
            .add("count", &Mover::count)
            .add("flag", &Mover::flag)
            .add("label", &Mover::label)
            .add("offset", &Mover::offset)
            .add("size", &Mover::size)
            .add("tint", &Mover::tint)
            .add("target", &Mover::target)
            .add("buddy", &Mover::buddy)
            .add("marker", &Mover::marker)
            .add("waypoints", &Mover::waypoints)
            .add("spawn", &Mover::spawn)
            .add("config", &Mover::config)
            .add("material", &Mover::material)
            .add<int>("positive",
                      std::function<Status(Mover&, const int&)>([](Mover& m, const int& v) {
                          // Returns before the assignment, so a refused value leaves the member as
                          // it was. Zero is accepted.
                          if (v < 0) return Status::failure("must not be negative");
                          m.positive = v;
                          return Status::success();
                      }));
    }
};

inline void registerTestTypes(ComponentRegistry& registry) {
    registry.addComponent<Mover>("Mover");
    registry.addComponent<Marker>("Marker");
    registry.addAsset<TestConfig>("TestConfig");
    registry.addAsset<TestMaterial>("TestMaterial");
}

}  // namespace engine::testing
