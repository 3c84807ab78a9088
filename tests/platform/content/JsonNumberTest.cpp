/*
 * Checks that JSON numbers are read to the exact double, sign of zero included, and that values
 * too large for a double are refused. The tests share one helper that parses a single number and
 * hands back either its value or the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "platform/content/JsonDocument.h"

namespace {

using platform::JsonDocument;

// Wraps the text in an array and reads its first element. On failure `value` is left as it was and
// `error` holds the reason.
bool ParseNumber(const std::string& text, double& value, std::string& error) {
    JsonDocument doc;
    if (!doc.Parse("[" + text + "]", error)) return false;
    value = doc.root()[0].number();
    return true;
}

}  // namespace

TEST(JsonNumber, ReadsEveryFormTheGrammarAllowsToTheNearestDouble) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"0", 0.0},
        {"-0.0", -0.0},
        {"0.1", 0.1},
        {"-2.5e-3", -2.5e-3},
        {"1E+2", 100.0},
        {"1.1103566e-07", 1.1103566e-07},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"123456789012345678901234", 123456789012345678901234.0},  // past 64 bits: read as a double
        {"1e-400", 0.0},                                             // below the smallest double: zero
        {"0.30000000000000004", 0.30000000000000004},
    };
    for (const auto& c : cases) {
        double value = -1;
        std::string error;
        ASSERT_TRUE(ParseNumber(c.text, value, error)) << c.text << ": " << error;
        EXPECT_EQ(value, c.expected) << c.text;
        // 0.0 and -0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
    }
}

TEST(JsonNumber, AnyDoubleWrittenInFullReadsBackExactly) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        // The shift keeps 53 random bits, and dividing by 2^53 and adding 0.5 gives 0.5 up to 1.5.
        // That is scaled by a power of two from -300 to 300, and odd rounds are negative.
        const double original = std::ldexp(static_cast<double>(random() >> 11) / 9007199254740992.0 + 0.5,
                                           static_cast<int>(exponent(random))) *
                                (i % 2 ? -1 : 1);
        char text[40];
        // 17 significant digits are enough to identify a double exactly.
        std::snprintf(text, sizeof text, "%.17g", original);
        double value = 0;
        std::string error;
        ASSERT_TRUE(ParseNumber(text, value, error)) << text << ": " << error;
        ASSERT_EQ(value, original) << text;
    }
}

TEST(JsonNumber, AValueBeyondTheLargestDoubleIsRefused) {
    for (const char* text : {"1e400", "-1e400", "1797693134862315799999e288"}) {
        double value = 0;
        std::string error;
        EXPECT_FALSE(ParseNumber(text, value, error)) << text;
        EXPECT_NE(error.find("number out of range"), std::string::npos) << text << ": " << error;
    }
}
