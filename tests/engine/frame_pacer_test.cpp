#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {
namespace {

using Ms = std::chrono::milliseconds;
using Time = FramePacer::Clock::time_point;

constexpr Time At(int ms) {
  return Time{} + Ms(1000 + ms);
}

std::vector<int> Box(const PixelRect& r) {
  return {r.x, r.y, r.width, r.height};
}

TEST(FramePacer, ShowsAtMostOncePerFrameAndNothingWhenNothingChanged) {
  FramePacer pacer(Ms(16));
  EXPECT_FALSE(pacer.Due(At(0)));
  pacer.Changed({0, 0, 2, 2});
  EXPECT_TRUE(pacer.Due(At(0)));  // the first change after a still spell goes out at once
  pacer.Take(At(0));
  pacer.Changed({4, 4, 2, 2});
  EXPECT_FALSE(pacer.Due(At(15)));
  EXPECT_TRUE(pacer.Pending());
  EXPECT_TRUE(pacer.Due(At(16)));
  EXPECT_EQ(pacer.Take(At(16)).Count(), 1);
  EXPECT_FALSE(pacer.Due(At(100)));
}

TEST(FramePacer, JoinsTouchingRectanglesAndKeepsDistantOnesApart) {
  FramePacer pacer;
  pacer.Changed({10, 10, 5, 1});    // a wall
  pacer.Changed({14, 10, 1, 5});    // the next wall, sharing a corner
  pacer.Changed({100, 100, 3, 3});  // far away
  pacer.Changed({0, 0, 0, 5});      // empty: ignored
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_EQ(taken.Count(), 2);
  EXPECT_EQ(Box(taken.rects[0]), (std::vector<int>{10, 10, 5, 5}));
  EXPECT_EQ(Box(taken.rects[1]), (std::vector<int>{100, 100, 3, 3}));
  EXPECT_FALSE(pacer.Pending());
}

// Every pixel of the change lies in one of the rectangles.
bool Covered(const PixelRect& c, const DirtyRects& taken) {
  for (int y = c.y; y < c.y + c.height; ++y) {
    for (int x = c.x; x < c.x + c.width; ++x) {
      const bool in = std::any_of(taken.begin(), taken.end(), [&](const PixelRect& r) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
      });
      if (!in) return false;
    }
  }
  return true;
}

int64_t Area(const DirtyRects& taken) {
  int64_t area = 0;
  for (const PixelRect& r : taken) area += static_cast<int64_t>(r.width) * r.height;
  return area;
}

TEST(FramePacer, ScatteredChangesStayApartAndCoverAboutThePixelsThatChanged) {
  // A Kruskal maze's walls at 4K: single walls strewn over the screen, each too far from the
  // others to join. More of them in a frame than the list holds are gathered into tiles.
  constexpr int kWidth = 3840;
  constexpr int kHeight = 2160;
  for (const int walls : {100, DirtyRects::kMaxRects, DirtyRects::kMaxRects * 2}) {
    FramePacer pacer;
    std::vector<PixelRect> changes;
    uint32_t seed = 12345;
    for (int i = 0; i < walls; ++i) {
      seed = seed * 1103515245U + 12345U;
      const int x = static_cast<int>((seed >> 8U) % (kWidth / 8)) * 8;
      seed = seed * 1103515245U + 12345U;
      const int y = static_cast<int>((seed >> 8U) % (kHeight / 8)) * 8;
      changes.push_back({x, y, 1, 5});
    }
    for (const PixelRect& r : changes) pacer.Changed(r);
    const DirtyRects taken = pacer.Take(At(0));
    EXPECT_FALSE(pacer.Pending());
    for (const PixelRect& c : changes) EXPECT_TRUE(Covered(c, taken)) << walls << " " << c.x;
    for (const PixelRect& r : taken) {
      EXPECT_LE(r.x + r.width, kWidth) << walls;
      EXPECT_LE(r.y + r.height, kHeight) << walls;
    }
    // At most two tiles a wall, against the whole screen that eight rectangles came to.
    const int64_t tile = static_cast<int64_t>(DirtyRects::kTile) * DirtyRects::kTile;
    EXPECT_LE(Area(taken), static_cast<int64_t>(walls) * 2 * tile) << walls;
    EXPECT_LE(taken.Count(), walls) << walls;
  }
}

