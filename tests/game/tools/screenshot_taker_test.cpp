// The developer's screenshot key, drawn by the offscreen renderer: files of exactly the
// configured sizes under Screenshots/WxH/N.png, one number per press, kept across runs.
#include "tools/screenshot_taker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/render_pipeline.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preference_store.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/game_fixture.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;

// The members are destroyed in reverse order, so the scene goes before the preferences and the
// platform it was built on. Only taker is a plain pointer into the scene, and it goes stale when
// start() builds a new one.
struct ScreenshotRun : ::testing::Test {
    venue::testing::TempDir dir;
    Platform platform;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Scene> scene;
    venue::ScreenshotTaker* taker = nullptr;
    Material red;

    // This is SetUp rather than a constructor because ASSERT_TRUE needs a void function, and its
    // failure here keeps the test body from running without a renderer. The renderer is shared
    // between tests, so the platform only borrows it.
    void SetUp() override {
        engine::testing::OffscreenRenderer& r = engine::testing::OffscreenRenderer::shared();
        ASSERT_TRUE(r.renderer) << r.error;
        platform.render = r.renderer.get();
        platform.dataPath = dir.str();
        platform.log.setCapture(true);
        prefs = std::make_unique<PreferenceStore>(dir.str() + "/preferences.txt",
                                                  [](const std::string&) {});
        platform.prefs = prefs.get();
        red.setColor(Material::kBaseColor, {1, 0, 0, 1});
    }
    // TearDown runs before the members are destroyed, so the scene is taken down with no renderer
    // set on the platform.
    void TearDown() override { platform.render = nullptr; }

    // A camera over a red box, and the taker with these resolutions.
    void start(std::vector<Vec2> resolutions) {
        // A second call replaces the scene while the platform, the preferences and the directory
        // stay, which is how a restart is played. The new scene is built before the old one is
        // freed.
        scene = std::make_unique<Scene>(platform);
        Entity& cam = scene->createEntity("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.setPosition({0, 0, -5});
        cam.addComponent<Camera>();
        Entity& box = scene->createEntity("box");
        box.addComponent<MeshRenderer>().setMaterial(&red);
        Entity& tool = scene->createEntity("ScreenshotTaker");
        taker = &tool.addComponent<venue::ScreenshotTaker>();
        taker->Resolutions = std::move(resolutions);
        scene->start();
    }
    // Frames as the app plays them: update, then the renderer serves what was asked for.
    void play(float seconds, bool pressFirst = false) {
        // Adding a half rounds to the nearest frame, so a quotient of 59.9999 gives 60 frames and
        // is not cut to 59.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The key goes down before the update that should see it and is let go at the end of
            // the same frame. The release runs in each frame, so a key pressed by the test before
            // play() also lasts one frame.
            if (pressFirst && i == 0) platform.input.pressKey("Escape");
            scene->update(kFrame);
            // The cast relies on SetUp having put the offscreen renderer here. The null check lets
            // the test without a renderer use the same loop.
            if (platform.render) static_cast<GlRenderer*>(platform.render)->renderTargets(*scene);
            platform.input.endFrame();
            platform.input.releaseKey("Escape");
        }
    }
    // The tests read files and counts straight after this, so the second played here has to cover
    // the whole capture.
    void press() { play(1.0f, true); }

    std::string shot(const std::string& size, int n) const {
        return dir.str() + "/Screenshots/" + size + "/" + std::to_string(n) + ".png";
    }
    // Width and height from the PNG header; (0, 0) when there is no PNG.
    static std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
        // A PNG starts with an 8-byte signature, then the header chunk's length and type of 4
        // bytes each, which puts the width at byte 16 and the height at byte 20. Reading both
        // takes 24 bytes. A missing file reads as an empty string and fails the size check.
        std::ifstream in(path, std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), {});
        if (png.size() < 24 || png.substr(1, 3) != "PNG") return {0, 0};
        auto word = [&](size_t at) {
            uint32_t v = 0;
            // The numbers are big-endian: the bytes 00 00 07 80 build up to 0x780, which is 1920.
            // Without the unsigned cast, a byte such as 0x80 could be sign-extended and fill the
            // upper bits.
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
            return v;
        };
        return {word(16), word(20)};
    }
    // Counts log lines, not occurrences, and covers everything captured since SetUp, so a test
    // with two presses sees the sum of both.
    int count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : platform.log.lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

