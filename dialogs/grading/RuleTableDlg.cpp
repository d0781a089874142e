// The grading rule table dialog; see RuleTableDlg.h.
#include "dialogs/grading/RuleTableDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "dialogs/grading/RuleTableFile.h"
#include "dialogs/size/GridScroll.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceTable.h"
#include "pattern/SizeNameFile.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"

namespace {

// Lets the user edit a table of named grading rules as a painted grid, with one edit box that is
// moved over the cell being changed. The rules live in m_rules, two columns (x and y) for a rule
// and one row for a size, while values typed for a later grading wait in m_pending. RefreshGrid
// copies the visible part into cells and StoreGrid takes typed cells back, both by m_vPos and
// m_hPos. Handlers therefore call EndCellEdit before they scroll or change rules, and give up when
// it returns 1. OK writes the table to the pattern as one journal step.
constexpr int kClientWidth = 841, kClientHeight = 488;
constexpr int kLeft = 203;  // first size column
constexpr int kTop = 42;    // first grid line
constexpr int kCellW = 62, kLineH = 20;
constexpr int kLines = 2 * CRuleTableDlg::kRuleRows;
constexpr int16_t kWordStepDisplay = 8;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kHighlight = RGB(0, 112, 180);
constexpr const char* kRuleFilter = "RUL File (*.RUL)|*.RUL||";
constexpr int kTextReplace = 996;  // "A file of this name exists already. Replace it?"

struct Button {
  UINT id;
  int text;
};
constexpr Button kButtons[] = {{CRuleTableDlg::kClear, 909}, {CRuleTableDlg::kOpen, 914}, {CRuleTableDlg::kSave, 915},
                               {CRuleTableDlg::kDiff, 930},  {CRuleTableDlg::kSame, 929}, {CRuleTableDlg::kLarger, 38112},
                               {CRuleTableDlg::kSmaller, 38113}, {CRuleTableDlg::kDelete, 815}, {IDOK, 901},
                               {IDCANCEL, 902}};

std::string Text(int number) { return AfxLoadText(number).GetString(); }

std::string FormatLength(float value) {
  char text[64] = {};
  g_unitSetting.FormatDisplayLength(&value, text);
  return text;
}

// Right and bottom edges are outside, so neighbouring areas never both claim a point: x = 203
// belongs to the first size column, not to the pending column that ends there.
bool In(CPoint p, int l, int t, int r, int b) { return p.x >= l && p.x < r && p.y >= t && p.y < b; }

int Rows(const CLabeledTable& t) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  return rows;
}

int Columns(const CLabeledTable& t) {
  int columns = 0;
  t.GetSize(nullptr, &columns);
  return columns;
}

// A column's whole label, empty without one.
std::string Label(const CLabeledTable& t, int column) {
  int size = 0;
  char* block = nullptr;
  std::string out;
  // The length is bounded by the block's size as well as by a zero byte, because a label need not
  // be terminated.
  if (t.GetColumnLabel(column, &size, &block) == 0 && block != nullptr) out.assign(block, strnlen(block, static_cast<size_t>(size)));
  // Reached on all paths, including a failed call, where the pointer may still be null.
  FreeMem(block);
  return out;
}

// The name compared without regard to case: single-byte letters folded, the two
// bytes of a double-byte character kept as they are.
std::string Folded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The second byte of a double-byte character can have the value of an ASCII letter. Folding it
    // would turn the character into another one, so both bytes are copied and skipped together.
    if (c >= 0x81 && i + 1 < s.size()) {
      out += s[i];
      out += s[++i];
    } else {
      out += static_cast<char>(std::tolower(c));
    }
  }
  return out;
}

}  // namespace

IMPLEMENT_DYNAMIC(CRuleTableDlg, CDialog)

