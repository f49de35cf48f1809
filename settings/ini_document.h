// The text of an INI file as its lines, with the look-up and the in-place edit of one key. Lines
// it is not asked to change come back out exactly as they went in. A UTF-8 byte-order mark at the
// start, which some editors write, is not part of the first line and is written back as found.
// The lines it writes end as the file's first line does: CRLF or LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class IniDocument {
 public:
  explicit IniDocument(std::string_view contents);

  // The text of the first Key=Text line for the key in a section of that name; names match in
  // any letter case and blanks around names and text are dropped.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Replaces the first line Find would read, or adds Key=Text at the end of the first section of
  // that name, or adds the section at the end of the document.
  void Set(std::string_view section, std::string_view key, std::string_view text);

  // Every line followed by a line break.
  std::string Contents() const;

  // Whether Set can store the name (of a key or a section) or the text so that Find hands it back
  // unchanged: no line breaks, no blanks around it, and in a name none of the characters that
  // mean something else on an INI line.
  static bool IsStorableName(std::string_view name);
  static bool IsStorableText(std::string_view text);

 private:
  struct KeyLine {
    std::size_t index;  // into lines_
    std::string text;
  };
  // The section a line opens, if it is a [Section] line.
  static std::optional<std::string_view> SectionName(std::string_view line);
  std::optional<KeyLine> FindLine(std::string_view section, std::string_view key) const;
  // What a line of this document holds before its "\n": "\r" in a CRLF file, else nothing.
  std::string_view LineEnd() const;
  // A line of the given text that ends as the document's lines do.
  std::string NewLine(std::string_view text) const;

  std::vector<std::string> lines_;
  bool byte_order_mark_ = false;
  bool crlf_ = false;
};

}  // namespace quorvel
