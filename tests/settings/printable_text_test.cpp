/*
 * Checks that PrintableText turns control bytes, NUL and 0x7f included, into question marks and
 * leaves UTF-8 sequences whole.
 */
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

}  // namespace
}  // namespace quorvel
