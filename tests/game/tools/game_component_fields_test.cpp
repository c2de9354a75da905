#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/scene/component_fields.h"
#include "engine/scene/component_registry.h"
#include "register_game.h"

namespace {

// Every game type, as the window's inspector meets it on a live entity: its own name and its
// declared fields, and every value read back goes through the type's setter unchanged (a
// reader of the wrong field or kind would be refused here, or shown with another field's value).
TEST(ComponentFieldsOfGameTypes, EveryRegisteredTypeShowsItsDeclaredFields) {
    engine::ComponentRegistry registry;
    venue::registerGameTypes(registry);
    engine::Platform platform;
    engine::Scene scene{platform};
    for (const std::string& name : registry.componentNames()) {
        const engine::ComponentRegistry::TypeInfo* type = registry.component(name);
        engine::Entity& e = scene.createEntity(name);
        engine::Component& c = type->createComponent(e);
        engine::ComponentFields fields(c, registry);
        ASSERT_TRUE(fields.registered()) << name;
        EXPECT_EQ(fields.typeName(), name);
        std::vector<std::string> names;
        for (const engine::ComponentFields::Field& f : fields.fields()) {
            names.push_back(f.name);
            if (f.value) {
                engine::Status set = fields.set(f.name, *f.value);
                EXPECT_TRUE(set.ok()) << name << "." << f.name << ": " << set.message();
            }
        }
        EXPECT_EQ(names, type->fieldNames) << name;
    }
}

}  // namespace
