// CToolBar: a control bar of buttons (push, check, check group, separators, hidden
// ones) answering the TB_ messages itself, with image lists for normal, hot and
// disabled images, tool tips asked of the owner through TTN_NEEDTEXT, status-bar
// prompts while the pointer rests on a button, and idle updates of its commands.
// A click posts WM_COMMAND (id, BN_CLICKED) to the owner (the frame). A button whose
// image index names no image shows its short name (the tip text) instead.
#pragma once
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/ImageList.h"

// Button states and styles (TBSTATE_, TBSTYLE_ / BTNS_).
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
// Window styles of a tool bar.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// The button styles as CToolBar's GetButtonStyle/SetButtonStyle give them: the style
// byte in the low word, the state byte above it (TBBS_).
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
inline constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
inline constexpr UINT TBBS_CHECKED = TBSTATE_CHECKED << 16;
inline constexpr UINT TBBS_PRESSED = TBSTATE_PRESSED << 16;
inline constexpr UINT TBBS_DISABLED = TBSTATE_ENABLED << 16;  // inverted: set means disabled
inline constexpr UINT TBBS_HIDDEN = TBSTATE_HIDDEN << 16;
inline constexpr UINT TBBS_INDETERMINATE = TBSTATE_INDETERMINATE << 16;
inline constexpr UINT TBBS_WRAPPED = TBSTATE_WRAP << 16;

struct TBBUTTON {
  int iBitmap;     // image index; for a separator its width (0: the default)
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[2];
  std::uintptr_t dwData;
  std::intptr_t iString;
};
using LPTBBUTTON = TBBUTTON*;

// Tool bar messages (the values of the common control).
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_INDETERMINATE = WM_USER + 5;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
inline constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_SETCMDID = WM_USER + 42;
inline constexpr UINT TB_GETBITMAP = WM_USER + 44;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_SETHOTIMAGELIST = WM_USER + 52;
inline constexpr UINT TB_GETHOTIMAGELIST = WM_USER + 53;
inline constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
inline constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
inline constexpr UINT TB_SETSTYLE = WM_USER + 56;
inline constexpr UINT TB_GETSTYLE = WM_USER + 57;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_GETROWS = WM_USER + 40;

// Tool tip text requests (TTN_NEEDTEXTA; the wide form is named for handlers that
// answer both, and is never sent here).
inline constexpr UINT TTN_NEEDTEXTA = static_cast<UINT>(-520);
inline constexpr UINT TTN_NEEDTEXTW = static_cast<UINT>(-530);
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
struct TOOLTIPTEXTA {
  NMHDR hdr;          // idFrom: the command id
  char* lpszText;     // the answer: szText, or text of the handler's own
  char szText[80];
  void* hinst;
  UINT uFlags;
};
using TOOLTIPTEXT = TOOLTIPTEXTA;
// The longest tip a bar shows: what fits szText with its terminator.
inline constexpr int kMaxTipChars = 79;

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;

  using CWnd::Create;
  using CWnd::CreateEx;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);

  // Buttons from command ids (0: a separator); images are numbered in order over the
  // non-separators. Null ids: `count` empty buttons to fill with SetButtonInfo.
  BOOL SetButtons(const UINT* ids, int count);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  BOOL SetButtonText(int index, const char* text);
  CString GetButtonText(int index) const;
  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  void SetSizes(SIZE button, SIZE image);
  // Images per command: each button takes its command's image, or none.
  void SetCommandImages(const CCommandImages* images);
  // The tip of a button, asked of the owner (TTN_NEEDTEXT): at most kMaxTipChars.
  CString GetTipText(int index) const;
  // The button under a point (client), -1 for none; separators and hidden ones never.
  int HitTest(CPoint p) const;
  // The pressed / hot button (-1 none), as the bar draws it.
  int GetHotItem() const { return m_hot; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void DoPaint(CDC* dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

 protected:
  BOOL HitDragArea(CPoint p) const override;
  // Sets the wrap flags for rows no wider than `width` (inside the borders).
  void WrapTo(int width);
  void WrapAll(BOOL wrap);
  // The size of the buttons as wrapped now (inside the borders).
  CSize WrappedSize() const;
  // Size of one button as laid out (hidden: 0 x 0).
  CSize ButtonSize(int index) const;
  std::vector<CRect> ButtonRects() const;
  CString LabelOf(int index) const;
  LRESULT OnToolBarMessage(UINT msg, WPARAM wp, LPARAM lp, BOOL* handled);
  void SetHot(int index);
  void ClickButton(int index);
  void Changed();

  std::vector<TBBUTTON> m_buttons;
  std::vector<CString> m_texts;          // texts set with SetButtonText
  mutable std::vector<CString> m_labels;  // short names asked of the owner, kept
  mutable std::vector<int> m_labelWidths; // their widths in the bar's font (-1: not measured)
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  HIMAGELIST m_pImages = nullptr;
  HIMAGELIST m_pHotImages = nullptr;
  HIMAGELIST m_pDisabledImages = nullptr;
  DWORD m_ctrlStyle = TBSTYLE_FLAT;
  BOOL m_bVertical = FALSE;  // laid out one button a row
  int m_pressed = -1;
  int m_hot = -1;
  CToolTipCtrl m_tip;

  DECLARE_MESSAGE_MAP()
};

// The state of a tool bar button while its command is updated.
class CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetText(const char*) override {}
};
