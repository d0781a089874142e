// The size table editor; see SizeTableDlg.h.
#include "dialogs/size/SizeTableDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "dialogs/size/GridScroll.h"
#include "dialogs/size/SizeNameLibDlg.h"
#include "dialogs/size/SubSizeDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace {

constexpr int kClientWidth = 826, kClientHeight = 488;
constexpr int kLeft = 188;   // first size column
constexpr int kTop = 42;     // first measure row
// The cells run from x 188 to 808 and from y 42 to 442: ten columns of 62 and twenty rows of 20.
// CreateGrid and the mouse handlers repeat these bounds as plain numbers, so they have to change
// together.
constexpr int kCellW = 62, kCellH = 20;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kGreyText = RGB(0x96, 0x96, 0x96);
constexpr COLORREF kSelected = RGB(0x00, 0x70, 0xB4);
// The buttons along the bottom: command, text.
constexpr int kButtonTexts[9] = {20074, 20088, 914, 915, 930, 929, 933, 913, 20071};
// Text numbers of the view list's first two items (all sizes, main sizes).
constexpr int kAllSizesText = 20993, kMainSizesText = 20994;

std::string FormatLength(float value) {
  char text[64] = {};
  g_unitSetting.FormatDisplayLength(&value, text);
  return text;
}

std::string Text(int number) { return AfxLoadText(number).GetString(); }

// Right and bottom are outside, so neighbouring areas do not overlap: x 188 belongs to the size
// columns, not to the column left of them.
bool In(CPoint p, int l, int t, int r, int b) { return p.x >= l && p.x < r && p.y >= t && p.y < b; }

}  // namespace

// ---- the dialog

IMPLEMENT_DYNAMIC(CSizeTableDlg, CDialog)

BEGIN_MESSAGE_MAP(CSizeTableDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(36865, 36874, OnSizeCommand)
  ON_BN_CLICKED(32768, OnImportText)
  ON_BN_CLICKED(32769, OnExportText)
  ON_BN_CLICKED(32775, OnPrintTable)
  ON_BN_CLICKED(32770, OnOpenSizeFile)
  ON_BN_CLICKED(32771, OnSaveSizeFile)
  ON_BN_CLICKED(32772, OnGradeByStep)
  ON_BN_CLICKED(32773, OnGradeByOffset)
  ON_BN_CLICKED(32776, OnSubSizes)
  ON_BN_CLICKED(32777, OnNewTable)
  ON_MESSAGE(WM_USER + 90, OnViewChange)
  ON_MESSAGE(WM_USER + 97, OnCellKey)
  ON_MESSAGE(WM_USER + 99, OnCellEnter)
  ON_BN_CLICKED(32774, OnShowNameLibrary)
  ON_MESSAGE(WM_USER + 101, OnLibraryNames)
  ON_MESSAGE(WM_USER + 102, OnSendMeasureNames)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_USER + 98, OnCellContextMenu)
  ON_MESSAGE(WM_USER + 1004, OnSetSizeColor)
END_MESSAGE_MAP()

CSizeTableDlg::CSizeTableDlg(CWnd* parent) : CDialog(IDD, parent) {}
// Defined here, where CSizeNameLibDlg is a complete type, because destroying m_library needs it.
CSizeTableDlg::~CSizeTableDlg() = default;

std::string CSizeTableDlg::LastTablePath() {
  char path[256] = {};
  BuildFilePath("$$sizetable", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

void CSizeTableDlg::LoadLastSizeTable() {
  // The first run has no last table: start empty without a message.
  const std::string path = LastTablePath();
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    ReadSizeFile(path.c_str(), m_model.data);
  } else {
    m_model.AppendMeasures(kShownMeasureRows);
  }
}

void CSizeTableDlg::SaveLastSizeTable() { WriteSizeFile(LastTablePath().c_str(), m_model.data); }

BOOL CSizeTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls have to exist first: the calls below fill the view list, set the scroll bars and
  // tick the boxes.
  CreateGrid();
  CenterWindow();
  // In the other modes the model is taken as it stands when the dialog opens.
  if (m_patternMode == 0) LoadLastSizeTable();
  // Sub sizes: the grading table of kind 1 stays as the pattern has it (the editor
  // keeps it one row per size record).
  ShowSubSizeControls();
  m_firstMeasure = m_firstSize = 0;
  SetScrollRanges();
  RefreshGrid();
  m_library = std::make_unique<CSizeNameLibDlg>();
  // A panel that could not be made leaves m_library null, which the library handlers test before
  // they use it.
  if (!m_library->CreatePanel(this)) m_library.reset();
  CenterWindow();
  return TRUE;
}

void CSizeTableDlg::OnDestroy() {
  // The library goes with the editor and keeps its list for the next time.
  if (m_library != nullptr && m_library->m_hWnd != nullptr) m_library->DestroyWindow();
  CDialog::OnDestroy();
}

void CSizeTableDlg::OnShowNameLibrary() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  if (m_library != nullptr) m_library->ShowWindow(SW_SHOWNORMAL);
}

LRESULT CSizeTableDlg::OnLibraryNames(WPARAM entry, LPARAM) {
  if (m_library == nullptr) return 0;
  // The measure being named takes the first name; otherwise the first unnamed one.
  const int target = m_editKind == 2 || m_editKind == 3 ? m_editIndex + m_firstMeasure + 1
                                                        : m_model.FirstUnnamedMeasure();
  if (EndCellEdit() == 1) return 0;
  StoreGrid();
  std::vector<std::pair<std::string, std::string>> names;
  for (int e = 0; e < m_library->GetCount(); ++e) {
    // Entry 5 means list position 4 alone; 0 means all selected positions.
    if (entry != 0 ? e != static_cast<int>(entry) - 1 : !m_library->IsSelected(e)) continue;
    std::string name, second;
    if (m_library->GetEntry(e, &name, &second) && !name.empty()) names.emplace_back(name, second);
  }
  std::vector<int> refused;
  m_model.PlaceLibraryNames(target, names, &refused);
  // The model only collects text numbers; the messages come after the names have been placed.
  for (int text : refused) AfxMessageBox(Text(text).c_str(), MB_OK);
  // A double click inserts one entry and leaves the panel's selection alone.
  if (entry == 0) m_library->ClearSelection();
  SetScrollRanges();
  RefreshGrid();
  return 0;
}

