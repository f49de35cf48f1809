#include "platform/win32/monitor_parts.h"

#include <algorithm>
#include <string>

#include "platform/win32/part_argument.h"

namespace quorvel {
namespace {

// The longest path a module name can have, with the \\?\ prefix.
constexpr DWORD kLongestPath = 32768;
// How long the leader waits for its parts to be gone once it has ended them.
constexpr DWORD kEndWaitMs = 2000;
constexpr const wchar_t* kSaverSwitch = L" /s";

struct Monitor {
  RECT rect{};
  bool primary = false;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoA(monitor, &info) && !IsRectEmpty(&info.rcMonitor)) {
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        Monitor{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

RECT VirtualScreen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
              y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::wstring OwnPath() {
  std::wstring path(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  path.resize(length < kLongestPath ? length : 0);
  return path;
}

bool SameRect(const RECT& a, const RECT& b) {
  return EqualRect(&a, &b) != 0;
}

}  // namespace

std::vector<RECT> DisplayMonitors() {
  std::vector<Monitor> found;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&found));
  // The primary monitor is the leader's: the keyboard, the password dialog and the task bar's
  // own windows belong there.
  std::stable_partition(found.begin(), found.end(), [](const Monitor& m) { return m.primary; });
  std::vector<RECT> rects;
  for (const Monitor& m : found) rects.push_back(m.rect);
  if (rects.empty()) rects.push_back(VirtualScreen());
  return rects;
}

MonitorParts::MonitorParts(MoveCounter& moves, float clock) : moves_(moves), seeds_(clock) {
  job_ = CreateJobObjectA(nullptr, nullptr);
  if (job_ == nullptr) return;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
    CloseHandle(job_);
    job_ = nullptr;
  }
}

MonitorParts::~MonitorParts() {
  if (job_ != nullptr) TerminateJobObject(job_, 0);
  for (Part& part : running_) End(part);
  if (job_ != nullptr) CloseHandle(job_);
}

void MonitorParts::End(Part& part) {
  TerminateProcess(part.process, 0);
  WaitForSingleObject(part.process, kEndWaitMs);
  CloseHandle(part.process);
  part.process = nullptr;
}

void MonitorParts::Start(const RECT& monitor) {
  // Without the job a part could outlive the leader, and without the shared count the fourth
  // move would count per monitor: that monitor stays without a part.
  HANDLE moves = moves_.Share();
  const std::wstring path = OwnPath();
  if (job_ == nullptr || moves == nullptr || path.empty()) return;
  // Every part started, a restarted one too, draws from a seed of its own.
  const std::string argument = PartArgumentText(monitor, moves, seeds_.Next());
  std::wstring command = L"\"" + path + L"\"" + kSaverSwitch;
  command.append(argument.begin(), argument.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // Suspended until it is in the job, so that not one instruction of it runs outside.
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process)) {
    return;
  }
  if (!AssignProcessToJobObject(job_, process.hProcess)) {
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  running_.push_back(Part{monitor, process.hProcess});
}

void MonitorParts::Follow(const std::vector<RECT>& monitors) {
  const auto wanted = [&monitors](const RECT& rect) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [&rect](const RECT& m) { return SameRect(m, rect); });
  };
  const auto gone = std::stable_partition(running_.begin(), running_.end(),
                                          [&wanted](const Part& p) { return wanted(p.monitor); });
  std::for_each(gone, running_.end(), &MonitorParts::End);
  running_.erase(gone, running_.end());
  // A part that ended by itself is still the user's input; it is started again only where its
  // monitor stays.
  std::erase_if(ended_, [&wanted](const RECT& rect) { return !wanted(rect); });
  for (const RECT& monitor : monitors) {
    const bool covered = std::any_of(running_.begin(), running_.end(), [&monitor](const Part& p) {
      return SameRect(p.monitor, monitor);
    });
    const bool waiting = std::any_of(ended_.begin(), ended_.end(),
                                     [&monitor](const RECT& r) { return SameRect(r, monitor); });
    if (!covered && !waiting) Start(monitor);
  }
}

bool MonitorParts::TakeEnded() {
  const auto ended = std::stable_partition(running_.begin(), running_.end(), [](const Part& p) {
    return WaitForSingleObject(p.process, 0) == WAIT_TIMEOUT;
  });
  if (ended == running_.end()) return false;
  for (auto it = ended; it != running_.end(); ++it) {
    CloseHandle(it->process);
    ended_.push_back(it->monitor);
  }
  running_.erase(ended, running_.end());
  return true;
}

void MonitorParts::RestartEnded() {
  TakeEnded();
  std::vector<RECT> restart;
  restart.swap(ended_);
  for (const RECT& monitor : restart) Start(monitor);
}

std::vector<HANDLE> MonitorParts::WaitHandles() const {
  std::vector<HANDLE> handles;
  for (const Part& part : running_) {
    if (handles.size() + 1 >= MAXIMUM_WAIT_OBJECTS) break;
    handles.push_back(part.process);
  }
  return handles;
}

}  // namespace quorvel
