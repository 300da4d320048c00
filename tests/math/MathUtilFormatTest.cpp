/*
 * Pins the text that the number formatters give, compared character by character. Fixed decimals,
 * shortest form and zero padding each have a table of inputs, and rounding a float to given
 * decimals is checked last. The cases gather around ties, signs, zero and non-finite values, where
 * formatters tend to differ.
 */
#include <climits>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using namespace MathUtil;

struct FixedCase {
  // A double, so a float literal in the table is widened exactly and keeps its own rounding error.
  double value;
  int decimals;
  const char* text;
};

TEST(MathUtilFormat, FixedRoundsTheExactValueHalfAwayFromZero) {
  const FixedCase cases[] = {
      {1.005, 2, "1.00"},      // the double is 1.00499999999999989...
      {1.005f, 2, "1.00"},     // the float is 1.00499999523...
      {2.675f, 2, "2.67"},     // 2.67499995231...
      {0.125, 2, "0.13"},      // an exact tie goes away from zero (a C printf would give 0.12)
      {-0.125, 2, "-0.13"},    //
      {2.5, 0, "3"},           //
      {-2.5, 0, "-3"},         //
      {0.5, 0, "1"},           //
      {9.995, 2, "9.99"},      // 9.99499999999999921...
      {9.999, 2, "10.00"},     // carries into a new digit
      {-9.9999, 2, "-10.00"},  //
      {999.96f, 1, "1000.0"},  //
      {0.0, 2, "0.00"},        //
      {60.0f, 2, "60.00"},     //
      {120.0, 0, "120"},       //
      {123.456, 1, "123.5"},   //
      {37.5, 1, "37.5"},       //
      {0.1f, 10, "0.1000000015"},
      {1e21, 2, "1000000000000000000000.00"},
      {5e-324, 3, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
  }
}

TEST(MathUtilFormat, FixedPrintsNoNegativeZero) {
  // Chosen: a value that rounds to zero prints unsigned.
  EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(formatFixed(-0.0, 2), "0.00");
  EXPECT_EQ(formatFixed(-0.004999, 2), "0.00");
  // Rounds to a value other than zero, so the sign stays.
  EXPECT_EQ(formatFixed(-0.005, 2), "-0.01");
  EXPECT_EQ(formatFixed(-0.4, 0), "0");
}

TEST(MathUtilFormat, FixedHandlesOddInput) {
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
  EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
  // Decimals are held to the range 0 to 99: -3 acts as 0, and 500 gives "1." plus 99 digits, 101
  // characters.
  EXPECT_EQ(formatFixed(1.26, -3), "1");
  EXPECT_EQ(formatFixed(1.0, 500).size(), 101u);
  // 309 digits and the minus sign.
  EXPECT_EQ(formatFixed(-std::numeric_limits<double>::max(), 0).size(), 310u);
}

// Expects the fewest digits that still read back as the same float: 1/3 needs eight, and 0.3f +
// 0.6f lands one step above 0.9f, so it does not print as 0.9.
TEST(MathUtilFormat, ShortestRoundTripsAFloat) {
  const std::pair<float, const char*> cases[] = {
      {0.8f, "0.8"},
      {10.4f, "10.4"},
      {3.0f, "3"},
      {120.0f, "120"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1e-5f, "0.00001"},
      {16777216.0f, "16777216"},
      {-0.0f, "0"},
      {1.0f / 3.0f, "0.33333334"},
      {0.3f + 0.6f, "0.90000004"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatShortest(value), text);
  EXPECT_EQ(formatShortest(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(formatShortest(-std::numeric_limits<float>::infinity()), "-Infinity");
}

// Width counts digits, not the sign, and does not cut longer numbers. INT_MIN has no positive int
// counterpart, so its digits cannot come from a plain int negation.
TEST(MathUtilFormat, PaddedKeepsSignBeforeZeros) {
  const std::tuple<int, int, const char*> cases[] = {
      {5, 2, "05"}, {-5, 2, "-05"}, {123, 2, "123"}, {0, 2, "00"},
      {7, 0, "7"},  {3, 3, "003"},  {59, 2, "59"},   {INT_MIN, 2, "-2147483648"},
  };
  for (const auto& [value, width, text] : cases) EXPECT_EQ(formatPadded(value, width), text) << value;
}

TEST(MathUtilFormat, RoundToDecimalsReadsTheLabelBack) {
  EXPECT_EQ(roundToDecimals(123.4567f, 3), 123.457f);
  EXPECT_EQ(roundToDecimals(0.0005f, 3), 0.001f);  // the float is just above 0.0005
  // Rounds up to a full 360 and is not wrapped to 0.
  EXPECT_EQ(roundToDecimals(359.9996f, 3), 360.0f);
  EXPECT_EQ(roundToDecimals(-45.12345f, 2), -45.12f);
}

}  // namespace
}  // namespace engine
