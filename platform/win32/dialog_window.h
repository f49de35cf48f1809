// A dialog window built from a twip layout: a fixed dialog frame without minimise or maximise
// boxes, kept out of the task bar by its owner, holding standard controls (check boxes, option
// buttons in a group box, labels, scroll bars, edit boxes, push buttons, a picture) placed at
// the layout's twips converted with the monitor's DPI. Like the saver window, its window
// procedure only records what the user did; the view takes the records from its own frame.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs/dialog_layout.h"
#include "engine/raster.h"

#include "platform/win32/windows_api.h"

namespace quorvel {

// One control of the layout, whatever the dialog's id type.
struct WidgetSpec {
  ControlKind kind;
  std::string caption;
  int16_t left;  // twips, from the client area (the container's position already added)
  int16_t top;
  int16_t width;
  int16_t height;
  bool centred = false;
  bool is_default = false;
  bool is_cancel = false;
  bool black_text = false;
};

// What the user did, by the control's index in the layout.
struct DialogRecord {
  enum class Kind { Command, Scroll, Close };
  Kind kind = Kind::Command;
  int control = -1;  // -1 for Close
  int code = 0;      // the BN_/EN_ notification or the SB_ scroll request
  int position = 0;  // the thumb's position for SB_THUMBTRACK and SB_THUMBPOSITION
};

class DialogWindow {
 public:
  // Creates the window hidden, centred on the primary screen. owner keeps it out of the task
  // bar and, for a modal box, above its caller.
  DialogWindow(HINSTANCE instance, HWND owner, const DialogFrame& frame,
               std::vector<WidgetSpec> widgets, std::vector<LineLayout> lines);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  HWND Handle() const { return window_; }
  HWND Control(int index) const { return controls_[static_cast<std::size_t>(index)]; }

  // Shows the window and puts the focus on the first control that takes it.
  void Show();
  void SetCaption(const std::string& caption);
  // The image the picture control shows, scaled with the DPI.
  void SetPicture(const RasterSurface& picture);

  // Our own changes of the controls send notifications too; they are not the user's.
  void BeginRefresh() { refreshing_ = true; }
  void EndRefresh() { refreshing_ = false; }
  void SetText(int index, const std::string& text);
  void SetEnabled(int index, bool enabled);
  void SetChecked(int index, bool checked);
  void SetScroll(int index, int min, int max, int value);
  std::string Text(int index) const;
  bool Checked(int index) const;

  bool HasRecords() const { return !records_.empty(); }
  DialogRecord TakeRecord();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls(HINSTANCE instance);
  // The dialog font at 8 points, smaller where a one-line caption would not fit.
  HFONT FittingFont() const;
  bool CaptionsFit(HFONT font) const;
  int IndexOfId(int id) const;
  int Pixels(int twips) const { return TwipsToPixels(twips, dpi_); }
  void PaintLines(HDC dc) const;
  void DrawPicture(const DRAWITEMSTRUCT& item) const;

  std::vector<WidgetSpec> widgets_;
  std::vector<LineLayout> lines_;
  std::vector<HWND> controls_;
  std::deque<DialogRecord> records_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 0;
  int default_index_ = -1;
  int cancel_index_ = -1;
  bool refreshing_ = false;
  std::vector<uint32_t> picture_;  // DIB pixels, top-down
  int picture_width_ = 0;
  int picture_height_ = 0;
};

}  // namespace quorvel