BEGIN_MESSAGE_MAP(CRuleTableDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(1090, OnOpen)
  ON_BN_CLICKED(2388, OnSave)
  ON_BN_CLICKED(1750, OnClear)
  ON_BN_CLICKED(1093, OnDiff)
  ON_BN_CLICKED(1094, OnSame)
  ON_BN_CLICKED(1095, OnSelectLarger)
  ON_BN_CLICKED(1096, OnSelectSmaller)
  ON_BN_CLICKED(1240, OnDelete)
  ON_COMMAND_RANGE(36865, 36868, OnRuleMenu)
  ON_MESSAGE(WM_USER + 97, OnCellMove)
  ON_MESSAGE(WM_USER + 98, OnCellContextMenu)
  ON_MESSAGE(WM_USER + 99, OnCellEnter)
END_MESSAGE_MAP()

CRuleTableDlg::CRuleTableDlg(CWnd* parent) : CDialog(IDD, parent) {}
CRuleTableDlg::~CRuleTableDlg() = default;

// Whole column pairs are counted; a single column left over by a failed append is no rule.
int CRuleTableDlg::RuleCount() const { return Columns(m_rules.GetTable()) / 2; }

// Rules count from 0 and table columns from 1, so rule 3 has its x column at 7 and its y column at
// 8. The name is the part of the x column's label before the first line feed.
std::string CRuleTableDlg::RuleName(int rule) const {
  const std::string label = Label(m_rules.GetTable(), 2 * rule + 1);
  return label.substr(0, label.find('\n'));
}

// The order matters: the stored rules come first, then the rule made from points, then the change
// to steps, and last the padding with empty rows and columns. The new rule is thus converted like
// the stored ones, and the scroll limits are taken from the finished table.
BOOL CRuleTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LayoutGrid();
  CLabeledTable& t = m_rules.GetTable();
  t.Clear();
  int sizes = 0;
  if (m_pattern != nullptr) {
    m_pattern->GetGrading().GetNamedRuleValueTable(t);
    const CPieceTable& pieces = m_pattern->GetPieceTable();
    sizes = pieces.GetPieceCount();
    m_base = pieces.GetPieceIndex(pieces.GetCurrentPiece());
    // Mode 1 adds a rule from the point's position in each size. Rows are filled up first so that
    // there is a row for every piece's value.
    if (m_mode == 1 && m_points != nullptr) {
      while (Rows(t) < sizes)
        if (t.AppendRow(0, nullptr) != 0) break;
      t.AppendColumn(0, nullptr);
      t.AppendColumn(0, nullptr);
      // The column count was just raised by two, so this is the x column of the new pair: 8
      // columns give 7, and y is 8.
      const int x = Columns(t) - 1;
      const int b = m_base >= 1 ? m_base - 1 : 0;
      for (int r = 0; r < sizes; ++r) {
        const bool checked = pieces.IsPieceChecked(pieces.GetPieceIdAt(r + 1));
        // A value is the distance from the base size's point: a point at 12.5 against a base at
        // 12.0 gives 0.5. The base itself gets 0, and so does a piece that is not checked.
        t.SetCell(r + 1, x, checked ? m_points[2 * r] - m_points[2 * b] : 0.0f);
        t.SetCell(r + 1, x + 1, checked ? m_points[2 * r + 1] - m_points[2 * b + 1] : 0.0f);
      }
    }
  }
  m_stepDisplay = g_sysAttr.m_words[kWordStepDisplay];
  // From here on the table holds steps between sizes instead of distances from the base.
  // NormalizeRuleTable turns them back before the rules leave the dialog.
  if (m_stepDisplay == 1) RuleValuesToSteps(t, m_base);
  while (Rows(t) < sizes)
    if (t.AppendRow(0, nullptr) != 0) break;
  while (Columns(t) < kShownRuleColumns)
    if (t.AppendColumn(0, nullptr) != 0) break;
  m_sizeCount = Rows(t);
  m_vMax = std::max(RuleCount() - kRuleRows, 0);
  // Mode 1 opens at the lower end of the list, because its new rule was appended after the stored
  // ones.
  m_vPos = m_mode == 1 ? m_vMax : 0;
  m_hMax = std::max(m_sizeCount - kSizeColumns, 0);
  m_hPos = 0;
  SetScrollRanges();
  RefreshGrid();
  CenterWindow();
  return TRUE;
}

// The grid is painted at fixed pixel positions, so the window is resized to give exactly the
// client area they need: the frame's share is the difference between window and client size.
void CRuleTableDlg::LayoutGrid() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  MoveWindow(0, 0, kClientWidth + window.Width() - client.Width(), kClientHeight + window.Height() - client.Height());
  SetWindowText(Text(38111).c_str());
  m_hbar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(203, 442, 823, 458), this, kHorzBar);
  m_vbar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(823, 42, 839, 442), this, kVertBar);
  // The one editor for all cells starts with no size and disabled; BeginCellEdit places it over a
  // cell and EndCellEdit shrinks it again.
  m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER, CRect(0, 0, 0, 0), this, kEditor);
  m_edit.EnableWindow(FALSE);
  int x = kLeft;
  for (const Button& b : kButtons) {
    if (CWnd* w = GetDlgItem(static_cast<int>(b.id))) {
      w->MoveWindow(x, 462, kCellW, 20);
      w->SetWindowText(Text(b.text).c_str());
    }
    // The position advances even when a control is absent, so the other buttons keep their places.
    // Ten steps of 62 from 203 end at 823, the right edge of the grid.
    x += kCellW;
  }
  SetDialogFont(this, m_font, 12);
  m_editKind = kEditNone;
  m_editIndex = 0;
}

void CRuleTableDlg::SetScrollRanges() {
  m_hbar.SetScrollRange(0, m_hMax);
  m_vbar.SetScrollRange(0, m_vMax);
  m_hbar.SetScrollPos(m_hPos);
  m_vbar.SetScrollPos(m_vPos);
}

// ---- data to cells and back

