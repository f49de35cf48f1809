#include "settings/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace quorvel {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct TextCase {
  std::string text;
  std::optional<float> single;
  std::optional<int16_t> whole;
  std::optional<bool> boolean;
};

// One row per stored text: what each of the three readings makes of it.
TEST(ConversionsTest, StoredTextsReadAsTheirValues) {
  const TextCase cases[] = {
      {"3", 3.0F, 3, true},
      {"3.7", 3.7F, 4, true},
      {"2.5", 2.5F, 2, true},
      {"3.5", 3.5F, 4, true},
      {"-2.5", -2.5F, -2, true},
      {"012", 12.0F, 12, true},
      {" 7 ", 7.0F, 7, true},
      {"+5", 5.0F, 5, true},
      {".5", 0.5F, 0, true},
      {"-1", -1.0F, -1, true},
      {"0", 0.0F, 0, false},
      {"99999", 99999.0F, INT16_MAX, true},
      {"-99999", -99999.0F, INT16_MIN, true},
      {"1e999", kInfinity, INT16_MAX, true},
      {"-1e999", -kInfinity, INT16_MIN, true},
      {"1e-999", 0.0F, 0, false},
      {"True", std::nullopt, std::nullopt, true},
      {"TRUE", std::nullopt, std::nullopt, true},
      {"true", std::nullopt, std::nullopt, true},
      {"False", std::nullopt, std::nullopt, false},
      {"false", std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
      {"--3", std::nullopt, std::nullopt, std::nullopt},
      {"Truee", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(TextToSingle(c.text), c.single);
    EXPECT_EQ(TextToInt16(c.text), c.whole);
    EXPECT_EQ(TextToBoolean(c.text), c.boolean);
  }
}

// The text head, then n zeros, then tail (built by appending: GCC 12 at -O3 reports a false
// overlap for a short literal + string).
std::string WithZeros(std::string_view head, std::size_t n, std::string_view tail) {
  std::string text(head);
  text.append(n, '0');
  text += tail;
  return text;
}

// Long texts get the value they mean, the same as the C library's correctly rounded reading:
// hundreds of digits on either side of the point and exponents of any length, in both directions.
TEST(ConversionsTest, LongTextsReadAsTheReferenceReadsThem) {
  const std::string texts[] = {
      WithZeros("1", 400, "e-1"),       // 1e399: beyond the range, +inf
      WithZeros("0.0", 400, "1e+5"),    // 1e-397: a zero
      WithZeros("-1", 400, "e-1"),      // -inf
      WithZeros("0.0", 400, "1e+500"),  // 1e99: in range after all
      WithZeros("1", 400, "e-395"),     // 1e5
      WithZeros("1", 400, "e-800"),     // 1e-400: a zero
      WithZeros("0.", 300, "1e600"),    // 1e299
      "1e99999999999999999999999999",   // +inf
      "1e-99999999999999999999999999",  // a zero
      "0e99999999999999999999999999",   // zero
      "12345678901234567890123456789012345678901234567890.5",
      WithZeros(".", 350, "25e352"),  // 2.5
      WithZeros("7.", 500, "1"),      // just above 7
      WithZeros("39", 37, ""),        // beyond a float, not a double
      "1e-50",                        // below a float, not a double
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE("text \"" + text.substr(0, 60) + "\" of " + std::to_string(text.size()));
    EXPECT_EQ(TextToNumber(text), std::strtod(text.c_str(), nullptr));
    EXPECT_EQ(TextToSingle(text), std::strtof(text.c_str(), nullptr));
  }
  EXPECT_EQ(TextToInt16(WithZeros("1", 400, "e-1")), INT16_MAX);
  EXPECT_EQ(TextToInt16(WithZeros("-0.0", 400, "1e+5")), 0);
  EXPECT_EQ(TextToBoolean(WithZeros("0.0", 400, "1e+5")), false);
}

TEST(ConversionsTest, ValuesWriteAsPlainTexts) {
  EXPECT_EQ(SingleToText(2.0F), "2");
  EXPECT_EQ(SingleToText(10.0F), "10");
  EXPECT_EQ(SingleToText(3.7F), "3.7");
  EXPECT_EQ(Int16ToText(0), "0");
  EXPECT_EQ(Int16ToText(40), "40");
  EXPECT_EQ(Int16ToText(-7), "-7");
  EXPECT_EQ(BooleanToText(true), "True");
  EXPECT_EQ(BooleanToText(false), "False");
}

TEST(ConversionsTest, WrittenTextsReadBackAsTheSameValues) {
  for (const float speed : {1.0F, 2.0F, 3.7F, 10.0F}) {
    EXPECT_EQ(TextToSingle(SingleToText(speed)), speed);
  }
  for (const int16_t n : {int16_t{INT16_MIN}, int16_t{-1}, int16_t{0}, int16_t{50}}) {
    EXPECT_EQ(TextToInt16(Int16ToText(n)), n);
  }
  EXPECT_EQ(TextToBoolean(BooleanToText(true)), true);
  EXPECT_EQ(TextToBoolean(BooleanToText(false)), false);
}

}  // namespace
}  // namespace quorvel