LRESULT CSizeTableDlg::OnSendMeasureNames(WPARAM, LPARAM) {
  if (m_library == nullptr) return 0;
  std::vector<std::string> labels;
  // Measures are the columns of the table and count from 1; those without a label are not sent.
  for (int c = 1; c <= m_model.MeasureCount(); ++c) {
    const std::string label = ColumnLabelText(m_model.data.table, c);
    if (!label.empty()) labels.push_back(CutGbk(label, 44));
  }
  m_library->AddNames(labels);
  return 0;
}

void CSizeTableDlg::CreateGrid() {
  // A client area of 826 x 488, whatever the frame takes.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Window minus client is what the frame takes: a window of 840 with a client of 824 has 16 of
  // frame, so the new width is 842.
  MoveWindow(0, 0, kClientWidth + window.Width() - client.Width(), kClientHeight + window.Height() - client.Height());
  SetWindowText(Text(504).c_str());
  for (int k = 0; k < 3; ++k)
    m_corner[k].Create("", WS_CHILD | WS_VISIBLE, CRect(2 + 62 * k, 2, 64 + 62 * k, 22), this, kCorner + k);
  m_viewList.Create(WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(2, 2, 126, 102), this, kViewList);
  m_option.Create(Text(20071).c_str(), WS_CHILD | BS_AUTOCHECKBOX, CRect(126, 2, 188, 22), this, kOption);
  // Each box starts 30 to the right of its column's edge; the 30 before it are the selection cell
  // that OnPaint draws and OnLButtonDown toggles.
  for (int j = 0; j < kColumns; ++j)
    m_shown[j].Create("", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(218 + 62 * j, 2, 250 + 62 * j, 22), this,
                      kFirstShownBox + static_cast<UINT>(j));
  // What a tick means, on each box.
  if (m_tips.Create(this))
    for (int j = 0; j < kColumns; ++j) m_tips.AddTool(&m_shown[j], Text(kTickTipText).c_str());
  m_hbar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(188, 442, 808, 458), this, kHorzBar);
  m_vbar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(808, 42, 824, 442), this, kVertBar);
  m_hbar.SetScrollRange(0, 0);
  m_vbar.SetScrollRange(0, 0);
  m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER, CRect(0, 0, 0, 0), this, kEditor);
  m_edit.EnableWindow(FALSE);
  // Button k gets the id kFromText + k, so kButtonTexts has to keep the order of the command ids.
  for (int k = 0; k < 9; ++k) {
    m_buttons[k].Create(Text(kButtonTexts[k]).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        CRect(126 + 62 * k, 462, 188 + 62 * k, 482), this, kFromText + static_cast<UINT>(k));
  }
  if (m_patternMode == 0)
    m_buttons[9].Create(Text(909).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(64, 462, 126, 482), this,
                        kNewTable);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    ok->MoveWindow(684, 462, 62, 20);
    ok->SetWindowText(Text(901).c_str());
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
    cancel->MoveWindow(746, 462, 62, 20);
    cancel->SetWindowText(Text(902).c_str());
  }
  SetDialogFont(this, m_font, 12);
  m_editKind = m_editIndex = 0;
}

void CSizeTableDlg::FillViewList() {
  // The chosen item is kept by its position, because the names may have changed. GetCurSel gives
  // -1 for an empty list, which becomes item 0.
  const int selected = m_viewList.GetCurSel();
  m_viewList.ResetContent();
  m_viewList.AddString(Text(kAllSizesText).c_str());
  m_viewList.AddString(Text(kMainSizesText).c_str());
  // The item number doubles as viewMode: 0 all sizes, 1 main sizes, and from 2 on one main size
  // with its sub sizes. The third main size is item 4.
  for (int m : m_model.MainSizes()) m_viewList.AddString(m_model.SizeName(m).c_str());
  m_viewList.SetCurSel(selected >= 0 ? selected : 0);
}

void CSizeTableDlg::ShowSubSizeControls() {
  const bool sub = m_model.data.subSizeCount > 0;
  if (sub) {
    FillViewList();
    m_viewList.SetCurSel(0);
  } else {
    m_viewList.ResetContent();
  }
  // Has to agree with item 0 selected above, since RecordAt finds the records through the view.
  m_model.viewMode = 0;
  m_viewList.ShowWindow(sub ? SW_SHOW : SW_HIDE);
  m_option.ShowWindow(sub ? SW_SHOW : SW_HIDE);
  m_option.EnableWindow(sub);
  // The corner fields lie in the same place as the view list and the option box, so one set is
  // hidden while the other shows.
  for (CStatic& c : m_corner) c.ShowWindow(sub ? SW_HIDE : SW_SHOW);
}

void CSizeTableDlg::SetScrollRanges() {
  // With 25 measures and twenty rows the first measure can go up to 5. When everything fits the
  // limit is 0 and the bar has no travel.
  m_maxFirstMeasure = std::max(m_model.MeasureCount() - kRows, 0);
  m_maxFirstSize = std::max(ViewCount() - kColumns, 0);
  // After a delete or a change of view the old position may lie past the end; it is pulled back
  // before the cells are read from it.
  m_firstMeasure = std::min(m_firstMeasure, m_maxFirstMeasure);
  m_firstSize = std::min(m_firstSize, m_maxFirstSize);
  m_hbar.SetScrollRange(0, m_maxFirstSize);
  m_vbar.SetScrollRange(0, m_maxFirstMeasure);
  m_hbar.SetScrollPos(m_firstSize);
  m_vbar.SetScrollPos(m_firstMeasure);
}

