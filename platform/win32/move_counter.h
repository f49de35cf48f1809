// The count of pointer moves across the whole saver: every part's window adds the moves it sees,
// and each delivers to its own core as many moves as the count has grown, so the fourth move
// counts wherever it is made. Until the saver has parts it is a plain count of this process;
// Share puts it into an inheritable anonymous file mapping that the parts open by its handle.
#pragma once

#include <cstdint>

#include "platform/win32/windows_api.h"

namespace quorvel {

class MoveCounter final {
 public:
  MoveCounter() = default;
  ~MoveCounter();
  MoveCounter(const MoveCounter&) = delete;
  MoveCounter& operator=(const MoveCounter&) = delete;

  // A part: the leader's counter, by the handle it inherited. False when the handle names no
  // mapping that can be read and written.
  bool Open(HANDLE mapping);
  // The leader: the handle its parts inherit, made on first use with the count so far; nullptr
  // when the system gives no mapping.
  HANDLE Share();

  void Add();
  uint32_t Count() const;

 private:
  bool MapView(HANDLE mapping);

  HANDLE mapping_ = nullptr;
  volatile LONG* shared_ = nullptr;
  uint32_t local_ = 0;
};

}  // namespace quorvel
