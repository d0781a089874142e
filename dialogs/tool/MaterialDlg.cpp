// The material settings dialog; see MaterialDlg.h.
#include "dialogs/tool/MaterialDlg.h"

#include <cstring>

#include "base/ParFile.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int kPlaceholder = 2365;
constexpr int kNameEdit = 1008;
constexpr int kCheck = 2431;
constexpr int kTextGroup = 25;  // "Group " before the group's number
}  // namespace

IMPLEMENT_DYNAMIC(CMaterialDlg, CDialog)

BEGIN_MESSAGE_MAP(CMaterialDlg, CDialog)
  ON_COMMAND_RANGE(1032, 1036, OnGroup)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CMaterialDlg::CMaterialDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CMaterialDlg::ReadSystemTable() {
  char names[kGroups * kRows][kNameBytes] = {};
  int16_t words[2 * kGroups * kRows] = {};
  if (ReadWriteParFile(-1, ToolRecordPath("SysStuff").c_str(), nullptr, 0, names, kNameBytes, kGroups * kRows, words,
                       2 * kGroups * kRows) != 0)
    return false;
  for (int k = 0; k < kGroups * kRows; ++k) {
    std::memcpy(m_names[k / kRows][k % kRows], names[k], kNameBytes);
    m_names[k / kRows][k % kRows][kNameBytes - 1] = 0;
    m_colours[k / kRows][k % kRows] =
        static_cast<uint16_t>(words[2 * k]) | (static_cast<uint32_t>(static_cast<uint16_t>(words[2 * k + 1])) << 16);
  }
  return true;
}

bool CMaterialDlg::WriteSystemTable() const {
  char names[kGroups * kRows][kNameBytes] = {};
  int16_t words[2 * kGroups * kRows] = {};
  for (int k = 0; k < kGroups * kRows; ++k) {
    std::memcpy(names[k], m_names[k / kRows][k % kRows], kNameBytes);
    const uint32_t c = m_colours[k / kRows][k % kRows];
    words[2 * k] = static_cast<int16_t>(c & 0xFFFF);
    words[2 * k + 1] = static_cast<int16_t>(c >> 16);
  }
  return ReadWriteParFile(0, ToolRecordPath("SysStuff").c_str(), nullptr, 0, names, kNameBytes, kGroups * kRows, words,
                          2 * kGroups * kRows) == 0;
}

BOOL CMaterialDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  for (int i = 0; i < kRows; ++i) {
    HWND edit = ::GetDlgItem(m_hWnd, kNameEdit + i);
    if (edit == nullptr) continue;
    CRect r;
    // A template may keep a placeholder where the name goes: the edit takes its place.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, kPlaceholder + i)) {
      ::GetWindowRect(placeholder, &r);
      ScreenToClient(&r);
      ::MoveWindow(edit, r.left, r.top, r.Width(), r.Height(), true);
      ::ShowWindow(placeholder, SW_HIDE);
      ::EnableWindow(placeholder, false);
    } else {
      ::GetWindowRect(edit, &r);
      ScreenToClient(&r);
    }
    ::SendMessage(edit, EM_LIMITTEXT, kNameBytes - 1, 0);
    const CRect cell(r.right + 10, r.top, r.right + 10 + r.Height(), r.bottom);
    AfxCreateControl(&m_cells[i], WC_STATIC, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW | SS_NOTIFY, cell, this,
                     static_cast<UINT>(kFirstCell + i), WS_EX_STATICEDGE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kCheck + i), m_mode == 1 ? SW_SHOWNORMAL : SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kCheck + i), m_mode == 1);
  }
  for (int g = 0; g < kGroups; ++g) {
    const std::string label = std::string(AfxLoadText(kTextGroup).GetString()) + std::to_string(g + 1);
    SetDlgItemText(1032 + g, label.c_str());
  }
  CheckRadioButton(1032, 1036, 1032);
  m_group = 1;
  if (m_mode == 0) ReadSystemTable();
  ShowGroup();
  CenterWindow();
  return TRUE;
}

void CMaterialDlg::ShowGroup() {
  const int g = m_group - 1;
  for (int i = 0; i < kRows; ++i) {
    SetDlgItemText(kNameEdit + i, m_names[g][i]);
    if (m_cells[i].m_hWnd != nullptr) m_cells[i].Invalidate();
    if (m_mode == 1) CheckDlgButton(kCheck + i, m_chosen[g][i] != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CMaterialDlg::StoreGroup() {
  const int g = m_group - 1;
  for (int i = 0; i < kRows; ++i) {
    CString text;
    GetDlgItemText(kNameEdit + i, text);
    std::memset(m_names[g][i], 0, kNameBytes);
    std::strncpy(m_names[g][i], text.GetString(), kNameBytes - 1);
    if (m_mode == 1) m_chosen[g][i] = IsDlgButtonChecked(kCheck + i) != 0 ? 1 : 0;
  }
}

void CMaterialDlg::OnGroup(UINT id) {
  StoreGroup();
  m_group = static_cast<int16_t>(id - 1032 + 1);
  ShowGroup();
}

void CMaterialDlg::ChooseColour(int row) {
  if (row < 0 || row >= kRows) return;
  uint32_t& colour = m_colours[m_group - 1][row];
  CColorDialog chooser(colour, 0, this);
  if (chooser.DoModal() != IDOK) return;
  colour = chooser.GetColor();
  m_cells[row].Invalidate();
}

BOOL CMaterialDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstCell && id < kFirstCell + kRows && HIWORD(wParam) == STN_CLICKED) {
    ChooseColour(id - kFirstCell);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMaterialDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  const int i = id - kFirstCell;
  if (i < 0 || i >= kRows) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  dc->FillSolidRect(&r, m_colours[m_group - 1][i]);
}

void CMaterialDlg::OnOK() {
  StoreGroup();
  m_chosenCount = 0;
  std::memset(m_chosenNames, 0, sizeof m_chosenNames);
  for (int g = 0; g < kGroups; ++g) {
    for (int i = 0; i < kRows; ++i) {
      if (m_chosen[g][i] != 1) continue;
      std::memcpy(m_chosenNames[m_chosenCount], m_names[g][i], kNameBytes - 1);
      ++m_chosenCount;
    }
  }
  if (m_mode == 0) WriteSystemTable();
  CDialog::OnOK();
}