// Turns a screen column into a record index through the current view, or -1 for a column past the
// last size. Selection and colours are kept by record index, so they hold while the grid scrolls.
int CSizeTableDlg::RecordAt(int column) const {
  const std::vector<int> view = m_model.ViewList();
  const int p = m_firstSize + column;
  return p >= 0 && p < static_cast<int>(view.size()) ? view[static_cast<size_t>(p)] : -1;
}

// ---- data to cells and back

namespace {
// Setting both marks the cell as unchanged; StoreGrid writes back only the texts that differ from
// what was shown.
void Show(std::string& text, std::string& shown, const std::string& value) { text = shown = value; }
}  // namespace

// Fills every visible cell from the model and so discards typed text that has not been stored.
// Handlers call EndCellEdit and StoreGrid before they come here.
void CSizeTableDlg::RefreshGrid() {
  const CSizeTableModel& m = m_model;
  const int n = m.data.subSizeCount;
  const int current = m.RecordOfId(m.data.currentSizeId);
  for (int j = 0; j < kColumns; ++j) {
    Cell& name = m_sizeNames[j];
    const int r = RecordAt(j);
    if (r < 0) {
      Show(name.text, name.shown, "");
      name.hasBack = name.grey = name.frame = false;
      m_shown[j].SetCheck(BST_UNCHECKED);
      m_shown[j].EnableWindow(TRUE);
      m_selection[j].selected = false;
      continue;
    }
    const CSizeRecord& rec = m.data.records[static_cast<size_t>(r)];
    Show(name.text, name.shown, m.SizeName(r));
    // The colour list may be shorter than the records; a size without a colour gets the plain
    // face.
    name.hasBack = static_cast<size_t>(r) < m.data.colours.size();
    name.back = name.hasBack ? m.data.colours[static_cast<size_t>(r)] : kFace;
    // In the two table views the current size is marked, in the view of one main size the master
    // sub size.
    const bool marked = m.viewMode <= 1 ? r == current : rec.subSizeNumber == m.data.masterSubSize;
    name.grey = name.frame = marked;
    m_shown[j].SetCheck(rec.shown == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Without sub sizes the current size has to stay shown: its box is ticked and locked, and
    // StoreGrid reads that tick back as 1.
    const bool locked = m.viewMode <= 1 && r == current && n == 0;
    if (locked) m_shown[j].SetCheck(BST_CHECKED);
    m_shown[j].EnableWindow(!locked);
    m_selection[j].selected = m.selection.count(r) != 0;
  }
  const int measures = m.MeasureCount();
  for (int i = 0; i < kRows; ++i) {
    const int mi = m_firstMeasure + i;
    if (mi >= measures) {
      Show(m_names[i].text, m_names[i].shown, "");
      Show(m_seconds[i].text, m_seconds[i].shown, "");
      Show(m_extras[i].text, m_extras[i].shown, "");
      for (Cell& c : m_values[i]) Show(c.text, c.shown, "");
      continue;
    }
    const std::string label = ColumnLabelText(m.data.table, mi + 1);
    const size_t lf = label.find('\n');
    Show(m_names[i].text, m_names[i].shown, label.substr(0, lf));
    Show(m_seconds[i].text, m_seconds[i].shown, lf == std::string::npos ? "" : label.substr(lf + 1));
    // Keyed by the measure's position from 0. A missing key is an empty cell, which is not the
    // same as a step of 0.
    const auto step = m.extras.find(mi);
    Show(m_extras[i].text, m_extras[i].shown, step != m.extras.end() ? FormatLength(step->second) : "");
    for (int j = 0; j < kColumns; ++j) {
      const int r = RecordAt(j);
      // The table lies the other way round from the screen: sizes are its rows and measures its
      // columns, both counted from 1.
      Show(m_values[i][j].text, m_values[i][j].shown, r < 0 ? "" : FormatLength(m.data.table.GetCell(r + 1, mi + 1)));
    }
  }
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Works through the same m_firstSize, m_firstMeasure and viewMode that RefreshGrid used. Changing
// one of them before this call would write the cells to other sizes or measures, so handlers store
// first and scroll afterwards.
void CSizeTableDlg::StoreGrid() {
  CSizeTableModel& m = m_model;
  for (int j = 0; j < kColumns; ++j) {
    const int r = RecordAt(j);
    // Columns past the last size have no record to write to. A name typed there gets one in
    // EndCellEdit first.
    if (r < 0) continue;
    const Cell& name = m_sizeNames[j];
    if (name.text != name.shown)
      m.data.table.SetRowLabel(r + 1, static_cast<int>(name.text.size()), name.text.empty() ? nullptr : name.text.c_str());
    // The ticks have no shown copy to compare with, so they are written on each pass; a box whose
    // window does not exist yet is skipped.
    if (m_shown[j].m_hWnd != nullptr) m.data.records[static_cast<size_t>(r)].shown = m_shown[j].GetCheck() == BST_CHECKED ? 1 : 0;
  }
  const int measures = m.MeasureCount();
  bool refused = false;  // one box for a pass
  for (int i = 0; i < kRows; ++i) {
    const int mi = m_firstMeasure + i;
    if (mi >= measures) continue;
    // Only what was typed is stored: a length shown rounded to the display unit is not
    // written back over the exact one, and an unchanged label keeps its form.
    if (m_names[i].text != m_names[i].shown || m_seconds[i].text != m_seconds[i].shown) {
      // Both halves are written together, so a change to the code alone keeps the name in the
      // label.
      const std::string label = m_names[i].text + "\n" + m_seconds[i].text;
      m.data.table.SetColumnLabel(mi + 1, static_cast<int>(label.size()), label.c_str());
    }
    if (m_extras[i].text != m_extras[i].shown) {
      // Emptying the cell removes the step instead of storing 0.
      if (m_extras[i].text.empty()) m.extras.erase(mi);
      else m.extras[mi] = g_unitSetting.ParseLength(m_extras[i].text.c_str());
    }
    for (int j = 0; j < kColumns; ++j) {
      const int r = RecordAt(j);
      Cell& c = m_values[i][j];
      if (r < 0 || c.text == c.shown) continue;
      // An emptied value cell skips the parsing below and is stored as this 0.
      float cm = 0;
      // A text that is no length as a whole ("12,5" is not 12) is refused, naming
      // the measure and the size; the cell shows its value again.
      if (!c.text.empty() && !ParseWholeLength(g_unitSetting, c.text.c_str(), &cm)) {
        if (!refused) {
          char message[512];
          std::snprintf(message, sizeof message, "Measure %.64s of size %.64s: \"%.64s\" is no length.",
                        m_names[i].text.c_str(), m_sizeNames[j].text.c_str(), c.text.c_str());
          AfxMessageBox(message, MB_OK | MB_ICONWARNING);
          refused = true;
        }
        // Back to the shown text, so the next pass sees no change and does not complain again.
        c.text = c.shown;
        continue;
      }
      m.data.table.SetCell(r + 1, mi + 1, cm);
    }
  }
  // What is stored is what the cells show now.
  for (Cell* row : {m_sizeNames, m_names, m_seconds, m_extras})
    for (int k = 0; k < (row == m_sizeNames ? kColumns : kRows); ++k) row[k].shown = row[k].text;
  for (auto& row : m_values)
    for (Cell& c : row) c.shown = c.text;
}

// m_editKind picks the group: 1 size name, 2 measure name, 3 its second part, 4 value, 5 step.
// m_editIndex is a screen column or row, so it must be read before the grid scrolls. When nothing
// fits, the result is null and rect stays as it was.
CSizeTableDlg::Cell* CSizeTableDlg::EditedCell(CRect* rect) {
  const int i = m_editIndex;
  switch (m_editKind) {
    case 1:
      if (i < 0 || i >= kColumns) return nullptr;
      *rect = CRect(kLeft + kCellW * i, 22, kLeft + kCellW * (i + 1), kTop);
      return &m_sizeNames[i];
    case 2:
    case 3:
    case 5:
      if (i < 0 || i >= kRows) return nullptr;
      {
        const int x = m_editKind == 2 ? 2 : m_editKind == 3 ? 64 : 126;
        *rect = CRect(x, kTop + kCellH * i, x + 62, kTop + kCellH * (i + 1));
        return m_editKind == 2 ? &m_names[i] : m_editKind == 3 ? &m_seconds[i] : &m_extras[i];
      }
    case 4: {
      // A value cell packs both places into one number: index 37 is row 3, column 7, with its left
      // edge at 188 + 62 * 7 = 622 and its top at 42 + 20 * 3 = 102.
      const int row = i / 10, column = i % 10;
      if (row < 0 || row >= kRows) return nullptr;
      *rect = CRect(kLeft + kCellW * column, kTop + kCellH * row, kLeft + kCellW * (column + 1), kTop + kCellH * (row + 1));
      return &m_values[row][column];
    }
    default: return nullptr;
  }
}

// SetEdit comes first, as it names the cell. The editor takes over the cell's text, so the grid
// has to be refreshed before this call and not after it.
void CSizeTableDlg::BeginCellEdit() {
  CRect r;
  Cell* cell = EditedCell(&r);
  if (cell == nullptr) return;
  m_edit.MoveWindow(&r);
  m_edit.EnableWindow(TRUE);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.SetWindowText(cell->text.c_str());
  m_edit.SetSel(0, static_cast<int>(cell->text.size()));
  m_edit.SetFocus();
}

// Returns 0 when the edit is ended or none was open, and 1 when a measure name or code is already
// used. On 1 the editor stays open with the typed text, and the caller has to stop before it
// stores, scrolls or opens another cell.
int CSizeTableDlg::EndCellEdit() {
  if (m_editKind == 0) return 0;
  CString typed;
  m_edit.GetWindowText(typed);
  // A line feed would split a measure label: pasted line breaks are dropped.
  std::string text = typed.GetString();
  std::erase_if(text, [](char ch) { return ch == '\r' || ch == '\n'; });
  // The measure's number from 1, which has a meaning for kinds 2 and 3 only.
  const int column = m_firstMeasure + m_editIndex + 1;
  if ((m_editKind == 2 && m_model.IsMeasureNameUsed(column, 0, text)) ||
      (m_editKind == 3 && m_model.IsMeasureNameUsed(column, 1, text))) {
    AfxMessageBox(Text(m_editKind == 2 ? 20086 : 20087).c_str(), MB_OK);
    return 1;
  }
  if (m_editKind == 1 && m_firstSize + m_editIndex >= ViewCount() && !text.empty()) {
    // A name typed past the last size: a new size, with that name.
    m_model.AppendSize();
    if (m_model.data.subSizeCount > 0) FillViewList();
    SetScrollRanges();
    // Done before the typed name goes into the cell, because the refresh clears it. The new record
    // has to exist by then too, or StoreGrid would find none for this column and skip the name.
    RefreshGrid();
  }
  CRect r;
  if (Cell* cell = EditedCell(&r)) cell->text = text;
  // A text that is no length does not lead to 1: StoreGrid restores the old value and the edit
  // still ends.
  StoreGrid();
  m_edit.EnableWindow(FALSE);
  m_edit.MoveWindow(0, 0, 0, 0);
  // The renamed size may be a main size, whose name stands in the view list.
  if (m_editKind == 1 && m_model.data.subSizeCount > 0) FillViewList();
  // Cleared last, since EditedCell and the tests above still depend on it.
  m_editKind = 0;
  return 0;
}

// ---- drawing

BOOL CSizeTableDlg::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return TRUE;  // the paint fills everything
}

void CSizeTableDlg::DrawCell(CDC& dc, const CRect& r, const Cell& c) {
  // Selection goes before the cell's own colour, and that before the plain face.
  dc.FillSolidRect(&r, c.selected ? kSelected : c.hasBack ? c.back : kFace);
  dc.Draw3dRect(&r, RGB(160, 160, 160), RGB(255, 255, 255));
  if (c.frame) {
    CRect inner = r;
    inner.DeflateRect(2, 2);
    dc.Draw3dRect(&inner, kGreyText, kGreyText);
  }
  dc.SetTextColor(c.grey ? kGreyText : RGB(0, 0, 0));
  CRect t = r;
  dc.DrawText(c.text.c_str(), static_cast<int>(c.text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CSizeTableDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kFace);
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  const int headers[3] = {20072, 506, 930};
  for (int k = 0; k < 3; ++k) {
    Cell h;
    h.text = Text(headers[k]);
    DrawCell(dc, CRect(2 + 62 * k, 22, 64 + 62 * k, 42), h);
  }
  for (int j = 0; j < kColumns; ++j) {
    // Only the left 30 of the top strip are painted as the selection cell; the tick box is a
    // window of its own beside it.
    DrawCell(dc, CRect(kLeft + kCellW * j, 2, kLeft + kCellW * j + 30, 22), m_selection[j]);
    DrawCell(dc, CRect(kLeft + kCellW * j, 22, kLeft + kCellW * (j + 1), kTop), m_sizeNames[j]);
  }
  for (int i = 0; i < kRows; ++i) {
    const int y = kTop + kCellH * i;
    DrawCell(dc, CRect(2, y, 64, y + kCellH), m_names[i]);
    DrawCell(dc, CRect(64, y, 126, y + kCellH), m_seconds[i]);
    DrawCell(dc, CRect(126, y, 188, y + kCellH), m_extras[i]);
    for (int j = 0; j < kColumns; ++j)
      DrawCell(dc, CRect(kLeft + kCellW * j, y, kLeft + kCellW * (j + 1), y + kCellH), m_values[i][j]);
  }
  dc.SelectObject(oldFont);
}

// ---- mouse and scrolling

void CSizeTableDlg::OnLButtonDown(UINT flags, CPoint p) {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  RefreshGrid();
  // Counted after EndCellEdit, which may have added a size.
  const int views = ViewCount();
  if (In(p, 188, 2, 808, 22)) {
    const int c = (p.x - kLeft) / kCellW;
    if (c >= 0 && c < kColumns && m_firstSize + c < views) {
      const int r = RecordAt(c);
      // erase returns 0 when the record was not selected, so a click toggles it.
      if (!m_model.selection.erase(r)) m_model.selection.insert(r);
      m_selection[c].selected = m_model.selection.count(r) != 0;
      Invalidate(FALSE);
    }
  } else if (In(p, 2, 22, 808, 42)) {
    // The three label headings come out negative and are ignored below: x 100 gives 1 - 3 = -2, x
    // 188 gives 0.
    const int c = (p.x - 2) / kCellW - 3;
    // The first empty header cell takes a new size's name (the table of sizes, not
    // the view of one size's sub sizes).
    const bool newSize = c < kColumns && m_firstSize + c == views && m_model.viewMode <= 1;
    if (c >= 0 && (m_firstSize + c < views || newSize)) {
      SetEdit(1, c);
      BeginCellEdit();
    }
  } else if (In(p, 2, 42, 126, 442)) {
    const int i = (p.y - kTop) / kCellH;
    const int mi = m_firstMeasure + i;
    // Measures that came with the table keep their names.
    if (mi < m_model.MeasureCount() && mi >= m_model.initialMeasureCount) {
      SetEdit(p.x - 2 <= 62 ? 2 : 3, i);
      BeginCellEdit();
    }
  } else if (In(p, 188, 42, 808, 442)) {
    const int i = (p.y - kTop) / kCellH, c = (p.x - kLeft) / kCellW;
    if (m_firstMeasure + i < m_model.MeasureCount() && m_firstSize + c < views) {
      // Packed as EditedCell unpacks it: row 3, column 7 is 37.
      SetEdit(4, 10 * i + c);
      BeginCellEdit();
    }
  } else if (In(p, 126, 42, 188, 442)) {
    const int i = (p.y - kTop) / kCellH;
    // Steps can be typed for measures that came with the table too; only their names are fixed.
    if (m_firstMeasure + i < m_model.MeasureCount()) {
      SetEdit(5, i);
      BeginCellEdit();
    }
  }
  // Return stays the grid's after a click on it, where no edit began too, until Tab
  // moves to the buttons.
  m_gridHasKeys = true;
  CDialog::OnLButtonDown(flags, p);
}

// Besides the items it sets m_contextColumn and m_contextRow, which OnSizeCommand and
// OnSetSizeColor use later. Both are screen positions, so the grid must not scroll between opening
// the menu and running the command.
std::vector<UINT> CSizeTableDlg::ContextMenuItems(CPoint p, bool fromEditor) {
  std::vector<UINT> items;
  if (!In(p, 2, fromEditor ? 2 : 22, 808, 442)) return items;
  // Strip 0 is the tick row, 1 the headings, from 2 on the measures; columns 0 to 2 are the
  // labels. Point (260, 65) gives r 3 and c 4, which is the second visible size and the second
  // visible measure.
  const int r = (p.y - 2) / 20, c = (p.x - 2) / 62;
  if (!fromEditor && r == 1 && c < 3) return items;
  const std::vector<int> view = m_model.ViewList();
  const int n = static_cast<int>(view.size());
  const int g = m_firstSize + c - 3;
  const int m = m_firstMeasure + r - 2;
  const bool atSize = g >= 0 && g < n;
  const int record = atSize ? view[static_cast<size_t>(g)] : -1;
  const CSizeTableModel& model = m_model;
  const int current = model.RecordOfId(model.data.currentSizeId);
  // Delete is offered only for sizes other than the current one, so this stays false where no size
  // was hit.
  bool notCurrent = false;
  if (atSize && model.viewMode == 0) {
    notCurrent = model.data.records[static_cast<size_t>(record)].sizeId != model.data.currentSizeId;
  } else if (atSize && model.viewMode == 1) {
    // The current size's main size (the current size itself, or its parent).
    int currentMain = current;
    if (current >= 0 && model.data.records[static_cast<size_t>(current)].parentId != 0)
      currentMain = model.RecordOfId(model.data.records[static_cast<size_t>(current)].parentId);
    notCurrent = record != currentMain;
  }
  // In the view of one main size the master sub size cannot be deleted, the others can.
  const bool groupMember = atSize && model.viewMode >= 2 &&
                           model.data.records[static_cast<size_t>(record)].subSizeNumber != model.data.masterSubSize;
  // Only a main size, one without a parent, can be made current, and not while a pattern's sizes
  // are edited.
  const bool makeCurrent = m_patternMode == 0 && atSize && model.viewMode <= 1 &&
                           model.data.records[static_cast<size_t>(record)].parentId == 0;
  // Measures that came with the table get neither insert nor delete.
  const bool measureRow = m >= model.initialMeasureCount;
  if (r < 2 && c >= 3) {
    m_contextColumn = c - 3;
    if (model.viewMode <= 1) {
      items = {kAppendSize, kAppendFive};
      if (atSize) items.push_back(kInsertSize);
      if (atSize && notCurrent) items.push_back(kDeleteSize);
      if (atSize) items.push_back(kSizeColour);
      if (makeCurrent) items.push_back(kMakeCurrent);
    } else {
      if (groupMember) items.push_back(kDeleteSize);
      if (atSize) items.push_back(kSizeColour);
    }
  } else if (r >= 2 && c < 3) {
    m_contextRow = r - 2;
    if (measureRow) items = {kInsertMeasure, kDeleteMeasure};
  } else {
    m_contextColumn = c - 3;
    m_contextRow = r - 2;
    if (model.viewMode <= 1) {
      items = {kAppendSize, kAppendFive};
      if (atSize) items.push_back(kInsertSize);
      if (atSize && notCurrent) items.push_back(kDeleteSize);
      if (measureRow) items.insert(items.end(), {kInsertMeasure, kDeleteMeasure});
      if (makeCurrent) items.push_back(kMakeCurrent);
    } else {
      if (groupMember) items.push_back(kDeleteSize);
      if (measureRow) items.insert(items.end(), {kInsertMeasure, kDeleteMeasure});
    }
    // Show all and show none are left out when the menu is opened from the cell editor.
    if (!fromEditor) items.insert(items.end(), {kShowAll, kShowNone});
  }
  return items;
}

void CSizeTableDlg::TrackContextMenu(const std::vector<UINT>& items, CPoint p) {
  if (items.empty()) return;
  static const struct {
    UINT id;
    int text;
  } texts[] = {{kAppendSize, 20078},  {kAppendFive, 20079},    {kInsertSize, 20080}, {kDeleteSize, 20081},
               {kInsertMeasure, 20084}, {kDeleteMeasure, 20085}, {kSizeColour, 20082}, {kMakeCurrent, 20083},
               {kShowAll, 20107},     {kShowNone, 20108}};
  CMenu menu;
  menu.CreatePopupMenu();
  // The menu follows the order of items; the table above only supplies the texts, so an id without
  // a row there would not appear.
  for (UINT id : items)
    for (const auto& t : texts)
      if (t.id == id) menu.AppendMenu(MF_STRING, id, Text(t.text).c_str());
  CPoint at = p;
  ClientToScreen(&at);
  // No return flag is passed, so the choice arrives as a command message, and OnSizeCommand
  // handles it.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

LRESULT CSizeTableDlg::OnCellContextMenu(WPARAM, LPARAM screenPoint) {
  if (EndCellEdit() == 1) return 0;
  StoreGrid();
  RefreshGrid();
  // Screen coordinates are negative on a monitor left of or above the main one. The cast to short
  // keeps -100 as -100, where LOWORD alone would give 65436.
  CPoint p(static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint)));
  ScreenToClient(&p);
  TrackContextMenu(ContextMenuItems(p, true), p);
  return 0;
}

LRESULT CSizeTableDlg::OnSetSizeColor(WPARAM colour, LPARAM) {
  const int record = RecordAt(m_contextColumn);
  // The column may be empty, or its record may have no entry in the colour list; then nothing is
  // changed.
  if (record < 0 || static_cast<size_t>(record) >= m_model.data.colours.size()) return 0;
  m_model.data.colours[static_cast<size_t>(record)] = static_cast<uint32_t>(colour);
  RefreshGrid();
  return 0;
}

void CSizeTableDlg::OnRButtonDown(UINT flags, CPoint p) {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  RefreshGrid();
  TrackContextMenu(ContextMenuItems(p), p);
  CDialog::OnRButtonDown(flags, p);
}

void CSizeTableDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  if (EndCellEdit() == 1) return;
  StoreGrid();
  // No grow counter is passed: scrolling sideways stops at the last size and adds none.
  const int p = ScrolledPosition(code, pos, m_firstSize, m_maxFirstSize, kColumns, nullptr);
  if (p != m_firstSize) {
    m_firstSize = p;
    RefreshGrid();
  }
  // Set even when the position did not change, so the thumb returns to where the grid really is.
  m_hbar.SetScrollPos(m_firstSize);
}

