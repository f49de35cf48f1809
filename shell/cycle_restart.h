// CycleRestart: thrown by frmSSMain::Resized to abandon the running maze cycle when the window's
// size changes. Only frmSSMain::RunCycle catches it; like ProgramEnd it unwinds only the core's
// own frames, since handlers run from PumpEvents and never inside a platform callback.
#pragma once

namespace quorvel {

struct CycleRestart {};

}  // namespace quorvel
