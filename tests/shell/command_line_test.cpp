/*
 * Checks how the command line picks the run mode and how a window handle is taken from the rest of
 * it. The mode comes from the first two characters once surrounding spaces are gone. The preview
 * parent is read from the end of the text, the password handle from the start of its tail.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "settings/saver_settings.h"

namespace quorvel {
namespace {

struct ModeCase {
  const char* command_line;
  int16_t mode;
};

TEST(CommandLine, FirstTwoCharactersInAnyCaseSelectTheMode) {
  // Whatever is not recognised, even an empty line or a lone slash, falls back to the saver.
  const ModeCase cases[] = {
      {"", ModeSaver},          {"/s", ModeSaver},          {"/S", ModeSaver},
      {"/s 99", ModeSaver},     {"/x", ModeSaver},          {"-s", ModeSaver},
      {"/", ModeSaver},         {"s", ModeSaver},           {"/c", ModeConfigure},
      {"/C", ModeConfigure},    {"/c:1234", ModeConfigure}, {"/p 1234", ModePreview},
      {"/P:1234", ModePreview}, {"/a 99", ModeNone},        {"/A:0099", ModeNone},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(SelectRunMode(TrimSpaces(c.command_line)), c.mode) << '"' << c.command_line << '"';
  }
  EXPECT_TRUE(SelectsPasswordChange("/A1234"));
  EXPECT_FALSE(SelectsPasswordChange("/c"));
}

TEST(CommandLine, TrimRemovesOnlySpaces) {
  EXPECT_EQ(TrimSpaces("   /c   "), "/c");
  EXPECT_EQ(TrimSpaces("    "), "");
  EXPECT_EQ(TrimSpaces("\t/c "), "\t/c");
}

struct ParentCase {
  const char* text;
  std::optional<Hwnd> parent;
};

TEST(CommandLine, PreviewParentIsTheTrailingDigitRun) {
  // Only the last run of digits counts, so "12 34" gives 34. Leading zeros do not use up the
  // range, but one past the int32_t maximum gives no parent.
  const ParentCase cases[] = {
      {"/p 1234", 1234},
      {"/P:1234", 1234},
      {"/p 12 34", 34},
      {"/p 1234  ", 1234},
      {"/p 2147483647", 2147483647},
      {"/p 0000000000012", 12},
      {"/p", std::nullopt},
      {"/p x", std::nullopt},
      {"/p 2147483648", std::nullopt},
      {"/p 99999999999", std::nullopt},
  };
  for (const ParentCase& c : cases) {
    EXPECT_EQ(GetPreviewParent(c.text), c.parent) << '"' << c.text << '"';
  }
}

struct HandleCase {
  const char* tail;
  std::optional<int32_t> handle;
};

TEST(CommandLine, PasswordHandleIsTheLeadingNumberRounded) {
  // Halves round to even: 2.5 gives 2 and 3.5 gives 4. An exponent without digits is left off, so
  // "12e" is 12. No number at all gives 0, while one too large gives no handle.
  const HandleCase cases[] = {
      {"99", 99},      {"0099", 99},
      {"234", 234},    {"12.7", 13},
      {"x", 0},        {"", 0},
      {" \t\n42", 42}, {"2.5", 2},
      {"3.5", 4},      {"-7", -7},
      {"12abc", 12},   {"1e3", 1000},
      {"12e", 12},     {"9999999999", std::nullopt},
  };
  for (const HandleCase& c : cases) {
    EXPECT_EQ(LeadingNumberAsHandle(c.tail), c.handle) << '"' << c.tail << '"';
  }
}

}  // namespace
}  // namespace quorvel