void CSizeTableDlg::AppendMeasures(int count) {
  m_model.AppendMeasures(count);
  if (m_model.MeasureCount() > kRows) {
    m_maxFirstMeasure = m_model.MeasureCount() - kRows;
    m_vbar.SetScrollRange(0, m_maxFirstMeasure);
    // The view follows the new rows: twenty measures plus one give a limit of 1 and move the first
    // row from 0 to 1. The thumb is not set here; OnVScroll and OnCellKey do that afterwards.
    m_firstMeasure = std::min(m_firstMeasure + count, m_maxFirstMeasure);
  }
  RefreshGrid();
}

void CSizeTableDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  if (EndCellEdit() == 1) return;
  StoreGrid();
  int grow = 0;
  const int v = ScrolledPosition(code, pos, m_firstMeasure, m_maxFirstMeasure, 5, &grow);
  // When the table grows, AppendMeasures moves the view itself and v is not used.
  if (grow > 0) {
    AppendMeasures(grow);  // scrolling past the end grows the table
  } else if (v != m_firstMeasure) {
    m_firstMeasure = v;
    RefreshGrid();
  }
  m_vbar.SetScrollPos(m_firstMeasure);
}

// ---- commands

void CSizeTableDlg::OnSizeCommand(UINT id) {
  // Screen column to position in the view, then to record below. Typed text needs no storing here,
  // as the right click handlers did that before they opened the menu.
  const int p = m_contextColumn + m_firstSize;
  const int measure = m_contextRow + m_firstMeasure;
  const std::vector<int> view = m_model.ViewList();
  const int record = p >= 0 && p < static_cast<int>(view.size()) ? view[static_cast<size_t>(p)] : -1;
  switch (id) {
    case kAppendSize: m_model.AppendSize(); break;
    case kAppendFive: m_model.AppendFiveSizes(); break;
    case kInsertSize:
      // When InsertSize refuses the position, the size is added at the end instead.
      if (m_model.viewMode <= 1 && !m_model.InsertSize(p)) m_model.AppendSize();
      break;
    case kDeleteSize:
      if (record >= 0) m_model.DeleteSize(record);
      break;
    case kInsertMeasure: m_model.InsertMeasure(measure); break;
    case kDeleteMeasure: m_model.DeleteMeasure(measure); break;
    case kMakeCurrent:
      if (record >= 0 && m_model.viewMode <= 1)
        m_model.data.currentSizeId = m_model.data.records[static_cast<size_t>(record)].sizeId;
      break;
    case kShowAll: m_model.SetViewShown(1); break;
    case kShowNone: m_model.SetViewShown(0); break;
    case kSizeColour:
      // The colour dialog stands in for the colour pop-up.
      if (record >= 0 && static_cast<size_t>(record) < m_model.data.colours.size()) {
        CColorDialog dialog(m_model.data.colours[static_cast<size_t>(record)], 0, this);
        // The handler of this message refreshes the grid itself, hence the return without the
        // steps after the switch.
        if (dialog.DoModal() == IDOK) SendMessage(kSetSizeColour, dialog.GetColor(), 0);
      }
      return;
    default: return;
  }
  // Sizes may have been added or deleted, so the list of main sizes is rebuilt; then the ranges
  // come before the refresh, which reads the clamped positions.
  if (m_model.data.subSizeCount > 0) FillViewList();
  SetScrollRanges();
  RefreshGrid();
}

