#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace cab {
namespace {

TEST(JsonTest, NestingIsBoundedEverywhereItCanHide) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(ParseJson(nested(kMaxJsonDepth)));
    EXPECT_THROW(ParseJson(nested(kMaxJsonDepth + 1)), Json::parse_error);
    EXPECT_THROW(ParseJson(std::string(50000, '{')), Json::parse_error) << "unclosed, too";
    // Brackets inside strings and comments are no nesting; comments cannot hide real brackets.
    EXPECT_NO_THROW(ParseJson("[\"" + std::string(100, '[') + "\\\"\"]"));
    EXPECT_NO_THROW(ParseJson("[/* " + std::string(100, '[') + " */ 1]", true));
    EXPECT_THROW(ParseJson(nested(40) + "/* " + std::string(40, ']') + " */" + nested(40), true),
                 Json::parse_error);
    try {
        ParseJson("{\"a\": " + nested(70) + "}");
        FAIL();
    } catch (const Json::parse_error& e) {
        // The object is the first level: its 64th bracket inside goes too deep.
        EXPECT_EQ(e.byte, 6u + 63u + 1u) << "the place of the bracket that goes too deep";
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cab
