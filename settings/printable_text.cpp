#include "settings/printable_text.h"

namespace quorvel {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr char kControlStandIn = '?';

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out(text);
  // By byte value, not by the process's locale, which a toolkit may have changed.
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < kFirstPrintable || byte == kDelete) c = kControlStandIn;
  }
  return out;
}

}  // namespace quorvel
