#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace {

// A component added after the start and before any frame still ends with the scene.
TEST(SceneTeardown, EndsComponentsAddedSinceTheLastFrame) {
    std::vector<std::string> journal;
    {
        engine::Platform platform;
        engine::Scene scene{platform};
        scene.start();
        scene.createEntity("late").addComponent<engine::testing::Recorder>(journal, "late");
    }
    EXPECT_THAT(journal, ::testing::ElementsAre("late.create", "late.enable", "late.disable",
                                                "late.destroy"));
}

}  // namespace