void CSizeTableDlg::OnOpenSizeFile() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Size File(*.siz)|*.siz||", this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  // A file that does not read leaves the table as it was (the reader says why).
  if (ReadSizeFile(dialog.GetPathName().GetString(), m_model.data) != 0) return;
  // The selection holds record indexes of the old table, which mean other sizes in the new one.
  m_model.selection.clear();
  ShowSubSizeControls();
  m_firstMeasure = m_firstSize = 0;
  SetScrollRanges();
  RefreshGrid();
}

void CSizeTableDlg::OnSaveSizeFile() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Size File(*.siz)|*.siz||", this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = WithExtension(dialog.GetPathName().GetString(), ".siz");
  WriteSizeFile(path.c_str(), m_model.data);
}

void CSizeTableDlg::Grade(bool byStep) {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  // The grid is filled again only when the model reports a result; otherwise the cells already
  // show what is stored.
  if (m_model.GradeBySteps(byStep, m_option.GetCheck() == BST_CHECKED)) RefreshGrid();
}

void CSizeTableDlg::OnGradeByStep() { Grade(true); }
void CSizeTableDlg::OnGradeByOffset() { Grade(false); }

void CSizeTableDlg::OnNewTable() {
  // The pending edit is ended first, so that a refused name is not lost with the table.
  if (EndCellEdit() == 1) return;
  StoreGrid();
  m_model.NewTable();
  m_model.AppendMeasures(kShownMeasureRows);
  ShowSubSizeControls();
  m_firstSize = m_firstMeasure = 0;
  SetScrollRanges();
  RefreshGrid();
}

