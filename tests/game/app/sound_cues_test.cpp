// The game's sounds: what they are made of, and when a headless run records them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/sound_file.h"
#include "tests/game/app/venue_run.h"

namespace venue::testing {
namespace {

// The sound files the script writes (WAV or Ogg Vorbis): short, audible and unclipped, and ending
// without a click, which a lossy encoding must keep too.
TEST(GameSounds, EverySoundIsShortAudibleAndUnclipped) {
    struct Case {
        const char* name;
        double maxSeconds;
    };
    const Case cases[] = {{"piecePicked", 0.08},  {"piecePaid", 0.08},   {"spotUnlocked", 0.6},
                          {"chairPlaced", 0.2},   {"guestSeated", 0.25}, {"ceremony", 2.0},
                          {"backgroundTune", 6.0}};
    for (const Case& c : cases) {
        const std::string stem = std::string(VENUE_CONTENT_DIR) + "/sounds/" + c.name;
        engine::Result<engine::SoundClip> clip = engine::readSoundFile(
            std::filesystem::exists(stem + ".ogg") ? stem + ".ogg" : stem + ".wav");
        ASSERT_TRUE(clip) << clip.message();
        EXPECT_GT(clip->seconds(), 0.03) << c.name;
        EXPECT_LE(clip->seconds(), c.maxSeconds) << c.name;
        float peak = 0;
        for (float s : clip->samples) peak = std::fmax(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << c.name;
        EXPECT_LT(peak, 1.0f) << c.name;
        EXPECT_LT(std::fabs(clip->samples.back()), 0.02f) << c.name << " ends with a click";
    }
}

using SoundCues = VenueRun;

TEST_F(SoundCues, HeadlessRunsRecordEachPieceEachPaymentAndTheUnlock) {
    RunResult r = venue("--headless --seconds 8 --data-dir " + data + " --input " +
                        write("t", kPileThenSpot));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"sounds", "piecePicked"}), 24);
    EXPECT_EQ(number(r.report, {"sounds", "piecePaid"}), 3);
    EXPECT_EQ(number(r.report, {"sounds", "spotUnlocked"}), 1);
}

TEST_F(SoundCues, TheMuteKeySilencesUntilPressedAgain) {
    // Muted while collecting, unmuted before paying.
    RunResult r = venue("--headless --seconds 8 --data-dir " + data + " --input " +
                        write("t",
                              "0.00 key M\n"
                              "0.00 joystick -0.7071 0.7071\n"
                              "1.18 joystick 0 0\n"
                              "4.00 joystick 0 1\n"
                              "5.00 key M\n"
                              "5.67 joystick 0 0\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"sounds", "piecePicked"}), -12345);  // none recorded
    EXPECT_EQ(number(r.report, {"sounds", "piecePaid"}), 3);
}

}  // namespace
}  // namespace venue::testing
