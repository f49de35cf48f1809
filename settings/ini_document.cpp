/*
 * Holds an INI text as a list of lines and edits single lines in place, so comments, blank lines
 * and unrelated keys survive from the constructor to Contents. Find and Set both locate a key
 * through FindLine, which compares names without regard to letter case. Set writes its arguments
 * as given; IsStorableName and IsStorableText tell beforehand whether they would read back the
 * same.
 */
#include "settings/ini_document.h"

#include <algorithm>
#include <cctype>

namespace quorvel {
namespace {

// Includes the carriage return because lines of a CRLF file keep theirs in lines_; trimming drops
// it from names and values.
constexpr std::string_view kBlanks = " \t\r";
constexpr char kLineBreak = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kAssign = '=';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr std::string_view kCommentStarts = ";#";
constexpr std::string_view kForbiddenInText = "\r\n";
// An equals sign would end a key early, and brackets or comment signs could turn its line into a
// header or a comment.
constexpr std::string_view kForbiddenInName = "\r\n=[];#";
constexpr std::string_view kStoredBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && kCommentStarts.find(trimmed.front()) != std::string_view::npos;
}

std::string KeyLineText(std::string_view key, std::string_view text) {
  std::string line(key);
  line += kAssign;
  line += text;
  return line;
}

bool HasAny(std::string_view text, std::string_view forbidden) {
  return text.find_first_of(forbidden) != std::string_view::npos;
}

// Reading trims names and values, so blanks at either end would be lost on the way back.
bool HasBlankAround(std::string_view text) {
  return !text.empty() && (kStoredBlanks.find(text.front()) != std::string_view::npos ||
                           kStoredBlanks.find(text.back()) != std::string_view::npos);
}

}  // namespace

bool IniDocument::IsStorableName(std::string_view name) {
  return !name.empty() && !HasAny(name, kForbiddenInName) && !HasBlankAround(name);
}

bool IniDocument::IsStorableText(std::string_view text) {
  return !HasAny(text, kForbiddenInText) && !HasBlankAround(text);
}

IniDocument::IniDocument(std::string_view contents) {
  byte_order_mark_ = contents.starts_with(kByteOrderMark);
  if (byte_order_mark_) contents.remove_prefix(kByteOrderMark.size());
  const std::size_t first_break = contents.find(kLineBreak);
  // The first line break alone decides the style for lines added later; existing lines keep their
  // own endings. The test for a position above 0 keeps the index from wrapping when the text
  // starts with a line feed.
  crlf_ = first_break != std::string_view::npos && first_break > 0 &&
          contents[first_break - 1] == kCarriageReturn;
  while (!contents.empty()) {
    const std::size_t end = contents.find(kLineBreak);
    lines_.emplace_back(contents.substr(0, end));
    if (end == std::string_view::npos) {
      // The last line gets a line break when written, the file's own kind.
      lines_.back() += LineEnd();
      break;
    }
    // A final line feed leaves nothing to split, so "a\nb\n" gives two lines and no empty third.
    contents.remove_prefix(end + 1);
  }
}

// Only the part before the line feed, which Contents adds. The view points at a constant with
// static storage, so it stays valid.
std::string_view IniDocument::LineEnd() const {
  return crlf_ ? std::string_view(&kCarriageReturn, 1) : std::string_view();
}

std::string IniDocument::NewLine(std::string_view text) const {
  std::string line(text);
  line += LineEnd();
  return line;
}

std::optional<std::string_view> IniDocument::SectionName(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  // Two characters at least, so a lone bracket is no header; "[]" is one, with an empty name.
  if (trimmed.size() < 2 || trimmed.front() != kSectionOpen || trimmed.back() != kSectionClose) {
    return std::nullopt;
  }
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// Keys above the first header never match. When a section name occurs twice, both are searched and
// the first matching key wins.
std::optional<IniDocument::KeyLine> IniDocument::FindLine(std::string_view section,
                                                          std::string_view key) const {
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    if (const auto name = SectionName(line)) {
      inside = SameName(*name, section);
      continue;
    }
    const std::string_view trimmed = Trim(line);
    if (!inside || IsComment(trimmed)) continue;
    // The first equals sign splits the line, so "a=b=c" is key "a" with text "b=c".
    const std::size_t assign = trimmed.find(kAssign);
    if (assign == std::string_view::npos) continue;
    if (SameName(Trim(trimmed.substr(0, assign)), key)) {
      return KeyLine{i, std::string(Trim(trimmed.substr(assign + 1)))};
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  const std::optional<KeyLine> found = FindLine(section, key);
  if (!found) return std::nullopt;
  return found->text;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view text) {
  if (const std::optional<KeyLine> found = FindLine(section, key)) {
    // The whole line is rebuilt: the key takes the caller's spelling, and blanks around the equals
    // sign go.
    lines_[found->index] = NewLine(KeyLineText(key, text));
    return;
  }
  // After the last non-blank line of the first section of that name, so a blank line that
  // separates it from the next section stays where it was.
  std::optional<std::size_t> insert_at;
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i])) {
      if (insert_at) break;
      inside = SameName(*name, section);
      // Starting right after the header lets a section without keys take its first one. With
      // "[a]", "x=1", "", "[b]", the position goes from 1 to 2, the blank line leaves it there,
      // and "[b]" ends the search.
      if (inside) insert_at = i + 1;
      continue;
    }
    if (inside && !Trim(lines_[i]).empty()) insert_at = i + 1;
  }
  if (insert_at) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insert_at),
                  NewLine(KeyLineText(key, text)));
    return;
  }
  // A new section is set off by one blank line, unless the document is empty or already ends in
  // one.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back(NewLine(""));
  std::string header(1, kSectionOpen);
  header += section;
  header += kSectionClose;
  lines_.push_back(NewLine(header));
  lines_.push_back(NewLine(KeyLineText(key, text)));
}

std::string IniDocument::Contents() const {
  std::string out(byte_order_mark_ ? kByteOrderMark : std::string_view());
  for (const std::string& line : lines_) {
    out += line;
    out += kLineBreak;
  }
  return out;
}

}  // namespace quorvel
