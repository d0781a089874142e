// The rule value modify dialog; see RuleModifyDlg.h.
#include "dialogs/grading/RuleModifyDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/UnitSetting.h"
#include "dialogs/tool/ToolDialog.h"

// Edits the caller's value array through a fixed grid of text boxes that a scroll bar moves over
// the rows. Fill writes the rows from m_first on into the boxes, and ReadBack parses the boxes
// into the same places. ReadBack therefore has to run before m_first changes and before the dialog
// closes with OK. Because scrolling already writes to the array, a caller that must be able to
// drop a cancelled edit has to pass a copy.
IMPLEMENT_DYNAMIC(CRuleModifyDlg, CDialog)

BEGIN_MESSAGE_MAP(CRuleModifyDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CRuleModifyDlg::CRuleModifyDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CRuleModifyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  char text[kRuleTextSize + 1] = {};
  // The rule text may fill all 80 bytes without a terminator; the extra zero byte in the local
  // array ends it.
  std::memcpy(text, m_ruleText, kRuleTextSize);
  SetDlgItemText(kRuleText, text);
  for (int k = 0; k < kColumns; ++k) {
    char label[16] = {};
    if (m_columns[k] >= 1) std::snprintf(label, sizeof label, "D%d", m_columns[k]);
    SetDlgItemText(kFirstLabel + k, label);
  }
  m_first = 0;
  // The largest first row: 12 rows give 4, while 8 or fewer give 0 and nothing scrolls.
  m_largest = std::max(m_rows - kShownRows, 0);
  m_bar.SubclassDlgItem(kScrollBar, this);
  m_bar.SetScrollRange(0, m_largest);
  m_bar.SetScrollPos(0);
  Fill();
  SetWindowText(AfxLoadText(38061).GetString());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(AfxLoadText(901).GetString());
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText(AfxLoadText(902).GetString());
  CenterWindow();
  return TRUE;
}

void CRuleModifyDlg::Fill() {
  for (int i = 0; i < kShownRows; ++i) {
    const int j = m_first + i;
    const bool row = j < m_rows;
    SetDlgItemText(kFirstRowName + i, row && static_cast<size_t>(j) < m_rowNames.size() ? m_rowNames[static_cast<size_t>(j)].c_str() : "");
    for (int k = 0; k < kColumns; ++k) {
      char text[64] = {};
      if (row && m_columns[k] >= 1 && m_values != nullptr) {
        // Values lie column by column: with 12 rows, column 2 and row 3 are at 2 x 12 + 3 = 27.
        float v = m_values[static_cast<size_t>(k) * static_cast<size_t>(m_rows) + static_cast<size_t>(j)];
        g_unitSetting.FormatDisplayLength(&v, text);
      }
      SetDlgItemText(ValueId(k, i), text);
    }
  }
}

// Stops at the last real row, so the blank boxes below a short table never reach the array.
void CRuleModifyDlg::ReadBack() {
  if (m_values == nullptr) return;
  for (int i = 0; i < kShownRows && m_first + i < m_rows; ++i) {
    for (int k = 0; k < kColumns; ++k) {
      if (m_columns[k] < 1) continue;
      CString text;
      GetDlgItemText(ValueId(k, i), text);
      m_values[static_cast<size_t>(k) * static_cast<size_t>(m_rows) + static_cast<size_t>(m_first + i)] =
          g_unitSetting.ParseLength(text.GetString());
    }
  }
}

void CRuleModifyDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  ReadBack();
  int p = m_first;
  switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= kShownRows; break;
    case SB_PAGERIGHT: p += kShownRows; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    case SB_LEFT: p = 0; break;
    case SB_RIGHT: p = m_largest; break;
    default: break;
  }
  // Steps and pages may overshoot either end; with m_largest = 4 a page right from row 0 asks for
  // 8 and gets 4.
  p = std::clamp(p, 0, m_largest);
  m_bar.SetScrollPos(p);
  if (p != m_first) {
    m_first = p;
    Fill();
  }
}

void CRuleModifyDlg::OnOK() {
  ReadBack();
  CDialog::OnOK();
}
