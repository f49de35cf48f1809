/*
 * Builds the JSON text by appending to one string: first the single values from a table of names
 * and numbers, then the cell words as one array per row.
 */
#include "tools/layout_json.h"

#include <utility>

namespace quorvel {

std::string LayoutJson(const MazeGrid& g, const ColorRoles& colors, int16_t algorithm) {
  const std::pair<const char*, int> fields[] = {
      {"OriginX", g.OriginX},     {"OriginY", g.OriginY},   {"Rows", g.Rows},
      {"Cols", g.Cols},           {"CellSize", g.CellSize}, {"PathInset", g.PathInset},
      {"PathWidth", g.PathWidth}, {"StartRow", g.StartRow}, {"StartCol", g.StartCol},
      {"EndRow", g.EndRow},       {"EndCol", g.EndCol},     {"Scheme", colors.Scheme},
      {"Algorithm", algorithm},
  };
  std::string json = "{\n";
  // Each of these lines may end in a comma because Cells follows them even when the grid has no
  // rows.
  for (const auto& [name, value] : fields) {
    json += "  \"" + std::string(name) + "\": " + std::to_string(value) + ",\n";
  }
  json += "  \"Cells\": [";
  for (int row = 0; row < g.Cells.Rows(); ++row) {
    json += row == 0 ? "\n    [" : ",\n    [";
    for (int col = 0; col < g.Cells.Cols(); ++col) {
      if (col != 0) json += ",";
      json += std::to_string(g.Cells(row, col));
    }
    json += "]";
  }
  // Without rows the list closes at once as []; otherwise the bracket goes on a line of its own.
  json += g.Cells.Rows() == 0 ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

}  // namespace quorvel
