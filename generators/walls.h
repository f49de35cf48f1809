// The wall-clearing table the three generators share, and the four-slot Candidates list that the
// depth-first generator, Prim and the solver gather directions in. The solver reads the neighbour
// offsets and the side bits from it as well.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "engine/grid.h"

namespace quorvel {

// Opening the wall on side d of (row, col) clears OwnBit there and NeighbourBit in the neighbour
// at (row + RowStep, col + ColStep); the cell's own bit is cleared first.
struct WallClearing {
  int16_t RowStep;
  int16_t ColStep;
  int32_t OwnBit;
  int32_t NeighbourBit;
};

constexpr std::array<WallClearing, 4> kWallClearing{{
    {-1, 0, WallNorth, WallSouth},  // DirNorth
    {0, 1, WallEast, WallWest},     // DirEast
    {1, 0, WallSouth, WallNorth},   // DirSouth
    {0, -1, WallWest, WallEast},    // DirWest
}};

constexpr int16_t kDirectionCount = 4;

// The direction on the other side of a shared wall (North <-> South, East <-> West).
constexpr int16_t Opposite(int16_t dir) {
  return static_cast<int16_t>((dir + 2) & 3);
}

// Opens the wall on side dir of (row, col) in both cells that share it.
inline void OpenWall(CellArray& cells, int16_t row, int16_t col, int16_t dir) {
  const WallClearing& w = kWallClearing[static_cast<std::size_t>(dir)];
  cells(row, col) &= ~w.OwnBit;
  cells(row + w.RowStep, col + w.ColStep) &= ~w.NeighbourBit;
}

// Up to four direction codes in the order they were found.
struct Candidates {
  std::array<int16_t, kDirectionCount> Slot{};
  int16_t Count = 0;

  void Clear() { Count = 0; }
  void Append(int16_t dir) {
    assert(Count < kDirectionCount);
    Slot[static_cast<std::size_t>(Count)] = dir;
    ++Count;
  }
};

}  // namespace quorvel
