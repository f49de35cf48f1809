#include "settings/printable_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(PrintableText, ControlBytesBecomeAStandInAndEverythingElseStays) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The explicit length keeps the embedded NUL, where a plain literal would stop.
  const Case cases[] = {
      {"", ""},
      {"/home/ann/.config/Quorvel/Quorvel.ini", "/home/ann/.config/Quorvel/Quorvel.ini"},
      {"/tmp/a\nb", "/tmp/a?b"},
      {"\r\t\x1b[2J\x7f", "???[2J?"},
      {std::string("a\0b", 3), "a?b"},
      {"/home/\xc3\xa9l\xc3\xa8ve", "/home/\xc3\xa9l\xc3\xa8ve"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

// An argument repeated in a message: whole up to the limit, else cut with "..." and never inside
// a character, so a 10 kB argument cannot fill the terminal.
TEST(EchoedText, LongTextIsCutAtACharacterBoundaryAndShortTextStaysWhole) {
  const std::string limit(kEchoedTextLimit, 'a');
  EXPECT_EQ(EchoedText(""), "");
  EXPECT_EQ(EchoedText(limit), limit);
  EXPECT_EQ(EchoedText(limit + "b"), limit + "...");
  EXPECT_EQ(EchoedText(std::string(10240, 'x')), std::string(kEchoedTextLimit, 'x') + "...");
  // A two-byte character across the limit is left out whole.
  const std::string before(kEchoedTextLimit - 1, 'a');
  EXPECT_EQ(EchoedText(before + "\xc3\xa9" + "tail"), before + "...");
  const std::string at_limit = std::string(kEchoedTextLimit - 2, 'a') + "\xc3\xa9";
  EXPECT_EQ(EchoedText(at_limit), at_limit);
  // Control bytes are shown as in any message, before and after the cut.
  EXPECT_EQ(EchoedText("a\nb"), "a?b");
  EXPECT_EQ(EchoedText(std::string(kEchoedTextLimit, '\x1b') + "x"),
            std::string(kEchoedTextLimit, '?') + "...");
}

}  // namespace
}  // namespace quorvel
