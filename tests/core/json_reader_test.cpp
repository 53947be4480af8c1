// The one JSON reader every content format goes through: what it refuses, where it says
// the fault is, and what it lets through.
#include <gtest/gtest.h>

#include "engine/core/json_reader.h"

namespace {

// One text the reader must refuse. The line is counted from 1 and is where the error must point;
// message is a fragment that has to occur in the error's message, so a case may give just part of
// the wording.
struct Refused {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

TEST(JsonReader, RefusesWhatTheParserAloneLetsThroughOrThrows) {
    const Refused cases[] = {
        {"BeyondTheDoubleRange", "{\n \"a\": [1,\n 1e400] }", 3, "the number '1e400' is beyond the range of numbers"},
        {"BeyondTheDoubleRangeWithoutExponent", "[\n" + std::string(400, '9') + "]", 2, "beyond the range of numbers"},
        {"NegativeBeyondTheRange", "[-2e308]", 1, "beyond the range"},
        {"DuplicateKey", "{ \"a\": 1,\n \"b\": { \"a\": 2 },\n \"a\": 3 }", 3, "duplicate key 'a' (its first use is on line 1)"},
        {"DuplicateKeyThroughAnEscape", "{ \"\\u00e9\": 1, \"\xc3\xa9\": 2 }", 1, "duplicate key"},
        {"NestedOnePastTheLimit", std::string(65, '[') + std::string(65, ']'), 1, "nested more than 64 deep"},
        {"NestedFarPastTheLimit", "{\"steps\": [{\"wait\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         1, "nested more than 64 deep"},
        {"Malformed", "{\n \"a\": 1,,\n}", 2, "malformed JSON: syntax error"},
        {"Truncated", "{ \"a\": [1, 2", 1, "malformed JSON"},
        {"Empty", "", 1, "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::JsonError error;
        EXPECT_FALSE(engine::readJson(c.text, error));
        EXPECT_EQ(error.line, c.line) << error.text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.text();
    }
}

// The 62 arrays, the object inside them and the object under "b" make exactly 64 levels, the
// deepest that is allowed.
TEST(JsonReader, ReadsWhatIsWithinTheRules) {
    // 64 deep, keys equal only in another object, strings that look like brackets and keys.
    const std::string text = std::string(62, '[') + "{\"a\": \"[[{\\\"a\\\": 1, \\\"a\\\": 2}\", \"b\": {\"a\": 1e308}}" +
                             std::string(62, ']');
    engine::JsonError error;
    auto doc = engine::readJson(text, error);
    ASSERT_TRUE(doc) << error.text();
}

// A number can be finite as a double and still not fit a float, whose largest value is about
// 3.4e38: 3.0e38 passes and 1.0e39 gives no value. A string gives none either, even when it spells
// a number.
TEST(JsonReader, FloatsAreFiniteOnlyOnceNarrowed) {
    using engine::Json;
    EXPECT_EQ(engine::finiteFloat(Json(1.5)), 1.5f);
    EXPECT_EQ(engine::finiteFloat(Json(-3)), -3.0f);
    EXPECT_TRUE(engine::finiteFloat(Json(3.0e38)));
    EXPECT_FALSE(engine::finiteFloat(Json(1.0e39)));
    EXPECT_FALSE(engine::finiteFloat(Json(-1.0e300)));
    EXPECT_FALSE(engine::finiteFloat(Json("1")));
}

TEST(JsonReader, LineIndexFindsTheLineOfAnyByte) {
    engine::LineIndex lines("a\nbb\n\nc");
    const std::pair<std::size_t, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {6, 4}, {100, 4}};
    for (auto [offset, line] : cases) EXPECT_EQ(lines.lineAt(offset), line) << offset;
}

}  // namespace
