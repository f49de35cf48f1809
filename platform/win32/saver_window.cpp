#include "platform/win32/saver_window.h"

#include <cassert>
#include <cstring>

#include "platform/win32/dib_pixels.h"

namespace quorvel {
namespace {

constexpr char kClassName[] = "QuorvelSaverWindow";
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr int kBitsPerPixel = 32;

RECT VirtualScreen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
              y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // CS_OWNDC: one device context for the window's life, so that showing a frame asks the system
  // for nothing but the blit.
  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  // A second registration in the same process fails harmlessly; the class is the same.
  RegisterClassExA(&wc);
}

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, HWND owner, SaverWindowEvents& events,
                         MoveCounter& moves, bool foreground)
    : instance_(instance),
      events_(events),
      moves_(moves),
      moves_delivered_(moves.Count()),
      foreground_(foreground) {
  RegisterWindowClass(instance_, &SaverWindow::WindowProc);
  const RECT screen = VirtualScreen();
  window_ = CreateWindowExA(0, kClassName, "", kStyle, screen.left, screen.top,
                            screen.right - screen.left, screen.bottom - screen.top, owner, nullptr,
                            instance_, this);
  if (window_ != nullptr) window_dc_ = GetDC(window_);
}

// The surface is not touched here: pctMaze, whose buffer this is, has gone before the host.
SaverWindow::~SaverWindow() {
  ReleaseBitmap();
  if (window_ != nullptr) DestroyWindow(window_);
}

void SaverWindow::Show() {
  GetCursorPos(&last_cursor_);
  show_pending_ = true;
  if (!activation_queued_) {
    activation_queued_ = true;
    inputs_.Push(SaverInput::Activate);
  }
}

void SaverWindow::FinishShow() {
  if (!show_pending_) return;
  show_pending_ = false;
  if ((GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) != 0) {
    // An embedding whose parent named no window left nothing to show the preview in; it ends,
    // rather than running on unseen.
    if (GetAncestor(window_, GA_PARENT) == GetDesktopWindow()) Record(SaverInput::Close);
    return;
  }
  ShowWindow(window_, foreground_ ? SW_SHOW : SW_SHOWNOACTIVATE);
  // The keys must come to the saver, whatever window had them before.
  if (foreground_) SetForegroundWindow(window_);
}

