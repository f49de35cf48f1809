#include "generators/generators.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/run_cycle.h"
#include "generators/union_find.h"
#include "tests/engine/maze_harness.h"
#include "tests/generators/perfect_maze.h"

namespace quorvel {
namespace {

using testing::DrawCall;
using testing::MazeHarness;

// A generator under test; the name only labels failure messages.
struct Generator {
  const char* name;
  MazeStep generate;
};
const Generator kGenerators[] = {
    {"dfs", GenerateDFS}, {"prim", GeneratePrim}, {"kruskal", GenerateKruskal}};

// A grid size and how many seeds, counted up from 0, the perfect-maze sweep runs on it.
struct Shape {
  int16_t rows, cols;
  int seeds;
};
// The edge cases are here: one cell with no inner wall, and single rows and columns, where no loop
// can form. The 120 x 200 grid has 24000 cells and gets only three seeds.
const Shape kShapes[] = {{1, 1, 5},  {1, 9, 40},   {9, 1, 40},   {2, 2, 60},
                         {3, 5, 60}, {17, 23, 40}, {120, 200, 3}};

TEST(GeneratorsTest, EveryGeneratorCarvesAPerfectMazeErasingEachOpeningOnce) {
  for (const Generator& gen : kGenerators) {
    for (const Shape& shape : kShapes) {
      for (int seed = 0; seed < shape.seeds; ++seed) {
        DefaultRandom random(static_cast<uint32_t>(seed));
        MazeHarness h(nullptr, &random);
        h.Lay(shape.rows, shape.cols);
        const CellArray before = h.grid.Cells;
        MazeContext ctx = h.Context();
        gen.generate(ctx);
        const std::string where = std::string(gen.name) + " " + std::to_string(shape.rows) + "x" +
                                  std::to_string(shape.cols) + " seed " + std::to_string(seed);
        const int cells = shape.rows * shape.cols;
        ASSERT_EQ(h.grid.CellCount, cells) << where;
        ASSERT_TRUE(testing::IsPerfectMaze(h.grid)) << where;
        // Only carving reads Kruskal's and Prim's arrays: none is held beside the solver's.
        EXPECT_EQ(h.grid.EdgeList.capacity() + h.grid.UnionParent.capacity(), 0U) << where;
        EXPECT_EQ(h.grid.Frontier, nullptr) << where;
        EXPECT_EQ(h.recording.Count(DrawCall::Line, h.colors.PassageColor), cells - 1) << where;
        EXPECT_EQ(h.recording.calls.size(), static_cast<std::size_t>(cells - 1)) << where;
        for (int r = 0; r < shape.rows; ++r) {
          for (int c = 0; c < shape.cols; ++c) {
            ASSERT_EQ(h.grid.Cells(r, c) & 0xF000, before(r, c) & 0xF000) << where;
          }
        }
      }
    }
  }
}

TEST(GeneratorsTest, TheSameDrawsGiveTheSameMaze) {
  for (const Generator& gen : kGenerators) {
    std::vector<int32_t> first;
    for (int run = 0; run < 2; ++run) {
      // Source and harness are new for each run, so the second cannot take over state from the
      // first.
      DefaultRandom random(77);
      MazeHarness h(nullptr, &random);
      h.Lay(13, 11);
      MazeContext ctx = h.Context();
      gen.generate(ctx);
      std::vector<int32_t> words;
      for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 11; ++c) words.push_back(h.grid.Cells(r, c));
      }
      if (run == 0) {
        first = words;
      } else {
        EXPECT_EQ(words, first) << gen.name;
      }
    }
  }
}

TEST(GeneratorsTest, ASingleCellTakesOnlyTheStartDrawsAndDrawsNothing) {
  // Depth-first and Prim draw twice for the start even when there is one place to start; Kruskal
  // has no wall to pick and so draws nothing.
  const struct {
    MazeStep generate;
    int draws;
  } cases[] = {{GenerateDFS, 2}, {GeneratePrim, 2}, {GenerateKruskal, 0}};
  for (const auto& c : cases) {
    MazeHarness h;
    h.Lay(1, 1);
    MazeContext ctx = h.Context();
    c.generate(ctx);
    EXPECT_EQ(h.random.draws, c.draws);
    EXPECT_EQ(h.grid.CellCount, 1);
    EXPECT_TRUE(h.recording.calls.empty());
    EXPECT_EQ(h.grid.Cells(0, 0), 0xF00F);
  }
}