void CRuleTableDlg::RefreshGrid() {
  const CLabeledTable& t = m_rules.GetTable();
  // Setting text and shown to the same string marks a cell as untouched; StoreGrid later takes a
  // difference between them as typing.
  const auto show = [](Cell& c, const std::string& text) { c.text = c.shown = text; };
  for (int j = 0; j < kSizeColumns; ++j) {
    const int s = m_hPos + j;
    CString name;
    if (s < m_sizeCount) {
      if (m_pattern != nullptr) m_pattern->GetPieceTable().GetPieceNameAt(s + 1, name);
      show(m_sizeNames[j], name.GetString());
      m_band[j].highlight = IsSizeSelected(s);
    } else {
      show(m_sizeNames[j], "");
      m_band[j].highlight = false;
    }
  }
  const int rules = RuleCount();
  for (int i = 0; i < kRuleRows; ++i) {
    const int q = m_vPos + i;
    const bool exists = q < rules;
    m_markers[2 * i].highlight = IsRuleSelected(q);
    show(m_names[2 * i], exists ? RuleName(q) : "");
    show(m_names[2 * i + 1], "");
    for (int k = 0; k < 2; ++k) {
      const int line = 2 * i + k;
      // Pending values are keyed by table rule, not by visible row: key 2q is the x value of rule
      // q and 2q + 1 its y value. They stay with their rule while the grid scrolls.
      const auto p = m_pending.find(2 * q + k);
      show(m_pendingCells[line], p != m_pending.end() ? FormatLength(p->second) : "");
      const int column = 2 * q + 1 + k;
      const std::string label = exists ? Label(t, column) : "";
      const size_t lf = label.find('\n');
      // A label with text after its line feed describes the column in words, so its numbers are
      // not shown and the cells stay blank.
      const bool textForm = lf != std::string::npos && lf + 1 < label.size();
      for (int j = 0; j < kSizeColumns; ++j) {
        const int s = m_hPos + j;
        show(m_values[line][j], exists && !textForm && s < m_sizeCount ? FormatLength(t.GetCell(s + 1, column)) : "");
      }
    }
  }
  // Without a window the cells are still filled; only the repaint is left out.
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Cells are mapped to the table through m_vPos and m_hPos, so these must still be the values
// RefreshGrid used.
void CRuleTableDlg::StoreGrid() {
  // Only what was typed is stored: a value shown rounded to the display unit is not
  // written back over the exact one, and a name left alone keeps its label.
  CLabeledTable& t = m_rules.GetTable();
  bool refused = false;  // one box for a pass
  for (int i = 0; i < kRuleRows; ++i) {
    const int q = m_vPos + i;
    Cell& name = m_names[2 * i];
    if (name.text != name.shown) {
      // The name is cut to its byte limit by CutGbk, and the cell takes the cut form so that the
      // grid shows what was stored.
      const std::string cut = CutGbk(name.text, kNameBytes);
      t.SetColumnLabel(2 * q + 1, static_cast<int>(cut.size()), cut.c_str());
      name.text = cut;
    }
    for (int k = 0; k < 2; ++k) {
      const int line = 2 * i + k;
      Cell& p = m_pendingCells[line];
      if (p.text != p.shown) {
        // Emptying a pending cell removes its entry, which is not the same as 0: a stored 0 would
        // be applied by Grade, a missing entry is passed over.
        if (p.text.empty()) m_pending.erase(2 * q + k);
        else m_pending[2 * q + k] = g_unitSetting.ParseLength(p.text.c_str());
      }
      for (int j = 0; j < kSizeColumns; ++j) {
        Cell& c = m_values[line][j];
        const int s = m_hPos + j;
        // Writes outside the table do nothing.
        if (c.text == c.shown || s >= m_sizeCount) continue;
        // An emptied value cell skips the parsing and is stored as 0.
        float cm = 0;
        // A text that is no length as a whole ("12,5" is not 12) is refused, naming
        // the cell; the cell shows its value again.
        if (!c.text.empty() && !ParseWholeLength(g_unitSetting, c.text.c_str(), &cm)) {
          if (!refused) {
            char message[512];
            std::snprintf(message, sizeof message, "Rule %.64s, %s of size %d: \"%.64s\" is no length.",
                          name.text.c_str(), k == 0 ? "x" : "y", s + 1, c.text.c_str());
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
            refused = true;
          }
          c.text = c.shown;
          continue;
        }
        t.SetCell(s + 1, 2 * q + 1 + k, cm);
      }
    }
  }
  // Everything typed is now stored, so the cells count as untouched and a second call writes
  // nothing.
  for (Cell* line : {m_names, m_pendingCells})
    for (int k = 0; k < kLines; ++k) line[k].shown = line[k].text;
  for (auto& line : m_values)
    for (Cell& c : line) c.shown = c.text;
}

// Column -1 is the name and -2 the pending value; from 0 on they are the visible size columns. A
// place outside the grid gives an empty text.
std::string CRuleTableDlg::CellText(int line, int column) const {
  if (line < 0 || line >= kLines) return "";
  if (column == -1) return m_names[line].text;
  if (column == -2) return m_pendingCells[line].text;
  return column >= 0 && column < kSizeColumns ? m_values[line][column].text : "";
}

// Finds the cell behind m_editKind and m_editIndex and its rectangle in the client area. Returns
// null for no edit or a row outside the grid, and then leaves the rectangle alone.
CRuleTableDlg::Cell* CRuleTableDlg::EditedCell(CRect* rect) {
  const int i = m_editIndex;
  switch (m_editKind) {
    case kEditName:
      if (i < 0 || i >= kRuleRows) return nullptr;
      *rect = CRect(17, kTop + 2 * kLineH * i, 110, kTop + 2 * kLineH * i + kLineH);
      return &m_names[2 * i];
    case kEditPendingX:
    case kEditPendingY: {
      if (i < 0 || i >= kRuleRows) return nullptr;
      const int line = 2 * i + (m_editKind == kEditPendingY ? 1 : 0);
      *rect = CRect(141, kTop + kLineH * line, 203, kTop + kLineH * (line + 1));
      return &m_pendingCells[line];
    }
    case kEditX:
    case kEditY: {
      const int row = i / 10, column = i % 10;
      if (row < 0 || row >= kRuleRows || column < 0) return nullptr;
      const int line = 2 * row + (m_editKind == kEditY ? 1 : 0);
      *rect = CRect(kLeft + kCellW * column, kTop + kLineH * line, kLeft + kCellW * (column + 1), kTop + kLineH * (line + 1));
      return &m_values[line][column];
    }
    default: return nullptr;
  }
}

// Expects SetEdit to have chosen the cell and RefreshGrid to have loaded it, since the editor
// starts with the cell's current text, fully selected so that typing replaces it.
void CRuleTableDlg::BeginCellEdit() {
  CRect r;
  Cell* cell = EditedCell(&r);
  if (cell == nullptr) {
    m_editKind = kEditNone;
    return;
  }
  m_edit.MoveWindow(&r);
  m_edit.EnableWindow(TRUE);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.SetWindowText(cell->text.c_str());
  m_edit.SetSel(0, static_cast<int>(cell->text.size()));
  m_edit.SetFocus();
}

// The parameter except is the 0-based rule being edited, so a rule may keep its own name. Rules
// without a name never clash.
bool CRuleTableDlg::IsRuleNameTaken(const std::string& name, int except) const {
  const std::string folded = Folded(name);
  for (int q = 0; q < RuleCount(); ++q)
    if (q != except && !RuleName(q).empty() && Folded(RuleName(q)) == folded) return true;
  return false;
}

// Returns 1 when the name is already used: the editor then stays open with its text, and the
// caller must stop too. With 0 the text is stored, or there was nothing to end, and the edit kind
// is back to none.
int CRuleTableDlg::EndCellEdit() {
  if (m_editKind == kEditNone) return 0;
  CString typed;
  m_edit.GetWindowText(typed);
  // A line feed would start the label's text form: pasted line breaks are dropped.
  std::string text = typed.GetString();
  std::erase_if(text, [](char ch) { return ch == '\r' || ch == '\n'; });
  // The test uses the cut name because that is what will be stored: two names that differ only
  // beyond the limit would become the same.
  if (m_editKind == kEditName && !text.empty() && IsRuleNameTaken(CutGbk(text, kNameBytes), m_vPos + m_editIndex)) {
    AfxMessageBox(Text(38115).c_str(), MB_OK);
    return 1;
  }
  CRect r;
  if (Cell* cell = EditedCell(&r)) cell->text = text;
  StoreGrid();
  m_edit.EnableWindow(FALSE);
  m_edit.MoveWindow(0, 0, 0, 0);
  m_editKind = kEditNone;
  return 0;
}

LRESULT CRuleTableDlg::OnCellEnter(WPARAM, LPARAM) {
  if (EndCellEdit() == 1) return 0;
  StoreGrid();
  RefreshGrid();
  return 0;
}

// ---- rules

void CRuleTableDlg::AppendRules(int count) {
  CLabeledTable& t = m_rules.GetTable();
  for (int k = 0; k < 2 * count; ++k)
    if (t.AppendColumn(0, nullptr) != 0) break;
  if (RuleCount() > kRuleRows) {
    m_vMax = RuleCount() - kRuleRows;
    m_vbar.SetScrollRange(0, m_vMax);
    m_vPos = std::min(m_vPos + count, m_vMax);
    m_vbar.SetScrollPos(m_vPos);
  }
  RefreshGrid();
}

namespace {

// The pending values of rules at and after `from` moved by `by` rules (+1 down, -1 up).
void ShiftPending(std::map<int32_t, float>& pending, int from, int by) {
  std::map<int32_t, float> out;
  for (const auto& [key, value] : pending) {
    const int q = key / 2;
    out[q < from ? key : key + 2 * by] = value;
  }
  pending.swap(out);
}

}  // namespace

// The rule number counts from 1 and the new rule takes that place. Rule 3 inserts twice at column
// 5, which pushes the old pair from 5 and 6 to 7 and 8; the pending values move along.
void CRuleTableDlg::InsertRule(int rule) {
  if (rule < 1) return;
  CLabeledTable& t = m_rules.GetTable();
  t.InsertColumn(2 * rule - 1, 0, nullptr);
  t.InsertColumn(2 * rule - 1, 0, nullptr);
  if (RuleCount() > kRuleRows) {
    m_vMax = RuleCount() - kRuleRows;
    m_vbar.SetScrollRange(0, m_vMax);
  }
  ShiftPending(m_pending, rule - 1, 1);
  RefreshGrid();
}

// The number counts from 1, and 0 stands for the marked rules. A single deletion leaves the other
// marks in place, adjusted to their rules' new positions.
void CRuleTableDlg::DeleteRules(int rule) {
  CLabeledTable& t = m_rules.GetTable();
  const auto drop = [&](int q) {
    // The y column goes first; removing x before it would shift y one place to the left.
    t.DeleteColumn(2 * q + 2);
    t.DeleteColumn(2 * q + 1);
    m_pending.erase(2 * q);
    m_pending.erase(2 * q + 1);
    // The rule's own entries are erased beforehand, otherwise those of the next rule would land on
    // the same keys.
    ShiftPending(m_pending, q + 1, -1);
  };
  if (rule == 0) {
    bool deleted = false;
    // Deleting from the highest rule down keeps the lower indices valid while the set is walked.
    for (auto it = m_selectedRules.rbegin(); it != m_selectedRules.rend(); ++it) {
      if (*it >= RuleCount()) continue;
      drop(*it);
      deleted = true;
    }
    m_selectedRules.clear();
    for (Cell& c : m_markers) c.highlight = false;
    if (deleted) RefreshGrid();
    else Invalidate(FALSE);
    return;
  }
  const int q = rule - 1;
  if (q < 0 || q >= RuleCount()) return;
  drop(q);
  // Marks below the deleted rule stay and those above move up by one: with marks 1, 3 and 5,
  // deleting rule 3 leaves 1 and 4.
  std::set<int> marks;
  for (int s : m_selectedRules)
    if (s < q) marks.insert(s);
    else if (s > q) marks.insert(s - 1);
  m_selectedRules.swap(marks);
  RefreshGrid();
}

// Applies pending values to the table and removes them. A number above 0 names one rule, counted
// from 1. With 0 the marked rules that have pending values are taken, or, when there are none, all
// rules that have some. The flag even chooses between a value that grows with the distance from
// the base and one that is the same for the sizes.
void CRuleTableDlg::Grade(int rule, bool even) {
  std::vector<int> rules;
  bool fromSelection = false;
  const auto hasPending = [&](int q) { return m_pending.count(2 * q) != 0 || m_pending.count(2 * q + 1) != 0; };
  if (rule > 0) {
    rules.push_back(rule - 1);
  } else {
    for (int q : m_selectedRules)
      if (hasPending(q)) rules.push_back(q);
    fromSelection = !rules.empty();
    if (!fromSelection) {
      for (int q = 0; q < RuleCount(); ++q)
        if (hasPending(q)) rules.push_back(q);
    }
  }
  std::vector<int> sizes;
  // With no size marked, all sizes are graded.
  for (int s = 0; s < m_sizeCount; ++s)
    if (m_selectedSizes.empty() || IsSizeSelected(s)) sizes.push_back(s);
  const int b = m_base - 1;  // 0-based base size, never changed
  int nearestBelow = -1, nearestAbove = -1;
  for (int s : sizes) {
    // The list runs upward, so the last size below the base and the first above it are its nearest
    // neighbours among the chosen ones.
    if (s < b) nearestBelow = s;
    if (s > b && nearestAbove < 0) nearestAbove = s;
  }
  CLabeledTable& t = m_rules.GetTable();
  for (int q : rules) {
    for (int k = 0; k < 2; ++k) {
      const auto it = m_pending.find(2 * q + k);
      if (it == m_pending.end()) continue;
      const float p = it->second;
      const int column = 2 * q + 1 + k;
      // The base size's own value is the starting point. m_base counts from 1, as table rows do.
      const float e = t.GetCell(m_base, column);
      for (int s : sizes) {
        if (s == b) continue;
        float v;
        // In step display the even form puts p in every chosen size, the other only in the nearest
        // one on either side, with 0 beyond. In value display, with base index 2, e = 1.0 and p =
        // 0.5, size index 4 gets 1.0 + 2 x 0.5 = 2.0 when even and 1.5 otherwise; index 0 gets 0.0
        // and 1.5.
        if (m_stepDisplay == 1) v = even ? p : (s == nearestBelow || s == nearestAbove ? p : 0.0f);
        else v = even ? e + static_cast<float>(s - b) * p : e + p;
        t.SetCell(s + 1, column, v);
      }
      // Used up, so a second press does not add the value again. A component without a pending
      // value was skipped and keeps its column.
      m_pending.erase(it);
    }
  }
  if (fromSelection) {
    m_selectedRules.clear();
    for (Cell& c : m_markers) c.highlight = false;
  }
  RefreshGrid();
}

void CRuleTableDlg::ApplyEvenStep(int rule) { Grade(rule, true); }
void CRuleTableDlg::ApplySameStep(int rule) { Grade(rule, false); }

// Brings a table into the form in which it is saved or given to the pattern. OnSave uses it on a
// copy, OnOK on the dialog's own table.
void CRuleTableDlg::NormalizeRuleTable(CLabeledTable& table) const {
  DropUnnamedRules(table);
  if (m_stepDisplay == 1) RuleStepsToValues(table, m_base);
}

// ---- drawing

BOOL CRuleTableDlg::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return TRUE;  // the paint fills everything
}

