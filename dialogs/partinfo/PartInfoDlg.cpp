// The part information dialog; see PartInfoDlg.h.
#include "dialogs/partinfo/PartInfoDlg.h"

#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kClientWidth = 992;
constexpr int kClientHeight = 672;
constexpr int kButtonY = 624;

}  // namespace

// Ends the edit first so that a factor still being typed counts in the totals; the region areas
// are used as stored, not taken again from the points.
void CPartInfoGroupTable::Recalculate() {
  EndCellEdit();
  if (m_group == nullptr) return;
  m_group->Total(false);
  Repaint(CRect(0, 0, kWidth, kHeight));
}

void PlacePartInfoControls(CDialog& dlg, CPartInfoTable& table, CScrollBar& vertical, CScrollBar& horizontal,
                           const PartInfoButton* buttons, int count, int caption, CFont& font) {
  CRect window, client;
  // The frame is the window size less the client size: a window of 416 x 339 around a client of
  // 400 x 300 has 16 x 39 of frame, so the new window is 1008 x 711.
  dlg.GetWindowRect(&window);
  dlg.GetClientRect(&client);
  dlg.MoveWindow(0, 0, kClientWidth + window.Width() - client.Width(),
                 kClientHeight + window.Height() - client.Height());
  dlg.SetWindowText(AfxLoadText(caption));
  // The controls of both dialogs are looked up by CPartInfoDlg's ids, so the sheet dialog's
  // template has to use the same three numbers.
  table.SubclassDlgItem(CPartInfoDlg::kTable, &dlg);
  vertical.SubclassDlgItem(CPartInfoDlg::kVertBar, &dlg);
  horizontal.SubclassDlgItem(CPartInfoDlg::kHorzBar, &dlg);
  table.MoveWindow(15, 5, CPartInfoTable::kWidth, CPartInfoTable::kHeight);
  horizontal.MoveWindow(302, 581, 656, 18);
  vertical.MoveWindow(958, 101, 18, 480);
  for (int i = 0; i < count; ++i) {
    if (CWnd* button = dlg.GetDlgItem(buttons[i].id)) {
      button->MoveWindow(buttons[i].x, kButtonY, 82, 24);
      button->SetWindowText(AfxLoadText(buttons[i].text));
    }
  }
  SetDialogFont(&dlg, font, 13);
}

void ForwardPartInfoClick(CDialog& dlg, CPartInfoTable& table, CPoint point, bool right) {
  CRect area;
  table.GetWindowRect(&area);
  // The table's rectangle comes in screen coordinates, the point in the dialog's. With the table
  // at (15, 5), a click at (40, 25) reaches it as (25, 20).
  dlg.ScreenToClient(&area);
  if (!area.PtInRect(point)) {
    table.EndCellEdit();
    return;
  }
  point.Offset(-area.left, -area.top);
  if (right) table.OnRButtonDown(0, point);
  else table.OnLButtonDown(0, point);
}

IMPLEMENT_DYNAMIC(CPartInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CPartInfoDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_BN_CLICKED(CPartInfoDlg::kCalculate, OnCalculate)
  ON_MESSAGE(kMsgCellMove, OnCellMove)
  ON_MESSAGE(kMsgCellEnter, OnCellEnter)
  ON_MESSAGE(kMsgCellRButton, OnCellRButton)
END_MESSAGE_MAP()

CPartInfoDlg::CPartInfoDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CPartInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const PartInfoButton buttons[] = {{kCalculate, 906, 630}, {IDOK, 38211, 753}, {IDCANCEL, 902, 876}};
  PlacePartInfoControls(*this, m_table, m_vertical, m_horizontal, buttons, 3, 38212, m_font);
  // The editor takes m_font only after PlacePartInfoControls has passed it to SetDialogFont, and
  // the table is connected to the editor and bars before it shows a group.
  m_editor.CreateFor(this);
  m_editor.SetFont(&m_font, FALSE);
  m_table.Connect(&m_editor, &m_vertical, &m_horizontal);
  m_table.ShowGroup(&m_group);
  m_table.Recalculate();
  CenterWindow();
  return TRUE;
}

void CPartInfoDlg::OnOK() {
  // The caller reads m_group after DoModal, so the open cell has to be stored before the dialog
  // closes.
  m_table.EndCellEdit();
  CDialog::OnOK();
}

void CPartInfoDlg::OnCalculate() { m_table.Recalculate(); }

void CPartInfoDlg::OnLButtonDown(UINT, CPoint point) { ForwardPartInfoClick(*this, m_table, point, false); }
void CPartInfoDlg::OnRButtonDown(UINT, CPoint point) { ForwardPartInfoClick(*this, m_table, point, true); }
// Windows sends a scroll bar control's messages to its parent, so the dialog passes them on to the
// table.
void CPartInfoDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { m_table.OnHScroll(code, pos, bar); }
void CPartInfoDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { m_table.OnVScroll(code, pos, bar); }

LRESULT CPartInfoDlg::OnCellMove(WPARAM wp, LPARAM) {
  m_table.MoveCellEdit(static_cast<int>(wp));
  return 0;
}
LRESULT CPartInfoDlg::OnCellEnter(WPARAM, LPARAM) {
  m_table.EndCellEdit();
  return 0;
}
LRESULT CPartInfoDlg::OnCellRButton(WPARAM, LPARAM) { return 0; }
