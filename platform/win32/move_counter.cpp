/*
 * Counts in a plain member until Open or Share attaches a mapping, and from then on in the mapped
 * LONG, with interlocked operations because several processes may add to it at once.
 */
#include "platform/win32/move_counter.h"

namespace quorvel {

MoveCounter::~MoveCounter() {
  if (shared_ != nullptr) UnmapViewOfFile(const_cast<LONG*>(shared_));
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

// Stores nothing on failure, so the handle stays the caller's to deal with; after success the
// destructor unmaps the view and closes the handle.
bool MoveCounter::MapView(HANDLE mapping) {
  void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG));
  if (view == nullptr) return false;
  mapping_ = mapping;
  shared_ = static_cast<volatile LONG*>(view);
  return true;
}

bool MoveCounter::Open(HANDLE mapping) {
  if (shared_ != nullptr) return false;
  return MapView(mapping);
}

HANDLE MoveCounter::Share() {
  if (shared_ != nullptr) return mapping_;
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0,
                                      sizeof(LONG), nullptr);
  if (mapping == nullptr) return nullptr;
  if (!MapView(mapping)) {
    CloseHandle(mapping);
    return nullptr;
  }
  InterlockedExchange(shared_, static_cast<LONG>(local_));
  return mapping_;
}

void MoveCounter::Add() {
  if (shared_ != nullptr) {
    InterlockedIncrement(shared_);
  } else {
    ++local_;
  }
}

uint32_t MoveCounter::Count() const {
  if (shared_ == nullptr) return local_;
  // Exchanging 0 for 0 leaves the value as it is, which makes this an atomic read.
  return static_cast<uint32_t>(InterlockedCompareExchange(shared_, 0, 0));
}

}  // namespace quorvel
