// CStatusBar: a bar of panes along the frame's bottom. Pane 0 (ID_SEPARATOR) is the
// message pane that stretches and shows the frame's prompts; the others are
// indicators at the right, each updated at idle time through its command id.
#pragma once
#include <vector>

#include "platform/ui/ControlBar.h"

inline constexpr UINT ID_SEPARATOR = 0;
// Pane styles (SBPS_).
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;
// Status bar messages (the values of the common control).
inline constexpr UINT SB_SETTEXT = WM_USER + 1;
inline constexpr UINT SB_GETTEXT = WM_USER + 2;
inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
inline constexpr UINT SB_GETRECT = WM_USER + 10;

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; ID_SEPARATOR panes start empty, pane 0 stretches.
  BOOL SetIndicators(const UINT* ids, int count);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  CString GetPaneText(int index) const;
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int GetMinHeight() const { return m_minHeight; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void DoPaint(CDC* dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Pane metrics: the gap between panes and the text's margin inside a pane.
  static constexpr int kGap = 2;
  static constexpr int kDefaultWidth = 80;

 protected:
  BOOL HitDragArea(CPoint) const override { return FALSE; }
  std::vector<CRect> PaneRects() const;
  int TextHeight() const;
  struct Pane {
    UINT id;
    UINT style;
    int width;  // for a stretching pane its least width
    CString text;
  };
  std::vector<Pane> m_panes;
  int m_minHeight = 0;
};

class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetText(const char* text) override;
};
