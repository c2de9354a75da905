/*
 * Checks how failures are described and carried: Status builds a message from a place and a
 * reason, outer callers add the parts of the place they know, and Result holds either a value or
 * such a failure. The message tests compare whole strings, so wording, quotes and separators are
 * all fixed here. Where NDEBUG is not defined, death tests also check that using an empty handle
 * or a failed result stops the program.
 */
#include "engine/core/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/result.h"

namespace {

using engine::FaultPlace;
using engine::Result;
using engine::Status;

TEST(Status, FaultNamesTheKnownPartsOfItsPlace) {
    struct Case {
        // Filled in the order file, entity, component, field, which is also the order in the
        // message.
        FaultPlace place;
        std::string what;
        std::string message;
    };
    // Entity and field names are quoted, the component name is not. Commas join the parts inside
    // the file, and a colon follows the file and the whole place. Parts that are left out take
    // their separators with them.
    const Case cases[] = {
        {{"a.json", "Door", "", "speed"},
         "expected a number",
         "a.json: entity \"Door\", field \"speed\": expected a number"},
        {{"a.json", "Door", "Lift", "speed"},
         "expected a number",
         "a.json: entity \"Door\", component Lift, field \"speed\": expected a number"},
        {{"a.json", "", "", "speed"},
         "expected a number",
         "a.json: field \"speed\": expected a number"},
        {{"a.json", "Door", "", ""},
         "no such component",
         "a.json: entity \"Door\": no such component"},
        {{"a.json", "", "", ""}, "not found", "a.json: not found"},
        {{"", "Door", "", "speed"}, "negative", "entity \"Door\", field \"speed\": negative"},
        {{"", "", "", ""}, "broken", "broken"},
        {{"a.json", "", "", ""}, "", "a.json: refused"},
    };
    for (const Case& c : cases) {
        const Status s = Status::fault(c.place, c.what);
        EXPECT_FALSE(s.ok()) << c.message;
        EXPECT_EQ(s.message(), c.message);
    }
}

// A component names the field at fault; the check that found the component adds the file,
// the entity and the component, so the message reads as one fault at the whole place.
TEST(Status, WithinPutsTheOuterPlaceAheadOfTheInnerOne) {
    struct Case {
        // The fault as the innermost code reports it, knowing little more than a field name or a
        // reason.
        Status inner;
        FaultPlace outer;
        std::string message;
    };
    // The outer place may arrive in stages: a field wrapped first with Lift and then with a.json
    // and Door reads the same as one wrapped with all three at once. A plain failure without a
    // place can be wrapped too, and its text becomes the reason.
    const Case cases[] = {
        {Status::fault({.field = "speed"}, "is negative"),
         {"a.json", "Door", "Lift", ""},
         "a.json: entity \"Door\", component Lift, field \"speed\": is negative"},
        {Status::failure("needs a floor"),
         {"a.json", "Door", "Lift", ""},
         "a.json: entity \"Door\", component Lift: needs a floor"},
        {Status::fault({.field = "speed"}, "is negative"),
         {"a.json", "", "", ""},
         "a.json: field \"speed\": is negative"},
        {Status::fault({.field = "speed"}, "is negative").within({.component = "Lift"}),
         {"a.json", "Door", "", ""},
         "a.json: entity \"Door\", component Lift, field \"speed\": is negative"},
        {Status::fault({.field = "speed"}, "is negative"), {}, "field \"speed\": is negative"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inner.within(c.outer).message(), c.message);
    // Wrapping changes the message and not the kind, so callers can still tell a missing file from
    // other failures.
    const Status missing = Status::failure("gone", Status::Kind::NotFound).within({"a.json"});
    EXPECT_EQ(missing.kind(), Status::Kind::NotFound);
    // Adding a place to a success must not turn it into a failure.
    EXPECT_TRUE(Status().within({"a.json", "Door", "Lift", "speed"}).ok());
}

TEST(Status, OkHasNoMessageAndAFailureAlwaysHasOne) {
    EXPECT_TRUE(Status().ok());
    EXPECT_TRUE(Status::success());
    EXPECT_EQ(Status().message(), "");
    const Status empty = Status::failure("");
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.message(), "failed");
}

TEST(Status, InFileWrapsTheMessageOnceAndKeepsOk) {
    const Status inner = Status::failure("entity \"Door\": missing");
    EXPECT_EQ(inner.inFile("a.json").message(), "a.json: entity \"Door\": missing");
    // Two layers may both add the same file name; it must appear once.
    EXPECT_EQ(inner.inFile("a.json").inFile("a.json").message(),
              "a.json: entity \"Door\": missing");
    EXPECT_EQ(inner.inFile("").message(), inner.message());
    EXPECT_TRUE(Status().inFile("a.json").ok());
    EXPECT_EQ(Status().inFile("a.json").message(), "");
}

TEST(Result, HoldsTheValueOrTheFailure) {
    Result<std::string> good(std::string("door"));
    ASSERT_TRUE(good);
    EXPECT_TRUE(good.status().ok());
    EXPECT_EQ(*good, "door");
    // The arrow reaches the held string itself: "door" has four characters.
    EXPECT_EQ(good->size(), 4u);
    EXPECT_EQ(good.valueOr("other"), "door");

    Result<std::string> bad(Status::failure("a.json: not found"));
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.message(), "a.json: not found");
    EXPECT_EQ(bad.valueOr("other"), "other");

    // A move-only value moves out whole.
    Result<std::unique_ptr<int>> owned(std::make_unique<int>(7));
    // Dereferencing the moved Result gives an rvalue, which a unique_ptr needs since it cannot be
    // copied.
    std::unique_ptr<int> taken = *std::move(owned);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}

#ifndef NDEBUG
// A minimal Object for Ref to point at, with one field to read through the handle.
struct Gate : engine::Object {
    int width = 1;
};

// Debug and sanitizer builds stop at the broken contract and say what was expected.
TEST(ContractDeathTest, StopsAtTheFault) {
    // This style runs the test program afresh for each death check instead of carrying on in a
    // forked copy, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Ref<Gate> empty;
    EXPECT_DEATH((void)empty->width, "contract broken: expected target != nullptr");
    EXPECT_DEATH((void)(*empty).width, "contract broken");
    engine::Ref<Gate> gone;
    {
        // Lives in this inner block so that it is destroyed while the handle remains. The handle
        // must then act as empty and not read the dead object.
        Gate gate;
        gone = engine::Ref<Gate>(gate);
        EXPECT_EQ(gone->width, 1);
    }
    EXPECT_DEATH((void)gone->width, "contract broken");
    Result<int> bad(Status::failure("no"));
    // The expected text is a regular expression, so the parentheses are escaped to match
    // literally.
    EXPECT_DEATH((void)*bad, "contract broken: expected ok\\(\\)");
    // A success carries no value, so a Result cannot be built from one.
    EXPECT_DEATH((void)Result<int>(Status()), "contract broken");
    std::vector<int> three{1, 2, 3};
    // Volatile forces the index to be read at run time, so the compiler cannot settle the
    // out-of-range access beforehand.
    volatile size_t past = 3;
    EXPECT_DEATH((void)three[past], "");
}
#endif

}  // namespace
