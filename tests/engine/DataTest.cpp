// The designer-data parser: the document it builds and the first key given twice.
#include "engine/Data.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

// A path joins keys with dots and marks each array level with [] but no index, so the second
// element of a list under a reports "a[].y".
TEST(DataParse, NamesTheFirstKeyGivenTwiceByItsPath) {
    struct Case {
        const char* text;
        const char* duplicate; // "" for none
    };
    // First means first in reading order, not outermost: in the case with z, the second q is met
    // before the second a, so "z.q" is reported.
    const Case cases[] = {
        {R"({"a": 1, "b": {"c": [1, {"d": 2}]}})", ""},
        {R"({"a": 1, "a": 2})", "a"},
        {R"({"a": {"b": 1, "c": 2, "b": 3}})", "a.b"},
        {R"({"a": [{"x": 1}, {"y": 1, "y": 2}]})", "a[].y"},
        {R"([[{"k": 1, "k": 1}]])", "[][].k"},
        {R"({"a": {"b": {"c": 1}}, "z": {"q": 1, "q": 1}, "a": 3})", "z.q"},
        // The same key in two objects is no duplicate.
        {R"({"a": {"k": 1}, "b": {"k": 1}, "c": [{"k": 1}, {"k": 2}]})", ""},
    };
    for (const Case& c : cases) {
        std::string dup;
        const json j = engine::ParseJsonRefusingDuplicates(c.text, &dup);
        EXPECT_EQ(dup, c.duplicate) << c.text;
    }
}

TEST(DataParse, BuildsTheSameDocumentAsThePlainParser) {
    const char* text = R"({"version": 1, "n": -3, "u": 18446744073709551615, "f": 0.25,
        "s": "caf\u00e9 \"x\"", "t": true, "nil": null, "arr": [[], {}, [1, [2, [3]]]],
        "o": {"long key that is longer than short strings": "and a long value as well, too"}})";
    std::string dup;
    const json mine = engine::ParseJsonRefusingDuplicates(text, &dup);
    EXPECT_EQ(dup, "");
    EXPECT_EQ(mine, json::parse(text));
    // The library compares numbers by value across its number types, so the equality above would
    // not notice a changed type. 18446744073709551615 is the largest unsigned 64-bit value and
    // does not fit a signed one.
    EXPECT_TRUE(mine["u"].is_number_unsigned());
    EXPECT_TRUE(mine["n"].is_number_integer());
    EXPECT_EQ(engine::ParseJsonRefusingDuplicates("17", &dup), json(17));
    // An array closed by a brace must throw, not come back as a discarded value.
    EXPECT_THROW(engine::ParseJsonRefusingDuplicates(R"({"a": [1, 2})", &dup), json::parse_error);
    EXPECT_THROW(engine::ParseJsonRefusingDuplicates("", &dup), json::parse_error);
}
