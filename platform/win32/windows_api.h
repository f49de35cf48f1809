// The one door to <windows.h> for the Win32 backend. The host interface declares constants under
// the Win32 names (GWL_STYLE, WS_CHILD, SWP_NOMOVE...), which <windows.h> defines as macros, so
// the interface is read first and the macros come after it. The handle conversions live here
// too: the core keeps window handles as 32-bit values, which is all a Win32 handle carries.
#pragma once

#include <cstdint>

#include "shell/host.h"

#include <windows.h>

namespace quorvel {

// 64-bit Windows gives window handles 32 significant bits, sign-extended to the pointer width, so
// the low 32 bits identify a window and sign extension restores the native value.
inline HWND ToNativeHandle(Hwnd handle) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}

inline Hwnd ToCoreHandle(HWND window) {
  return static_cast<Hwnd>(reinterpret_cast<intptr_t>(window));
}

// The object a window procedure serves. CreateWindowEx hands it over at WM_NCCREATE, where it is
// bound to the window (its handle member set, the pointer kept in GWLP_USERDATA); later messages
// find it again. nullptr before the binding, or when the user data names another window's owner.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lparam, HWND Owner::*handle) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    auto* creator = static_cast<Owner*>(create->lpCreateParams);
    creator->*handle = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return owner != nullptr && owner->*handle == window ? owner : nullptr;
}

}  // namespace quorvel
