/*
 * Handles the messages of a document window by passing them to the tab strip and the main frame.
 * Creation and destruction switch the main frame's document menu, while arrow, right-click and
 * button messages change the strip's selection or marks. A right click also changes the pattern's
 * current piece, so piece table and strip must agree on which tab stands for which piece.
 */
#include "programs/vekconv/ChildFrame.h"

#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Mdi.h"
#include "programs/vekconv/MainFrame.h"
#include "programs/vekconv/VekconvText.h"
#include "shell/ShellView.h"

namespace vekconv {

IMPLEMENT_DYNCREATE(CVekFrame, CShellFrame)
IMPLEMENT_DYNCREATE(CChildFrame, CVekFrame)

BEGIN_MESSAGE_MAP(CVekFrame, CShellFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_VIEW_ARROW, OnViewArrow)
  ON_MESSAGE(WM_TAB_RIGHT_CLICK, OnTabRightClick)
  ON_MESSAGE(WM_BAR_BUTTON, OnTabButton)
END_MESSAGE_MAP()

CVekFrame::CVekFrame() = default;
CVekFrame::~CVekFrame() = default;

int CVekFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CShellFrame::OnCreate(cs) == -1) return -1;
  m_tabAll.SetToggles(true);
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame())) main->ShowDocumentMenu(true);
  return 0;
}

void CVekFrame::OnDestroy() {
  // Looked up before the base class handles the destruction, since the menu check afterwards still
  // needs the main frame.
  auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame());
  CShellFrame::OnDestroy();
  if (main == nullptr || main->m_hWnd == nullptr || !::IsWindow(main->m_hWnd)) return;
  // This window can still be among the MDI client's children here, so it is skipped; another child
  // keeps the menu.
  for (HWND child : MDIChildren(main->m_hWndMDIClient))
    if (child != m_hWnd) return;
  main->ShowDocumentMenu(false);
}

LRESULT CVekFrame::OnViewArrow(WPARAM wp, LPARAM lp) {
  (void)lp;
  m_tabStrip.StepSelection(static_cast<UINT>(wp));
  return 0;
}

LRESULT CVekFrame::OnTabRightClick(WPARAM wp, LPARAM lp) {
  (void)lp;
  const int tab = static_cast<int>(wp);
  CShellView* view = GetShellView();
  CPatternData* pattern = view != nullptr ? view->GetPattern() : nullptr;
  if (pattern == nullptr || tab < 0 || tab >= m_tabStrip.GetCount()) return 0;
  if (AfxMessageBox(Text(kTextMakeCurrent), MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  // The tabs stand for the checked pieces only: the tab's own piece becomes current.
  CPieceTable& pieces = pattern->GetPieceTable();
  // Shown pieces count from 1, tabs from 0, and unchecked pieces have no tab. With shown pieces A,
  // B, C and B unchecked, tab 1 passes A (seen becomes 1), skips B and makes C current.
  int seen = 0;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (!pieces.IsPieceChecked(id)) continue;
    if (seen++ == tab) {
      pieces.SetCurrentPiece(id);
      break;
    }
  }
  m_tabStrip.SetMarked(tab);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
  return 0;
}

LRESULT CVekFrame::OnTabButton(WPARAM wp, LPARAM lp) {
  // This handler takes the message ahead of the base class, so other buttons must be passed on.
  if (static_cast<UINT>(wp) != kIdTabAll) return CShellFrame::OnBarButton(wp, lp);
  // One press selects every size, the next none.
  if (m_tabAll.GetToggle()) m_tabStrip.SelectAllTabs();
  else m_tabStrip.ClearAllTabs();
  ApplyTabMarks(true);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
  return 0;
}

}  // namespace vekconv