// Scripted draws for a 2 x 2 grid, with the walls each script must open.
TEST(GeneratorsTest, DepthFirstOffersNeighboursNorthEastSouthWest) {
  MazeHarness h;
  h.Lay(2, 2);
  // Start (0, 0); candidates East, South: the first. Then (0, 1): South only; (1, 1): West only.
  h.random.script = {0.0F, 0.0F, 0.1F, 0.9F, 0.9F};
  MazeContext ctx = h.Context();
  GenerateDFS(ctx);
  // Two draws place the start and each of the three moves takes one, even where a single neighbour
  // is left to choose.
  EXPECT_EQ(h.random.draws, 5);
  // The path runs (0, 0), (0, 1), (1, 1), (1, 0), so the wall between the first and the last cell
  // must stand, seen here as South and below as the North wall of (1, 0).
  EXPECT_EQ(h.grid.Cells(0, 0) & AllWalls, WallNorth | WallWest | WallSouth);
  EXPECT_EQ(h.grid.Cells(0, 1) & AllWalls, WallNorth | WallEast);
  EXPECT_EQ(h.grid.Cells(1, 1) & AllWalls, WallEast | WallSouth);
  EXPECT_EQ(h.grid.Cells(1, 0) & AllWalls, WallNorth | WallWest | WallSouth);
  EXPECT_EQ(h.events.pumps, 3);
  // The three moves in order; the fourth entry, one more than there are moves, stays 0.
  EXPECT_EQ(h.grid.MoveStack, (std::vector<int8_t>{DirEast, DirSouth, DirWest, 0}));
}

TEST(GeneratorsTest, PrimFillsTheHoleWithTheLastEntryAndGathersWestNorthEastSouth) {
  MazeHarness h;
  h.Lay(2, 2);
  // Start (0, 0): frontier (0, 1), (1, 0). Take entry 0, (0, 1); (1, 0) fills the hole and (1, 1)
  // joins: frontier (1, 0), (1, 1). Take entry 1, (1, 1): only North is in the maze. Then (1, 0)
  // with North and East in the maze: the draw picks East.
  h.random.script = {0.0F, 0.0F, 0.0F, 0.0F, 0.9F, 0.0F, 0.0F, 0.9F};
  MazeContext ctx = h.Context();
  GeneratePrim(ctx);
  // Two draws for the start, then two a round, the frontier entry and the neighbour to join: 2 + 3
  // x 2 = 8. The neighbour draw is spent even when only one neighbour is in the maze, so dropping
  // it would shift every later pick.
  EXPECT_EQ(h.random.draws, 8);
  EXPECT_EQ(h.grid.Cells(0, 0) & AllWalls, WallNorth | WallWest | WallSouth);
  EXPECT_EQ(h.grid.Cells(0, 1) & AllWalls, WallNorth | WallEast);
  EXPECT_EQ(h.grid.Cells(1, 1) & AllWalls, WallEast | WallSouth);
  EXPECT_EQ(h.grid.Cells(1, 0) & AllWalls, WallNorth | WallWest | WallSouth);
  EXPECT_EQ(h.events.pumps, 3);
}

// The four inner walls of a 2 x 2 grid form one ring, so any three of them join all the cells
// without a loop. No pick is rejected, and the fourth wall must not be drawn for.
TEST(GeneratorsTest, KruskalOpensTheFirstThreeWallsOfATwoByTwoGridAndStops) {
  for (int seed = 0; seed < 20; ++seed) {
    DefaultRandom random(static_cast<uint32_t>(seed));
    MazeHarness h;
    h.Lay(2, 2);
    // The seeded values pass through the harness's own source, because its count of draws is what
    // the test reads.
    for (int i = 0; i < 3; ++i) h.random.script.push_back(random.Next());
    MazeContext ctx = h.Context();
    GenerateKruskal(ctx);
    EXPECT_EQ(h.random.draws, 3) << seed;
    EXPECT_EQ(h.events.pumps, 3) << seed;
    EXPECT_EQ(testing::CountOpenings(h.grid), 3);
  }
}