void SaverWindow::FollowParent() {
  if (window_ == nullptr || inputs_.Closed() || !attached_) return;
  if ((GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) == 0) return;
  // The window keeps WS_POPUP beside WS_CHILD, so GetParent would name its owner instead.
  HWND parent = GetAncestor(window_, GA_PARENT);
  RECT area{};
  if (parent == nullptr || parent == GetDesktopWindow() || !::GetClientRect(parent, &area)) return;
  const ClientSize wanted{area.right - area.left, area.bottom - area.top};
  if (wanted == Client()) return;
  SetWindowPos(window_, nullptr, 0, 0, wanted.width, wanted.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void SaverWindow::SetTitle(const std::string& title) {
  SetWindowTextA(window_, title.c_str());
}

void SaverWindow::Cover(const RECT& area) {
  covers_ = area;
  uncovered_ = false;
  SetWindowPos(window_, nullptr, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SaverWindow::TakeForeground() {
  if (window_ == nullptr || inputs_.Closed() || !IsWindowVisible(window_)) return;
  if ((GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) == 0) SetForegroundWindow(window_);
}

void SaverWindow::FollowActivation() {
  if (!deactivated_) return;
  deactivated_ = false;
  if (window_ == nullptr || inputs_.Closed()) return;
  // Asked here, from the pump, rather than while the activation moves: by now the system names
  // the window that has it.
  HWND now = GetForegroundWindow();
  char name[sizeof(kClassName) + 1] = {};
  if (now != nullptr && GetClassNameA(now, name, sizeof(name)) > 0 &&
      std::strcmp(name, kClassName) == 0) {
    TakeForeground();
    return;
  }
  Record(SaverInput::KeyDown);
}

bool SaverWindow::TakeUncovered() {
  const bool uncovered = uncovered_;
  uncovered_ = false;
  return uncovered && !inputs_.Closed();
}

bool SaverWindow::TakeDisplayChange() {
  const bool changed = display_changed_;
  display_changed_ = false;
  return changed && !inputs_.Closed();
}

void SaverWindow::CatchUpMoves() {
  // The core ends at the fourth move: more than that at once changes nothing, and a part that
  // slept through many moves elsewhere queues no more than these.
  constexpr uint32_t kMostMovesAtOnce = 4;
  const uint32_t grown = moves_.Count() - moves_delivered_;
  moves_delivered_ += grown;
  for (uint32_t i = 0; i < grown && i < kMostMovesAtOnce; ++i) Record(SaverInput::MouseMove);
}

ClientSize SaverWindow::Client() const {
  RECT rect{};
  ::GetClientRect(window_, &rect);
  return ClientSize{rect.right - rect.left, rect.bottom - rect.top};
}

void SaverWindow::AttachSurface(RasterSurface& surface) {
  // The engine must not draw into a bitmap that is about to go.
  if (surface_ != nullptr && surface_->HasBuffer()) surface_->DetachBuffer();
  ReleaseBitmap();
  attached_ = true;
  surface_ = &surface;
  bitmap_width_ = surface.Width();
  bitmap_height_ = surface.Height();
  if (bitmap_width_ > 0 && bitmap_height_ > 0 && window_dc_ != nullptr) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bitmap_width_;
    info.bmiHeader.biHeight = -bitmap_height_;  // top-down, as the raster's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(window_dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bitmap_dc_ = CreateCompatibleDC(window_dc_);
    // Without the memory for the image the saver still runs on the surface's own pixels, only
    // nothing reaches the screen.
    if (bitmap_ == nullptr || bitmap_dc_ == nullptr) {
      ReleaseBitmap();
    } else {
      bits_ = static_cast<uint32_t*>(bits);
      previous_bitmap_ = SelectObject(bitmap_dc_, bitmap_);
      // One frame of memory: the DIB is the picture, with rows exactly as wide as the surface.
      surface.AttachBuffer(bits_, bitmap_width_, kDibPixelFormat);
    }
  }
  pacer_.Reset();
  surface.SetPresenter(&pacer_);
  pacer_.Changed(PixelRect{0, 0, surface.Width(), surface.Height()});
}

void SaverWindow::ReleaseBitmap() {
  if (bitmap_dc_ != nullptr) {
    if (previous_bitmap_ != nullptr) SelectObject(bitmap_dc_, previous_bitmap_);
    DeleteDC(bitmap_dc_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_dc_ = nullptr;
  bitmap_ = nullptr;
  previous_bitmap_ = nullptr;
  bits_ = nullptr;
}

void SaverWindow::Present(FramePacer::Clock::time_point now, bool all) {
  if (all ? !pacer_.Pending() : !pacer_.Due(now)) return;
  const DirtyRects rects = pacer_.Take(now);
  if (window_ == nullptr || bitmap_dc_ == nullptr) return;
  for (const PixelRect& r : rects) {
    BitBlt(window_dc_, r.x, r.y, r.width, r.height, bitmap_dc_, r.x, r.y, SRCCOPY);
  }
  // GDI may batch the blits: they must have read the DIB before the engine draws into it again.
  GdiFlush();
}

void SaverWindow::Close() {
  Present(FramePacer::Clock::now(), true);
  inputs_.Close();
}

void SaverWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  const RECT& r = ps.rcPaint;
  if (auto_redraw_ && bitmap_dc_ != nullptr) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap_dc_, r.left, r.top,
           SRCCOPY);
    GdiFlush();
  } else {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(window_, &ps);
}

void SaverWindow::RecordMouseMove() {
  // Windows also reports a "move" when the window appears under a resting pointer or the pointer
  // is shown again; only a changed position is a move of the pointer.
  POINT now{};
  GetCursorPos(&now);
  if (now.x == last_cursor_.x && now.y == last_cursor_.y) return;
  last_cursor_ = now;
  moves_.Add();
  CatchUpMoves();
}

void SaverWindow::Record(SaverInput input) {
  if (!inputs_.Closed()) inputs_.Push(input);
}

LRESULT CALLBACK SaverWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  SaverWindow* self = WindowOwner(window, message, lparam, &SaverWindow::window_);
  if (self == nullptr) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  if (message == WM_NCDESTROY) {
    // The handle is dead from here on: nothing may draw on it or destroy it again.
    self->window_ = nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return DefWindowProcA(window, message, wparam, lparam);
  }
  return self->OnMessage(message, wparam, lparam);
}

LRESULT SaverWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // System keys too (Alt, F10): they must not open the window menu behind the saver's back.
      Record(SaverInput::KeyDown);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    // A turn of either wheel is a click too, as on the other platforms; it is not passed on to a
    // preview's host either.
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      Record(SaverInput::Click);
      return 0;
    case WM_MOUSEMOVE:
      if (!inputs_.Closed()) RecordMouseMove();
      return 0;
    case WM_MOUSEACTIVATE:
      // A click on a further monitor's part still ends the saver, but leaves the keyboard with
      // the leader's window: were the part to take it, it would go to no window with the part.
      if (!foreground_) return MA_NOACTIVATE;
      break;
    case WM_ACTIVATEAPP:
      // Only the full-screen window that has the keys: a preview or a further monitor's part
      // never had them, nor the hidden window of the options dialog's run.
      if (!foreground_ || !IsWindowVisible(window_) ||
          (GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) != 0) {
        break;
      }
      if (wparam != FALSE) {
        was_active_ = true;
      } else if (was_active_) {
        deactivated_ = true;
      }
      break;
    case WM_CLOSE:
      // The core decides: QueryUnload shows the cursor and ends the program.
      Record(SaverInput::Close);
      return 0;
    case WM_DESTROY:
      // Destroyed by someone else: a preview host that destroys its window takes the embedded
      // saver with it without WM_CLOSE. The saver ends as if closed instead of running on.
      Record(SaverInput::Close);
      break;
    case WM_SIZE:
      // A new client size (a preview parent that resized its child, its monitor grown or
      // shrunk): the core lays out a new maze once the surface it draws on is attached.
      if (attached_ && Client() != ClientSize{bitmap_width_, bitmap_height_})
        Record(SaverInput::Resize);
      break;
    case WM_DISPLAYCHANGE:
      // Monitors added, removed or changed: the host lays the saver out over them again.
      if ((GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) == 0) display_changed_ = true;
      break;
    case WM_WINDOWPOSCHANGED:
      // Only recorded: the host covers the monitor again from the pump, at its own pace.
      if (covers_.has_value() && (GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) == 0) {
        RECT now{};
        if (GetWindowRect(window_, &now) && EqualRect(&now, &*covers_) == 0) uncovered_ = true;
      }
      break;
    case WM_ERASEBKGND:
      // WM_PAINT paints every pixel itself once the surface is attached.
      if (auto_redraw_ && bitmap_dc_ != nullptr) return 1;
      break;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

void SaverWindow::Deliver() {
  // A close shows everything drawn before QueryUnload runs, as a wait would.
  inputs_.Deliver(events_, [this] { Present(FramePacer::Clock::now(), true); });
}

}  // namespace quorvel
