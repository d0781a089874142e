#include "digitizer/SizeSetDlg.h"

#include <algorithm>

#include "digitizer/DigiGlobals.h"
#include "digitizer/ImageCellCtrl.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "shell/ColorGridPopup.h"

namespace {

const DigitDialogText kTexts[] = {
    {1103, 56055}, {2052, 520}, {1211, 924}, {1212, 925}, {IDOK, 901}, {IDCANCEL, 902},
};
constexpr int kCaption = 56055;
constexpr int kTextBaseBeyondSizes = 56061;
constexpr int kTextDefaultColour = 58400;
constexpr int kTextMoreColours = 58401;

}  // namespace

BEGIN_MESSAGE_MAP(CSizeSwatch, CLabelStatic)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CSizeSwatch::OnRButtonDown(UINT flags, CPoint p) { ForwardPressToParent(*this, flags, p, WM_RBUTTONDOWN); }

BEGIN_MESSAGE_MAP(CSizeSetDlg, CDialog)
  ON_WM_VSCROLL()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(CSizeSetDlg::kColourChosen, OnColourChosen)
END_MESSAGE_MAP()

CSizeSetDlg::CSizeSetDlg(CWnd* parent) : CDialog(kTemplate, parent) {
  for (SSizeRow& row : m_table.rows) row = SSizeRow{};
  m_table.baseRow = 0;
}

CRect CSizeSetDlg::ChildRect(int id) const {
  CRect r;
  if (CWnd* child = GetDlgItem(id)) {
    child->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

BOOL CSizeSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpDigitDialog(*this, m_font, kCaption, kTexts);
  m_scrollBar.SubclassDlgItem(kScrollBar, this);
  m_scrollBar.SetScrollRange(0, kLastFirstRow, FALSE);
  for (int i = 0; i < kLines; ++i) m_swatches[static_cast<size_t>(i)].SubclassDlgItem(kFirstSwatch + i, this);
  // The rows: every colour green, every name empty, then the piece table's entries.
  for (SSizeRow& row : m_table.rows) row = SSizeRow{};
  m_table.baseRow = -1;
  if (m_pPattern != nullptr) {
    const CPieceTable& pieces = m_pPattern->GetPieceTable();
    m_table.baseRow = pieces.GetPieceIndex(pieces.GetCurrentPiece()) - 1;  // -1: no row is the base
    const int count = std::min(pieces.GetPieceCount(), kSizeRows);
    for (int i = 0; i < count; ++i) {
      const int id = pieces.GetPieceIdAt(i + 1);
      CString name;
      int32_t colour = static_cast<int32_t>(kDefaultSizeColor);
      pieces.GetPieceName(id, name);
      pieces.GetPieceColor(id, &colour);
      m_table.rows[static_cast<size_t>(i)] = {name.GetString(), static_cast<uint32_t>(colour)};
    }
  }
  FillLines();
  return TRUE;
}

void CSizeSetDlg::FillLines() {
  for (int i = 0; i < kLines; ++i) {
    const SSizeRow& row = m_table.rows[static_cast<size_t>(m_firstRow + i)];
    SetDlgItemText(kFirstName + i, row.name.c_str());
    m_swatches[static_cast<size_t>(i)].SetSwatchColor(row.color);
    if (m_firstRow + i == m_table.baseRow) CheckDlgButton(kFirstBase + i, BST_CHECKED);
  }
}

void CSizeSetDlg::ClearLines() {
  for (int i = 0; i < kLines; ++i) {
    SetDlgItemText(kFirstName + i, "");
    m_swatches[static_cast<size_t>(i)].SetSwatchColor(0);
    CheckDlgButton(kFirstBase + i, BST_UNCHECKED);
  }
}

void CSizeSetDlg::TakeLines() {
  for (int i = 0; i < kLines; ++i) {
    CString name;
    GetDlgItemText(kFirstName + i, name);
    m_table.rows[static_cast<size_t>(m_firstRow + i)].name = name.GetString();
    if (IsDlgButtonChecked(kFirstBase + i) == BST_CHECKED) m_table.baseRow = m_firstRow + i;
  }
}

void CSizeSetDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  const int before = m_firstRow;
  TakeLines();
  ClearLines();
  int row = m_firstRow;
  switch (code) {
    case SB_LINEUP: row -= 1; break;
    case SB_LINEDOWN: row += 1; break;
    case SB_PAGEUP: row -= kLines; break;
    case SB_PAGEDOWN: row += kLines; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = static_cast<int>(pos); break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = kLastFirstRow; break;
    default: break;
  }
  m_firstRow = std::clamp(row, 0, kLastFirstRow);
  if (m_firstRow != before) m_scrollBar.SetScrollPos(m_firstRow);
  FillLines();
}

void CSizeSetDlg::OnRButtonDown(UINT flags, CPoint p) {
  for (int i = 0; i < kLines; ++i) {
    if (!ChildRect(kFirstSwatch + i).PtInRect(p)) continue;
    m_colourLine = i;
    CPoint screen = p;
    ClientToScreen(&screen);
    auto* popup = new CColorGridPopup;
    const CString automatic = DigitText(kTextDefaultColour), more = DigitText(kTextMoreColours);
    if (!popup->Create(screen, m_table.rows[static_cast<size_t>(m_firstRow + i)].color, this, automatic.GetString(),
                       more.GetString()))
      delete popup;
  }
  CDialog::OnRButtonDown(flags, p);
}

LRESULT CSizeSetDlg::OnColourChosen(WPARAM colour, LPARAM) {
  if (m_colourLine < 0 || m_colourLine >= kLines) return 0;
  const auto c = static_cast<COLORREF>(colour);
  // The default cell stands for no colour: the row keeps its own.
  if (c == kColorGridDefault) return 0;
  m_swatches[static_cast<size_t>(m_colourLine)].SetSwatchColor(c);
  m_table.rows[static_cast<size_t>(m_firstRow + m_colourLine)].color = c;
  return 0;
}

void CSizeSetDlg::OnOK() {
  TakeLines();
  // The named sizes end at the first empty name, counted over all rows (not only the
  // lines on the page shown), so a base past them is found after scrolling too.
  m_filledLines = m_table.NamedCount();
  if (m_table.baseRow < 0 || m_filledLines < m_table.baseRow + 1) {
    AfxMessageBox(DigitText(kTextBaseBeyondSizes).GetString(), MB_OK);
    return;
  }
  SaveSizeTable(DigitParFolder(), m_table);
  CDialog::OnOK();
}
