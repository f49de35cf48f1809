/*
 * Builds a dialog window from widget and line descriptions and queues what the user does in it.
 * The constructor needs the DPI first, because the frame, the font and the control positions are
 * all scaled by it; then it creates the window, picks the font and creates the controls. widgets_
 * and controls_ share one index, which the setters, the getters and the records use too. OnMessage
 * appends commands, scrolls and closes to records_ and does the painting itself; the caller
 * empties the queue with TakeRecord. During a refresh commands and scrolls are dropped, but a
 * close is still recorded.
 */
#include "platform/win32/dialog_window.h"

#include "platform/win32/dib_pixels.h"

#include <algorithm>
#include <cassert>

namespace quorvel {
namespace {

constexpr const char* kClassName = "QuorvelDialog";
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kFrameExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;
constexpr int kFirstControlId = 100;
constexpr int kDefaultDpi = 96;
constexpr int kFontPoints = 8;
// Where the system's dialog font runs wider than the layout was made for, the font shrinks until
// every one-line caption fits, down to this size.
constexpr int kSmallestFontPoints = 6;
constexpr int kGlyphGap = 6;       // between a check box's box and its caption, at 96 DPI
constexpr int kEditMargin = 1;     // inside an edit box, at 96 DPI
constexpr int kButtonPadding = 8;  // a push button's and a frame's own margins, at 96 DPI
constexpr int kPointsPerInch = 72;
constexpr const char* kFontFace = "MS Shell Dlg 2";
constexpr int kMdtEffectiveDpi = 0;  // GetDpiForMonitor's MDT_EFFECTIVE_DPI
constexpr int kBitsPerPixel = 32;
constexpr COLORREF kBlackText = RGB(0, 0, 0);

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The DPI of the primary monitor, where the dialogs open: shcore's per-monitor value where the
// system has it (Windows 8.1 and later), the screen's logical DPI otherwise.
int PrimaryMonitorDpi() {
  const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // Loaded at run time, so the program also starts where the library or its entry point does not
  // exist. Each failure on this path leaves dpi at 0, which selects the fallback below.
  HMODULE shcore = LoadLibraryA("shcore.dll");
  int dpi = 0;
  if (shcore != nullptr) {
    FARPROC entry = GetProcAddress(shcore, "GetDpiForMonitor");
    if (entry != nullptr) {
      const auto get_dpi = reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(entry));
      UINT x = 0;
      UINT y = 0;
      if (SUCCEEDED(get_dpi(monitor, kMdtEffectiveDpi, &x, &y))) dpi = static_cast<int>(y);
    }
    FreeLibrary(shcore);
  }
  if (dpi <= 0) {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : kDefaultDpi;
}

// Runs for each dialog window. Once the class exists, a further registration under the same name
// fails without harm, as the first one has the same window procedure.
void RegisterDialogClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  // DefDlgProc keeps its state in these bytes: default button, focus saved across activation.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background given as a system colour must be the colour's index plus one, so that index
  // 0 is not taken for a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);
}

struct ControlClass {
  const char* name;
  DWORD style;
  DWORD ex_style;
};

// Option buttons get no WS_TABSTOP here; CreateControls adds it to the first one of a row. The
// style bits for the child window itself are added there as well.
ControlClass ClassOf(const WidgetSpec& w) {
  switch (w.kind) {
    case ControlKind::CheckBox:
      return {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::OptionButton:
      return {"BUTTON", BS_AUTORADIOBUTTON, 0};
    case ControlKind::Frame:
      return {"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Label:
      // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
      // CaptionsFit measures wrapped labels with the matching DT_NOPREFIX.
      return {"STATIC", static_cast<DWORD>((w.centred ? SS_CENTER : SS_LEFT) | SS_NOPREFIX), 0};
    case ControlKind::ScrollBar:
      return {"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0};
    case ControlKind::TextBox:
      return {"EDIT", ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::Button:
      return {"BUTTON",
              static_cast<DWORD>((w.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP),
              0};
    case ControlKind::Picture:
      // Drawn by WM_DRAWITEM; the sunken edge is the picture box's thin border.
      return {"STATIC", SS_OWNERDRAW, WS_EX_CLIENTEDGE};
  }
  return {"STATIC", SS_LEFT, 0};
}

// The dialog font at a height in pixels.
HFONT CreateDialogFont(int pixels) {
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading, which is what a
  // point size means; a positive one would give smaller letters.
  lf.lfHeight = -pixels;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynA(lf.lfFaceName, kFontFace, LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

}  // namespace

DialogWindow::DialogWindow(HINSTANCE instance, HWND owner, const DialogFrame& frame,
                           std::vector<WidgetSpec> widgets, std::vector<LineLayout> lines)
    : widgets_(std::move(widgets)), lines_(std::move(lines)), dpi_(PrimaryMonitorDpi()) {
  RegisterDialogClass(instance, &DialogWindow::WindowProc);
  RECT rect{0, 0, Pixels(frame.client_width), Pixels(frame.client_height)};
  // The layout gives the client area, so the rectangle grows here by the caption and borders. Its
  // left and top become negative, hence the subtractions for the outer size.
  AdjustWindowRectEx(&rect, kFrameStyle, FALSE, kFrameExStyle);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const ScreenPoint at =
      CentredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height);
  const std::string caption(frame.caption);
  window_ = CreateWindowExA(kFrameExStyle, kClassName, caption.c_str(), kFrameStyle, at.x, at.y,
                            width, height, owner, nullptr, instance, this);
  // The controls receive font_ as they are created, so it has to be chosen before them.
  font_ = FittingFont();
  CreateControls(instance);
}

// The window goes first: its controls go with it, and they use font_ until then.
DialogWindow::~DialogWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

// Tries one pixel less at a time. At 96 DPI 8 points are 11 pixels and 6 points are 8, so 11, 10
// and 9 are tested; 8 is then taken without a test, even if some caption is still too wide. The
// caller owns the font returned, and rejected ones are deleted here.
HFONT DialogWindow::FittingFont() const {
  const int points_pixels = MulDiv(kFontPoints, dpi_, kPointsPerInch);
  const int smallest = MulDiv(kSmallestFontPoints, dpi_, kPointsPerInch);
  for (int pixels = points_pixels; pixels > smallest; --pixels) {
    HFONT font = CreateDialogFont(pixels);
    if (font != nullptr && CaptionsFit(font)) return font;
    if (font != nullptr) DeleteObject(font);
  }
  return CreateDialogFont(smallest);
}

bool DialogWindow::CaptionsFit(HFONT font) const {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  bool fit = true;
  for (const WidgetSpec& w : widgets_) {
    int room = Pixels(w.width);
    switch (w.kind) {
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        // The caption shares the width with the check mark's box and the gap, which grows with the
        // DPI: 6 pixels at 96 DPI, 9 at 144.
        room -= GetSystemMetrics(SM_CXMENUCHECK) + MulDiv(kGlyphGap, dpi_, kDefaultDpi);
        break;
      case ControlKind::Button:
      case ControlKind::Frame:
        room -= MulDiv(kButtonPadding, dpi_, kDefaultDpi);
        break;
      case ControlKind::Label:
        break;
      default:
        // Scroll bars, edit boxes and pictures have no caption to fit, so this goes on to the next
        // widget.
        continue;
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, w.caption.c_str(), static_cast<int>(w.caption.size()), &size);
    // The limit is two text lines: with text 13 pixels high, a label of 26 pixels or more is
    // measured as wrapped text by its height, and a lower one as a single line by its width.
    if (w.kind == ControlKind::Label && Pixels(w.height) >= 2 * size.cy) {
      // A label with room for more lines wraps its text: all of its lines must fit.
      RECT needed{0, 0, room, 0};
      DrawTextA(dc, w.caption.c_str(), static_cast<int>(w.caption.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      if (needed.bottom > Pixels(w.height)) fit = false;
    } else if (size.cx > room) {
      fit = false;
    }
  }
  // FittingFont deletes a font that does not fit, and a font must not be selected into a device
  // context when it is deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return fit;
}

// Creates the controls in layout order, which makes it the Tab order too, and adds a handle for
// each widget so that both lists keep the same indexes.
void DialogWindow::CreateControls(HINSTANCE instance) {
  controls_.reserve(widgets_.size());
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    const WidgetSpec& w = widgets_[i];
    const ControlClass cls = ClassOf(w);
    DWORD style = kChildStyle | cls.style;
    // Option buttons in a row form one group; every other control starts a group of its own, so
    // the arrow keys move among the option buttons only.
    const bool follows_option = i > 0 && widgets_[i - 1].kind == ControlKind::OptionButton;
    if (w.kind != ControlKind::OptionButton || !follows_option) style |= WS_GROUP;
    if (w.kind == ControlKind::OptionButton && !follows_option) style |= WS_TABSTOP;
    int id = kFirstControlId + static_cast<int>(i);
    // The dialog manager reports Enter and Escape as IDOK and IDCANCEL, so these buttons carry
    // those ids instead of a number from kFirstControlId. Their indexes are kept because IndexOfId
    // cannot compute them from the id.
    if (w.is_default) {
      id = IDOK;
      default_index_ = static_cast<int>(i);
    } else if (w.is_cancel) {
      id = IDCANCEL;
    }
    // Stands outside the chain above for a button that is both default and cancel: its id is IDOK,
    // yet Escape still sends IDCANCEL, which must lead to the same index.
    if (w.is_cancel) cancel_index_ = static_cast<int>(i);
    HWND control =
        CreateWindowExA(cls.ex_style, cls.name, w.caption.c_str(), style, Pixels(w.left),
                        Pixels(w.top), Pixels(w.width), Pixels(w.height), window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (w.kind == ControlKind::TextBox) {
      // The boxes are narrow: thin inner margins leave room for three digits.
      const int margin = MulDiv(kEditMargin, dpi_, kDefaultDpi);
      SendMessageA(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELPARAM(margin, margin));
    }
    controls_.push_back(control);
  }
}

// Turns a control id back into a layout index: 103 gives 3, while IDOK and IDCANCEL give the
// remembered indexes. The result is -1 for an id outside the range or a dialog without such a
// button, so callers must check it before indexing.
int DialogWindow::IndexOfId(int id) const {
  if (id == IDOK) return default_index_;
  if (id == IDCANCEL) return cancel_index_;
  const int index = id - kFirstControlId;
  return index >= 0 && index < static_cast<int>(controls_.size()) ? index : -1;
}

void DialogWindow::Show() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  HWND first = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (first != nullptr) SetFocus(first);
}

void DialogWindow::SetCaption(const std::string& caption) {
  SetWindowTextA(window_, caption.c_str());
}

void DialogWindow::SetPicture(const RasterSurface& picture) {
  picture_width_ = picture.Width();
  picture_height_ = picture.Height();
  // The pixels are converted once and kept, so drawing does not need the caller's surface again.
  picture_.resize(picture.Pixels().size());
  std::transform(picture.Pixels().begin(), picture.Pixels().end(), picture_.begin(), ToDibPixel);
}

void DialogWindow::SetText(int index, const std::string& text) {
  SetWindowTextA(Control(index), text.c_str());
}

void DialogWindow::SetEnabled(int index, bool enabled) {
  EnableWindow(Control(index), enabled ? TRUE : FALSE);
}

void DialogWindow::SetChecked(int index, bool checked) {
  SendMessageA(Control(index), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DialogWindow::SetScroll(int index, int min, int max, int value) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // SIF_DISABLENOSCROLL keeps the bar visible but disabled when the range leaves nothing to
  // scroll.
  si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = min;
  si.nMax = max;
  si.nPos = value;
  SetScrollInfo(Control(index), SB_CTL, &si, TRUE);
}

std::string DialogWindow::Text(int index) const {
  HWND control = Control(index);
  // The reported length leaves out the terminating zero, which GetWindowTextA also writes, hence
  // the extra character. The later resize cuts the text to what was really copied, and an empty
  // box gives an empty string.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  const int got = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

bool DialogWindow::Checked(int index) const {
  return SendMessageA(Control(index), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

DialogRecord DialogWindow::TakeRecord() {
  // Callers check HasRecords first; taking from an empty queue is not allowed.
  assert(!records_.empty());
  const DialogRecord record = records_.front();
  records_.pop_front();
  return record;
}

void DialogWindow::PaintLines(HDC dc) const {
  // Filled bands rather than pen strokes: a wide pen is centred on its line and would paint over
  // the line drawn just above it.
  for (const LineLayout& line : lines_) {
    const PixelRect band = HorizontalLinePixels(line, dpi_);
    const RECT rect{band.x, band.y, band.x + band.width, band.y + band.height};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(line.color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
}

void DialogWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
  // Until SetPicture has supplied an image there are no pixels to draw.
  if (picture_.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture_width_;
  // A negative height marks the rows as top-down, the order in picture_; a positive one would show
  // the image upside down.
  info.bmiHeader.biHeight = -picture_height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = kBitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT& r = item.rcItem;
  // This mode drops surplus rows and columns when shrinking, where the default mode would combine
  // their colours bit by bit.
  SetStretchBltMode(item.hDC, COLORONCOLOR);
  StretchDIBits(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, picture_width_,
                picture_height_, picture_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK DialogWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogWindow* self = WindowOwner(window, message, lparam, &DialogWindow::window_);
  // Messages that have no owning object get the standard dialog handling.
  if (self == nullptr) {
    return DefDlgProcA(window, message, wparam, lparam);
  }
  return self->OnMessage(message, wparam, lparam);
}

LRESULT DialogWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      // The low word holds the control's id and the high word its notification code, which goes
      // into the record unfiltered; the view picks the codes it needs.
      const int index = IndexOfId(LOWORD(wparam));
      // Enter with no default button names IDOK, which no control of such a dialog has.
      if (index >= 0 && !refreshing_) {
        records_.push_back({DialogRecord::Kind::Command, index, HIWORD(wparam), 0});
      }
      return 0;
    }
    case WM_HSCROLL: {
      HWND bar = reinterpret_cast<HWND>(lparam);
      // A null handle means a scroll bar belonging to the window itself, not a control, and is
      // ignored.
      const int index = bar == nullptr ? -1 : IndexOfId(GetDlgCtrlID(bar));
      if (index < 0 || refreshing_) return 0;
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      // The message carries only 16 bits of the thumb's position, so the full value is read from
      // the bar.
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(bar, SB_CTL, &si);
      records_.push_back({DialogRecord::Kind::Scroll, index, LOWORD(wparam), si.nTrackPos});
      return 0;
    }
    case WM_CLOSE:
      // The message is not passed on, so the window stays until the view decides what closing
      // means.
      records_.push_back({DialogRecord::Kind::Close, -1, 0, 0});
      return 0;
    // Check boxes, option buttons and group boxes ask for their colours with this message too, not
    // only labels. Without black_text they take the default colours below.
    case WM_CTLCOLORSTATIC: {
      const int index = IndexOfId(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
      if (index >= 0 && widgets_[static_cast<std::size_t>(index)].black_text) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, kBlackText);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // Windows paints the control's background with the returned brush. It belongs to the
        // system and must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_DRAWITEM:
      DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint has the background erased before the lines go on top, and marks the area as
      // painted; without it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(window_, &ps);
      PaintLines(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefDlgProcA(window_, message, wparam, lparam);
}

}  // namespace quorvel
