// A program's tool bars: CToolBarEx, the flat bar with a gripper that wraps its
// buttons into rows, and CFrameToolBar, a bar that knows its module (its mode) and
// takes its images for it. A bar's buttons come from a tool bar resource, readable
// text in the resource folder ("Toolbar/<id>.tbr"):
//
//   toolbar 31136
//   button 10201          ; a command id
//   separator
//
// The frame's side (building, storing in Main.ini, showing per module) is the
// program's own (the studio's in programs/vekmain/ToolBars.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"

// The module a bar belongs to.
inline constexpr int16_t kToolBarMain = 0;     // the main screen (no module window)
inline constexpr int16_t kToolBarFiles = 1;    // files and projects
inline constexpr int16_t kToolBarPattern = 2;  // pattern design (stored in Main.ini)
inline constexpr int16_t kToolBarGrading = 3;  // grading (stored in Main.ini)
inline constexpr int16_t kToolBarPlot = 4;     // plot layout

// Limits of a tool bar resource and of a stored bar, checked before anything is kept.
inline constexpr int kMaxToolBarButtons = 512;
inline constexpr int kMaxToolBarBytes = 64 * 1024;
inline constexpr int kMaxStoredToolBars = 64;
// Bytes of one stored button record (image, command, state, style, two reserved,
// application data, string index; little-endian).
inline constexpr int kButtonRecordBytes = 20;

// A tool bar resource: its buttons in order, 0 a separator.
struct SToolBarResource {
  int id = 0;
  std::vector<UINT> buttons;
};
// Parses a resource's text; false with the line and reason for one that breaks a rule
// (unknown word, a command id out of 1..65535, more than kMaxToolBarButtons buttons).
bool ParseToolBarResource(const char* text, size_t size, SToolBarResource* out, int* errorLine, CString* reason);

// The buttons of a tool bar resource "Toolbar/<id>.tbr" of the resource folder; false
// when it is missing, damaged or names another id.
bool LoadToolBarResource(UINT id, SToolBarResource* out);

// The 20-byte record of a button and back.
void ButtonToRecord(const TBBUTTON& button, unsigned char* record);
TBBUTTON RecordToButton(const unsigned char* record);

class CFrameToolBar;

// The frame that keeps a list of its bars: told when one of them goes.
class CToolBarOwner {
 public:
  virtual ~CToolBarOwner() = default;
  virtual void ForgetToolBar(CFrameToolBar* bar) = 0;
};

class CToolBarEx : public CToolBar {
  DECLARE_DYNAMIC(CToolBarEx)
 public:
  // The size the layout gives the button at `index`.
  virtual CSize GetItemSize(int index) const { return ButtonSize(index); }

  // ---- the layout from each button's item rectangle, and checks shown pressed
  // Options, off by default (the studio's and the marker program's bars lay out by
  // the bar's own rule): the import program's bars turn both on.
  bool m_itemLayout = false;    // wrap and size by the item rectangles below
  bool m_checkAsPressed = false;  // updates through CToolBarCmdUI

  // A button's record with its enabled bit turned into a disabled bit (0x04 set:
  // disabled), and back. SetButtonData changes nothing for an equal record.
  void GetButtonData(int index, TBBUTTON* button) const;
  void SetButtonData(int index, const TBBUTTON& button);
  // The size of `buttons[index]` from its item rectangle; in the wrap state a
  // separator gives (0, its width) and a drop-down button (0, its height).
  virtual CSize GetButtonSize(const TBBUTTON* buttons, int index) const;
  // Sets the wrap states for rows of at most `width`; the number of rows.
  int WrapButtons(TBBUTTON* buttons, int count, int width) const;
  // The size of the buttons as wrapped (without the bar's borders).
  CSize MeasureButtons(const TBBUTTON* buttons, int count) const;
  // Wraps to the narrowest layout of `length`'s row count, or, `vertical`, to the
  // layout whose height comes nearest `length`.
  void FitButtons(TBBUTTON* buttons, int count, int length, bool vertical) const;
  // Lays the buttons out for a layout mode (LM_) and a length (-1 none); commits the
  // wraps to the bar with LM_COMMIT. The bar's size with its borders.
  CSize LayoutButtons(DWORD mode, int length);
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // ---- the strip gripper (an option; the import and marker programs' bars take it)
  // A docked bar shows a strip of short lines at its leading edge and its buttons move
  // kGripperShift pixels along the bar; a floating bar shows neither.
  static constexpr int kGripperStrip = 15;   // across a horizontal bar's left edge
  static constexpr int kGripperStripV = 11;  // down a vertical bar's top edge
  static constexpr int kGripperShift = 5;
  static constexpr COLORREF kGripperLine = RGB(165, 163, 190);
  void SetStripGripper(bool on);
  bool HasStripGripper() const { return m_stripGripper; }
  // Paints the strip into `window` (the bar's rectangle at 0, 0); nothing when floating.
  static void DrawStripGripper(CDC* dc, const CRect& window, bool horizontal, bool floating);
  void DoPaint(CDC* dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Moves the buttons by the shift while docked, back when floating.
  void SyncGripperShift();
  bool m_stripGripper = false;
  int m_gripperShiftApplied = 0;  // 0, or the shift now in the leading border
  bool m_gripperShiftVertical = false;
};

// The update of one button of a CToolBarEx with checks shown pressed: a disabled
// button is never left pressed, and a check that changes nothing draws nothing.
class CToolBarCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetText(const char*) override {}
};

class CFrameToolBar : public CToolBarEx {
  DECLARE_DYNAMIC(CFrameToolBar)
 public:
  // Button and image sizes by the icon size.
  static constexpr int kLargeButton = 29;
  static constexpr int kLargeImage = 22;
  static constexpr int kSmallButton = 23;
  static constexpr int kSmallImage = 16;

  CFrameToolBar();
  ~CFrameToolBar() override;

  // The buttons of the resource `id`; FALSE when it is missing or damaged.
  BOOL LoadToolBar(UINT id);
  // The module, the button and image sizes by the icon size, and the images of the
  // bar's commands; a mode outside 0..4 changes nothing else.
  void SetMode(int16_t mode);
  int16_t GetMode() const { return m_mode; }
  void RemoveAllButtons();
  // The images the bar's commands take (the frame's; not owned).
  void SetImages(const CCommandImages* images) { m_pCommandImages = images; }
  // Draws the image of `index` of the normal images at `point`.
  void DrawImage(CDC* dc, int index, CPoint point) const;

  // A frame-owned bar leaves the frame's list when its window goes, and is deleted.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  uint8_t m_largeIcons = 1;
  uint8_t m_frameOwned = 0;
  int16_t m_mode = 0;
  int m_imageWidth = 22;
  int m_imageHeight = 22;
  CToolBarOwner* m_pFrame = nullptr;  // the frame whose list holds the bar

 private:
  const CCommandImages* m_pCommandImages = nullptr;
};