TEST(GeneratorsTest, KruskalOnOneRowOrColumnOpensEveryWallItPicks) {
  // Twelve cells in a line have 11 inner walls and no possible loop, so every pick opens a wall:
  // 11 draws and 11 pumps. The seeds field is not used here.
  for (const Shape shape : {Shape{1, 12, 0}, Shape{12, 1, 0}}) {
    MazeHarness h;
    h.Lay(shape.rows, shape.cols);
    MazeContext ctx = h.Context();
    GenerateKruskal(ctx);
    EXPECT_EQ(h.random.draws, 11);
    EXPECT_EQ(h.events.pumps, 11);
    EXPECT_TRUE(testing::IsPerfectMaze(h.grid));
  }
}

// A source whose look-ahead is always wrong, pointing far from the picks to come.
class MisleadingRandom final : public RandomSource {
 public:
  explicit MisleadingRandom(uint32_t seed) : honest_(seed) {}
  // Next stays honest, so the picks match those of a plain source with the same seed and only the
  // look-ahead differs.
  float Next() override { return honest_.Next(); }
  // The honest draw mirrored within [0, 1): the draws are multiples of 2^-24.
  float Peek(std::size_t ahead) const override {
    constexpr float kStep = 0x1p-24F;
    // A coming draw of 0 is announced as 1 - 2^-24 and the largest draw as 0, so the result never
    // leaves the range a real draw can have.
    return 1.0F - kStep - honest_.Peek(ahead);
  }
  void Seed(uint32_t seed) override { honest_.Seed(seed); }

 private:
  DefaultRandom honest_;
};

// What Kruskal fetches ahead is only a hint: a wrong look-ahead leaves the walls, the erased walls'
// order and the pumps as they are, also where the list runs short of the look-ahead.
TEST(GeneratorsTest, KruskalCarvesTheSameMazeWhateverTheLookAheadSays) {
  for (const Shape& shape : kShapes) {
    for (int seed = 0; seed < 3; ++seed) {
      DefaultRandom honest(static_cast<uint32_t>(seed));
      MisleadingRandom misleading(static_cast<uint32_t>(seed));
      MazeHarness a(nullptr, &honest);
      MazeHarness b(nullptr, &misleading);
      for (MazeHarness* h : {&a, &b}) {
        h->Lay(shape.rows, shape.cols);
        MazeContext ctx = h->Context();
        GenerateKruskal(ctx);
      }
      for (int32_t i = 0; i < a.grid.CellCount; ++i) {
        ASSERT_EQ(a.grid.Cells.Word(i), b.grid.Cells.Word(i)) << shape.rows << "x" << shape.cols;
      }
      // The counts must agree first, since the loop indexes both lists by the length of the first.
      ASSERT_EQ(a.recording.calls.size(), b.recording.calls.size());
      for (std::size_t i = 0; i < a.recording.calls.size(); ++i) {
        EXPECT_EQ(a.recording.calls[i].x1, b.recording.calls[i].x1);
        EXPECT_EQ(a.recording.calls[i].y1, b.recording.calls[i].y1);
      }
      EXPECT_EQ(a.events.pumps, b.events.pumps);
      // Equal next values show that both runs used up the same number of draws, which matching
      // walls alone would not prove.
      EXPECT_EQ(honest.Next(), misleading.Next());
    }
  }
}

// UnionParent's entries as plain numbers, stored in and read back from Bytes-wide entries.
template <std::size_t Bytes>
struct PackedParent {
  explicit PackedParent(const std::vector<int32_t>& values) {
    UnionLinks<Bytes> links = UnionLinks<Bytes>::Fresh(bytes, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) links.Set(static_cast<int32_t>(i), values[i]);
  }
  // A new view over the same bytes at each call; a union made through one view is seen through the
  // next.
  UnionLinks<Bytes> Links() { return UnionLinks<Bytes>(bytes); }
  std::vector<int32_t> Values() {
    // The buffer ends in padding that belongs to no entry, so it is taken off before dividing by
    // the entry width.
    std::vector<int32_t> values((bytes.size() - PackedEntry<Bytes>::PaddingBytes) / Bytes);
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = Links().Get(static_cast<int32_t>(i));
    return values;
  }
  std::vector<uint8_t> bytes;
};

