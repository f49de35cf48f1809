/*
 * Builds each JSON text by appending to one string, with no tree in between. The AppendField
 * overloads each leave a trailing comma, and CloseObject takes the last one back when it closes an
 * object or a list. Names and texts passed to them are quoted and escaped by AppendString.
 */
#include "platform/web/dialog_json.h"

#include <array>
#include <cstdio>

namespace quorvel {
namespace {

// Indexed by a ControlKind's number, so the order must match that enum's.
constexpr std::array<std::string_view, 8> kKindNames = {"check",  "frame", "option", "label",
                                                        "scroll", "text",  "button", "picture"};
constexpr unsigned kFirstPrintable = 0x20;

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < kFirstPrintable) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned char>(c));
      out += escaped.data();
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendField(std::string& out, std::string_view name, std::string_view text) {
  AppendString(out, name);
  out += ':';
  AppendString(out, text);
  out += ',';
}

void AppendField(std::string& out, std::string_view name, int value) {
  AppendString(out, name);
  out += ':';
  out += std::to_string(value);
  out += ',';
}

void AppendField(std::string& out, std::string_view name, bool value) {
  AppendString(out, name);
  out += value ? ":true," : ":false,";
}

// Needs a non-empty out. An empty list gives [], since no comma follows its bracket; a comma
// ending a text is safe behind its closing quote.
void CloseObject(std::string& out, char close) {
  if (out.back() == ',') out.pop_back();
  out += close;
}

}  // namespace

std::string OptionsJson(const frmOptions& dialog) {
  std::string out = "{";
  AppendField(out, "caption", frmOptions::kFrame.caption);
  out += "\"controls\":[";
  const auto layout = frmOptions::Layout();
  for (const ControlLayout<OptionsControl>& c : layout) {
    const ControlState& s = dialog.State(c.id);
    out += '{';
    AppendField(out, "name", c.name);
    AppendField(out, "kind", kKindNames[static_cast<std::size_t>(c.kind)]);
    // A container's id serves as its index, so the layout must list controls in id order. No
    // container gives an empty text.
    AppendField(out, "frame",
                c.container ? layout[static_cast<std::size_t>(*c.container)].name : "");
    AppendField(out, "cancel", c.is_cancel);
    AppendField(out, "text", s.text);
    AppendField(out, "enabled", s.enabled);
    AppendField(out, "checked", s.checked);
    AppendField(out, "selected", s.selected);
    AppendField(out, "value", s.value);
    AppendField(out, "min", s.min);
    AppendField(out, "max", s.max);
    AppendField(out, "step", s.small_change);
    AppendField(out, "page", s.large_change);
    CloseObject(out, '}');
    out += ',';
  }
  CloseObject(out, ']');
  out += '}';
  return out;
}

std::string AboutJson(const frmAbout& about) {
  std::string out = "{";
  AppendField(out, "caption", about.Caption());
  out += "\"texts\":{";
  for (const ControlLayout<AboutControl>& c : frmAbout::Layout()) {
    if (c.kind != ControlKind::Picture) AppendField(out, c.name, about.Text(c.id));
  }
  CloseObject(out, '}');
  out += '}';
  return out;
}

}  // namespace quorvel
