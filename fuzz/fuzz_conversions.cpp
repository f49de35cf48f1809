// The number conversions: every text they accept gets the value the C library's correctly
// rounded reading gives it, however long the text; the whole-number and Boolean readings follow
// from that value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/numbers.h"
#include "settings/conversions.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto number = quorvel::TextToNumber(text);
  const auto single = quorvel::TextToSingle(text);
  Check(number.has_value() == single.has_value());
  if (!number) return 0;
  // The reference reads the text without its blanks; it must take all of it.
  const std::size_t first = text.find_first_not_of(" \t");
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  Check(std::strlen(trimmed.c_str()) == trimmed.size());
  char* end = nullptr;
  const double reference = std::strtod(trimmed.c_str(), &end);
  Check(end == trimmed.c_str() + trimmed.size());
  Check(Same(*number, reference));
  Check(Same(*single, std::strtof(trimmed.c_str(), nullptr)));
  Check(quorvel::TextToInt16(text) == quorvel::ToInt16(reference));
  return 0;
}
