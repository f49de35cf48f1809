#include "settings/printable_text.h"

namespace quorvel {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr char kControlStandIn = '?';
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;
constexpr std::string_view kCutMark = "...";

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

std::string EchoedText(std::string_view text) {
  if (text.size() <= kEchoedTextLimit) return PrintableText(text);
  std::size_t cut = kEchoedTextLimit;
  // Back to the first byte of the character the limit falls in, so no character is split.
  while (cut > 0 &&
         (static_cast<unsigned char>(text[cut]) & kContinuationMask) == kContinuationBits) {
    --cut;
  }
  return PrintableText(text.substr(0, cut)) + std::string(kCutMark);
}

}  // namespace quorvel
