// The explorer: the left pane of the files-and-projects module. A small frame whose
// client is a tab window: a row of tabs in a 30-pixel strip and one view shown below
// it; a tab change tells the module frame, which swaps the right-hand pane. The
// explorer's one tab is the project tree. The properties dialog shows a tree item's
// place, type and time.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"

class CProjectView;

// A font of the system font's face at `height` (as LOGFONT takes it); the platform's
// default face before the system font is made.
void MakeModuleFont(CFont& font, int height);

// The tab window's own layout message, and the tab change it sends (to the views
// and to the module frame).
inline constexpr UINT WM_TABWND_LAYOUT = WM_USER + 71;
inline constexpr UINT WM_TABWND_CHANGED = WM_USER + 72;

class CTabWnd : public CWnd {
 public:
  static constexpr int kStripHeight = 30;
  static constexpr UINT kFirstViewId = 13576;
  static constexpr COLORREF kFace = RGB(236, 234, 221);  // 0xDDEAEC

  struct Tab {
    CWnd* view = nullptr;
    char caption[32] = {};  // longer captions are cut at a character boundary
    int32_t left = 0;
    int32_t right = 0;
  };

  CTabWnd();
  using CWnd::Create;
  ~CTabWnd() override;

  BOOL Create(DWORD style, CWnd* parent, UINT id);
  CWnd* AddTab(const char* caption, const CRuntimeClass* viewClass, CCreateContext* context);
  void SelectTab(int index);
  int HitTest(int x, int y) const;
  int GetCurrent() const { return m_current; }
  const std::vector<Tab>& GetTabs() const { return m_tabs; }
  CWnd* GetView(int index) const;

  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnLayout(WPARAM, LPARAM);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  // Draws the strip and the frame (what paint does), on any context.
  void DrawStrip(CDC* dc);

 private:
  std::vector<Tab> m_tabs;
  int m_current = 0;
  bool m_layoutBusy = false;
  CFont m_fontCurrent, m_fontOther;
  CBrush m_black, m_face, m_text;
  CPen m_highlight1, m_highlight2, m_black1, m_face1, m_faceClear, m_face2;
  DECLARE_MESSAGE_MAP()
};

class CExplorFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CExplorFrame)
 public:
  static constexpr UINT kTabWndId = 4677;
  static constexpr int kCaptionText = 80010;

  CExplorFrame() = default;
  ~CExplorFrame() override;

  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  CTabWnd& GetTabWnd() { return m_tabWnd; }
  CProjectView* GetProjectView() const { return m_projectView; }
  // Empties the file view's details list after a refresh (through the module frame).
  void ClearFileList();

 private:
  CTabWnd m_tabWnd;
  CProjectView* m_projectView = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CPropertiesDlg : public CDialog {
 public:
  enum { IDD = 179, kIdPosLabel = 1117, kIdTypeLabel = 1118, kIdTimeLabel = 1120, kIdLocation = 1008,
         kIdType = 1122, kIdTime = 1123, kIdTab = 1124 };
  explicit CPropertiesDlg(CWnd* parent = nullptr);
  ~CPropertiesDlg() override = default;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CString m_location;
  CString m_time;
  CString m_type;
  CTabCtrl m_tab;

 private:
  CFont m_font;
};