void CSizeTableDlg::OnSubSizes() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  CSubSizeDlg dialog(this);
  // The dialog gets copies, so leaving it with Cancel changes nothing in the model.
  dialog.m_count = m_model.data.subSizeCount;
  dialog.m_master = m_model.data.masterSubSize;
  for (int m : m_model.MainSizes()) dialog.m_mainNames.push_back(m_model.SizeName(m));
  dialog.m_names = m_model.GetSubSizeNames();
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_count > 0) m_model.ApplySubSizes(dialog.m_count, dialog.m_master, dialog.m_names, dialog.m_flags);
  else m_model.ApplySubSizes(0, 0, {}, {});
  // Also puts the view back to all sizes, because a view of one main size may no longer exist.
  ShowSubSizeControls();
  m_firstSize = 0;
  SetScrollRanges();
  RefreshGrid();
}

void CSizeTableDlg::OnViewSelect() {
  // Comes before the change of viewMode, on which the assignment of columns to records depends.
  StoreGrid();
  m_model.viewMode = std::max(m_viewList.GetCurSel(), 0);
  m_firstSize = 0;
  SetScrollRanges();
  RefreshGrid();
  // The option counts only in the view of all sizes.
  m_option.EnableWindow(m_model.viewMode == 0 && m_model.data.subSizeCount > 0);
}