template <typename Width>
class UnionFindTest : public ::testing::Test {};
using Widths = ::testing::Types<std::integral_constant<std::size_t, 3>,
                                std::integral_constant<std::size_t, 4>>;
TYPED_TEST_SUITE(UnionFindTest, Widths);

TYPED_TEST(UnionFindTest, TheLargerSetAbsorbsTheSmallerAndTiesKeepTheFirstRoot) {
  // A negative entry marks a root and holds minus the size of its set; any other entry is the
  // index of a parent. Six entries of -1 are six sets of one cell.
  PackedParent<TypeParam::value> parent(std::vector<int32_t>(6, -1));
  UnionSets(parent.Links(), 3, 1);  // a tie: 3 stays the root
  UnionSets(parent.Links(), 0, 3);  // the larger second set absorbs the first
  UnionSets(parent.Links(), 3, 5);  // and the larger first set absorbs the second
  // Cells 0, 1 and 5 hang on 3, whose -4 counts all four; 2 and 4 were never joined.
  EXPECT_EQ(parent.Values(), (std::vector<int32_t>{3, 3, -1, -4, -1, 3}));
}

TYPED_TEST(UnionFindTest, FindSetPointsEveryCellOnThePathStraightAtTheRoot) {
  // A chain 4, 3, 2, 1, 0 with the root at its end. One lookup from 4 must rewrite all the entries
  // between, not only the one asked for.
  PackedParent<TypeParam::value> parent({-5, 0, 1, 2, 3});
  EXPECT_EQ(FindSet(parent.Links(), 4), 0);
  EXPECT_EQ(parent.Values(), (std::vector<int32_t>{-5, 0, 0, 0, 0}));
  EXPECT_EQ(FindSet(parent.Links(), 0), 0);
}

// Sizes and indices whose bytes carry into the next byte, and the largest a 3-byte entry holds on
// the largest grid that uses it (2^23 - 1 cells): each union keeps them exact.
TYPED_TEST(UnionFindTest, SetsOfAnySizeTheWidthHoldsJoinExactly) {
  constexpr int32_t kLargest = (1 << 23) - 1;
  // a and b are the two roots to join, and size_a and size_b their entries, so sizes are negative.
  // root and size are the surviving root and its entry afterwards.
  struct JoinCase {
    int32_t a, b, size_a, size_b;
    int32_t root, size;
  };
  // In the third case 2^22 and 2^22 - 1 cells add up to 2^23 - 1, the whole grid. In the second
  // the larger set is b's, so root 0 wins with 65535 + 65536 = 131071.
  const JoinCase cases[] = {
      {0, 1, -255, -1, 0, -256},
      {1, 0, -65535, -65536, 0, -131071},
      {kLargest - 1, 2, -(1 << 22), -((1 << 22) - 1), kLargest - 1, -kLargest},
      {3, kLargest - 1, -(1 << 22), -((1 << 22) - 1), 3, -kLargest},
      {kLargest - 2, kLargest - 1, -70000, -70000, kLargest - 2, -140000},
  };
  for (const JoinCase& c : cases) {
    std::vector<int32_t> values(kLargest, -1);
    values[static_cast<std::size_t>(c.a)] = c.size_a;
    values[static_cast<std::size_t>(c.b)] = c.size_b;
    // No case may use this index as a or b, or it would overwrite a root.
    values[kLargest - 3] = c.b;  // a cell of b's set, looked up after the union
    PackedParent<TypeParam::value> parent(values);
    UnionSets(parent.Links(), c.a, c.b);
    const int32_t other = c.root == c.a ? c.b : c.a;
    EXPECT_EQ(FindSet(parent.Links(), kLargest - 3), c.root) << c.a << " " << c.b;
    EXPECT_EQ(FindSet(parent.Links(), other), c.root) << c.a << " " << c.b;
    EXPECT_EQ(parent.Links().Get(c.root), c.size) << c.a << " " << c.b;
    // The lookup above has compressed the path, so this cell points straight at the root even when
    // b lost and became a step between them.
    EXPECT_EQ(parent.Links().Get(kLargest - 3), c.root) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace quorvel