// Expects the caller to have selected the font and a transparent background, as OnPaint does.
void CRuleTableDlg::DrawCell(CDC& dc, const CRect& r, const Cell& c) {
  dc.FillSolidRect(&r, c.highlight ? kHighlight : kFace);
  dc.Draw3dRect(&r, RGB(160, 160, 160), RGB(255, 255, 255));
  dc.SetTextColor(c.highlight ? RGB(255, 255, 255) : RGB(0, 0, 0));
  CRect t = r;
  dc.DrawText(c.text.c_str(), static_cast<int>(c.text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CRuleTableDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kFace);
  CRect frame(2, 2, 839, 458);
  dc.Draw3dRect(&frame, RGB(160, 160, 160), RGB(255, 255, 255));
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  const Cell empty;
  for (const CRect& r : {CRect(2, 2, 17, 22), CRect(17, 2, 110, 22), CRect(110, 2, 141, 22), CRect(141, 2, 203, 22),
                         CRect(2, 22, 17, 42), CRect(110, 22, 141, 42)})
    DrawCell(dc, r, empty);
  Cell header;
  header.text = Text(38114);
  DrawCell(dc, CRect(17, 22, 110, 42), header);
  header.text = Text(930);
  DrawCell(dc, CRect(141, 22, 203, 42), header);
  for (int j = 0; j < kSizeColumns; ++j) {
    DrawCell(dc, CRect(kLeft + kCellW * j, 2, kLeft + kCellW * (j + 1), 22), m_band[j]);
    DrawCell(dc, CRect(kLeft + kCellW * j, 22, kLeft + kCellW * (j + 1), kTop), m_sizeNames[j]);
  }
  Cell component;
  for (int k = 0; k < kLines; ++k) {
    const int y = kTop + kLineH * k;
    DrawCell(dc, CRect(2, y, 17, y + kLineH), m_markers[k]);
    DrawCell(dc, CRect(17, y, 110, y + kLineH), m_names[k]);
    component.text = k % 2 == 0 ? "x-" : "y-";
    DrawCell(dc, CRect(110, y, 141, y + kLineH), component);
    DrawCell(dc, CRect(141, y, 203, y + kLineH), m_pendingCells[k]);
    for (int j = 0; j < kSizeColumns; ++j)
      DrawCell(dc, CRect(kLeft + kCellW * j, y, kLeft + kCellW * (j + 1), y + kLineH), m_values[k][j]);
  }
  // The old font goes back before the device context is destroyed, so m_font is not left selected
  // in it.
  dc.SelectObject(oldFont);
}

// ---- mouse, keys and scrolling

void CRuleTableDlg::OnLButtonDown(UINT flags, CPoint p) {
  if (EndCellEdit() == 1) return;
  if (In(p, kLeft, 2, 823, 22)) {
    const int s = m_hPos + (p.x - kLeft) / kCellW;
    if (s < m_sizeCount) {
      // erase returns 0 when the size was not marked, so the pair of calls toggles the mark.
      if (!m_selectedSizes.erase(s)) m_selectedSizes.insert(s);
      m_band[(p.x - kLeft) / kCellW].highlight = IsSizeSelected(s);
      Invalidate(FALSE);
    }
  } else if (In(p, 2, kTop, 17, 442)) {
    // A rule is 40 pixels high, two lines of 20, so y = 130 falls in row (130 - 42) / 40 = 2.
    const int row = (p.y - kTop) / 40, q = m_vPos + row;
    if (q < RuleCount()) {
      if (!m_selectedRules.erase(q)) m_selectedRules.insert(q);
      m_markers[2 * row].highlight = IsRuleSelected(q);
      Invalidate(FALSE);
    }
  } else if (In(p, 17, kTop, 110, 442)) {
    // A name occupies the x line only; a click on the blank line below it opens nothing.
    const bool xLine = ((p.y - kTop) / kLineH) % 2 == 0;
    if (xLine) {
      SetEdit(kEditName, static_cast<int16_t>((p.y - kTop) / 40));
      BeginCellEdit();
    }
  } else if (In(p, 141, kTop, 203, 442)) {
    const bool xLine = ((p.y - kTop) / kLineH) % 2 == 0;
    SetEdit(xLine ? kEditPendingX : kEditPendingY, static_cast<int16_t>((p.y - kTop) / 40));
    BeginCellEdit();
  } else if (In(p, kLeft, kTop, 823, 442)) {
    const bool xLine = ((p.y - kTop) / kLineH) % 2 == 0;
    SetEdit(xLine ? kEditX : kEditY, static_cast<int16_t>((p.x - kLeft) / kCellW + 10 * ((p.y - kTop) / 40)));
    BeginCellEdit();
  }
  CDialog::OnLButtonDown(flags, p);
}

// Keeps the row under the pointer for OnRuleMenu, counted from 1. A point in the header opens no
// menu.
bool CRuleTableDlg::PrepareRuleMenu(CPoint client) {
  if (client.y < kTop) return false;
  m_menuRow = (client.y - kTop) / 40 + 1;
  return true;
}

void CRuleTableDlg::ShowContextMenu(CPoint client) {
  if (!PrepareRuleMenu(client)) return;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kMenuInsert, Text(38116).c_str());
  menu.AppendMenu(MF_STRING, kMenuDelete, Text(38117).c_str());
  menu.AppendMenu(MF_STRING, kMenuDiff, Text(930).c_str());
  menu.AppendMenu(MF_STRING, kMenuSame, Text(929).c_str());
  CPoint at = client;
  ClientToScreen(&at);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CRuleTableDlg::OnRButtonDown(UINT flags, CPoint p) {
  if (EndCellEdit() == 1) return;
  ShowContextMenu(p);
  CDialog::OnRButtonDown(flags, p);
}

LRESULT CRuleTableDlg::OnCellContextMenu(WPARAM, LPARAM screenPoint) {
  if (EndCellEdit() == 1) return 0;
  // The halves are read as signed numbers, because screen coordinates are negative on a monitor
  // left of or above the main one.
  CPoint p(static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint)));
  ScreenToClient(&p);
  ShowContextMenu(p);
  return 0;
}

