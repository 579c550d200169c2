/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "NumberText.h"

#include "ListValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace trafocalc {
namespace {

// Pins how numbers become text and how text becomes numbers again, with the decimal separator
// passed in by the caller. Tables of edge values drive FormatNumber and ParseNumber, and a failure
// names its row. Later tests send generated list values through both functions, with the C library
// as the reference, and then repeat some conversions under another C locale. That reference needs
// the "C" locale, so the locale test puts it back at its end.
TEST(FormatInteger, WritesPlainDigits) {
    EXPECT_EQ(FormatInteger(1), "1");
    EXPECT_EQ(FormatInteger(130), "130");
    EXPECT_EQ(FormatInteger(1000), "1000");
    EXPECT_EQ(FormatInteger(0), "0");
    // 32768 does not fit a signed 16-bit integer, so a conversion that stored the negated value in
    // one would fail on the next line.
    EXPECT_EQ(FormatInteger(32767), "32767");
    EXPECT_EQ(FormatInteger(-32768), "-32768");
}

// What a platform reports is used unless it cannot serve as a separator.
TEST(UsableDecimalSeparator, KeepsTheLocalesUnlessEmptyOrADigit) {
    // One digit anywhere disqualifies a separator, as ",5" shows; length does not, so "::" and the
    // multi-byte Arabic separator are kept.
    const std::pair<const char*, const char*> rows[] = {
        {",", ","}, {".", "."}, {"٫", "٫"}, {"", "."}, {"0", "."}, {",5", "."}, {"::", "::"}};
    for (const auto& [reported, used] : rows) {
        EXPECT_EQ(UsableDecimalSeparator(reported), used) << "reported '" << reported << "'";
    }
}

struct FormatRow {
    const char* name;
    double value;
    const char* separator;
    const char* text;
};

// Fifteen significant digits absorb the error of repeated additions: 0.9500000000000003 becomes
// 0.95, and 0.9999999999999999 carries up to 1. Negative zero loses its sign, and neither 1e20 nor
// 1.5e-7 gets an exponent.
TEST(FormatNumber, WritesFifteenDigitsPositionally) {
    const FormatRow rows[] = {
        {"Zero", 0, ".", "0"},
        {"NegativeZero", -0.0, ".", "0"},
        {"WholeWithoutGrouping", 2484, ".", "2484"},
        {"LargeWhole", 338738, ".", "338738"},
        {"TwoDecimals", 0.48, ".", "0.48"},
        {"FiveSixtyFive", 5.65, ".", "5.65"},
        {"OneDecimal", 1258.7, ".", "1258.7"},
        {"SmallFraction", 0.05, ".", "0.05"},
        {"AccumulatedJustBelowOne", 0.9999999999999999, ".", "1"},
        {"AccumulatedPointThree", 0.30000000000000004, ".", "0.3"},
        {"AccumulatedPointNineFive", 0.9500000000000003, ".", "0.95"},
        {"AccumulatedPointFifteen", 0.15000000000000002, ".", "0.15"},
        {"AccumulatedJustBelowHalf", 0.49999999999999994, ".", "0.5"},
        {"DecimalComma", 0.5, ",", "0,5"},
        {"MultiByteSeparator", 0.39, "٫", "0٫39"},
        {"SeparatorOnlyWhenFractional", 1000, ",", "1000"},
        {"FifteenSignificantDigitsKept", 123456.789012345, ".", "123456.789012345"},
        {"SixteenthDigitRounded", 0.1234567890123456, ".", "0.123456789012346"},
        {"CarryIntoNewDigit", 999999.9999999999, ".", "1000000"},
        {"NegativeValue", -12.5, ".", "-12.5"},
        {"VeryLargeStaysPositional", 1e20, ".", "100000000000000000000"},
        {"VerySmallStaysPositional", 1.5e-7, ".", "0.00000015"},
        {"NotANumber", std::numeric_limits<double>::quiet_NaN(), ".", "NaN"},
        {"PositiveInfinity", std::numeric_limits<double>::infinity(), ".", "∞"},
        {"NegativeInfinity", -std::numeric_limits<double>::infinity(), ".", "-∞"},
    };
    for (const FormatRow& row : rows) {
        EXPECT_EQ(FormatNumber(row.value, row.separator), row.text) << row.name;
    }
}

TEST(FormatNumber, ExtremesStayPositionalAndReadBack) {
    const double max = std::numeric_limits<double>::max();
    const std::string big = FormatNumber(max, ".");
    // The largest double is about 1.7976931348623157e308, which takes 309 digits when written out.
    // Rounding to fifteen digits lifts it to 1.79769313486232e308, above the double range, so
    // reading the text back must give no value.
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(big.substr(0, 15), "179769313486232");
    EXPECT_EQ(ParseNumber(big, "."), std::nullopt) << "rounded up past the largest double";

    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::string small = FormatNumber(tiny, ".");
    EXPECT_EQ(small.substr(0, 6), "0.0000");
    // The smallest double is about 4.94e-324, so its first nonzero digit is the 324th decimal.
    // Behind the two characters "0." that is index 325.
    EXPECT_EQ(small.find_first_not_of("0."), 325u);
    EXPECT_EQ(ParseNumber(small, "."), tiny);
}

// text is a std::string because one row builds 400 nines at run time. An empty value means the
// text must be rejected.
struct ParseRow {
    const char* name;
    std::string text;
    const char* separator;
    std::optional<double> value;
};

// Accepted text is digits, optionally followed by the separator and more digits, with nothing
// around them. A minus sign is refused even though FormatNumber writes one. 9007199254740993 lies
// halfway between two doubles and goes to the even one, ending in 992. The row with the byte D9
// holds only the first half of the two-byte separator, which must not count as the whole.
TEST(ParseNumber, ReadsOnlyWhatTheFormatWrites) {
    const std::optional<double> none;
    const ParseRow rows[] = {
        {"Whole", "1", ".", 1.0},
        {"Thousand", "1000", ".", 1000.0},
        {"NearestToPointZeroFive", "0.05", ".", 0.05},
        {"DecimalComma", "0,5", ",", 0.5},
        {"MultiByteSeparator", "0٫39", "٫", 0.39},
        {"LeadingAndTrailingZeros", "007.50", ".", 7.5},
        {"CorrectlyRoundedHalfway", "9007199254740993", ".", 9007199254740992.0},
        {"Empty", "", ".", none},
        {"Letters", "abc", ".", none},
        {"TrailingCharacters", "12V", ".", none},
        {"TrailingSpace", "12 ", ".", none},
        {"LeadingSpace", " 12", ".", none},
        {"TwoSeparators", "1.2.3", ".", none},
        {"OtherSeparator", "0.5", ",", none},
        {"SeparatorOnly", ".", ".", none},
        {"NoIntegerDigits", ".5", ".", none},
        {"NoFractionDigits", "5.", ".", none},
        {"PlusSign", "+5", ".", none},
        {"MinusSign", "-5", ".", none},
        {"Exponent", "1e3", ".", none},
        {"Hexadecimal", "0x10", ".", none},
        {"Infinity", "inf", ".", none},
        {"NotANumber", "nan", ".", none},
        {"HalfOfMultiByteSeparator", "0\xD9", "٫", none},
        {"BeyondDoubleRange", std::string(400, '9'), ".", none},
    };
    for (const ParseRow& row : rows) {
        EXPECT_EQ(ParseNumber(row.text, row.separator), row.value) << row.name;
    }
}

// Every value the choice lists generate, including the sums that carry the
// rounding errors of repeated additions, shows as its short decimal and reads
// back as the double nearest that decimal. The oracle is the C library's own
// fixed-point printing and strtod in the "C" locale.
TEST(NumberText, ListValuesFormatShortAndReadBack) {
    std::vector<double> values;
    for (int list = 0; list < 4; ++list) {
        const std::vector<double> items = testing_support::ListValues(list);
        values.insert(values.end(), items.begin(), items.end());
    }
    // These two sums prove that the generated lists really carry rounding errors; with clean
    // decimals the checks below would show much less.
    ASSERT_NE(std::find(values.begin(), values.end(), 0.15000000000000002), values.end());
    ASSERT_NE(std::find(values.begin(), values.end(), 0.9999999999999999), values.end());

    for (const char* separator : {".", ",", "٫"}) {
        for (double v : values) {
            char fixed[64];
            // Two decimals are enough because the finest step in the lists is 0.05.
            std::snprintf(fixed, sizeof fixed, "%.2f", v);
            std::string shortText = fixed;
            // The loop stops at the decimal point, so zeros of the whole part survive: "100.00"
            // becomes "100." and then "100", while "0.50" becomes "0.5".
            while (shortText.back() == '0') {
                shortText.pop_back();
            }
            if (shortText.back() == '.') {
                shortText.pop_back();
            }
            // strtod must see the text while it still has a point, so this comes before the
            // separator is swapped in.
            const double nearest = std::strtod(shortText.c_str(), nullptr);
            if (const auto dot = shortText.find('.'); dot != std::string::npos) {
                shortText.replace(dot, 1, separator);
            }
            EXPECT_EQ(FormatNumber(v, separator), shortText) << v;
            // The value read back is compared with the double nearest the text, not with v:
            // 0.15000000000000002 shows as "0.15" and returns as 0.15.
            EXPECT_EQ(ParseNumber(shortText, separator), nearest) << shortText;
        }
    }
}

// The program's C library locale is the user's (Qt sets it from the
// environment), and the C library's conversions, where they stand in, read
// and write its decimal point: the texts must not follow it. CTest runs this
// again under a locale whose point is a comma (TRAFOCALC_TEST_LOCALE).
TEST(NumberText, IgnoresTheCLibraryLocale) {
    std::vector<const char*> locales{"C"};
    // Without the variable only the "C" locale is tried.
    if (const char* comma = std::getenv("TRAFOCALC_TEST_LOCALE")) {
        locales.push_back(comma);
    }
    for (const char* name : locales) {
        // setlocale returns null for a locale the system does not have; the assertion turns that
        // into a failure instead of a run that tests "C" twice.
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
        // Comparing pointers is enough to recognise the first entry. Any other locale must really
        // use a comma, or the checks below would prove nothing.
        if (name != locales.front()) {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",") << name;
        }
        const struct {
            double value;
            const char* separator;
            const char* text;
        } rows[] = {{0.39, ".", "0.39"}, {0.39, ",", "0,39"}, {1258.7, ".", "1258.7"},
                    {0.05, "٫", "0٫05"}, {2484, ",", "2484"}, {5.65, ",", "5,65"}};
        for (const auto& row : rows) {
            EXPECT_EQ(FormatNumber(row.value, row.separator), row.text) << name;
            EXPECT_EQ(ParseNumber(row.text, row.separator), row.value) << name << " " << row.text;
        }
        // Text with the wrong separator is refused even where that separator is the C locale's own
        // decimal point.
        EXPECT_EQ(ParseNumber("0,5", "."), std::nullopt) << name;
        EXPECT_EQ(ParseNumber("0.5", ","), std::nullopt) << name;
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace trafocalc
