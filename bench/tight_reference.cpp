/*
 * Carves and solves mazes in flat, rows-first arrays that the caller owns, with one set of bits
 * per direction in each cell. Both the depth-first carver and the solver gather the open
 * neighbours as a four-bit mask, let one random draw pick among them through a shared table, and
 * keep only the directions taken on a stack. The Kruskal carver draws walls from a shrinking list
 * and joins cell sets instead. Cells must be put back to their starting state before each run, and
 * the scratch vectors must already be large enough, as no index is checked.
 */
#include "bench/tight_reference.h"

#include <array>
#include <cstddef>

namespace quorvel::reference {
namespace {

constexpr uint8_t kAllWalls = 0xF;
constexpr int kBorderShift = 4;
constexpr int kPathShift = 4;
constexpr int kBackTrackShift = 8;
constexpr uint16_t kEnteredMask = 0xFF0;
constexpr int kDirections = 4;

// The k-th set bit of a four-bit mask, lowest first: the k-th candidate of a North, East, South,
// West gathering.
struct MaskPick {
  std::array<std::array<uint8_t, kDirections>, 1U << kDirections> nth{};
  std::array<uint8_t, 1U << kDirections> count{};
};

// Mask 0b1010 (East and West) gives count 2 and nth {1, 3}; slots past the count stay 0.
constexpr MaskPick MakeMaskPick() {
  MaskPick p{};
  for (unsigned mask = 0; mask < p.count.size(); ++mask) {
    for (unsigned d = 0; d < kDirections; ++d) {
      if ((mask & (1U << d)) != 0) p.nth[mask][p.count[mask]++] = static_cast<uint8_t>(d);
    }
  }
  return p;
}
constexpr MaskPick kPick = MakeMaskPick();

// Truncation maps a draw in [0, 1) to 0 through n - 1: 0.6 with n = 3 gives 1.8, hence 1.
inline int DrawInt(DefaultRandom& random, int n) {
  return static_cast<int>(static_cast<double>(random.Next()) * n);
}

inline unsigned Opposite(unsigned d) {
  return (d + 2) & 3U;
}

// A negative entry marks a root and holds minus its set's size. The second pass hangs every cell
// it went through directly on the root, which keeps later searches short.
int32_t Find(std::vector<int32_t>& parent, int32_t x) {
  int32_t root = x;
  while (parent[static_cast<std::size_t>(root)] >= 0) root = parent[static_cast<std::size_t>(root)];
  while (x != root) {
    int32_t& link = parent[static_cast<std::size_t>(x)];
    x = link;
    link = root;
  }
  return root;
}

}  // namespace

std::vector<uint8_t> WalledGrid(int rows, int cols) {
  std::vector<uint8_t> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      unsigned border = 0;
      border |= row == 0 ? 1U : 0U;
      border |= col == cols - 1 ? 2U : 0U;
      border |= row == rows - 1 ? 4U : 0U;
      border |= col == 0 ? 8U : 0U;
      // The top left corner of a larger grid has border 1 | 8 = 9, so its cell is 0x9F.
      cells[static_cast<std::size_t>(row * cols + col)] =
          static_cast<uint8_t>(kAllWalls | (border << kBorderShift));
    }
  }
  return cells;
}

void GenerateDFS(std::vector<uint8_t>& cells, int rows, int cols, DefaultRandom& random,
                 std::vector<uint8_t>& stack) {
  const int32_t count = rows * cols;
  const std::array<int32_t, kDirections> step{-cols, 1, cols, -1};
  const int row = DrawInt(random, rows);
  const int col = DrawInt(random, cols);
  int32_t here = row * cols + col;
  int32_t depth = 0;
  uint8_t* c = cells.data();
  for (int32_t visited = 1; visited < count;) {
    const unsigned w = c[here];
    unsigned mask = 0;
    for (unsigned d = 0; d < kDirections; ++d) {
      const bool border = (w & (1U << (d + kBorderShift))) != 0;
      // At the border the cell reads itself, so the index stays inside the array; the border test
      // below then drops that direction.
      const unsigned next = c[border ? here : here + step[d]];
      mask |= static_cast<unsigned>(!border & ((next & kAllWalls) == kAllWalls)) << d;
    }
    if (mask != 0) {
      const unsigned d =
          kPick.nth[mask][static_cast<std::size_t>(DrawInt(random, kPick.count[mask]))];
      stack[static_cast<std::size_t>(depth++)] = static_cast<uint8_t>(d);
      c[here] = static_cast<uint8_t>(c[here] & ~(1U << d));
      here += step[d];
      c[here] = static_cast<uint8_t>(c[here] & ~(1U << Opposite(d)));
      ++visited;
    } else {
      // On a fresh grid the stack can't run empty here: while cells remain unvisited, some cell on
      // the way back still has a walled neighbour.
      here -= step[stack[static_cast<std::size_t>(--depth)]];
    }
  }
}

