// The colour change and step choice dialogs; see ColourDlgs.h.
#include "dialogs/tool/ColourDlgs.h"

#include "base/SysAttr.h"

// ---- colour change

IMPLEMENT_DYNAMIC(CColourChangeDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CColourChangeDlg, CToolDialog)
  ON_WM_LBUTTONUP()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CColourChangeDlg::CColourChangeDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kRestore) { m_centre = true; }

// The cells are made before the record is read, so that showing it can choose one.
bool CColourChangeDlg::LoadRecord() {
  for (int i = 0; i < kCells; ++i) {
    const int x = (i % 4) * 50 + 5, y = (i / 4) * 20 + 5;
    const CRect r(x, y, x + 50, y + 20);
    AfxCreateControl(&m_cells[i], WC_STATIC, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW | SS_NOTIFY, r, this,
                     static_cast<UINT>(kFirstCell + i), WS_EX_STATICEDGE);
  }
  return CToolDialog::LoadRecord();
}

void CColourChangeDlg::Show() {
  const int colour = m_record.Word(0);
  CheckDlgButton(2030, colour == -1 && m_hadFile ? BST_CHECKED : BST_UNCHECKED);
  if (colour >= 1 && colour <= kCells) Choose(colour - 1);
}

void CColourChangeDlg::ReadControls() {
  if (IsDlgButtonChecked(2030) != 0) {
    m_record.SetWord(0, -1);
  } else if (m_selected >= 0) {
    m_record.SetWord(0, static_cast<int16_t>(m_selected + 1));
  }
}

void CColourChangeDlg::OnOK() {
  ReadControls();
  const int colour = m_record.Word(0);
  // Nothing chosen now or before: OK gives no colour, so the command does not paint
  // the element black as if black had been picked.
  m_record.SetExitFlag((colour >= 1 && colour <= kCells) || colour == -1 ? kExitOk : kExitCancel);
  m_record.Write(RecordName().c_str());
  CDialog::OnOK();
}

void CColourChangeDlg::Choose(int cell) {
  const int previous = m_selected;
  m_selected = cell;
  for (int i : {previous, cell})
    if (i >= 0 && i < kCells && m_cells[i].m_hWnd != nullptr) m_cells[i].Invalidate();
}

int CColourChangeDlg::CellAt(CPoint client) const {
  for (int i = 0; i < kCells; ++i) {
    if (m_cells[i].m_hWnd == nullptr) continue;
    CRect r;
    m_cells[i].GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.PtInRect(client)) return i;
  }
  return -1;
}

// A click outside every cell keeps the chosen cell (and its frame): what the dialog
// shows chosen is what OK stores.
void CColourChangeDlg::OnLButtonUp(UINT, CPoint p) {
  if (const int cell = CellAt(p); cell >= 0) Choose(cell);
  Default();
}

BOOL CColourChangeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstCell && id < kFirstCell + kCells && HIWORD(wParam) == STN_CLICKED) {
    Choose(id - kFirstCell);
    return TRUE;
  }
  return CToolDialog::OnCommand(wParam, lParam);
}

void CColourChangeDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  const int i = id - kFirstCell;
  if (i < 0 || i >= kCells) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  dc->FillSolidRect(&r, GetPaletteColor(static_cast<int16_t>(i + 1), nullptr, 0));
  if (i == m_selected) {
    CRect f = r;
    dc->Draw3dRect(&f, RGB(0, 0, 0), RGB(0, 0, 0));
    f.DeflateRect(1, 1);
    dc->Draw3dRect(&f, RGB(255, 255, 255), RGB(255, 255, 255));
    f.DeflateRect(1, 1);
    dc->Draw3dRect(&f, RGB(0, 0, 0), RGB(0, 0, 0));
  }
}

// ---- step choice

IMPLEMENT_DYNAMIC(CStepChoiceDlg, CToolDialog)

CStepChoiceDlg::CStepChoiceDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) {}

void CStepChoiceDlg::SetDefaults() {
  m_record.SetWord(0, 1);
  m_record.SetWord(2, 1);
  m_record.SetWord(4, 0);
}

void CStepChoiceDlg::Show() {
  CheckRadio(1032, 1033, m_record.Word(0));
  CheckRadio(1034, 1035, m_record.Word(2));
  CheckRadio(1036, 1038, m_record.Word(4));
}

void CStepChoiceDlg::ReadControls() {
  const std::pair<int, int> groups[] = {{1032, 1033}, {1034, 1035}, {1036, 1038}};
  for (size_t g = 0; g < 3; ++g)
    if (const int c = CheckedRadio(groups[g].first, groups[g].second); c >= 0) m_record.SetWord(2 * g, static_cast<int16_t>(c));
}
