// What each frame reads of the input fed before it, when edges come faster than frames: a tap or
// a key press is seen in the frame after it was fed even when its release came with it, and
// edges that one frame cannot show wait for the next one, in order.
#include "engine/core/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Fed as a shell would: "+K" / "-K" press and let go of key K, "down X" / "move X" the pointer
// at (X, 0), "up" lets go of it where it was last fed.
void feed(Input& in, const std::string& what) {
    if (what[0] == '+') return in.pressKey(what.substr(1));
    if (what[0] == '-') return in.releaseKey(what.substr(1));
    if (what == "up") return in.releasePointer();
    const float x = std::stof(what.substr(what.find(' ') + 1));
    if (what.rfind("down", 0) == 0) return in.setPointer({x, 0}, true);
    in.movePointer({x, 0});
}

std::string seen(const Input& in) {
    std::string s;
    for (const char* key : {"M", "Space"}) {
        if (in.keyDown(key)) s += std::string(key) + " down, ";
        if (in.keyHeld(key)) s += std::string(key) + " held, ";
    }
    if (in.pointerDown()) s += "pointer down, ";
    if (in.pointerUp()) s += "pointer up, ";
    if (in.pointerHeld()) s += "pointer held, ";
    return s + "at " + std::to_string(static_cast<int>(in.pointerPosition().x));
}

TEST(Input, EveryEdgeIsSeenInTheFrameAfterItWasFedEvenWithItsReleaseInTheSameFrame) {
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> fedBeforeFrame;
        std::vector<std::string> frames;
    } cases[] = {
        {"a key pressed and let go", {{"+Space", "-Space"}, {}}, {"Space down, at 0", "at 0"}},
        {"a key held, its repeats are no new press",
         {{"+M"}, {"+M"}, {"-M"}},
         {"M down, M held, at 0", "M held, at 0", "at 0"}},
        {"a key pressed twice in one frame is pressed in two",
         {{"+M", "-M", "+M", "-M"}, {}, {}},
         {"M down, at 0", "M down, at 0", "at 0"}},
        {"a tap", {{"down 5", "up"}, {}}, {"pointer down, pointer up, at 5", "at 5"}},
        {"two taps in one frame are two taps, each where it was",
         {{"down 5", "up", "down 9", "up"}, {}, {}},
         {"pointer down, pointer up, at 5", "pointer down, pointer up, at 9", "at 9"}},
        {"a release and a new press",
         {{"down 5"}, {"up", "down 9"}, {"up"}},
         {"pointer down, pointer held, at 5", "pointer down, pointer up, pointer held, at 9",
          "pointer up, at 9"}},
        {"what is fed after a waiting edge waits behind it",
         {{"down 5", "up", "down 9", "+Space", "move 12"}, {"-Space"}, {"up"}},
         {"pointer down, pointer up, at 5", "Space down, pointer down, pointer held, at 12",
          "pointer up, at 12"}},
        {"a move after a waiting let-go keeps the pointer lifted",
         {{"down 5", "up", "down 9", "up", "move 12"}, {}},
         {"pointer down, pointer up, at 5", "pointer down, pointer up, at 12"}},
    };
    for (const auto& c : cases) {
        Input in;
        std::vector<std::string> frames;
        for (const auto& fed : c.fedBeforeFrame) {
            for (const std::string& f : fed) feed(in, f);
            frames.push_back(seen(in));
            in.endFrame();
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

}  // namespace
