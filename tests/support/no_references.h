#pragma once

#include <memory>
#include <string>

#include "engine/scene/load_context.h"

namespace engine::testing {

// A load context in which no id resolves: for setting plain fields directly in tests.
struct NoReferences : LoadContext {
    Entity* entity(const std::string&) const override { return nullptr; }
    Component* component(const std::string&) const override { return nullptr; }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string&) const override {
        return nullptr;
    }
    Asset* asset(const std::string&) const override { return nullptr; }
};

}  // namespace engine::testing
