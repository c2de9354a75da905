#pragma once

// Every component type of a registry, as the window's inspector meets it on a live entity:
// its own registered name and its declared fields, in order, and every value it reads back goes
// through the type's setter unchanged (a reader of the wrong field or kind is refused there).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/scene/component_fields.h"
#include "engine/scene/component_registry.h"

namespace engine::testing {

inline void expectEveryTypeShowsItsDeclaredFields(const engine::ComponentRegistry& registry) {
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

}  // namespace engine::testing
