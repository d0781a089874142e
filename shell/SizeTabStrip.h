// The bar along the bottom of a module window: the size tab strip (one trapezoid
// tab per shown size, its name in the size's colour), the three bar buttons left of
// it (scroll the tabs left, pick every size, scroll right) and the splitter bar
// between the strip and the horizontal scroll bar.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

class CDC;

// What the strip tells its parent after every pick by mouse or key (wParam the tab).
inline constexpr UINT WM_SIZE_TAB = WM_USER + 400;
// What the strip tells its parent on a right click on a tab (wParam the tab).
inline constexpr UINT WM_SIZE_TAB_RIGHT = WM_USER + 402;
// What a bar button tells its parent on a button-up (wParam its control id).
inline constexpr UINT WM_BAR_BUTTON = WM_USER + 422;

struct CSizeTab {
  CString text;
  uint8_t selected = 0;  // the tab is picked
  uint8_t marked = 0;    // the mark picture before the text (the current size)
  COLORREF colour = 0;   // of the text
};

class CSizeTabStrip : public CWnd {
  DECLARE_DYNAMIC(CSizeTabStrip)

 public:
  // The mark pictures: before an ordinary tab's text, and before a picked tab's text
  // on a light or a dark view background.
  static constexpr int kMarkPicture = 143;
  static constexpr int kMarkPictureLight = 144;
  static constexpr int kMarkPictureDark = 146;
  static constexpr COLORREF kGround = 0xDDEAEC;  // the strip's fill (0x00BBGGRR)

  // The background is dark unless the view's is white now.
  CSizeTabStrip();

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The font the tab fonts are made from (the studio's system font); without one
  // the default font.
  static void SetSystemFont(const CFont* font);

  void AddTab(CSizeTab tab);
  void RemoveAllTabs();
  void SetTabHeight(int height) { m_height = height; }
  void ScrollLeft();
  void ScrollRight();
  void SelectAllTabs();
  void ClearAllTabs();
  // One tab's pick set or cleared (no redraw); an index outside the tabs changes nothing.
  void SetSelected(int index, bool selected);
  // The first marked tab, 0 when none is.
  int GetMarked() const;
  // Only that tab carries the mark (no redraw); an index outside the tabs marks none.
  void SetMarked(int index);
  // Left and Right move the single pick one tab, wrapping; other keys do nothing.
  void StepSelection(UINT key);

  int GetCount() const { return static_cast<int>(m_tabs.size()); }
  const CSizeTab& GetTab(int index) const { return m_tabs[static_cast<size_t>(index)]; }
  int GetFirst() const { return m_first; }
  int GetTabWidth() const { return m_tabWidth; }
  int GetTabHeight() const { return m_height; }
  bool IsDarkBackground() const { return m_darkBackground != 0; }
  // The tab whose click zone holds x, -1 for none.
  int TabAt(int x) const;

  int OnCreate(LPCREATESTRUCT cs);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  // The picture of the strip into any context (the paint's and a test's).
  void Draw(CDC& dc, const CRect& client);

 private:
  void MeasureTabs();
  void Report(int index);
  void Repaint();

  std::vector<CSizeTab> m_tabs;
  int m_height = 22;
  int m_tabWidth = 30;
  int m_first = 0;
  CFont m_font;
  CFont m_selectedFont;
  CImageList m_mark;          // before an ordinary tab's text
  CImageList m_selectedMark;  // before a picked tab's text
  int32_t m_darkBackground = 1;

  DECLARE_MESSAGE_MAP()
};

// The splitter bar: dragging it moves the border between the tab strip on its left
// and the horizontal scroll bar on its right.
class CPaneSplitterBar : public CWnd {
  DECLARE_DYNAMIC(CPaneSplitterBar)

 public:
  // The bar's width, what a sizing frame measures.
  static constexpr int kWidth = 4;
  // The three bar buttons at the left end of the bar.
  static constexpr int kButtonsWidth = 57;
  // The room kept right of the bar.
  static constexpr int kRightRoom = 60;
  static constexpr int kCursorSplit = 30980;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Sits right of the left pane and lays both panes out.
  void Attach(CWnd* left, CWnd* right);
  bool IsDragging() const { return m_dragging != 0; }
  // The fill inside the frame: the button face unless a program gives its own (the
  // digitizer's 0xDDEAEC); CLR_INVALID puts the button face back.
  void SetFill(COLORREF fill) { m_fill = fill; }
  COLORREF GetFill() const;

  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnPaint();

 private:
  CRect m_dragStart;
  COLORREF m_fill = CLR_INVALID;
  int32_t m_dragging = 0;
  CWnd* m_left = nullptr;   // not owned
  CWnd* m_right = nullptr;  // not owned

  DECLARE_MESSAGE_MAP()
};

// A bar button: its up and down pictures, reporting every button-up to the parent.
class CBarButton : public CWnd {
  DECLARE_DYNAMIC(CBarButton)

 public:
  enum class Picture : uint8_t { kLeft, kAll, kRight };
  static constexpr int kWidth = 19;  // three side by side fill the bar's left end

  using CWnd::Create;
  BOOL Create(const char* caption, Picture picture, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  bool IsPressed() const { return m_pressed; }
  // A toggling button flips its state at every press (off at first).
  void SetToggles(bool toggles) { m_toggles = toggles; }
  bool GetToggle() const { return m_toggle; }
  // The digitizer's form: the parent is told at the press (WM_BAR_BUTTON with wParam
  // and lParam 0, sent while the button is pressed, so the parent asks which one is),
  // and nothing at the release.
  void SetReportsOnPress(bool on) { m_reportsOnPress = on; }
  // Up and down pictures from the resource folder's bitmaps (by name) in place of
  // the drawn arrows; false when the up picture cannot be read (the arrows stay).
  bool SetPictures(const char* up, const char* down);
  // The up picture's size, (0, 0) without pictures.
  CSize GetPictureSize() const;

  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnPaint();

 private:
  Picture m_picture = Picture::kLeft;
  std::unique_ptr<CImageList> m_up;
  std::unique_ptr<CImageList> m_down;
  bool m_reportsOnPress = false;
  bool m_pressed = false;
  bool m_toggles = false;
  bool m_toggle = false;

  DECLARE_MESSAGE_MAP()
};
