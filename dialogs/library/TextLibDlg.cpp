// The text library dialog; see TextLibDlg.h.
#include "dialogs/library/TextLibDlg.h"

#include <cstring>

#include "base/Folders.h"
#include "dialogs/library/LibraryFolder.h"
#include "dialogs/library/CellEditors.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr const char* kRecordName = "11009";
constexpr int kTitle = 18131;
constexpr int kColumnHeading = 511;
constexpr int kColumnWidth = 179;
constexpr int kLibraryNameMode = 3;  // the name dialog's text library mode
constexpr DWORD kEditLabels = 0x200;

// The text cut to what an entry holds, never inside a double-byte character.
std::string FitEntry(const CString& text) {
  std::string s = text.GetString();
  if (s.size() <= static_cast<size_t>(CTextLibrary::kMaxTextLength)) return s;
  size_t end = 0;
  for (size_t i = 0; i < s.size();) {
    size_t step = static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
    if (i + step > static_cast<size_t>(CTextLibrary::kMaxTextLength)) break;
    i += step;
    end = i;
  }
  return s.substr(0, end);
}

}  // namespace

IMPLEMENT_DYNAMIC(CTextLibDlg, CDialog)

BEGIN_MESSAGE_MAP(CTextLibDlg, CDialog)
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
  ON_BN_CLICKED(CTextLibDlg::kNew, OnNew)
  ON_NOTIFY(NM_DBLCLK, CTextLibDlg::kList, OnEntryDblClk)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTextLibDlg::OnLButtonDown(UINT, CPoint) { m_list.SetFocus(); }

CTextLibDlg::CTextLibDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::string CTextLibDlg::LibraryPath(const std::string& name) const {
  return LibraryFilePath(name, g_folders.Path(CDataFolders::kText), ".czl");
}

BOOL CTextLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_tree.SubclassDlgItem(kTree, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTitle).GetString());
  SetDlgItemText(IDOK, AfxLoadText(905).GetString());
  SetDlgItemText(kTreeLabel, AfxLoadText(816).GetString());
  SetDlgItemText(kListLabel, AfxLoadText(526).GetString());
  SetDlgItemText(kNew, AfxLoadText(904).GetString());
  if (m_mode == kModePicker) GetDlgItem(kNew)->ShowWindow(SW_HIDE);

  FillLibraryTree(m_tree, g_folders.Path(CDataFolders::kText), ".czl");

  if (!m_record.Read(kRecordName)) m_record.Clear();
  m_current = m_record.Text(0, kPathField);
  if (!OpenFirstMatch(m_current) && !m_current.empty()) OpenLibrary(m_current);
  ShowEntries();
  return TRUE;
}

bool CTextLibDlg::OpenFirstMatch(const std::string& want) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  HTREEITEM child = selected ? m_tree.FindFileChild(selected, want.c_str()) : nullptr;
  if (!child) return false;
  CString path;
  m_tree.GetItemPath(child, path);
  m_tree.SelectItem(child);
  OpenLibrary(LibraryPath(path.GetString()));
  return true;
}

void CTextLibDlg::OpenLibrary(const std::string& path) {
  m_current = path;
  // A file that cannot be read shows an empty library: the last one's texts would
  // otherwise be stored into this file.
  if (m_library.Load(path.c_str()) != 0) m_library.Init();
}

void CTextLibDlg::ShowEntries() {
  m_list.DeleteAllItems();
  while (m_list.DeleteColumn(0)) {
  }
  m_list.ModifyStyle(0, kEditLabels);
  m_list.InsertColumn(0, AfxLoadText(kColumnHeading).GetString(), LVCFMT_LEFT, kColumnWidth);
  m_list.SetReadOnlyColumn(0, m_mode == kModePicker);
  if (m_current.empty()) return;
  const int rows = std::max<int>(kRows, m_library.GetTextCount());
  for (int i = 0; i < rows; ++i) {
    char text[CTextLibrary::kBlockSize] = {};
    m_library.GetText(i, text);
    m_list.InsertItem(i, text);
  }
}

void CTextLibDlg::StoreEntries() {
  if (m_current.empty()) return;
  m_list.SetFocus();  // ends an edit in progress, so its text is in the list
  m_library.Init();
  // Every row up to the last one with a text: an empty row in between stays an
  // empty entry rather than dropping the texts after it.
  int last = -1;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (!m_list.GetItemText(i, 0).IsEmpty()) last = i;
  }
  for (int i = 0; i <= last; ++i) {
    if (m_library.AddText(FitEntry(m_list.GetItemText(i, 0)).c_str()) != 0) break;  // the library is full
  }
  m_library.Save(m_current.c_str());
}

LRESULT CTextLibDlg::OnTreePath(WPARAM kind, LPARAM lParam) {
  if (m_mode == kModeCommand) StoreEntries();
  m_list.SetFocus();
  const std::string path = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (kind == kShellTreeFile) {
    OpenLibrary(LibraryPath(path));
  } else if (!OpenFirstMatch(m_current) && !OpenFirstMatch("")) {
    m_library.Init();
    m_current.clear();
  }
  ShowEntries();
  return 0;
}

void CTextLibDlg::OnNew() {
  StoreEntries();
  CLibraryNameDlg names(kLibraryNameMode, this);
  if (names.DoModal() != IDOK || names.m_name.empty()) return;
  m_current = LibraryPath(names.m_name);
  m_library.Init();
  m_library.Save(m_current.c_str());
  m_tree.Refresh();
  OpenFirstMatch(m_current);
  ShowEntries();
}

void CTextLibDlg::OnEntryDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_mode != kModePicker || m_target == nullptr) return;
  POINT p;
  ::GetCursorPos(&p);
  m_list.ScreenToClient(&p);
  int row = -1, column = -1;
  if (!m_list.HitTestCell(CPoint(p.x, p.y), &row, &column)) return;
  // The edit's positions are bytes on character boundaries: replacing the selection
  // (or inserting at the caret) leaves the caret just after the inserted text.
  m_target->ReplaceSel(m_list.GetItemText(row, column).GetString());
  m_target->SetFocus();
  OnOK();
}

void CTextLibDlg::OnOK() {
  if (m_mode == kModeCommand) StoreEntries();
  if (!m_current.empty()) {
    m_library.Save(m_current.c_str());
    m_record.SetText(0, kPathField, m_current.c_str());
  } else {
    m_record.SetText(0, kPathField, "");
  }
  m_record.SetExitFlag(kExitOk);
  m_record.Write(kRecordName);
  CDialog::OnOK();
}
