#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "framework/register_framework.h"
#include "register_game.h"
#include "tests/support/every_type_shows_its_fields.h"
#include "tools/register_tools.h"

namespace {

// Every type the game, the level framework and the tools add, as the window's inspector meets
// it on a live entity.
TEST(ComponentFieldsOfGameTypes, EveryRegisteredTypeShowsItsDeclaredFields) {
    engine::ComponentRegistry registry;
    venue::registerGameTypes(registry);
    venue::registerFrameworkTypes(registry);
    venue::registerToolTypes(registry);
    engine::testing::expectEveryTypeShowsItsDeclaredFields(registry);
}

}  // namespace
