// The parts paste and margin dialogs; see PartsPasteDlg.h.
#include "dialogs/tool/PartsPasteDlg.h"

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextCommand = 1010;  // the parts paste command's menu text

struct Label {
  int id;
  int text;
};
constexpr Label kPasteLabels[] = {{1032, 18051}, {1033, 18052}, {2029, 18053}};
constexpr Label kMarginLabels[] = {{2322, 13005}, {2323, 811}, {2324, 812}, {2325, 509}, {2329, 510}};

}  // namespace

// ---- parts paste dialog

IMPLEMENT_DYNAMIC(CPartsPasteDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CPartsPasteDlg, CToolDialog)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
END_MESSAGE_MAP()

CPartsPasteDlg::CPartsPasteDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) {}

BOOL CPartsPasteDlg::OnInitDialog() {
  for (int i = 0; i < kCells; ++i) {
    m_cells[i].SubclassDlgItem(static_cast<UINT>(kFirstCell + i), this);
    m_cells[i].SetKind(CCurveCell::kPackage);
  }
  m_scroll.SubclassDlgItem(kScroll, this);
  m_tree.SubclassDlgItem(kTree, this);
  CToolDialog::OnInitDialog();
  // The caption is the command's menu text up to its first "(".
  std::string title = AfxLoadText(kTextCommand).GetString();
  if (const size_t cut = title.find('('); cut != std::string::npos) title.resize(cut);
  SetWindowText(title.c_str());
  for (const Label& l : kPasteLabels) TextOn(l.id, l.text);
  return TRUE;
}

void CPartsPasteDlg::Show() {
  const std::string stored = m_record.Text(kPath, kPathRoom);
  ListPbuFolder(stored, true);
  FillPage(0);
  CheckRadio(1032, 1033, m_record.Word(kOption) == 1 ? 1 : 0);
  CheckDlgButton(2029, m_record.Word(kSwitch) != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_pages.chosen = stored;
  MarkChosen();
}

void CPartsPasteDlg::ListPbuFolder(const std::string& select, bool focus) {
  m_pages.folder = g_folders.Path(CDataFolders::kPbu);
  m_tree.Reset();
  FillLibraryTree(m_tree, m_pages.folder.c_str(), ".pbu");
  m_pages.List(m_tree, m_tree.GetSelectedItem(), select, focus);
}

void CPartsPasteDlg::FillPage(int page) {
  // A package that is not on the list (past its end) leaves its cell empty and
  // unnamed, so no cell offers a file that is not there.
  m_pages.page = page;
  for (int i = 0; i < kCells; ++i) {
    CCurveCell& cell = m_cells[i];
    const std::string name = m_pages.Name(page, i, kCells);
    cell.SetKind(CCurveCell::kPackage);
    cell.SetName(name.empty() ? "" : (m_pages.folder + "/" + name).c_str());
    // A package that does not read shows an empty preview.
    cell.m_shapes.DeleteAll();
    if (!name.empty() && cell.m_shapes.Load(cell.GetName().c_str()) != 0) cell.m_shapes.DeleteAll();
    SetDlgItemText(kFirstLabel + i, name.substr(0, name.find('.')).c_str());
    if (cell.m_hWnd != nullptr) cell.Invalidate();
  }
  // Exactly twelve packages are one page: the bar offers no empty second page.
  m_pages.SetPages(kCells, m_scroll);
}

void CPartsPasteDlg::MarkChosen() {
  for (CCurveCell& cell : m_cells) {
    cell.SetSelected(!m_pages.chosen.empty() && cell.FilePath() == m_pages.chosen);
    if (cell.m_hWnd != nullptr) cell.Invalidate();
  }
}

void CPartsPasteDlg::MarkSelection(CCurveCell* cell) {
  for (CCurveCell& c : m_cells) {
    c.SetSelected(&c == cell);
    c.DrawSelectionFrame(&c == cell);
  }
}

void CPartsPasteDlg::SetChosenPath(const std::string& path) { m_pages.chosen = path; }

void CPartsPasteDlg::AcceptPath(const std::string& path) {
  m_pages.chosen = path;
  OnOK();
}

void CPartsPasteDlg::FileDeleted(const std::string& path) {
  // A choice of the package just deleted would hand the paste tool a file that is gone.
  if (m_pages.chosen == path) m_pages.chosen.clear();
  ListPbuFolder(m_pages.chosen, false);
  FillPage(0);
  MarkChosen();
}

LRESULT CPartsPasteDlg::OnTreePath(WPARAM kind, LPARAM path) {
  for (CCurveCell& cell : m_cells) {
    cell.SetName("");
    cell.m_shapes.DeleteAll();
  }
  const std::string previous = m_pages.chosen;
  m_pages.TakeTreePath(m_tree, kind, reinterpret_cast<const char*>(path));
  FillPage(0);
  // A folder without packages chooses none; the previous choice stays.
  if (m_pages.chosen.empty()) m_pages.chosen = previous;
  MarkChosen();
  return 0;
}

void CPartsPasteDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
  FillPage(m_pages.Scrolled(code));
  MarkChosen();
}

void CPartsPasteDlg::ReadControls() {
  m_record.SetWord(kOption, static_cast<int16_t>(CheckedRadio(1032, 1033) == 1 ? 1 : 0));
  m_record.SetWord(kSwitch, IsDlgButtonChecked(2029) != 0 ? 1 : 0);
  m_record.SetText(kPath, kPathRoom, m_pages.chosen.c_str());
}

// ---- margin dialog

IMPLEMENT_DYNAMIC(CMarginDlg, CToolDialog)

CMarginDlg::CMarginDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) {}

void CMarginDlg::SetDefaults() {
  for (size_t at : {kTop, kBottom, kLeft, kRight}) m_record.SetFloat(at, 1.0f);
}

void CMarginDlg::Show() {
  for (const Label& l : kMarginLabels) TextOn(l.id, l.text);
  ShowLength(1008, m_record.Float(kTop));
  ShowLength(1009, m_record.Float(kBottom));
  ShowLength(1010, m_record.Float(kLeft));
  ShowLength(1011, m_record.Float(kRight));
}

void CMarginDlg::ReadControls() {
  m_record.SetFloat(kTop, ReadLength(1008));
  m_record.SetFloat(kBottom, ReadLength(1009));
  m_record.SetFloat(kLeft, ReadLength(1010));
  m_record.SetFloat(kRight, ReadLength(1011));
}
