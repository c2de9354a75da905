// A recording keeps the order of a frame's pointer edges, so that its replay presses and lifts
// as the player did.
#include "apps/venue/input_recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/input.h"

namespace {

TEST(InputRecorder, BothPointerEdgesOfAFrameAreWrittenInTheOrderTheyCame) {
    const struct {
        const char* what;
        bool heldBefore;
        std::string lines;  // of the frame with both edges
    } cases[] = {
        {"a tap", false,
         "0.016666667 pointer down 540 960\n"
         "0.016666667 pointer up\n"},
        {"a release and a new press", true,
         "0.016666667 pointer up\n"
         "0.016666667 pointer down 540 960\n"},
    };
    for (const auto& c : cases) {
        engine::Input input;
        venue::InputRecorder recorder(60);
        input.setPointer({100, 100}, c.heldBefore);
        recorder.frameRan(0, input, {});
        input.endFrame();
        const size_t before = recorder.text().size();

        if (c.heldBefore) input.releasePointer();
        input.setPointer({540, 960}, true);
        if (!c.heldBefore) input.releasePointer();
        recorder.frameRan(1, input, {});
        EXPECT_EQ(recorder.text().substr(before), c.lines) << c.what;
    }
}

}  // namespace
