/*
 * Shows up to ten sizes at a time and writes each tick straight into m_flags, so the checkboxes
 * are only a window onto that array. m_top ties the two together: ShowRows fills the controls from
 * m_top onwards, OnBox maps a clicked box back through the same offset, and OnVScroll changes
 * m_top before redrawing. The caller must fill m_names before the dialog opens, because
 * OnInitDialog takes the number of flags and the scroll range from it.
 */
#include "markersetup/SizeShowDlg.h"

#include <algorithm>

#include "markerdialogs/DialogFont.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Message.h"

namespace {

struct TextOf {
  int id, number;
};
constexpr TextOf kTexts[] = {{1034, 520}, {1046, 40243}, {1047, 40244}, {CSizeShowDlg::kSelectAll, 920},
                             {CSizeShowDlg::kClearAll, 921}, {IDOK, 901}, {IDCANCEL, 902}};
constexpr int kCaption = 40241;

}  // namespace

BEGIN_MESSAGE_MAP(CSizeShowDlg, CDialog)
  ON_WM_VSCROLL()
  ON_COMMAND_RANGE(2029, 2033, CSizeShowDlg::OnBox)
  ON_COMMAND_RANGE(1024, 1028, CSizeShowDlg::OnBox)
  ON_COMMAND_RANGE(1048, 1057, CSizeShowDlg::OnBox)
  ON_BN_CLICKED(CSizeShowDlg::kSelectAll, CSizeShowDlg::OnSelectAll)
  ON_BN_CLICKED(CSizeShowDlg::kClearAll, CSizeShowDlg::OnClearAll)
END_MESSAGE_MAP()

int CSizeShowDlg::LargestTopRow() const { return std::max(static_cast<int>(m_names.size()) - kRows, 0); }

BOOL CSizeShowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Missing flag pairs are added as 0, 0 and surplus ones are cut, so every listed size has a pair
  // that ShowRows can index.
  m_flags.resize(m_names.size(), {0, 0});
  if (CreateDialogFont(m_font, kFontHeight)) {
    SetFont(&m_font, TRUE);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&m_font);
  }
  m_top = 0;
  ShowRows();
  if (CWnd* bar = GetDlgItem(kScrollBar)) {
    // With 13 names the range is 0 to 3; with ten or fewer it is 0 to 0 and the bar is disabled.
    bar->SendMessage(SBM_SETRANGE, 0, LargestTopRow());
    bar->SendMessage(SBM_SETPOS, 0, TRUE);
    bar->EnableWindow(LargestTopRow() > 0);
  }
  SetWindowText(MarkerText(kCaption).GetString());
  for (const TextOf& t : kTexts) SetDlgItemText(t.id, MarkerText(t.number).GetString());
  CenterWindow();
  return TRUE;
}

void CSizeShowDlg::ShowRows() {
  for (int r = 0; r < kRows; ++r) {
    const size_t size = static_cast<size_t>(m_top + r);
    const bool listed = size < m_names.size();
    SetDlgItemText(kFirstLabel + r, listed ? m_names[size].GetString() : MarkerText(kTextNoSize).GetString());
    const int boxes[2] = {kShowBoxes[r], kControlBoxes[r]};
    for (int k = 0; k < 2; ++k) {
      // listed is tested first, so a row past the last name never indexes m_flags.
      CheckDlgButton(boxes[k], listed && m_flags[size][static_cast<size_t>(k)] != 0 ? BST_CHECKED : BST_UNCHECKED);
      if (CWnd* box = GetDlgItem(boxes[k])) box->EnableWindow(listed);
    }
  }
}

void CSizeShowDlg::OnBox(UINT id) {
  for (int r = 0; r < kRows; ++r) {
    // The ids are not in row order, so both tables are searched: box 1050 is row 7 of the control
    // boxes, and with m_top 3 it sets m_flags[10][1].
    const int k = static_cast<int>(id) == kShowBoxes[r] ? 0 : static_cast<int>(id) == kControlBoxes[r] ? 1 : -1;
    const size_t size = static_cast<size_t>(m_top + r);
    if (k < 0 || size >= m_flags.size()) continue;
    m_flags[size][static_cast<size_t>(k)] = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
  }
}

void CSizeShowDlg::OnVScroll(UINT code, UINT position, CScrollBar*) {
  int top;
  if (code == SB_LINEUP || code == SB_LINEDOWN)
    top = m_top + (code == SB_LINEUP ? -1 : 1);
  else if (code == SB_PAGEUP || code == SB_PAGEDOWN)
    top = m_top + (code == SB_PAGEUP ? -kPageStep : kPageStep);
  else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
    top = static_cast<int>(position);
  else if (code == SB_TOP || code == SB_BOTTOM)
    top = code == SB_TOP ? 0 : LargestTopRow();
  else
    return;
  // A page down from 0 with 13 names asks for 9 and gets 3.
  top = std::clamp(top, 0, LargestTopRow());
  if (top == m_top) return;
  m_top = top;
  ShowRows();
  if (CWnd* bar = GetDlgItem(kScrollBar)) bar->SendMessage(SBM_SETPOS, static_cast<WPARAM>(m_top), TRUE);
}

void CSizeShowDlg::SetAll(int32_t value) {
  // Sizes scrolled out of view change too.
  for (auto& pair : m_flags) pair = {value, value};
  ShowRows();
}
