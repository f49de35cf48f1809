#include "settings/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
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
