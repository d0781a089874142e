// The sub-size dialog; see SubSizeDlg.h.
#include "dialogs/size/SubSizeDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/size/GridScroll.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CSubSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CSubSizeDlg, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSubSizeDlg::CSubSizeDlg(CWnd* parent) : CDialog(IDD, parent) {}

namespace {
void SetNumber(CWnd* dlg, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  dlg->SetDlgItemText(id, text);
}
int ReadNumber(CWnd* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return std::atoi(text.GetString());
}
}  // namespace

BOOL CSubSizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  m_inputCount = m_count;
  SetNumber(this, kCount, m_count);
  SetNumber(this, kMaster, m_master);
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETRANGE, 0, 0);
  m_first = 0;
  ShowNames();
  return TRUE;
}

void CSubSizeDlg::ShowNames() {
  for (int k = 0; k < 10; ++k) {
    SetNumber(this, kNumberEdits[k], m_first + k + 1);
    const size_t at = static_cast<size_t>(m_first + k);
    SetDlgItemText(kNameEdits[k], at < m_names.size() ? m_names[at].c_str() : "");
  }
}

void CSubSizeDlg::StoreNames() {
  const size_t need = static_cast<size_t>(std::max({m_count, 10, m_first + 10}));
  if (m_names.size() < need) m_names.resize(need);
  for (int k = 0; k < 10; ++k) {
    CString text;
    GetDlgItemText(kNameEdits[k], text);
    m_names[static_cast<size_t>(m_first + k)] = text.GetString();
  }
}

void CSubSizeDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  m_count = ReadNumber(this, kCount);
  const int largest = std::max(m_count - 10, 0);
  const HWND scroll = ::GetDlgItem(m_hWnd, kBar);
  ::SendMessage(scroll, SBM_SETRANGE, 0, largest);
  StoreNames();
  const int p = ScrolledPosition(code, pos, m_first, largest, 5, nullptr);
  if (p != m_first) {
    m_first = p;
    ShowNames();
  }
  ::SendMessage(scroll, SBM_SETPOS, static_cast<WPARAM>(m_first), TRUE);
}

void CSubSizeDlg::OnOK() {
  int count = ReadNumber(this, kCount);
  if (count <= 1) count = 0;
  int master = ReadNumber(this, kMaster);
  if (master < 1 || master > count) master = 1;
  if (count == 0) {
    // Removing the sub sizes of a table is asked, not only told: Cancel keeps them.
    const UINT buttons = m_inputCount > 0 ? MB_OKCANCEL : MB_OK;
    if (AfxMessageBox(AfxLoadText(20995).GetString(), buttons) != IDOK) return;
    m_count = 0;
    m_master = master;
    EndDialog(IDOK);
    return;
  }
  m_count = count;
  StoreNames();
  m_master = master;
  std::vector<std::string> names;
  for (const std::string& main : m_mainNames) {
    for (int j = 0; j < count; ++j) {
      const std::string& own = static_cast<size_t>(j) < m_names.size() ? m_names[static_cast<size_t>(j)] : std::string();
      names.push_back(j + 1 == master && own.empty() ? main : main + "_" + own);
    }
  }
  m_names.swap(names);
  // Every pair is made: the names dialog that unticks pairs is not built yet.
  m_flags.assign(m_names.size(), 1);
  EndDialog(IDOK);
}
