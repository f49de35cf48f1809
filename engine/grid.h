// The maze model: the grid record with its pixel geometry, the 16-bit cell words, the direction
// codes and the work arrays of the generators and the solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/work_array.h"

namespace quorvel {

// Direction codes, also the bit order within each group of four cell flags.
constexpr int16_t DirNorth = 0;
constexpr int16_t DirEast = 1;
constexpr int16_t DirSouth = 2;
constexpr int16_t DirWest = 3;

constexpr int32_t WallNorth = 0x1;
constexpr int32_t WallEast = 0x2;
constexpr int32_t WallSouth = 0x4;
constexpr int32_t WallWest = 0x8;
constexpr int32_t PathNorth = 0x10;
constexpr int32_t PathEast = 0x20;
constexpr int32_t PathSouth = 0x40;
constexpr int32_t PathWest = 0x80;
constexpr int32_t BackTrackNorth = 0x100;
constexpr int32_t BackTrackEast = 0x200;
constexpr int32_t BackTrackSouth = 0x400;
constexpr int32_t BackTrackWest = 0x800;
constexpr int32_t EdgeNorth = 0x1000;
constexpr int32_t EdgeEast = 0x2000;
constexpr int32_t EdgeSouth = 0x4000;
constexpr int32_t EdgeWest = 0x8000;

constexpr int32_t AllWalls = 0xF;
constexpr int32_t PathMask = 0xF0;
constexpr int32_t BackTrackMask = 0xF00;

// Cells(row, col): rows first, each row Cols words. A word holds the four groups of four flags
// above and nothing else, so it is stored in 16 bits; it reads as a non-negative int32_t.
class CellArray {
 public:
  void Redim(int16_t rows, int16_t cols) {
    rows_ = rows > 0 ? rows : 0;
    cols_ = cols > 0 ? cols : 0;
    const std::size_t count = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    RefillWorkArray(words_, count, uint16_t{0});
  }
  uint16_t& operator()(int row, int col) { return words_[Index(row, col)]; }
  int32_t operator()(int row, int col) const { return words_[Index(row, col)]; }
  int16_t Rows() const { return rows_; }
  int16_t Cols() const { return cols_; }
  // The words of storage held, which may exceed Rows * Cols (see work_array.h).
  std::size_t Capacity() const { return words_.capacity(); }

  // The word of cell (row, col) by its flat index row * Cols + col: a walk over the grid carries
  // the index along (+/- 1, +/- Cols) instead of multiplying at every access.
  int32_t FlatIndex(int row, int col) const { return static_cast<int32_t>(Index(row, col)); }
  uint16_t& Word(int32_t index) { return words_[static_cast<std::size_t>(index)]; }
  int32_t Word(int32_t index) const { return words_[static_cast<std::size_t>(index)]; }

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  int16_t rows_ = 0;
  int16_t cols_ = 0;
  std::vector<uint16_t> words_;
};

// The most bytes one of Kruskal's walls takes in EdgeList, and one of its links in UnionParent.
constexpr std::size_t kLargestWallBytes = 4;
constexpr std::size_t kLargestLinkBytes = 4;

// A cell named by its row and column, as Prim's frontier lists it.
struct CellRef {
  int16_t Row;
  int16_t Col;
};

// The grid record, owned by the saver window and overwritten for each new maze.
struct MazeGrid {
  int16_t OriginX = 0;
  int16_t OriginY = 0;
  int16_t Cols = 0;
  int16_t Rows = 0;
  int16_t CellSize = 0;
  int16_t PathWidth = 0;
  int16_t PathInset = 0;
  int16_t StartRow = 0;
  int16_t StartCol = 0;
  int16_t EndRow = 0;
  int16_t EndCol = 0;
  int32_t CellCount = 0;
  // The work arrays, sized by the generator or solver that uses them. Kruskal's and Prim's are
  // given back when their generator is done, the solver's MoveStack is kept for the next maze
  // (see work_array.h), and LayOutCells gives back whatever an abandoned cycle left. They live here
  // rather than in the generators' frames so that a cycle abandoned midway (a resize) leaves
  // nothing behind: where the call stack is dropped without running destructors (the browser
  // build), a local array would leak. Directions, 0 to 3: a byte each.
  std::vector<int8_t> MoveStack;
  CellArray Cells;
  // Kruskal's union-find links, one entry a cell (and one more), packed into at most
  // kLargestLinkBytes bytes each.
  std::vector<uint8_t> UnionParent;
  // Kruskal's interior walls, packed into at most kLargestWallBytes bytes each.
  std::vector<uint8_t> EdgeList;
  // Prim's frontier cells, FrontierSize entries. Left unwritten until used: the frontier spans
  // the edge of the carved part, not all the cells, so the pages it never reaches cost no memory.
  std::unique_ptr<CellRef[]> Frontier;
  std::size_t FrontierSize = 0;
};

}  // namespace quorvel
