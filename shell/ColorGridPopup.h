// CColorGridPopup: the pop-up under a colour button offering 40 fixed colours in a
// grid of 8 columns, optionally a default cell above and a custom cell below; it
// reports the hot colour while the user moves and the choice or the cancellation
// when it closes, then deletes itself. Colours are 0x00BBGGRR.
#pragma once
#include <memory>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Wnd.h"

class CToolTipCtrl;

// Messages to the parent (SendMessage, lParam 0).
inline constexpr UINT WM_COLORGRID_HOT = WM_USER + 1001;     // wParam: the hot cell's colour
inline constexpr UINT WM_COLORGRID_CHOSEN = WM_USER + 1004;  // wParam: the chosen colour
inline constexpr UINT WM_COLORGRID_CANCEL = WM_USER + 1005;  // wParam: the initial colour

// What the default cell stands for: not a colour, never to be stored as one.
inline constexpr COLORREF kColorGridDefault = 0xFF000000;

class CColorGridPopup : public CWnd {
 public:
  static constexpr int kColumns = 8;
  static constexpr int kTableCount = 40;
  static constexpr int kMaxCount = 100;
  // Cell codes besides 0..count-1.
  static constexpr int kNone = -1;
  static constexpr int kCustom = -2;
  static constexpr int kDefault = -3;

  CColorGridPopup();
  ~CColorGridPopup() override;

  // Opens the pop-up at screen point (x, y) for `parent`; the texts may be null (no
  // such cell). TRUE when the window was made; the object then owns itself.
  BOOL Create(CPoint at, COLORREF initial, CWnd* parent, const char* defaultText, const char* customText);
  using CWnd::Create;

  static COLORREF GetColor(int index);

  // State for the owner's tests and the paint: the hot and chosen cells, the colour
  // to report and the cells' client rectangles.
  int GetHotCell() const { return m_hot; }
  int GetChosenCell() const { return m_chosen; }
  COLORREF GetCurrentColor() const { return m_colour; }
  CRect GetCellRect(int cell) const;
  int HitTest(CPoint client) const;
  int GetCellSize() const { return m_cellSize; }
  int GetRowCount() const { return m_rows; }

  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override { delete this; }

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);
  LRESULT OnActivateApp(WPARAM active, LPARAM);
  LRESULT OnQueryNewPalette(WPARAM, LPARAM);
  LRESULT OnPaletteChanged(WPARAM changer, LPARAM);

 private:
  void SetWindowSize();
  void CreateToolTips();
  void FindColor(COLORREF colour);
  void ChangeHotCell(int cell);
  void EndSelection(UINT message);
  void DrawCell(CDC& dc, int cell);
  void InvalidateCell(int cell);
  // Keyboard moves, in the order the arrows walk the cells.
  int CellBelow() const;
  int CellAbove() const;
  int CellRight() const;
  int CellLeft() const;
  int LastCell() const { return m_count - 1; }
  bool HasDefault() const { return !m_defaultText.IsEmpty(); }
  bool HasCustom() const { return !m_customText.IsEmpty(); }

  int m_count = kTableCount;
  int m_columns = kColumns;
  int m_rows = 0;
  int m_cellSize = 18;
  int m_margin = 2;
  int m_hot = kNone;
  int m_chosen = kNone;
  CString m_defaultText;
  CString m_customText;
  CRect m_customRect;
  CRect m_defaultRect;
  CRect m_windowRect;
  CFont m_font;
  COLORREF m_initial = 0;
  COLORREF m_colour = 0;
  CWnd* m_parent = nullptr;
  bool m_ended = false;
  std::unique_ptr<CToolTipCtrl> m_tips;

  DECLARE_MESSAGE_MAP()
};
