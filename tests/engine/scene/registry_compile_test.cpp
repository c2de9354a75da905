/*
 * Registers a component type under a name and checks that the registry lists its declared fields
 * and answers null for unknown names.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"

namespace {

struct Sample : engine::Component {
    float speed = 0;
    std::vector<engine::Ref<engine::Entity>> refs;
    static void declareFields(engine::Fields<Sample>& f) {
        f.add("speed", &Sample::speed).add("refs", &Sample::refs);
    }
};

TEST(ComponentRegistry, KnowsDeclaredFields) {
    engine::ComponentRegistry r;
    r.addComponent<Sample>("Sample");
    ASSERT_NE(r.component("Sample"), nullptr);
    // declareFields adds speed before refs, and the names keep that order.
    EXPECT_EQ(r.component("Sample")->fieldNames, (std::vector<std::string>{"speed", "refs"}));
    EXPECT_EQ(r.component("Sample")->field("nope"), nullptr);
    EXPECT_EQ(r.component("Other"), nullptr);
}

}  // namespace
