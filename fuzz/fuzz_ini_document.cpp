// The INI document: any bytes parse; what Set stores is found again, also after the document is
// written out and read back, and no other key of that section changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini_document.h"

namespace {

constexpr std::string_view kSection = "Settings";

// The input as a document and, after the last two NUL bytes, a key and a text to set.
struct Input {
  std::string_view document;
  std::string_view key;
  std::string_view text;
};

Input Split(std::string_view data) {
  Input in{data, "GenSpeed", "3"};
  const std::size_t text_at = data.rfind('\0');
  if (text_at == std::string_view::npos) return in;
  const std::size_t key_at = data.substr(0, text_at).rfind('\0');
  if (key_at == std::string_view::npos) return in;
  in.document = data.substr(0, key_at);
  in.key = data.substr(key_at + 1, text_at - key_at - 1);
  in.text = data.substr(text_at + 1);
  return in;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Input in = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  quorvel::IniDocument document(in.document);
  const std::string written = document.Contents();
  // Writing out is stable: a document read from its own text writes the same text.
  Check(quorvel::IniDocument(written).Contents() == written);
  if (!quorvel::IniDocument::IsStorableName(in.key) ||
      !quorvel::IniDocument::IsStorableText(in.text)) {
    return 0;
  }
  // A key that is not the one set in any letter case.
  const std::string other_key =
      quorvel::IniDocument("[S]\nAlgorithm=1").Find("S", in.key) ? "MinCellSize" : "Algorithm";
  const auto other_before = document.Find(kSection, other_key);
  document.Set(kSection, in.key, in.text);
  Check(document.Find(kSection, in.key) == std::string(in.text));
  const quorvel::IniDocument read_back(document.Contents());
  Check(read_back.Find(kSection, in.key) == std::string(in.text));
  Check(read_back.Find(kSection, other_key) == other_before);
  return 0;
}
