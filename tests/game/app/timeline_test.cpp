/*
 * Feeds timeline text to the parser and checks both the events it yields and the words with which
 * it refuses bad input. Each line holds a time in seconds and then a joystick, key, pointer or
 * press event; parse() turns the text into events, or into a message that opens with the given
 * name and the line's number. load() takes a path instead, and takeDue() hands out the parsed
 * events as the clock advances.
 */
#include "apps/venue/timeline.h"

#include <gtest/gtest.h>

using venue::Timeline;
using venue::TimelineEvent;

namespace {

TEST(Timeline, ParsesEventsAndComments) {
    auto t = Timeline::parse(
        "# walk up\n0 joystick 0 1\n\n1.5 key N  # developer key\n2 joystick -0.5 0\n", "demo");
    ASSERT_TRUE(t) << t.message();
    ASSERT_EQ(t->events().size(), 3u);
    EXPECT_EQ(t->events()[0].kind, TimelineEvent::Kind::Joystick);
    EXPECT_EQ(t->events()[0].v, 1.0f);
    EXPECT_EQ(t->events()[1].key, "N");
    EXPECT_EQ(t->events()[1].line, 4);
    EXPECT_EQ(t->events()[2].h, -0.5f);
}

// Also pins which complaint wins: "nan" is refused as not being a number, not as out of range, and
// "../../x" as not being a name at all, while "Q" is a proper name that no key has. Key names are
// case-sensitive, so "n" is unknown although "N" is accepted.
TEST(Timeline, NamesTheLineOfEachError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 joystick 0 1\nsoon joystick 0 0", "t:2: expected a time in seconds"},
        {"1 joystick 0 1\n0.5 joystick 0 0", "t:2: time 0.5 goes back"},
        {"0 joystick 0", "t:1: expected \"joystick <h> <v>\""},
        {"0 joystick 2 0", "t:1: joystick values must lie in [-1, 1]"},
        {"0 joystick nan 0", "t:1: expected \"joystick <h> <v>\""},
        {"0 key", "t:1: expected \"key <name>\""},
        {"0 key ../../x", "t:1: expected \"key <name>\""},
        {"0.1 key Q", "t:1: unknown key \"Q\" (expected N, Space, Escape or M)"},
        {"0 key N\n0.5 key F13", "t:2: unknown key \"F13\""},
        {"0 key n", "t:1: unknown key \"n\""},
        {"0 jump", "t:1: unknown event \"jump\""},
        {"-1 key N", "t:1: expected a time"},
        {"3",
         "t:1: expected \"joystick <h> <v>\", \"key <name>\", \"pointer ...\" or \"press "
         "<name>\""},
        {"0 press", "t:1: expected \"press <name>\" with one entity name"},
        {"0 press Start Button", "t:1: expected \"press <name>\" with one entity name"},
        {"0 press ../x", "t:1: expected \"press <name>\" with one entity name"},
        {"0 pointer", "t:1: expected \"pointer down <x> <y>\""},
        {"0 pointer tap 1 1", "t:1: expected \"pointer down <x> <y>\""},
        {"0 pointer down 540", "t:1: expected \"pointer down <x> <y>\" with two numbers"},
        {"0 pointer move 1 inf", "t:1: expected \"pointer move <x> <y>\" with two numbers"},
        {"0 pointer down 1081 0", "t:1: pointer position must lie on the 1080 x 1920 screen"},
        {"0 pointer down 0 -1", "t:1: pointer position must lie on the 1080 x 1920 screen"},
        {"0 pointer up 5 5", "t:1: expected \"pointer up\" without a position"},
        // Bytes that are not printable text come back escaped, long words cut short.
        {"0 key N\n\xff\xfe joystick 0 0", "t:2: expected a time in seconds, got \"\\xff\\xfe\""},
        {"0 \x1b[2J 0 0", "t:1: unknown event \"\\x1b[2J\""},
        {"0 jump\r\n", "t:1: unknown event \"jump\" "},
    };
    for (const Case& c : cases) {
        const auto t = Timeline::parse(c.text, "t");
        EXPECT_FALSE(t) << c.text;
        // Only the opening is compared, so an entry may stop early: "t:1: expected a time" also
        // matches a message that goes on with "in seconds".
        EXPECT_EQ(t.message().rfind(c.message, 0), 0u) << t.message();
    }
}