void CRuleTableDlg::OnRuleMenu(UINT id) {
  // The result counts from 1, as the called methods expect: m_vPos = 5 and row 3 give rule 8,
  // index 7. It cannot be 0, which would mean the marked rules.
  const int rule = m_vPos + m_menuRow;
  switch (id) {
    case kMenuInsert: InsertRule(rule); break;
    case kMenuDelete: DeleteRules(rule); break;
    case kMenuDiff: ApplyEvenStep(rule); break;
    case kMenuSame: ApplySameStep(rule); break;
    default: break;
  }
}

// Moves the editor to a neighbouring cell: key 1 is left, 2 up, 3 right and 4 down. Leaving a line
// sideways wraps within the rule, leaving it vertically goes on to the next or previous rule, and
// the grid scrolls when the target is out of sight.
LRESULT CRuleTableDlg::OnCellMove(WPARAM key, LPARAM) {
  // Kind and index are copied first, because EndCellEdit resets the kind to none.
  const int16_t kind = m_editKind;
  const int index = m_editIndex;
  if (kind == kEditNone || EndCellEdit() == 1) return 0;
  const int R = m_sizeCount;
  const bool values = kind == kEditX || kind == kEditY;
  const int i = values ? index / 10 : index, j = values ? index % 10 : 0;
  // Both flags refer to the grid before the move and have to be taken before anything scrolls or a
  // rule is added.
  const bool lastRule = m_vPos + i == RuleCount() - 1;
  const bool lastSize = m_hPos + j == R - 1;
  int16_t to = kind;
  int ti = i, tj = j;
  // Three cases: below the last rule a new one is appended and the grid goes to its end; on the
  // bottom row the grid scrolls by one and the editor keeps its row; otherwise the editor moves a
  // row down.
  const auto down = [&](int16_t target) {
    to = target;
    if (lastRule) {
      AppendRules(1);
      ti = std::min(i + 1, kRuleRows - 1);
      m_vPos = m_vMax;
    } else if (i == kRuleRows - 1) {
      ++m_vPos;
    } else {
      ti = i + 1;
    }
  };
  // The mirror of the step down. In the first rule there is nothing above: with staysAtTop the
  // kind is left as it was, so the editor opens on the same cell again.
  const auto up = [&](int16_t target, bool staysAtTop) {
    if (i == 0) {
      if (m_vPos == 0) {
        if (staysAtTop) return;
      } else {
        --m_vPos;
      }
      to = target;
    } else {
      to = target;
      ti = i - 1;
    }
  };
  switch (kind) {
    case kEditName:
      if (key == 1) {
        if (R == 0) {
          to = kEditPendingX;
        } else {
          m_hPos = m_hMax;
          to = kEditX;
          // The last size in visible columns: 14 sizes in ten columns have m_hMax = 4, so the
          // column is 14 - 1 - 4 = 9.
          tj = R - 1 - m_hPos;
        }
      } else if (key == 2) {
        up(kEditName, false);
      } else if (key == 3) {
        to = kEditPendingX;
      } else if (key == 4) {
        down(kEditName);
      }
      break;
    case kEditPendingX:
      if (key == 1) to = kEditName;
      else if (key == 2) up(kEditPendingY, true);
      else if (key == 3 && R > 0) m_hPos = 0, to = kEditX, tj = 0;
      else if (key == 4) to = kEditPendingY;
      break;
    case kEditPendingY:
      if (key == 1 && R > 0) m_hPos = m_hMax, to = kEditY, tj = R - 1 - m_hPos;
      else if (key == 2) to = kEditPendingX;
      else if (key == 3 && R > 0) m_hPos = 0, to = kEditY, tj = 0;
      else if (key == 4) down(kEditPendingX);
      break;
    case kEditX:
      if (key == 1) {
        if (j == 0) {
          if (m_hPos == 0) to = kEditPendingX;
          else --m_hPos;
        } else {
          tj = j - 1;
        }
      } else if (key == 2) {
        up(kEditY, true);
      } else if (key == 3) {
        if (lastSize) to = kEditName;
        else if (j == kSizeColumns - 1) ++m_hPos;
        else tj = j + 1;
      } else if (key == 4) {
        to = kEditY;
      }
      break;
    case kEditY:
      if (key == 1) {
        if (j == 0) {
          if (m_hPos == 0) to = kEditPendingY;
          else --m_hPos;
        } else {
          tj = j - 1;
        }
      } else if (key == 2) {
        to = kEditX;
      } else if (key == 3) {
        if (lastSize) to = kEditPendingY;
        else if (j == kSizeColumns - 1) ++m_hPos;
        else tj = j + 1;
      } else if (key == 4) {
        down(kEditX);
      }
      break;
    default: break;
  }
  // Refreshing comes before the editor opens, as the cells must already hold the texts of the new
  // scroll position.
  SetEdit(to, static_cast<int16_t>(to == kEditX || to == kEditY ? 10 * ti + tj : ti));
  RefreshGrid();
  SetScrollRanges();
  BeginCellEdit();
  return 0;
}

void CRuleTableDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  if (EndCellEdit() == 1) return;
  int v = m_vPos;
  switch (code) {
    case SB_LINEUP: v = std::max(v - 1, 0); break;
    case SB_PAGEUP: v = std::max(v - 9, 0); break;
    case SB_LINEDOWN:
      // At the end scrolling down makes a new empty rule.
      if (v >= m_vMax) {
        // AppendRules already redraws and sets the bar, so the handler returns without the common
        // ending.
        AppendRules(1);
        return;
      }
      ++v;
      break;
    case SB_PAGEDOWN:
      if (v + 9 > m_vMax) {
        // Adds as many rules as the page lacks: at m_vPos = m_vMax = 8 nine rules are appended and
        // the position becomes 17.
        AppendRules(v + 9 - m_vMax);
        return;
      }
      v += 9;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = std::clamp(static_cast<int>(pos), 0, m_vMax); break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = m_vMax; break;
    default: break;
  }
  if (v != m_vPos) {
    m_vPos = v;
    RefreshGrid();
  }
  m_vbar.SetScrollPos(m_vPos);
}

void CRuleTableDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  if (EndCellEdit() == 1) return;
  const int h = ScrolledPosition(code, pos, m_hPos, m_hMax, kSizeColumns, nullptr);
  if (h != m_hPos) {
    m_hPos = h;
    RefreshGrid();
  }
  // Set even when nothing moved, so that a dragged thumb returns to the position in force.
  m_hbar.SetScrollPos(m_hPos);
}

