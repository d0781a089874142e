// The text table dialog; see TextTableDlg.h.
#include "dialogs/library/TextTableDlg.h"

#include <cmath>
#include <cstring>

#include "base/Folders.h"
#include "dialogs/library/LibraryFolder.h"
#include "base/UnitSetting.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace F = TextTableFile;
constexpr const char* kRecordName = "11010";
constexpr int kLibraryNameMode = 4;  // the name dialog's text table mode
// The list view style LVS_EDITLABELS, which lets the labels be edited in place.
constexpr DWORD kEditLabels = 0x200;
// A height whose magnitude is at most this marks no row.
constexpr float kNoHeight = 0.001f;
constexpr int kLengthText = 64;

struct Column {
  int heading;
  int width;
};
// In list column order, which ShowRows and StoreRows rely on: 0 the row's text, 1 its second text,
// 2 its height.
constexpr Column kColumns[] = {{526, 100}, {18151, 92}, {824, 80}};

struct Label {
  int id;
  int text;
};
constexpr Label kLabels[] = {{IDOK, 901},  {IDCANCEL, 902}, {1034, 817},  {405, 18142}, {321, 18143},
                             {322, 18144}, {406, 18145},    {323, 18146}, {324, 18147}, {404, 18148},
                             {1060, 18149}, {1061, 18150},  {1047, 904}};

// The block is plain bytes and a field may lie at any offset, so values are copied out rather than
// read through a cast pointer.
int32_t I32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float F32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

IMPLEMENT_DYNAMIC(CTextTableDlg, CDialog)

BEGIN_MESSAGE_MAP(CTextTableDlg, CDialog)
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
  ON_BN_CLICKED(CTextTableDlg::kNew, OnNew)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTextTableDlg::CTextTableDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::string CTextTableDlg::TablePath(const std::string& name) const {
  return LibraryFilePath(name, g_folders.Path(CDataFolders::kText), ".wzf");
}

BOOL CTextTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_tree.SubclassDlgItem(kTree, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(18141).GetString());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());

  FillLibraryTree(m_tree, g_folders.Path(CDataFolders::kText), ".wzf");

  if (!m_record.Read(kRecordName)) m_record.Clear();
  m_current = m_record.Text(TextTableSettings::kName, TextTableSettings::kNameRoom);
  // A recorded table that is not found under the selected tree item is forgotten, so the dialog
  // starts with no table open and an empty list.
  if (!OpenFirstMatch(m_current)) m_current.clear();
  ShowRows();
  return TRUE;
}

// Looks only under the selected tree item. On success it changes the selection and m_current but
// reads nothing; the caller has to call ShowRows to load the table.
bool CTextTableDlg::OpenFirstMatch(const std::string& want) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  HTREEITEM child = selected ? m_tree.FindFileChild(selected, want.c_str()) : nullptr;
  if (!child) return false;
  CString path;
  m_tree.GetItemPath(child, path);
  m_tree.SelectItem(child);
  m_current = TablePath(path.GetString());
  return true;
}

void CTextTableDlg::OpenTable(const std::string& path) { m_current = path; }

// Rebuilds the list and reloads the current file into the record's block. Edits that StoreRows has
// not written are overwritten by this, so it must run first when they are to be kept.
void CTextTableDlg::ShowRows() {
  m_list.DeleteAllItems();
  // Deletes the first column until none is left, so that repeated calls do not pile up columns.
  while (m_list.DeleteColumn(0)) {
  }
  m_list.ModifyStyle(0, kEditLabels);
  for (int c = 0; c < 3; ++c) {
    m_list.InsertColumn(c, AfxLoadText(kColumns[c].heading).GetString(), LVCFMT_LEFT, kColumns[c].width);
  }
  uint8_t* block = m_record.Data() + TextTableSettings::kFile;
  if (!m_current.empty()) {
    // A file that cannot be read leaves the block zeroed.
    if (m_table.ReadFile(m_current.c_str(), m_record.Data()) != 0) std::memset(block, 0, F::kSize);
    for (int i = 0; i < F::kRows; ++i) {
      const char* text = reinterpret_cast<const char*>(block + F::kText + i * F::kRowRoom);
      const bool shown = text[0] != 0;
      // Empty rows are inserted too, so a list row's index is always its index in the file. A row
      // without a first text shows neither its second text nor its height.
      m_list.InsertItem(i, shown ? text : "");
      if (shown) {
        m_list.SetItemText(i, 1, reinterpret_cast<const char*>(block + F::kSecond + i * F::kRowRoom));
        float height = F32(block + F::kHeight + i * 4);
        char shownHeight[kLengthText] = {};
        g_unitSetting.FormatDisplayLength(&height, shownHeight);
        m_list.SetItemText(i, 2, shownHeight);
      }
    }
  }
  // Only the value 1 selects the second radio; any other value falls back to the first. StoreRows
  // writes just 0 or 1.
  CheckRadioButton(kLeft, kCentred, I32(block + F::kAlign) == 1 ? kCentred : kLeft);
  CheckRadioButton(kByHeight, kByArea, I32(block + F::kLayout) == 1 ? kByArea : kByHeight);
  CheckDlgButton(kFrame, block[F::kFrame] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondFrame, block[F::kOutput] ? BST_CHECKED : BST_UNCHECKED);
  float gap = F32(block + F::kGap);
  char gapText[kLengthText] = {};
  g_unitSetting.FormatDisplayLength(&gap, gapText);
  SetDlgItemText(kSpacing, gapText);
}