// The far corner, 1080 by 1920, still counts as on the screen; the error table above has 1081
// refused.
TEST(Timeline, ParsesPointerEventsInReferencePixels) {
    auto t = Timeline::parse("0 pointer down 540 960\n0.1 pointer move 1080 1920\n0.2 pointer up\n",
                             "t");
    ASSERT_TRUE(t) << t.message();
    ASSERT_EQ(t->events().size(), 3u);
    const TimelineEvent& down = t->events()[0];
    EXPECT_EQ(down.kind, TimelineEvent::Kind::Pointer);
    EXPECT_EQ(down.pointer, TimelineEvent::Pointer::Down);
    EXPECT_EQ(down.x, 540);
    EXPECT_EQ(down.y, 960);
    EXPECT_EQ(t->events()[1].pointer, TimelineEvent::Pointer::Move);
    EXPECT_EQ(t->events()[1].x, 1080);
    EXPECT_EQ(t->events()[2].pointer, TimelineEvent::Pointer::Up);
}

TEST(Timeline, LongWordsAndNulBytesAreRefusedInShortMessages) {
    const auto longWord = Timeline::parse(std::string(100000, 'x'), "t");
    EXPECT_FALSE(longWord);
    // The message has to stay short although the word it complains about is 100000 characters
    // long.
    EXPECT_LT(longWord.message().size(), 100u) << longWord.message();
    // The length is given because a string made from the bare literal would end at the NUL: 14
    // characters, the NUL, then a space and "x" make 17.
    const std::string nul("0 joystick 0 1\0 x", 17);
    const auto withNul = Timeline::parse(nul, "t");
    // Cut at the NUL, the text would be a valid "0 joystick 0 1"; the refusal shows that the bytes
    // after it are seen.
    EXPECT_FALSE(withNul);
    EXPECT_EQ(withNul.message(), "t:1: expected \"joystick <h> <v>\" with two numbers");
}

// Long files are read in one linear pass (a million lines is a valid timeline).
TEST(Timeline, ManyLinesAreRead) {
    std::string text;
    // Every line has the same time, which is allowed: time may stand still but not go back.
    for (int i = 0; i < 200000; ++i) text += "0.5 joystick 0 1\n";
    auto t = Timeline::parse(text, "t");
    ASSERT_TRUE(t) << t.message();
    EXPECT_EQ(t->events().size(), 200000u);
    EXPECT_EQ(t->events().back().line, 200000);
}

// A file without an end (a device) is refused at the size limit, not read into memory whole.
TEST(Timeline, EndlessInputIsRefused) {
    // This device never runs out of zero bytes, so a load that waited for the end of the file
    // would not return.
    const auto t = Timeline::load("/dev/zero");
    EXPECT_FALSE(t);
    EXPECT_NE(t.message().find("larger than"), std::string::npos) << t.message();
}

TEST(Timeline, HandsOutEventsWhenTheyAreDue) {
    auto t = Timeline::parse("0 joystick 0 1\n0.5 key N\n0.5 joystick 0 0\n", "t");
    ASSERT_TRUE(t);
    // An event is due at its own time, not just after it, and each is handed out once: time 0
    // gives the first, 0.5 gives the two that share it, and 10 finds none left.
    EXPECT_EQ(t->takeDue(0).size(), 1u);
    EXPECT_EQ(t->takeDue(0.4).size(), 0u);
    EXPECT_EQ(t->takeDue(0.5).size(), 2u);
    EXPECT_EQ(t->takeDue(10).size(), 0u);
}

}  // namespace
