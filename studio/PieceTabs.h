// The piece tabs along the bottom of a module window: the tab strip (one tab per
// checked piece, each with a shown mark), the three tab buttons left of it (scroll
// left, mark all, scroll right) and the gripper between the strip and the
// horizontal scroll bar, which moves the border between the two.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"

class CScrollBar;

// What the strip tells its parent after a click or an arrow key (wParam the tab).
inline constexpr UINT WM_PIECE_TAB = WM_USER + 400;
// What a tab button tells its parent when released over it (wParam its control id).
inline constexpr UINT WM_TAB_BUTTON = WM_USER + 422;

struct PieceTabItem {
  CString name;
  uint8_t shown = 0;    // the piece is drawn
  uint8_t current = 0;  // the piece is the current one
  COLORREF colour = 0;
};

class CPieceTabStrip : public CWnd {
  DECLARE_DYNAMIC(CPieceTabStrip)

 public:
  static constexpr int kTabGap = 2;      // pixels between two tabs
  static constexpr int kTabPadding = 8;  // pixels either side of a name

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void RemoveAll();
  // Appends a tab, lays the strip out again and redraws it.
  void AddTab(const PieceTabItem& item);
  // Every tab gets the shown mark.
  void SelectAll();
  // The first tab shown moves one to the left or right.
  void ScrollLeft();
  void ScrollRight();
  void SetBarHeight(int pixels);
  // Moves the single mark one tab left (direction < 0) or right of the tab last
  // clicked or moved to, wrapping, and tells the parent.
  void MoveSelection(int direction);
  void MoveMark(int direction) { MoveSelection(direction); }

  int GetCount() const { return static_cast<int>(m_items.size()); }
  const PieceTabItem& GetItem(int index) const { return m_items[static_cast<size_t>(index)]; }
  int GetFirstVisible() const { return m_first; }
  // The tab under a client point, -1 when none.
  int HitTest(CPoint p) const;
  // A tab's client rectangle (its left edge measured from the first tab shown).
  CRect GetTabRect(int index) const;

  // A plain click marks only the clicked tab; Ctrl+click toggles its mark.
  void OnLButtonDown(UINT flags, CPoint p);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

  std::vector<PieceTabItem> m_items;

 private:
  void Layout();
  void Notify(int index);

  std::vector<int> m_widths;  // each tab's width, from its name
  int m_first = 0;            // the first tab shown
  int m_selected = -1;        // the tab last clicked or moved to
  int m_barHeight = 16;

  DECLARE_MESSAGE_MAP()
};

// A tab button: drawn as its arrow (or a double mark for "all"), pressed while the
// left button is held over it; tells its parent when released over it.
class CTabButton : public CWnd {
  DECLARE_DYNAMIC(CTabButton)

 public:
  // The width of every tab button, as wide as its pictures.
  static constexpr int kWidth = 16;
  enum class Glyph : uint8_t { kLeft, kAll, kRight };

  using CWnd::Create;
  BOOL Create(const char* caption, Glyph glyph, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  bool IsPressed() const { return m_pressed; }

  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnPaint();

 private:
  Glyph m_glyph = Glyph::kLeft;
  bool m_pressed = false;

  DECLARE_MESSAGE_MAP()
};

// The gripper between the tab strip and the horizontal scroll bar.
class CTabGripper : public CWnd {
  DECLARE_DYNAMIC(CTabGripper)

 public:
  // As wide as a sizing frame.
  static constexpr int kWidth = 4;
  // Narrowest the strip and the bar may become by dragging.
  static constexpr int kMinPane = 16;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // Sits at the strip's right edge from now on.
  void Attach(CPieceTabStrip* strip, CScrollBar* bar);
  // Put back at the strip's right edge (after the parent laid them out).
  void Place();

  void OnLButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnPaint();

 private:
  CPieceTabStrip* m_strip = nullptr;  // not owned
  CScrollBar* m_bar = nullptr;        // not owned
  bool m_dragging = false;
  int m_grabX = 0;  // where in the gripper the drag took hold

  DECLARE_MESSAGE_MAP()
};