// The change that finds the list full, and every one after it, goes on to the tiles: each change
// lies whole inside a rectangle handed on. Each change here has tiles of its own, so none is
// shown by chance through another change's tile.
TEST(FramePacer, EveryChangeOfAFrameFullerThanTheListIsInsideARectangleHandedOn) {
  constexpr int kSpacing = 2 * DirtyRects::kTile;
  constexpr int kAcross = 3840 / kSpacing;
  for (const int count : {DirtyRects::kMaxRects + 1, DirtyRects::kMaxRects + 100}) {
    for (const int most : {DirtyRects::kMostRects, 16}) {
      SCOPED_TRACE(::testing::Message() << count << " changes, " << most << " rectangles at most");
      FramePacer pacer(FramePacer::kDefaultFrame, most);
      pacer.SetArea(3840, 2160);
      std::vector<PixelRect> changes;
      for (int i = 0; i < count; ++i) {
        changes.push_back({(i % kAcross) * kSpacing + 3, (i / kAcross) * kSpacing + 5, 2, 3});
      }
      for (std::size_t i = 0; i < changes.size(); ++i) {
        // Fills and pictures alike: the one that overflows is a fill.
        if (i == static_cast<std::size_t>(DirtyRects::kMaxRects)) {
          pacer.Filled(changes[i], 0x123456);
        } else {
          pacer.Changed(changes[i]);
        }
      }
      const DirtyRects taken = pacer.Take(At(0));
      EXPECT_LE(taken.Count(), most);
      for (std::size_t i = 0; i < changes.size(); ++i) {
        const PixelRect& c = changes[i];
        const bool inside = std::any_of(taken.begin(), taken.end(), [&](const PixelRect& r) {
          return c.x >= r.x && c.y >= r.y && c.x + c.width <= r.x + r.width &&
                 c.y + c.height <= r.y + r.height;
        });
        EXPECT_TRUE(inside) << "change " << i << " at " << c.x << "," << c.y;
      }
      EXPECT_FALSE(pacer.Pending());
    }
  }
}

TEST(FramePacer, TilesAlongARowAreOneRectangleThatEndsWhereTheChangesEnd) {
  FramePacer pacer;
  for (int i = 0; i <= DirtyRects::kMaxRects; ++i) pacer.Changed({(i % 64) * 40, 0, 1, 1});
  // The lowest change ends at 103, within its row of tiles: the rectangle ends there too, so it
  // never reaches past the surface.
  pacer.Changed({0, 100, 45, 3});
  const DirtyRects taken = pacer.Take(At(0));
  ASSERT_FALSE(taken.rects.empty());
  EXPECT_EQ(Box(taken.rects.back()), (std::vector<int>{0, 96, 48, 7}));
}

TEST(FramePacer, ABackendThatTakesFewRectanglesGetsCoarserTilesCoveringEveryChange) {
  for (const int most : {1, 16, 64}) {
    FramePacer pacer(FramePacer::kDefaultFrame, most);
    std::vector<PixelRect> changes;
    for (int i = 0; i < 500; ++i) changes.push_back({(i * 37) % 1900, (i * 53) % 1000, 1, 5});
    for (const PixelRect& r : changes) pacer.Changed(r);
    const DirtyRects taken = pacer.Take(At(0));
    EXPECT_LE(taken.Count(), most) << most;
    for (const PixelRect& c : changes) EXPECT_TRUE(Covered(c, taken)) << most << " " << c.x;
  }
}

TEST(FramePacer, SolidWordTellsAFillFromAPicture) {
  RasterSurface surface(8, 8);
  surface.Clear();
  surface.FilledBox(2, 2, 5, 5, 0x00FF00);
  const uint32_t green = surface.Row(3)[3];
  EXPECT_EQ(SolidWord(surface, {2, 2, 3, 3}), green);
  EXPECT_EQ(SolidWord(surface, {1, 2, 3, 3}), std::nullopt);  // part background
  EXPECT_EQ(SolidWord(surface, {6, 6, 4, 4}), std::nullopt);  // past the edge
  EXPECT_EQ(SolidWord(surface, {2, 2, 0, 3}), std::nullopt);  // empty
}

// A change after the first fill of a frame, or the fill itself (`word`).
struct Draw {
  PixelRect rect;
  std::optional<uint32_t> word;
};