// The number in the preferences is the one the next press will use: 1 after the start, and 2 once
// both files of the first press are written as 1.png.
TEST_F(ScreenshotRun, OnePressWritesEveryResolutionUnderOneNumber) {
    start({{1080, 1920}, {1242, 2688}});
    EXPECT_EQ(prefs->getInt("ssCount"), 1);  // first run: the default is stored
    press();
    EXPECT_EQ(pngSize(shot("1080x1920", 1)), std::make_pair(1080u, 1920u));
    EXPECT_EQ(pngSize(shot("1242x2688", 1)), std::make_pair(1242u, 2688u));
    EXPECT_EQ(count("Saved Screenshot"), 2);
    EXPECT_EQ(prefs->getInt("ssCount"), 2);
    EXPECT_FALSE(
        scene->find("Main Camera")->getComponent<Camera>()->targetTexture);  // screen again
}

TEST_F(ScreenshotRun, APressDuringACaptureStartsNothingMore) {
    start({{64, 48}, {32, 32}});
    platform.input.pressKey("Escape");
    play(0.1f);
    // The first press has had only a tenth of a second. Had this second one been queued or taken,
    // the stored number would be 3 and a 2.png would exist.
    play(1.0f, true);  // while the first press's capture is still running
    EXPECT_EQ(prefs->getInt("ssCount"), 2);
    EXPECT_EQ(count("Saved Screenshot"), 2);
    EXPECT_FALSE(fileExists(shot("64x48", 2)));
}

// Both halves of the size tell cutting from rounding, which would give 73 and 41. The folder name
// uses the cut numbers too.
TEST_F(ScreenshotRun, FractionsOfAPixelAreCutOff) {
    start({{72.5f, 40.9f}});
    press();
    EXPECT_EQ(pngSize(shot("72x40", 1)), std::make_pair(72u, 40u));
}

TEST_F(ScreenshotRun, NumberingGoesOnAfterARestart) {
    start({{40, 30}});
    press();
    start({{40, 30}});  // the next run, same preferences
    EXPECT_EQ(taker->runningNumber(), 2);
    press();
    EXPECT_TRUE(fileExists(shot("40x30", 1)));
    EXPECT_EQ(pngSize(shot("40x30", 2)), std::make_pair(40u, 30u));
    EXPECT_EQ(prefs->getInt("ssCount"), 3);
}

TEST_F(ScreenshotRun, ImpossibleSizesAreSkippedWithAWarning) {
    // One pixel past the renderer's limit, the smallest width that has to be refused.
    const float tooWide = static_cast<float>(platform.render->maxTargetSize() + 1);
    start({{0, 100}, {100, -5}, {tooWide, 10}, {20, 10}});
    press();
    // One warning for each bad size: a zero width, a negative height and the width over the limit.
    // The good size after them is still written, and the press uses up one number as usual.
    EXPECT_EQ(count("screenshots: skipped"), 3);
    EXPECT_EQ(pngSize(shot("20x10", 1)), std::make_pair(20u, 10u));
    EXPECT_FALSE(directoryExists(dir.str() + "/Screenshots/0x100"));
    EXPECT_EQ(prefs->getInt("ssCount"), 2);
}

TEST_F(ScreenshotRun, AFailedWriteWarnsAndPlayGoesOn) {
    start({{16, 16}});
    // A folder called 1.png makes the write fail whatever the user's file permissions are. The
    // number still moves to 2, so the next press isn't stuck on the same name.
    ASSERT_TRUE(createDirectories(shot("16x16", 1)));  // the file's name is taken by a folder
    press();
    EXPECT_EQ(count("Saved Screenshot"), 0);
    EXPECT_EQ(count("screenshots: "), 1);
    EXPECT_EQ(prefs->getInt("ssCount"), 2);
    press();  // the next number is free
    EXPECT_TRUE(fileExists(shot("16x16", 2)));
}

TEST_F(ScreenshotRun, WithoutARendererOnlyTheNumberAdvances) {
    platform.render = nullptr;
    start({{16, 16}});
    press();
    EXPECT_EQ(count("nothing is drawn in this run"), 1);
    EXPECT_TRUE(directoryExists(dir.str() + "/Screenshots/16x16"));  // the folders are made
    EXPECT_FALSE(fileExists(shot("16x16", 1)));
    EXPECT_EQ(prefs->getInt("ssCount"), 2);
}

}  // namespace
