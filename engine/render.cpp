#include "engine/render.h"

#include <array>
#include <cassert>

#include "engine/numbers.h"

namespace quorvel {
namespace {

constexpr int16_t kFramePen = 3;
constexpr int16_t kWallPen = 1;
constexpr int kFrameGap = 3;
constexpr double kMarkerInsetDivisor = 10.0;

float F(int v) {
  return static_cast<float>(v);
}

// The top-left corner of cell (row, col) and of its path square.
struct CellCorner {
  int x;
  int y;
  int px;
  int py;
};

// Where an erased wall's ends lie, per direction: cells * C + pixels from the cell's corner on
// each axis. A table rather than a switch, because the generators erase walls in random
// directions and a branch on the direction is mispredicted at nearly every call.
struct AxisOffset {
  int cells;
  int pixels;
};
struct WallEnds {
  AxisOffset x1, y1, x2, y2;
};
constexpr std::array<WallEnds, 4> kWallEnds{{
    {{0, 1}, {0, 0}, {1, 0}, {0, 0}},  // North: (X + 1, Y) to (X + C, Y)
    {{1, 0}, {0, 1}, {1, 0}, {1, 0}},  // East: (X + C, Y + 1) to (X + C, Y + C)
    {{0, 1}, {1, 0}, {1, 0}, {1, 0}},  // South: (X + 1, Y + C) to (X + C, Y + C)
    {{0, 0}, {0, 1}, {0, 0}, {1, 0}},  // West: (X, Y + 1) to (X, Y + C)
}};

CellCorner CornerOf(const MazeGrid& g, int16_t row, int16_t col) {
  const int x = g.OriginX + col * g.CellSize;
  const int y = g.OriginY + row * g.CellSize;
  return {x, y, x + g.PathInset, y + g.PathInset};
}

void DrawMarker(MazeContext& ctx, int16_t row, int16_t col, Color color) {
  const MazeGrid& g = ctx.grid;
  const int c = g.CellSize;
  const int m = FloorInt16(c / kMarkerInsetDivisor);
  const CellCorner k = CornerOf(g, row, col);
  ctx.surface.FilledBox(F(k.x + 1 + m), F(k.y + 1 + m), F(k.x + c - 2 - m), F(k.y + c - 2 - m),
                        color);
}

}  // namespace

void DrawGrid(MazeContext& ctx) {
  const MazeGrid& g = ctx.grid;
  Surface& s = ctx.surface;
  const int c = g.CellSize;
  const int w_total = g.Cols * c;
  const int h_total = g.Rows * c;
  const int left = g.OriginX;
  const int top = g.OriginY;

  s.DrawWidth = kFramePen;
  s.BoxOutline(F(left - kFrameGap), F(top - kFrameGap), F(left + w_total + kFrameGap),
               F(top + h_total + kFrameGap), ctx.colors.FrameColor);
  s.DrawWidth = kWallPen;
  s.BoxOutline(F(left), F(top), F(left + w_total), F(top + h_total), ctx.colors.WallColor);
  for (int i = 0; i < g.Rows; ++i) {
    s.Line(F(left), F(top + i * c), F(left + w_total), F(top + i * c), ctx.colors.WallColor);
  }
  for (int i = 0; i < g.Cols; ++i) {
    s.Line(F(left + i * c), F(top), F(left + i * c), F(top + h_total), ctx.colors.WallColor);
  }
}

void EraseWall(MazeContext& ctx, int16_t row, int16_t col, int16_t dir) {
  assert(dir >= DirNorth && dir <= DirWest);
  const int c = ctx.grid.CellSize;
  const CellCorner k = CornerOf(ctx.grid, row, col);
  const WallEnds& e = kWallEnds[static_cast<std::size_t>(dir)];
  ctx.surface.Line(F(k.x + e.x1.cells * c + e.x1.pixels), F(k.y + e.y1.cells * c + e.y1.pixels),
                   F(k.x + e.x2.cells * c + e.x2.pixels), F(k.y + e.y2.cells * c + e.y2.pixels),
                   ctx.colors.PassageColor);
}

void DrawEndpoints(MazeContext& ctx) {
  const MazeGrid& g = ctx.grid;
  DrawMarker(ctx, g.StartRow, g.StartCol, ctx.colors.StartColor);
  DrawMarker(ctx, g.EndRow, g.EndCol, ctx.colors.EndColor);
}

void DrawPathStep(MazeContext& ctx, int16_t row, int16_t col, int16_t dir) {
  const MazeGrid& g = ctx.grid;
  const int c = g.CellSize;
  const int w = g.PathWidth;
  const CellCorner k = CornerOf(g, row, col);
  const int px = k.px;
  const int py = k.py;
  const Color color = ctx.colors.PathColor;
  Surface& s = ctx.surface;
  switch (dir) {
    case DirNorth:
      s.FilledBox(F(px), F(py), F(px + w), F(py - c), color);
      break;
    case DirEast:
      s.FilledBox(F(px + w), F(py), F(px + w + c), F(py + w), color);
      break;
    case DirSouth:
      s.FilledBox(F(px), F(py + w), F(px + w), F(py + w + c), color);
      break;
    case DirWest:
      s.FilledBox(F(px), F(py), F(px - c), F(py + w), color);
      break;
    default:
      assert(false && "direction code out of range");
  }
  // The first step out of the start paints over the start marker's edge: put both back on top.
  if (row == g.StartRow && col == g.StartCol) DrawEndpoints(ctx);
}

void DrawBackTrack(MazeContext& ctx, int16_t row, int16_t col, int16_t dir) {
  const MazeGrid& g = ctx.grid;
  const int c = g.CellSize;
  const int w = g.PathWidth;
  const int i = g.PathInset;
  const CellCorner k = CornerOf(g, row, col);
  const int px = k.px;
  const int py = k.py;
  const Color color =
      ctx.settings.ShowBackTracks ? ctx.colors.BackTrackColor : ctx.colors.PassageColor;
  Surface& s = ctx.surface;
  switch (dir) {
    case DirNorth:
      s.FilledBox(F(px), F(py), F(px + w), F(py + c - 1), color);
      break;
    case DirEast:
      s.FilledBox(F(px + w), F(py), F(px - 2 * i), F(py + w), color);
      break;
    case DirSouth:
      s.FilledBox(F(px), F(py + w), F(px + w), F(py - 2 * i), color);
      break;
    case DirWest:
      s.FilledBox(F(px), F(py), F(px + c - 1), F(py + w), color);
      break;
    default:
      assert(false && "direction code out of range");
  }
}

}  // namespace quorvel