void GenerateKruskal(std::vector<uint8_t>& cells, int rows, int cols, DefaultRandom& random,
                     std::vector<uint32_t>& edges, std::vector<int32_t>& parent) {
  // An edge is its east or south cell's flat index, times two, plus 1 for a north wall.
  const int32_t count = rows * cols;
  int32_t left = 0;
  for (int col = 0; col < cols; ++col) {
    for (int row = 0; row < rows; ++row) {
      const auto own = static_cast<uint32_t>(row * cols + col);
      parent[own] = -1;
      // A wall's place in the list decides which draw picks it, so changing the loop order changes
      // the maze. Cell 5 gives 10 for its west wall and 11 for its north wall.
      if (col > 0) edges[static_cast<std::size_t>(left++)] = own << 1U;
      if (row > 0) edges[static_cast<std::size_t>(left++)] = (own << 1U) | 1U;
    }
  }
  uint8_t* c = cells.data();
  for (int32_t joins = 1; joins < count;) {
    const auto e =
        static_cast<std::size_t>(static_cast<int32_t>(static_cast<double>(random.Next()) * left));
    --left;
    const uint32_t wall = edges[e];
    // The last wall fills the gap, so removal takes constant time and no wall is drawn twice.
    edges[e] = edges[static_cast<std::size_t>(left)];
    const auto own = static_cast<int32_t>(wall >> 1U);
    const bool north = (wall & 1U) != 0;
    const int32_t other = own - (north ? cols : 1);
    const int32_t a = Find(parent, own);
    const int32_t b = Find(parent, other);
    if (a == b) continue;
    int32_t& pa = parent[static_cast<std::size_t>(a)];
    int32_t& pb = parent[static_cast<std::size_t>(b)];
    // Sizes are negative, so the smaller number is the larger set, and a tie keeps a. Roots of -5
    // and -2 become one root of -7.
    if (pa <= pb) {
      pa += pb;
      pb = a;
    } else {
      pb += pa;
      pa = b;
    }
    ++joins;
    // North: own loses its north wall (bit 0), the other its south wall (bit 2); west: bits 3, 1.
    c[own] = static_cast<uint8_t>(c[own] & ~(north ? 1U : 8U));
    c[other] = static_cast<uint8_t>(c[other] & ~(north ? 4U : 2U));
  }
}

void SolveMaze(std::vector<uint16_t>& cells, int cols, int32_t start, int32_t end,
               DefaultRandom& random, std::vector<uint8_t>& stack) {
  const std::array<int32_t, kDirections> step{-cols, 1, cols, -1};
  uint16_t* c = cells.data();
  int32_t here = start;
  int32_t depth = 0;
  while (here != end) {
    const unsigned w = c[here];
    unsigned mask = 0;
    for (unsigned d = 0; d < kDirections; ++d) {
      const bool standing = (w & (1U << d)) != 0;
      const unsigned next = c[standing ? here : here + step[d]];
      // A neighbour with any Path or BackTrack bit was entered before, so dead ends are not tried
      // again.
      mask |= static_cast<unsigned>(!standing & ((next & kEnteredMask) == 0)) << d;
    }
    if (mask != 0) {
      const unsigned d =
          kPick.nth[mask][static_cast<std::size_t>(DrawInt(random, kPick.count[mask]))];
      stack[static_cast<std::size_t>(depth++)] = static_cast<uint8_t>(d);
      c[here] = static_cast<uint16_t>(c[here] | (1U << (d + kPathShift)));
      here += step[d];
      c[here] = static_cast<uint16_t>(c[here] | (1U << (Opposite(d) + kPathShift)));
    } else {
      // Back at the start with nothing left to try, the end can't be reached; going on would read
      // below the stack.
      if (depth == 0) break;
      const unsigned d = stack[static_cast<std::size_t>(--depth)];
      const unsigned back = Opposite(d);
      // Retreating turns the Path bits on both sides of the step into BackTrack bits, so only the
      // route keeps Path bits. Undoing an East step moves bit 7 to 11 here and bit 5 to 9 in the
      // cell returned to.
      c[here] = static_cast<uint16_t>((c[here] & ~(1U << (back + kPathShift))) |
                                      (1U << (back + kBackTrackShift)));
      here -= step[d];
      c[here] = static_cast<uint16_t>((c[here] & ~(1U << (d + kPathShift))) |
                                      (1U << (d + kBackTrackShift)));
    }
  }
}

}  // namespace quorvel::reference
