// The exports' numbers: the fewest digits that read back as the double, as
// the standard library's std::to_chars writes them, in every build (the
// Windows build runs these under Wine): against texts it wrote, and, where
// the library has it, against to_chars itself on doubles drawn at random.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "ShortestNumber.h"
#include "StandardShortestTexts.h"

namespace {

// Same double, signed zeros told apart.
void ExpectReadsBackAs(const std::string& text, double expected) {
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    EXPECT_EQ(end, text.c_str() + text.size()) << text;
    EXPECT_TRUE(read == expected && std::signbit(read) == std::signbit(expected))
        << text << " reads back as " << read << ", not " << expected;
}

TEST(ShortestNumber, ReadsBackToTheSameDoubleInFewestDigits) {
    EXPECT_EQ(dorvane_host::Shortest(0.1), "0.1");
    EXPECT_EQ(dorvane_host::Shortest(-0.0), "-0");
    EXPECT_EQ(dorvane_host::Shortest(1920.0 / 1080.0), "1.7777777777777777");
    EXPECT_EQ(dorvane_host::Shortest(1.0), "1");
    for (double value : {1.0 / 3.0, 0.1 + 0.2, 5e-324, DBL_MAX, -DBL_MIN, 2666.7, 0.3995916294558281, 1e21, 1e-7}) {
        ExpectReadsBackAs(dorvane_host::Shortest(value), value);
    }
    EXPECT_EQ(dorvane_host::Shortest(std::nan("")), "nan");
    EXPECT_EQ(dorvane_host::Shortest(-HUGE_VAL), "-inf");
}

// Where the two forms tie or a whole number is written out, where the
// doubles' spacing halves, at the ends of the range, and at random: the
// text the standard library wrote for each.
TEST(ShortestNumber, IsTheStandardLibrarysText) {
    for (const StandardShortestText& expected : kStandardShortestTexts) {
        double value = 0.0;
        std::memcpy(&value, &expected.bits, sizeof(value));
        EXPECT_EQ(dorvane_host::Shortest(value), expected.text) << std::hexfloat << value;
    }
}

#if defined(__cpp_lib_to_chars)
TEST(ShortestNumber, IsToCharsTextForDoublesDrawnAtRandom) {
    std::mt19937_64 random(20261213);
    int differences = 0;
    for (int i = 0; i < 20000 && differences < 10; ++i) {
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof(value));
        if (std::isnan(value)) continue;  // written "nan" whatever its sign bit, as above
        char buffer[32];
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        const std::string expected(buffer, result.ptr);
        if (dorvane_host::Shortest(value) != expected) {
            ++differences;
            ADD_FAILURE() << std::hexfloat << value << ": " << dorvane_host::Shortest(value) << " against " << expected;
        }
    }
}
#endif

// For reading: a value that rounds to zero shows no sign, whichever zero
// the arithmetic left; any other keeps its sign.
TEST(ReadableNumber, ShowsAZeroWithoutASign) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{-0.0, "0.0000"}, {-0.00004999, "-5.00e-05"}, {-0.00025001, "-0.0003"},
                 {-12.34567, "-12.3457"}, {0.0, "0.0000"}, {-1e-300, "-1.00e-300"}};
    for (const auto& c : cases) EXPECT_EQ(dorvane_host::ReadableNumber(c.value, 10, 4), c.text) << c.value;
}

}  // namespace
