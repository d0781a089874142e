// The line-type library dialog; see LineTypeLibDlg.h.
#include "dialogs/library/LineTypeLibDlg.h"

#include <algorithm>

#include "base/Folders.h"
#include "dialogs/library/LibraryFolder.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = LineTypeLibRecord;
constexpr int kTitle = 18221;

struct Label {
  int id;
  int text;
};
constexpr Label kLabels[] = {{1032, 18222}, {1033, 18223}, {IDOK, 901}, {IDCANCEL, 902}};

}  // namespace

IMPLEMENT_DYNAMIC(CLineTypeLibDlg, CDialog)

BEGIN_MESSAGE_MAP(CLineTypeLibDlg, CDialog)
  ON_COMMAND_RANGE(CLineTypeLibDlg::kSystem, CLineTypeLibDlg::kUser, OnLibraryRadioId)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
END_MESSAGE_MAP()

CLineTypeLibDlg::CLineTypeLibDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLineTypeLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kPanes; ++i) m_panes[i].SubclassDlgItem(static_cast<UINT>(kFirstPane + i), this);
  m_scroll.SubclassDlgItem(kScroll, this);
  m_tree.SubclassDlgItem(kTree, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTitle).GetString());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());

  if (!m_record.Read("11108")) m_record.Clear();
  // A library word of neither kind is the system library's.
  if (m_record.Word(R::kLibrary) != 1) m_record.SetWord(R::kLibrary, 0);
  GetDlgItem(kSystem)->ShowWindow(SW_SHOW);
  GetDlgItem(kUser)->ShowWindow(SW_SHOW);
  LoadLibrary(m_record.Text(R::kPath, R::kPathRoom));
  return TRUE;
}

void CLineTypeLibDlg::LoadLibrary(const std::string& chosen) {
  const bool user = User();
  m_folder = std::string(g_folders.Path(CDataFolders::kLine)) + (user ? "/UserDef" : "/SysDef");
  m_tree.Reset();
  FillLibraryTree(m_tree, m_folder.c_str(), user ? ".lin" : ".ldf");
  ListFiles(m_tree.GetSelectedItem(), chosen);
  ShowPage(0);
  CheckRadioButton(kSystem, kUser, user ? kUser : kSystem);
  // The stored choice when it is one of this folder's files, else the first file.
  const bool listed = !chosen.empty() && std::any_of(m_files.begin(), m_files.end(), [&](const std::string& f) {
    return m_folder + "/" + f == chosen;
  });
  m_chosen = listed ? chosen : (m_files.empty() ? std::string() : m_folder + "/" + m_files.front());
  MarkChosen();
}

void CLineTypeLibDlg::ListFiles(HTREEITEM parent, const std::string& chosen) {
  m_files.clear();
  if (!parent) return;
  for (HTREEITEM child : m_tree.GetFileChildren(parent)) {
    CString path;
    m_tree.GetItemPath(child, path);
    std::string p = path.GetString();
    m_files.push_back(p.substr(p.find_last_of("/\\") + 1));
    if (p == chosen) {
      m_tree.SetFocus();
      m_tree.SelectItem(child);
    }
  }
}

void CLineTypeLibDlg::ShowPage(int page) {
  const bool user = User();
  m_page = page;
  for (int i = 0; i < kPanes; ++i) {
    CLibraryPreviewPane& pane = m_panes[i];
    pane.SetKind(user ? CLibraryPreviewPane::kUserLineType : CLibraryPreviewPane::kSystemLineStyle);
    pane.SetOwnerKind(CLibraryPreviewPane::kOwnerLineTypeLibrary);
    pane.ClearContent();
    const size_t at = static_cast<size_t>(page * kPanes + i);
    const std::string name = at < m_files.size() ? m_files[at] : std::string();
    const std::string path = name.empty() ? std::string() : m_folder + "/" + name;
    pane.SetPath(path.c_str());
    if (!name.empty()) {
      if (user) {
        pane.m_userLineType.SetName(path.c_str());
        pane.m_userLineType.Load();  // a file that cannot be read leaves the pane empty
      } else {
        pane.LoadContent();
      }
    }
    // An empty slot has no caption: it would name a file that is not there.
    SetDlgItemText(kFirstCaption + i, name.substr(0, name.find('.')).c_str());
    pane.Invalidate();
  }
  // Pages of twelve: exactly twelve files make one page, not one and an empty one.
  m_lastPage = m_files.empty() ? 0 : static_cast<int>((m_files.size() - 1) / kPanes);
  m_scroll.SetScrollRange(0, m_lastPage);
  m_scroll.SetScrollPos(m_page);
}

void CLineTypeLibDlg::MarkChosen() {
  for (CLibraryPreviewPane& pane : m_panes) {
    pane.SetSelected(!m_chosen.empty() && m_chosen == pane.GetPath().GetString() ? 1 : 0);
    pane.Invalidate();
  }
}

void CLineTypeLibDlg::ReadControls() {
  m_record.SetWord(R::kLibrary, IsDlgButtonChecked(kUser) ? 1 : 0);
  m_record.SetText(R::kPath, R::kPathRoom, m_chosen.c_str());
}

void CLineTypeLibDlg::OnLibraryRadioId(UINT) {
  const std::string stored = m_record.Text(R::kPath, R::kPathRoom);
  ReadControls();
  LoadLibrary(stored);
}

void CLineTypeLibDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
  int page = m_page;
  if (code == SB_LINELEFT || code == SB_PAGELEFT) page = std::max(0, page - 1);
  else if (code == SB_LINERIGHT || code == SB_PAGERIGHT) page = std::min(m_lastPage, page + 1);
  ShowPage(page);
  // The chosen file stays chosen: its frame is on it again when its page shows.
  MarkChosen();
}

void CLineTypeLibDlg::SelectPane(CLibraryPreviewPane* pane) {
  for (CLibraryPreviewPane& p : m_panes) {
    p.SetSelected(&p == pane ? 1 : 0);
    p.Invalidate();
  }
}

LRESULT CLineTypeLibDlg::OnTreePath(WPARAM kind, LPARAM lParam) {
  const std::string path = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (kind == kShellTreeFile) {
    m_chosen = path;
    const size_t slash = path.find_last_of("/\\");
    m_folder = path.substr(0, slash);
    m_files.assign(1, path.substr(slash + 1));
  } else {
    m_folder = path;
    while (m_folder.size() > 1 && (m_folder.back() == '/' || m_folder.back() == '\\')) m_folder.pop_back();
    ListFiles(m_tree.GetSelectedItem(), std::string());
    m_chosen = m_files.empty() ? std::string() : m_folder + "/" + m_files.front();
  }
  ShowPage(0);
  MarkChosen();
  return 0;
}

void CLineTypeLibDlg::OnOK() {
  ReadControls();
  m_record.SetWord(R::kResult, kExitOk);
  if (m_mode == kModeCommand) m_record.Write("11108");
  EndDialog(IDOK);
}

void CLineTypeLibDlg::OnCancel() {
  m_record.SetWord(R::kResult, kExitCancel);
  if (m_mode == kModeCommand) m_record.Write("11108");
  EndDialog(IDCANCEL);
}