LRESULT CSizeTableDlg::OnCellEnter(WPARAM, LPARAM) {
  if (EndCellEdit() == 0) {
    StoreGrid();
    RefreshGrid();
  }
  return 0;
}

LRESULT CSizeTableDlg::OnCellKey(WPARAM key, LPARAM) {
  // Taken before EndCellEdit, which sets m_editKind to 0.
  const int kind = m_editKind, index = m_editIndex;
  if (kind < 1 || kind > 5 || key < 1 || key > 4) return 0;
  if (EndCellEdit() == 1) return 0;
  StoreGrid();
  // Counted after the edit has ended, because a name typed past the last size adds one.
  const int views = ViewCount(), measures = m_model.MeasureCount();
  // With 13 sizes and m_firstSize 4 this is column 8. With m_firstSize 0 it is 12, off the screen,
  // so the tests below scroll instead of wrapping.
  const int lastInView = views - 1 - m_firstSize;  // screen column of the view's last size
  int k = kind, i = index;
  const int row = kind == 4 ? index / 10 : index, column = kind == 4 ? index % 10 : index;
  switch (key) {
    case 1:  // left
      if (kind == 1) {
        if (i > 0) --i;
        else if (m_firstSize > 0) --m_firstSize;
        else {
          // From the first size name, left wraps to the last one: the view jumps to its last page.
          m_firstSize = m_maxFirstSize;
          i = std::max(views - 1 - m_firstSize, 0);
        }
      } else if (kind == 2) {
        if (views > 0) {
          m_firstSize = m_maxFirstSize;
          // Left and right run round a row in a ring: name, code, step, the sizes, and back to the
          // name. Left of the name is therefore the last size of the same row.
          k = 4, i = 10 * row + std::max(views - 1 - m_firstSize, 0);
        } else {
          k = 3;
        }
      } else if (kind == 3) {
        k = 2;
      } else if (kind == 4) {
        if (column > 0) --i;
        else if (m_firstSize > 0) --m_firstSize;
        else k = 5, i = row;
      } else {
        k = 3;
      }
      break;
    case 2:  // up
      if (kind == 4) {
        if (row > 0) i -= 10;
        else if (m_firstMeasure > 0) --m_firstMeasure;
        else k = 1, i = column, m_firstMeasure = 0;
      } else if (kind != 1) {
        if (i > 0) --i;
        else if (m_firstMeasure > 0) --m_firstMeasure;
      }
      break;
    case 3:  // right
      if (kind == 1) {
        if (i == lastInView) m_firstSize = 0, i = 0;
        else if (i == 9) ++m_firstSize;
        else ++i;
      } else if (kind == 2) {
        k = 3;
      } else if (kind == 3) {
        k = 5;
      } else if (kind == 4) {
        // Tested before column 9, so the last size leads back to the measure's name even when it
        // stands in the last column.
        if (column == lastInView) k = 2, i = row;
        else if (column == 9) ++m_firstSize;
        else ++i;
      } else {
        if (views < 1) k = 2;
        else m_firstSize = 0, k = 4, i = 10 * row;
      }
      break;
    default:  // down
      if (kind == 1) {
        if (measures >= 1) m_firstMeasure = 0, k = 4, i = column;
      } else {
        // Down from the last measure adds one. With twenty measures in view and row 19, the table
        // grows to 21, the first row becomes 1, and row 19 now shows the new measure. With three
        // measures and row 2, nothing scrolls and the edit moves to row 3.
        const bool last = row + 1 == measures - m_firstMeasure;
        if (last) {
          AppendMeasures(1);
          m_firstMeasure = m_maxFirstMeasure;
          const int next = std::min(row + 1, kRows - 1);
          i = kind == 4 ? 10 * next + column : next;
        } else if (row == kRows - 1) {
          ++m_firstMeasure;
        } else {
          i += kind == 4 ? 10 : 1;
        }
      }
      break;
  }
  m_firstSize = std::clamp(m_firstSize, 0, m_maxFirstSize);
  m_firstMeasure = std::clamp(m_firstMeasure, 0, m_maxFirstMeasure);
  // Fills the cells for the new position first, because BeginCellEdit copies its text from them.
  RefreshGrid();
  m_hbar.SetScrollPos(m_firstSize);
  m_vbar.SetScrollPos(m_firstMeasure);
  SetEdit(k, i);
  BeginCellEdit();
  return 0;
}

BOOL CSizeTableDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) m_gridHasKeys = false;
  // Return would otherwise press the default button and close the dialog in the middle of typing.
  // A Return that goes to the cell editor is passed on, and Tab hands the key back to the buttons.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_gridHasKeys &&
      (m_edit.m_hWnd == nullptr || msg->hwnd != m_edit.m_hWnd)) {
    if (m_editKind != 0) OnCellEnter(0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CSizeTableDlg::OnOK() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  // After StoreGrid, which brings the ticks into the records this looks at.
  m_model.EnsureOneShown();
  // The last table is kept only when the caller asked for it; leaving with Cancel does not come
  // through here.
  if (m_saveOnOK == 1) SaveLastSizeTable();
  EndDialog(IDOK);
}