// ---- buttons

void CRuleTableDlg::OnClear() {
  if (EndCellEdit() == 1) return;
  CLabeledTable& t = m_rules.GetTable();
  t.Clear();
  // Clear removes the rows too. They are put back, one for each size, because the grid's columns
  // still stand for the same sizes.
  for (int r = 0; r < m_sizeCount; ++r) t.AppendRow(0, nullptr);
  for (int c = 0; c < kShownRuleColumns; ++c) t.AppendColumn(0, nullptr);
  m_vMax = m_vPos = m_hPos = 0;
  m_vbar.SetScrollRange(0, 0);
  m_hbar.SetScrollPos(0);
  RefreshGrid();
}

void CRuleTableDlg::OnDiff() {
  if (EndCellEdit() == 1) return;
  ApplyEvenStep(0);
}

void CRuleTableDlg::OnSame() {
  if (EndCellEdit() == 1) return;
  ApplySameStep(0);
}

void CRuleTableDlg::OnDelete() {
  if (EndCellEdit() == 1) return;
  DeleteRules(0);
}

void CRuleTableDlg::OnSelectLarger() {
  // Sizes above the base: all selected unless they already are.
  bool all = m_base < m_sizeCount;
  for (int s = m_base; s < m_sizeCount; ++s) all = all && IsSizeSelected(s);
  for (int s = m_base; s < m_sizeCount; ++s)
    if (all) m_selectedSizes.erase(s);
    else m_selectedSizes.insert(s);
  for (int j = 0; j < kSizeColumns; ++j) m_band[j].highlight = IsSizeSelected(m_hPos + j) && m_hPos + j < m_sizeCount;
  Invalidate(FALSE);
}

