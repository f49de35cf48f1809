// A maze context on test doubles: scripted random draws, an event pump and clock that count, and
// a surface that records every call by colour. Shared by the engine, generator and solver tests.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/colors.h"
#include "engine/layout.h"
#include "engine/maze_context.h"
#include "tests/fake/fake_host.h"

namespace quorvel::testing {

// Pumps and clock reads are counted; every read moves the clock on by clock_step seconds.
class CountingEvents final : public EventPump, public Clock {
 public:
  void PumpEvents() override { ++pumps; }
  void WaitForInput(double) override {}
  float Timer() override {
    now += clock_step;
    return now;
  }
  double Monotonic() override { return now; }
  int pumps = 0;
  float now = 0.0F;
  float clock_step = 0.0F;
};

struct DrawCall {
  enum Kind { Clear, Line, Outline, Box } kind;
  float x1, y1, x2, y2;
  Color color;
};

// Records calls; draws nothing.
class RecordingSurface final : public Surface {
 public:
  RecordingSurface(float w, float h) : w_(w), h_(h) {}
  float ScaleWidth() const override { return w_; }
  float ScaleHeight() const override { return h_; }
  void Clear() override { calls.push_back({DrawCall::Clear, 0, 0, 0, 0, BackColor}); }
  void Line(float x1, float y1, float x2, float y2, Color c) override {
    calls.push_back({DrawCall::Line, x1, y1, x2, y2, c});
  }
  void BoxOutline(float x1, float y1, float x2, float y2, Color c) override {
    calls.push_back({DrawCall::Outline, x1, y1, x2, y2, c});
  }
  void FilledBox(float x1, float y1, float x2, float y2, Color c) override {
    calls.push_back({DrawCall::Box, x1, y1, x2, y2, c});
  }
  int Count(DrawCall::Kind kind, Color c) const {
    int n = 0;
    for (const DrawCall& call : calls) n += call.kind == kind && call.color == c ? 1 : 0;
    return n;
  }
  int Count(DrawCall::Kind kind) const {
    int n = 0;
    for (const DrawCall& call : calls) n += call.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<DrawCall> calls;

 private:
  float w_;
  float h_;
};

// Distinct colours per role, so a recorded call tells which role drew it.
inline ColorRoles DistinctRoles() {
  ColorRoles r;
  r.PassageColor = 1;
  r.FrameColor = 2;
  r.WallColor = 3;
  r.PathColor = 4;
  r.BackTrackColor = 5;
  r.StartColor = 6;
  r.EndColor = 7;
  return r;
}

// One maze context over the doubles above (or any surface handed in).
struct MazeHarness {
  // Draws come from the script unless a source is handed in; drawing goes to the recording
  // surface unless a surface is handed in.
  explicit MazeHarness(Surface* on = nullptr, RandomSource* source = nullptr)
      : pacing(source != nullptr ? *source : random, events, events),
        surface(on != nullptr ? *on : recording) {
    FillSchemeColors(schemes);
    colors = DistinctRoles();
  }

  MazeContext Context() {
    return MazeContext{grid, colors, schemes, surface, pacing, 0.0F, 0.0F, settings};
  }
  // A fully walled grid of the given shape with start and end by corner draw k.
  void Lay(int16_t rows, int16_t cols, int16_t k = 0) {
    LayOutCells(grid, rows, cols);
    PlaceCorners(grid, k);
    grid.OriginX = 10;
    grid.OriginY = 10;
    grid.CellSize = 10;
    grid.PathInset = 3;
    grid.PathWidth = 3;
  }

  ScriptedRandom random;
  CountingEvents events;
  Pacing pacing;
  RecordingSurface recording{640, 480};
  Surface& surface;
  MazeGrid grid;
  ColorRoles colors;
  SchemeTable schemes{};
  CycleSettings settings;
};

}  // namespace quorvel::testing