TEST(FramePacer, AFillIsHandedOnWithItsWordUnlessLaterDrawingOfItsFrameMayReachIntoIt) {
  constexpr uint32_t kWord = 0x123456;
  constexpr PixelRect kFill{40, 40, 1, 2};  // an opened wall of a 2-pixel maze
  // Enough changes far away that a later one is not joined to the fill.
  std::vector<Draw> far;
  for (int i = 0; i < 10; ++i) far.push_back({{200 + 20 * i, 200, 1, 2}, std::nullopt});
  const auto with_far = [&](std::vector<Draw> draws) {
    draws.insert(draws.begin(), far.begin(), far.end());
    return draws;
  };
  const auto then_far = [&](std::vector<Draw> draws) {
    draws.insert(draws.end(), far.begin(), far.end());
    return draws;
  };
  struct Case {
    const char* name;
    std::vector<Draw> before;  // in the same frame, before the fill
    std::vector<Draw> after;
    std::optional<uint32_t> expected;
  };
  const std::vector<Case> cases = {
      {"alone", {}, {}, kWord},
      {"drawn over an earlier change", then_far({{{38, 38, 8, 8}, std::nullopt}}), {}, kWord},
      {"changes elsewhere after it", {}, with_far({{{100, 40, 1, 2}, kWord}}), kWord},
      {"drawn over later, not joined",
       {},
       with_far({{{40, 41, 1, 1}, std::nullopt}}),
       std::nullopt},
      {"filled over later in another word",
       {},
       with_far({{{39, 40, 3, 1}, 0x654321U}}),
       std::nullopt},
      {"joined to the next change", {}, {{{41, 40, 1, 2}, kWord}}, std::nullopt},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetArea(640, 480);
    pacer.Take(At(0));
    for (const Draw& d : c.before) pacer.Changed(d.rect);
    pacer.Filled(kFill, kWord);
    for (const Draw& d : c.after) {
      if (d.word.has_value()) {
        pacer.Filled(d.rect, *d.word);
      } else {
        pacer.Changed(d.rect);
      }
    }
    const DirtyRects taken = pacer.Take(At(20));
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < taken.rects.size(); ++i) {
      const PixelRect& r = taken.rects[i];
      if (r.x <= kFill.x && r.y <= kFill.y && r.x + r.width > kFill.x && r.y + r.height > kFill.y)
        found = i;
    }
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(taken.WordOf(*found), c.expected) << c.name;
  }
}

TEST(FramePacer, AFillIsKnownOnlyInsideTheAreaAndOnlyForItsOwnFrame) {
  FramePacer unsized;
  unsized.Filled({0, 0, 2, 1}, 7);
  EXPECT_EQ(unsized.Take(At(0)).WordOf(0), std::nullopt);

  FramePacer pacer;
  pacer.SetArea(64, 48);
  pacer.Filled({63, 0, 2, 1}, 7);  // past the edge
  EXPECT_EQ(pacer.Take(At(0)).WordOf(0), std::nullopt);
  // What the last frame drew in a tile does not count against this frame's fill.
  pacer.Filled({0, 0, 2, 1}, 7);
  EXPECT_EQ(pacer.Take(At(20)).WordOf(0), 7U);
  pacer.Filled({0, 2, 2, 1}, 8);
  EXPECT_EQ(pacer.Take(At(40)).WordOf(0), 8U);
  // Nor does a frame forgotten by Reset.
  pacer.Filled({0, 0, 2, 1}, 7);
  pacer.Reset();
  pacer.Filled({0, 2, 2, 1}, 8);
  EXPECT_EQ(pacer.Take(At(60)).WordOf(0), 8U);
}

TEST(FramePacer, EveryWordHandedOnIsTheWordOfEveryPixelOfItsRectangle) {
  // Random drawing, much of it over earlier drawing of the same frame, in a few colours so that
  // fills of one colour overlap too; after each frame every rectangle given a word is checked
  // against the picture.
  constexpr int kWidth = 200;
  constexpr int kHeight = 120;
  constexpr Color kColors[] = {0x000000, 0xFFFFFF, 0x00FF00};
  RasterSurface surface(kWidth, kHeight);
  FramePacer pacer;
  pacer.SetArea(kWidth, kHeight);
  surface.SetPresenter(&pacer);
  uint32_t seed = 2024;
  const auto next = [&](int n) {
    seed = seed * 1103515245U + 12345U;
    return static_cast<int>((seed >> 8U) % static_cast<uint32_t>(n));
  };
  int known = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const int draws = 1 + next(40);
    for (int i = 0; i < draws; ++i) {
      const auto x = static_cast<float>(next(kWidth + 10) - 5);
      const auto y = static_cast<float>(next(kHeight + 10) - 5);
      const auto w = static_cast<float>(next(4) == 0 ? next(60) : next(3));
      const auto h = static_cast<float>(next(4) == 0 ? next(60) : next(3));
      const Color color = kColors[next(3)];
      surface.DrawWidth = static_cast<int16_t>(1 + next(2));
      switch (next(4)) {
        case 0:
          surface.Line(x, y, x + w, y + h, color);  // mostly diagonal: dots, no one fill
          break;
        case 1:
          surface.BoxOutline(x, y, x + w, y + h, color);
          break;
        default:
          surface.FilledBox(x, y, x + w, y + h, color);
          break;
      }
    }
    const DirtyRects taken = pacer.Take(At(20 * frame));
    for (std::size_t i = 0; i < taken.rects.size(); ++i) {
      const std::optional<uint32_t> word = taken.WordOf(i);
      if (!word.has_value()) continue;
      ++known;
      EXPECT_EQ(SolidWord(surface, taken.rects[i]), word) << "frame " << frame << " rect " << i;
    }
  }
  EXPECT_GT(known, 300) << "the check looked at too few fills";
}

}  // namespace
}  // namespace quorvel