void CRuleTableDlg::OnSelectSmaller() {
  // The sizes below the base are indices 0 to m_base - 2. With the base first there are none, and
  // both loops do nothing.
  bool all = m_base >= 2;
  for (int s = 0; s <= m_base - 2; ++s) all = all && IsSizeSelected(s);
  for (int s = 0; s <= m_base - 2; ++s)
    if (all) m_selectedSizes.erase(s);
    else m_selectedSizes.insert(s);
  for (int j = 0; j < kSizeColumns; ++j) m_band[j].highlight = IsSizeSelected(m_hPos + j) && m_hPos + j < m_sizeCount;
  Invalidate(FALSE);
}

void CRuleTableDlg::OnSave() {
  if (EndCellEdit() == 1) return;
  CLabeledTable copy;
  // A copy is normalized, so the table on screen keeps its steps and its unnamed rules after
  // saving.
  if (copy.CopyFrom(m_rules.GetTable()) != 0) return;
  NormalizeRuleTable(copy);
  // A new name may be typed, and an existing file is only replaced after a question.
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRuleFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  const std::string chosen = dialog.GetPathName().GetString();
  const std::string path = RuleFileName(chosen);
  // The file dialog asked about the name as it was chosen. When RuleFileName changes that name,
  // the file really written has not been asked about yet.
  if (path != chosen) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      if (AfxMessageBox(Text(kTextReplace).c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) return;
    }
  }
  // The file stores the base counted from 0; OnOpen adds the 1 back.
  WriteRuleTableFile(path.c_str(), copy, m_base - 1);
}

void CRuleTableDlg::OnOpen() {
  if (EndCellEdit() == 1) return;
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kRuleFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kSize);
  if (dialog.DoModal() != IDOK) return;
  // Read whole into a table of its own first: a file that does not read leaves the
  // rules as they were.
  CLabeledTable file, fitted;
  int32_t fileBase = 0;
  if (ReadRuleTableFile(dialog.GetPathName().GetString(), &fileBase, file) != 0) return;
  // The base is widened to 64 bits before 1 is added, so even the largest 32-bit number in a file
  // cannot overflow.
  if (FitRuleTable(file, static_cast<int64_t>(fileBase) + 1, m_sizeCount, m_base, m_stepDisplay == 1, fitted) != 0)
    return;
  while (Columns(fitted) < kShownRuleColumns)
    if (fitted.AppendColumn(0, nullptr) != 0) return;
  // The rules change here for the first time, after every step that can fail.
  m_rules.GetTable().Swap(fitted);
  m_sizeCount = Rows(m_rules.GetTable());
  m_vMax = std::max(RuleCount() - kRuleRows, 0);
  m_vPos = m_hPos = 0;
  SetScrollRanges();
  RefreshGrid();
}

void CRuleTableDlg::OnOK() {
  if (EndCellEdit() == 1) return;
  CLabeledTable& t = m_rules.GetTable();
  // Runs before the pattern is touched. Pending values that were never applied are not part of the
  // table and are not stored.
  NormalizeRuleTable(t);
  if (m_pattern != nullptr) {
    // The step encloses the change to the pattern and is committed after it, so the whole table
    // counts as one entry in the journal.
    CJournalStep step(*m_pattern);
    m_pattern->GetGrading().SetNamedRuleValueTable(t);
    step.Commit();
  }
  EndDialog(IDOK);
}

// The points are optional and switch the dialog to mode 1: an x and a y for each piece, in the
// order of the piece table. They are used in place, so the array has to last until the call
// returns.
INT_PTR RunRuleTableDialog(CPatternData& pattern, const float* points, CWnd* parent) {
  CRuleTableDlg dialog(parent);
  dialog.m_pattern = &pattern;
  if (points != nullptr) {
    dialog.m_mode = 1;
    dialog.m_points = points;
  }
  return dialog.DoModal();
}