// Copies the list and the controls into the record's block and writes the current file. With no
// table open it does nothing, not even to the record.
void CTextTableDlg::StoreRows() {
  if (m_current.empty()) return;
  m_list.SetFocus();  // ends an edit in progress
  uint8_t* block = m_record.Data() + TextTableSettings::kFile;
  for (int i = 0; i < F::kRows && i < m_list.GetItemCount(); ++i) {
    const CString first = m_list.GetItemText(i, 0), second = m_list.GetItemText(i, 1);
    PutRowText(first.GetString(), static_cast<size_t>(first.GetLength()), reinterpret_cast<char*>(block + F::kText + i * F::kRowRoom));
    PutRowText(second.GetString(), static_cast<size_t>(second.GetLength()), reinterpret_cast<char*>(block + F::kSecond + i * F::kRowRoom));
    const float height = g_unitSetting.ParseLength(m_list.GetItemText(i, 2).GetString());
    std::memcpy(block + F::kHeight + i * 4, &height, 4);
    // The sign does not matter: a height of -2 marks the row, 0.0005 does not.
    if (std::fabs(height) > kNoHeight) block[F::kInUse + i] = 1;  // never reset to 0
  }
  const int32_t align = IsDlgButtonChecked(kCentred) ? 1 : 0;
  const int32_t layout = IsDlgButtonChecked(kByArea) ? 1 : 0;
  std::memcpy(block + F::kAlign, &align, 4);
  std::memcpy(block + F::kLayout, &layout, 4);
  block[F::kFrame] = IsDlgButtonChecked(kFrame) ? 1 : 0;
  block[F::kOutput] = IsDlgButtonChecked(kSecondFrame) ? 1 : 0;
  // Clears the byte beside the flag, so that the pair holds nothing but the 0 or 1.
  block[F::kOutput + 1] = 0;
  CString gapText;
  GetDlgItemText(kSpacing, gapText);
  const float gap = g_unitSetting.ParseLength(gapText.GetString());
  std::memcpy(block + F::kGap, &gap, 4);
  m_table.WriteFile(m_current.c_str(), m_record.Data());
}

LRESULT CTextTableDlg::OnTreePath(WPARAM kind, LPARAM lParam) {
  m_list.SetFocus();
  const std::string path = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (kind == kShellTreeFile) {
    // The order matters: StoreRows writes to m_current, so after OpenTable the old rows would land
    // in the newly picked file.
    StoreRows();
    // For anything but a file, the current table is looked for under the selected item, then any
    // table there; if there is none, no table stays open.
    OpenTable(TablePath(path));
  } else if (!OpenFirstMatch(m_current) && !OpenFirstMatch("")) {
    m_current.clear();
  }
  ShowRows();
  return 0;
}

void CTextTableDlg::OnNew() {
  // Runs before the name is asked for, so the open table is written even if the name dialog is
  // cancelled.
  StoreRows();
  CLibraryNameDlg names(kLibraryNameMode, this);
  if (names.DoModal() != IDOK || names.m_name.empty()) return;
  m_current = TablePath(names.m_name);
  m_table.WriteFile(m_current.c_str(), m_record.Data());  // a copy of the table on screen
  m_tree.Refresh();
  // The result can be ignored: m_current already names the new file, so ShowRows reads it whether
  // or not the tree finds it.
  OpenFirstMatch(m_current);
  ShowRows();
}

// A click on the bare dialog moves the focus to the list, which ends an edit in progress.
void CTextTableDlg::OnLButtonDown(UINT, CPoint) { m_list.SetFocus(); }

void CTextTableDlg::OnOK() {
  StoreRows();
  if (!m_current.empty()) m_table.WriteFile(m_current.c_str(), m_record.Data());
  // With no table open this stores an empty name. Name and exit state must both be set before
  // Write.
  m_record.SetText(TextTableSettings::kName, TextTableSettings::kNameRoom, m_current.c_str());
  m_record.SetWord(TextTableSettings::kState, kExitOk);
  m_record.Write(kRecordName);
  CDialog::OnOK();
}

// Reading the record back undoes only the record. Table files already written by OnTreePath or
// OnNew stay as they are.
void CTextTableDlg::OnCancel() {
  // The last OK's path and table: what is on screen is dropped.
  if (!m_record.Read(kRecordName)) m_record.Clear();
  m_record.SetWord(TextTableSettings::kState, kExitCancel);
  m_record.Write(kRecordName);
  CDialog::OnCancel();
}
