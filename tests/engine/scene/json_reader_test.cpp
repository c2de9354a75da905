/*
 * Parses short JSON texts and checks either the value tree that comes back or a fragment of the
 * error message. Texts that must fail run as a parameterized suite, while the depth and size
 * limits are built from the reader's own constants, so they follow a change of those. Reading a
 * file and peeking at one top-level string are checked apart, because a peek can succeed on text
 * that a full parse refuses.
 */
#include "engine/scene/json_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using engine::DataValue;
using engine::JsonReader;

namespace {

TEST(JsonReader, ReadsTreeInDocumentOrder) {
    const engine::Result<DataValue> read =
        JsonReader::parse(R"({"b": [1, -2.5, 3e2], "a": {"t": true, "n": null, "s": "x\u00e9"}})");
    ASSERT_TRUE(read) << read.message();
    const DataValue& v = *read;
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members().size(), 2u);
    EXPECT_EQ(v.members()[0].first, "b");  // order kept, not sorted
    const DataValue& b = *v.find("b");
    ASSERT_EQ(b.items().size(), 3u);
    EXPECT_EQ(b.items()[1].asNumber(), -2.5);
    EXPECT_EQ(b.items()[2].asNumber(), 300);
    const DataValue& a = *v.find("a");
    EXPECT_TRUE(a.find("t")->asBool());
    EXPECT_TRUE(a.find("n")->isNull());
    EXPECT_EQ(a.find("s")->asString(), "x\xc3\xa9");
}

// Arrays inside arrays: nested(2) is "[[]]", valid JSON at depth 2.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct BadJson {
    const char* name;
    std::string text;
    std::string fragment;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadJson;
// failures then show the case name.
void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

class JsonReaderErrors : public ::testing::TestWithParam<BadJson> {};

TEST_P(JsonReaderErrors, RejectsWithWhere) {
    const engine::Result<DataValue> read = JsonReader::parse(GetParam().text);
    EXPECT_FALSE(read);
    EXPECT_NE(read.message().find(GetParam().fragment), std::string::npos) << read.message();
}

// Lines and columns count from 1: in "[1, 2,]" the bracket that cannot follow the comma is
// character 7. The last argument names each test after its case, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderErrors,
    ::testing::Values(BadJson{"SyntaxWithLineAndColumn", "{\n  \"a\": 1,\n  \"b\": ]\n}",
                              "line 3, column 8: syntax error"},
                      BadJson{"TrailingComma", "[1, 2,]", "line 1, column 7"},
                      BadJson{"TrailingGarbage", "{} x", "line 1, column 4"},
                      BadJson{"Empty", "", "line 1"},
                      BadJson{"DuplicateKey", R"({"e": [{"name": "a", "name": "b"}]})",
                              "duplicate key \"name\" in the object at /e/0"},
                      BadJson{"DuplicateTopKey", R"({"a": 1, "a": 2})",
                              "duplicate key \"a\" in the object at /"},
                      BadJson{"NumberOverflow", "[1e999]", "number overflow"},
                      BadJson{"NaNIsNotJson", "[NaN]", "line 1, column 2"},
                      BadJson{"TooDeep", nested(JsonReader::kMaxDepth + 1),
                              "nesting deeper than 64 levels at /0/0"},
                      BadJson{"BadUtf8", "[\"\xff\"]", "invalid string"},
                      BadJson{"Comment", "// no\n{}", "line 1, column 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, AcceptsDepthAtTheBound) {
    // Exactly kMaxDepth arrays still parse; the TooDeep case above adds one more and fails.
    const engine::Result<DataValue> read = JsonReader::parse(nested(JsonReader::kMaxDepth));
    EXPECT_TRUE(read) << read.message();
}

TEST(JsonReader, RejectsTextOverTheSizeBound) {
    // The brackets bring the text to kMaxBytes + 2. Spaces inside an empty array are legal JSON,
    // so size is the sole ground for refusal.
    std::string text = "[" + std::string(JsonReader::kMaxBytes, ' ') + "]";
    const engine::Result<DataValue> read = JsonReader::parse(text);
    EXPECT_FALSE(read);
    EXPECT_NE(read.message().find("larger than 16 MiB"), std::string::npos) << read.message();
}

TEST(JsonReader, ReadFileReportsMissingFile) {
    const engine::Result<std::string> text = JsonReader::readFile("/nonexistent/venue/scene.json");
    EXPECT_FALSE(text);
    EXPECT_EQ(text.message(), "no such file");
    EXPECT_EQ(text.status().kind(), engine::Status::Kind::NotFound);
}

// A top-level string is found without reading on past it; anything that is not one is not.
TEST(JsonReader, PeeksATopLevelStringReadingOnlyAsFarAsIt) {
    struct Case {
        const char* text;
        std::optional<std::string> found;
    };
    // The peek stops at the first top-level "scene": of "a" and "b" it returns "a", where a full
    // parse reports a duplicate key. Nested "scene" keys are passed over, and damage matters only
    // when it comes before the key.
    const Case cases[] = {
        {R"({"$schema": "s.json", "scene": "venue", "entities": [)", "venue"},  // broken after
        {R"({"layers": {"scene": "inner"}, "scene": "outer"})", "outer"},
        {R"({"list": [{"scene": "inner"}], "scene": "outer"})", "outer"},
        {R"({"scene": "a", "scene": "b"})", "a"},
        {R"({"scene": 3})", std::nullopt},
        {R"({"scene": {"name": "x"}})", std::nullopt},
        {R"({"scene": ["x"]})", std::nullopt},
        {R"({"entities": []})", std::nullopt},
        {R"(["scene", "venue"])", std::nullopt},
        {R"("scene")", std::nullopt},
        {R"({"entities": [,], "scene": "venue"})", std::nullopt},  // broken before
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonReader::peekTopLevelString(c.text, "scene"), c.found) << c.text;
}

}  // namespace
