// The grid's step table, which the three generators and the solver share: each direction's
// neighbour offset and wall bits, and the four-slot Candidates list that the depth-first generator,
// Prim and the solver gather directions in.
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

// The flat-index offset (CellArray::FlatIndex) of the neighbour on each side, in direction order.
using FlatSteps = std::array<int32_t, kDirectionCount>;

inline FlatSteps FlatStepsFor(const CellArray& cells) {
  FlatSteps steps{};
  for (std::size_t d = 0; d < steps.size(); ++d) {
    steps[d] = kWallClearing[d].RowStep * cells.Cols() + kWallClearing[d].ColStep;
  }
  return steps;
}

// OpenWall for the cell at a flat index.
inline void OpenWallAt(CellArray& cells, int32_t index, int16_t dir, const FlatSteps& steps) {
  const auto d = static_cast<std::size_t>(dir);
  cells.Word(index) &= ~kWallClearing[d].OwnBit;
  cells.Word(index + steps[d]) &= ~kWallClearing[d].NeighbourBit;
}

// Up to four direction codes in the order they were found.
struct Candidates {
  std::array<int16_t, kDirectionCount> Slot{};
  int16_t Count = 0;
};

// A gathering makes four tests in a fixed order. Rather than appending test by test, each test
// sets one bit of a mask (bit i for the i-th test) and the list is looked up by that mask: which
// tests pass is random, so branches on them would be mispredicted often, and a count updated
// slot by slot would chain every test through memory.
using CandidatesTable = std::array<Candidates, 1U << kDirectionCount>;

// Every list four tests in this order can give, by the mask of the tests that passed.
constexpr CandidatesTable CandidatesByMask(const std::array<int16_t, kDirectionCount>& order) {
  CandidatesTable table{};
  for (std::size_t mask = 0; mask < table.size(); ++mask) {
    for (std::size_t test = 0; test < order.size(); ++test) {
      if ((mask & (1U << test)) == 0) continue;
      Candidates& c = table[mask];
      c.Slot[static_cast<std::size_t>(c.Count)] = order[test];
      ++c.Count;
    }
  }
  return table;
}

// Tests in direction order North, East, South, West: the depth-first generator and the solver.
constexpr CandidatesTable kCandidatesNorthFirst =
    CandidatesByMask({DirNorth, DirEast, DirSouth, DirWest});

// The bit of the i-th test in a mask of passed tests.
constexpr uint32_t TestBit(bool passed, int test) {
  return static_cast<uint32_t>(passed) << test;
}

}  // namespace quorvel
