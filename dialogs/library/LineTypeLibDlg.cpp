// The line-type library dialog; see LineTypeLibDlg.h.
#include "dialogs/library/LineTypeLibDlg.h"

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
  m_pages.folder = std::string(g_folders.Path(CDataFolders::kLine)) + (user ? "/UserDef" : "/SysDef");
  m_tree.Reset();
  FillLibraryTree(m_tree, m_pages.folder.c_str(), user ? ".lin" : ".ldf");
  m_pages.List(m_tree, m_tree.GetSelectedItem(), chosen, true);
  ShowPage(0);
  CheckRadioButton(kSystem, kUser, user ? kUser : kSystem);
  // The stored choice when it is one of this folder's files, else the first file.
  m_pages.chosen = m_pages.Lists(chosen) ? chosen : m_pages.First();
  MarkChosen();
}

void CLineTypeLibDlg::ShowPage(int page) {
  const bool user = User();
  m_pages.ShowPage(page, m_panes, kPanes,
                   user ? CLibraryPreviewPane::kUserLineType : CLibraryPreviewPane::kSystemLineStyle,
                   CLibraryPreviewPane::kOwnerLineTypeLibrary, *this, kFirstCaption,
                   [user](CLibraryPreviewPane& pane, const std::string& path) {
                     if (user) {
                       pane.m_userLineType.SetName(path.c_str());
                       pane.m_userLineType.Load();  // a file that cannot be read leaves the pane empty
                     } else {
                       pane.LoadContent();
                     }
                   },
                   m_scroll);
}

void CLineTypeLibDlg::ReadControls() {
  m_record.SetWord(R::kLibrary, IsDlgButtonChecked(kUser) ? 1 : 0);
  m_record.SetText(R::kPath, R::kPathRoom, m_pages.chosen.c_str());
}

void CLineTypeLibDlg::OnLibraryRadioId(UINT) {
  const std::string stored = m_record.Text(R::kPath, R::kPathRoom);
  ReadControls();
  LoadLibrary(stored);
}

void CLineTypeLibDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
  ShowPage(m_pages.Scrolled(code));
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
  m_pages.TakeTreePath(m_tree, kind, reinterpret_cast<const char*>(lParam));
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
