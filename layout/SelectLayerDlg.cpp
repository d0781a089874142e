/*
 * Lets the user tick pieces of each pattern through a fixed set of check boxes that slides over a
 * longer list. m_shown selects the pattern entry and m_firstRow the list position behind the top
 * box. Refresh fills the boxes from the entry, and Store writes the ticks back into m_choices.
 * Store finds its pieces through those two indices, so it has to run before either of them
 * changes.
 */
#include "layout/SelectLayerDlg.h"

#include <algorithm>

#include "pattern/PatternData.h"
#include "platform/ui/Controls.h"
#include "shell/DialogFont.h"

namespace {

// The module's other dialogs take a 12-pixel character; this one a 13-pixel cell.
constexpr int kCellHeight = 13;

}  // namespace

IMPLEMENT_DYNAMIC(CSelectLayerDlg, CDialog)
BEGIN_MESSAGE_MAP(CSelectLayerDlg, CDialog)
  ON_CBN_SELCHANGE(CSelectLayerDlg::kPatterns, OnPatternChange)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectLayerDlg::CSelectLayerDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSelectLayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font, kCellHeight);
  HWND list = ::GetDlgItem(m_hWnd, kPatterns);
  // The list's selection index is used directly as an index into m_choices, so the combo box must
  // keep the order of insertion and not sort.
  for (int i = 0; i < m_choices.GetCount(); ++i)
    ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_choices.GetAt(i)->m_name.GetString()));
  if (m_choices.GetCount() > 0) ::SendMessage(list, CB_SETCURSEL, 0, 0);
  m_shown = 0;
  ResetRows();
  Refresh();
  CenterWindow();
  return TRUE;
}

void CSelectLayerDlg::ResetRows() {
  const CLayerChoice* choice = m_choices.GetAt(m_shown);
  const int present = choice != nullptr ? choice->m_present.GetSize() : 0;
  m_firstRow = 0;
  // With 23 pieces the largest first row is 13, which puts pieces 13 to 22 in the boxes; ten or
  // fewer give 0 and nothing to scroll.
  m_largestFirstRow = std::max(0, present - kRows);
  if (HWND bar = ::GetDlgItem(m_hWnd, kBar)) {
    ::SendMessage(bar, SBM_SETRANGE, 0, m_largestFirstRow);
    ::SendMessage(bar, SBM_SETPOS, 0, TRUE);
  }
}

void CSelectLayerDlg::Refresh() {
  const CLayerChoice* choice = m_choices.GetAt(m_shown);
  for (int k = 0; k < kRows; ++k) {
    const int at = m_firstRow + k;
    HWND box = ::GetDlgItem(m_hWnd, kRowIds[k]);
    // With four pieces, boxes 4 to 9 come here. Clearing them removes the names and ticks left
    // from the entry or position shown before.
    if (choice == nullptr || at >= choice->m_present.GetSize()) {
      ::SetWindowText(box, "");
      ::SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
      ::EnableWindow(box, FALSE);
      continue;
    }
    // Choices are kept by piece number, not by row, so scrolling does not disturb them.
    const int32_t number = choice->m_present.GetAt(at);
    CString name;
    if (choice->m_pattern != nullptr) choice->m_pattern->GetPieceTable().GetPieceNameAt(number, name);
    ::SetWindowText(box, name.GetString());
    ::SendMessage(box, BM_SETCHECK, choice->m_chosen.Find(number) >= 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(box, TRUE);
  }
}

void CSelectLayerDlg::Store() {
  CLayerChoice* choice = m_choices.GetAt(m_shown);
  if (choice == nullptr) return;
  // Only the rows in view are updated; choices scrolled out of sight stay as they are. AddUnique
  // keeps repeated stores from entering a number twice.
  for (int k = 0; k < kRows; ++k) {
    const int at = m_firstRow + k;
    if (at >= choice->m_present.GetSize()) break;
    const int32_t number = choice->m_present.GetAt(at);
    if (IsDlgButtonChecked(kRowIds[k]) == BST_CHECKED) {
      choice->m_chosen.AddUnique(number);
    } else {
      choice->m_chosen.RemoveValue(number);
    }
  }
}

void CSelectLayerDlg::OnPatternChange() {
  // The combo box already has its new selection, but m_shown still names the old entry, whose
  // ticks are saved here.
  Store();
  const auto selected = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, kPatterns), CB_GETCURSEL, 0, 0));
  m_shown = selected;
  ResetRows();
  Refresh();
}

void CSelectLayerDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  Store();
  int row = m_firstRow;
  switch (code) {
    case SB_LINEUP: row = std::max(0, row - 1); break;
    case SB_LINEDOWN: row = std::min(m_largestFirstRow, row + 1); break;
    // A page moves nine of the ten rows, so one stays in view: with 23 pieces the steps go from 0
    // to 9 and then to 13.
    case SB_PAGEUP: row = std::max(0, row - 9); break;
    case SB_PAGEDOWN: row = std::min(m_largestFirstRow, row + 9); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = std::clamp(static_cast<int>(pos), 0, m_largestFirstRow); break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = m_largestFirstRow; break;
    default: break;
  }
  m_firstRow = row;
  if (HWND h = ::GetDlgItem(m_hWnd, kBar)) ::SendMessage(h, SBM_SETPOS, static_cast<WPARAM>(row), TRUE);
  Refresh();
  CDialog::OnVScroll(code, pos, bar);
}

void CSelectLayerDlg::OnOK() {
  Store();
  CDialog::OnOK();
}
