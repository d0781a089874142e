// The element and sleeve notch dialogs; see ElementNotchDlgs.h.
#include "dialogs/tool/ElementNotchDlgs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kCentred = 0x0002;
constexpr float kNothing = 0.001f;    // a distance this small is no notch

struct Label {
  int id;
  int text;
};
constexpr Label kNotchLabels[] = {{1032, 501},   {1033, 12},    {2374, 18232}, {2376, 18233}, {2375, 18234},
                                  {2377, 18234}, {1034, 504},   {1035, 505},   {2029, 18235}, {1036, 18236},
                                  {1037, 18237}, {1038, 18238}, {2032, 18239}, {2033, 18256}};

// Gives a length kept in centimetres as text in the display unit; the formatter gets the address
// of the local copy, so the caller's value is not touched.
std::string Length(float centimetres) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, text);
  return text;
}

}  // namespace

// ---- notches along elements

IMPLEMENT_DYNAMIC(CElementNotchDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CElementNotchDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1035, OnChoice)
  ON_COMMAND_RANGE(2030, 2031, OnChoice)
  ON_COMMAND_RANGE(2032, 2033, OnEndNotch)
  ON_COMMAND_RANGE(1225, 1232, OnShape)
  ON_WM_DRAWITEM()
  ON_NOTIFY(NM_CLICK, CElementNotchDlg::kNotchList, OnNotchClick)
  ON_NOTIFY(NM_DBLCLK, CElementNotchDlg::kReferenceList, OnReferenceDoubleClick)
END_MESSAGE_MAP()

// Cancel writes the record as the last choice left it.
CElementNotchDlg::CElementNotchDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored), m_row1(1225, 4, &DrawNotchPicture),
      m_row2(1229, 4, &DrawNotchPicture) {}

// The reference list was attached, not subclassed, and its window belongs to the dialog. Detaching
// gives up the handle, so that the list object's own destructor does not destroy the control.
CElementNotchDlg::~CElementNotchDlg() {
  if (m_references.m_hWnd != nullptr) m_references.Detach();
}

// Show works on both lists, the column counts and m_sizes, so all of them are ready before the
// base class initialises the dialog. The remembered cell starts at -1, which makes InsertReference
// do nothing until a cell of the notch list has been clicked.
BOOL CElementNotchDlg::OnInitDialog() {
  m_controller = &ControllerOr(m_controller);
  m_notches.SubclassDlgItem(kNotchList, this);
  m_references.Attach(::GetDlgItem(m_hWnd, kReferenceList));
  m_notchColumns = m_referenceColumns = 0;
  FindSizes();
  CToolDialog::OnInitDialog();
  for (const Label& l : kNotchLabels) TextOn(l.id, l.text);
  m_row = m_column = -1;
  return TRUE;
}

// Both notch styles start switched on, each with sizes of 1 cm and 0.5 cm.
void CElementNotchDlg::SetDefaults() {
  m_record.SetWord(kOn1, 1);
  m_record.SetWord(kOn2, 1);
  m_record.SetFloat(kSize12, 0.5f);
  m_record.SetFloat(kSize22, 0.5f);
  m_record.SetFloat(kSize11, 1.0f);
  m_record.SetFloat(kSize21, 1.0f);
}

// Collects the checked pieces in shown order, each once. The position in m_sizes is also the
// column in the record's distance table, so the limit matters: with size index 100, DistanceAt(0,
// 100) is 1228, the same place as DistanceAt(1, 0), and DistanceAt(9, 100) is 4828, which is
// kChain. Without a model or pattern data the list stays empty.
void CElementNotchDlg::FindSizes() {
  m_sizes.clear();
  CPatternModel* model = m_controller->GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  const CPieceTable& pieces = data->GetPieceTable();
  // A row has room for kMostSizes distances: sizes checked beyond that get no column.
  for (int i = 1; i <= pieces.GetShownPieceCount() && static_cast<int>(m_sizes.size()) < kMostSizes; ++i) {
    const int32_t piece = pieces.GetShownPieceId(i);
    if (pieces.IsPieceChecked(piece) && std::find(m_sizes.begin(), m_sizes.end(), piece) == m_sizes.end())
      m_sizes.push_back(piece);
  }
}

// Leaves the global current size and the evaluator's binding on the given piece, so callers must
// put both back when they are done. With an empty formula or no evaluator it returns 0 before
// changing either.
float CElementNotchDlg::Evaluate(const std::string& formula, int32_t piece) {
  CFormula* evaluator = m_controller->GetFormula();
  if (evaluator == nullptr || formula.empty()) return 0;
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  evaluator->BindSize(m_controller, piece);
  return evaluator->EvaluateText(m_controller, formula.c_str(), static_cast<int>(formula.size()), 6);
}

// Rebuilds both lists and sets the controls from the record alone. Anything typed since the last
// ReadControls is lost, which is why the handlers read before they show.
void CElementNotchDlg::Show() {
  const bool numbers = m_record.Word(kInputMode) == 1;
  // The count comes from the stored record, so it is held to 0 to 10 before it decides which rows
  // are filled.
  const int16_t inUse = std::clamp<int16_t>(m_record.Word(kRowsInUse), 0, kRows);
  m_notches.DeleteAllItems();
  // Deleting the items leaves the columns in place, and their number changes with the input mode
  // and the checked sizes. m_notchColumns remembers how many were inserted; removing column 0 that
  // many times clears them all.
  for (; m_notchColumns > 0; --m_notchColumns) m_notches.DeleteColumn(0);
  m_notches.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  // Column 0 holds the row number, which ReadControls never reads back, so it is closed to
  // editing.
  m_notches.SetReadOnlyColumn(0, TRUE);
  m_notches.InsertColumn(0, AfxLoadText(503).GetString(), kCentred, 56);
  m_notchColumns = 1;
  if (!numbers) {
    m_notches.InsertColumn(1, AfxLoadText(501).GetString(), kCentred, 194);
    m_notchColumns = 2;
  } else {
    CPatternModel* model = m_controller->GetModel();
    for (size_t k = 0; k < m_sizes.size() && model != nullptr; ++k) {
      CString name;
      model->GetPatternData()->GetPieceTable().GetPieceName(m_sizes[k], name);
      m_notches.InsertColumn(m_notchColumns++, name.GetString(), kCentred, 94);
    }
  }
  // All ten rows are inserted, so that unused ones can be typed into; rows from inUse on keep only
  // their number and stay blank.
  for (int r = 0; r < kRows; ++r) {
    m_notches.InsertItem(r, std::to_string(r + 1).c_str());
    if (r >= inUse) continue;
    if (!numbers) {
      m_notches.SetItemText(r, 1, m_record.Text(kFormulas + kFormulaRoom * static_cast<size_t>(r), kFormulaRoom).c_str());
    } else {
      for (size_t k = 0; k < m_sizes.size(); ++k)
        m_notches.SetItemText(r, static_cast<int>(k) + 1, Length(m_record.Float(DistanceAt(r, static_cast<int>(k)))).c_str());
    }
  }
  CheckDlgButton(2030, m_record.Word(kOn1) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(2031, m_record.Word(kOn2) != 0 ? BST_CHECKED : BST_UNCHECKED);
  // One word covers both boxes: 0 is neither, 1 is box 2032 and 2 is box 2033.
  const int16_t ends = m_record.Word(kEndNotches);
  CheckDlgButton(2033, ends == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(2032, ends == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_row1.Choose(m_record.Word(kShape1));
  m_row2.Choose(m_record.Word(kShape2));
  ShowLength(1008, m_record.Float(kSize11));
  ShowLength(1010, m_record.Float(kSize21));
  ShowLength(1009, m_record.Float(kSize12));
  ShowLength(1011, m_record.Float(kSize22));
  CheckRadio(1036, 1038, m_record.Word(kOption));
  // Each switch enables the labels, lengths and pictures of its own notch style; the stored values
  // stay in the record while they are disabled.
  const bool on1 = m_record.Word(kOn1) != 0, on2 = m_record.Word(kOn2) != 0;
  for (int id : {2374, 2375, 2322, 2323, 1008, 1009}) Enabled(id, on1);
  for (int id : {2376, 2377, 2324, 2325, 1010, 1011}) Enabled(id, on2);
  m_row1.Enable(this, on1);
  m_row2.Enable(this, on2);
  m_row1.Refresh(this);
  m_row2.Refresh(this);
  CheckDlgButton(2029, m_record.Word(kChain) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckRadio(1032, 1033, numbers ? 1 : 0);
  CheckRadio(1034, 1035, m_record.Word(kReference) == 1 ? 1 : 0);
  FillReferences();
}

// Fills the reference list with either the size table's columns or the named formulas, as
// kReference says. Row r must stay entry r of the model, because InsertReference looks the name up
// again by row number.
void CElementNotchDlg::FillReferences() {
  m_references.DeleteAllItems();
  for (; m_referenceColumns > 0; --m_referenceColumns) m_references.DeleteColumn(0);
  m_references.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  auto* model = dynamic_cast<CParamPatternModel*>(m_controller->GetModel());
  const bool named = m_record.Word(kReference) == 1;
  // The bool named selects the row of both tables: false gives three columns, true gives two,
  // since the text number 0 ends the loop at the third.
  const int columns[2][3] = {{502, 506, 12}, {507, 508, 0}};
  const int widths[2][3] = {{84, 50, 64}, {80, 80, 0}};
  for (int c = 0; c < 3 && columns[named][c] != 0; ++c)
    m_references.InsertColumn(m_referenceColumns++, AfxLoadText(columns[named][c]).GetString(), kCentred, widths[named][c]);
  if (model == nullptr || model->GetPatternData() == nullptr) return;
  const int32_t current = model->GetCurrentPiece();
  if (!named) {
    // The current piece gives the line of the size table; each list row then shows one table
    // column's value on that line.
    const int position = model->GetSizeTableRow(current);
    for (int r = 0; r < model->GetSizeCount(); ++r) {
      char label[128] = {}, second[128] = {};
      model->GetSizeColumnLabel(r, label);
      model->GetSizeColumnSubLabel(r, second);
      m_references.InsertItem(r, label);
      m_references.SetItemText(r, 1, second);
      m_references.SetItemText(r, 2, Length(model->GetSizeTableValue(r, position)).c_str());
    }
  } else {
    for (int r = 0; r < model->GetNamedFormulaCount(); ++r) {
      const char* name = "";
      const char* text = "";
      model->GetNamedFormula(r, &name, &text);
      m_references.InsertItem(r, name);
      CFormula* formula = m_controller->GetFormula();
      // No size is bound here, so the value is worked out for whichever size the evaluator was
      // last bound to. This is one reason why ReadControls and CountRowsInUse bind the current
      // size again when they finish.
      const float value = formula != nullptr ? formula->EvaluateText(m_controller, text, static_cast<int>(std::strlen(text)), 6) : 0;
      m_references.SetItemText(r, 1, Length(value).c_str());
    }
  }
}

// The input mode comes from the record, not from the radio buttons, because the list still has the
// columns of the last Show. After a click on the other mode the buttons already show the new
// choice while the cells hold values of the old one.
void CElementNotchDlg::ReadControls() {
  const bool numbers = m_record.Word(kInputMode) == 1;
  const int n = static_cast<int>(m_sizes.size());
  for (int r = 0; r < kRows && r < m_notches.GetItemCount(); ++r) {
    // In number mode only the distances of the checked sizes are stored, and the formula texts
    // stay as they were. Size k stands in list column k + 1, after the row number.
    if (numbers) {
      for (int k = 0; k < n; ++k)
        m_record.SetFloat(DistanceAt(r, k), g_unitSetting.ParseLength(m_notches.GetItemText(r, k + 1).GetString()));
    } else {
      m_record.SetText(kFormulas + kFormulaRoom * static_cast<size_t>(r), kFormulaRoom, m_notches.GetItemText(r, 1).GetString());
    }
  }
  // Formula mode fills the distance table as well: each row's formula is evaluated for every
  // checked size. After a switch to numbers, Show therefore starts from the evaluated distances.
  // An empty formula gives 0.
  if (!numbers) {
    const int16_t before = g_drawState.GetCurrentSize();
    for (int r = 0; r < kRows; ++r) {
      const std::string formula = m_record.Text(kFormulas + kFormulaRoom * static_cast<size_t>(r), kFormulaRoom);
      for (int k = 0; k < n; ++k) m_record.SetFloat(DistanceAt(r, k), Evaluate(formula, m_sizes[static_cast<size_t>(k)]));
    }
    // Evaluate moved the drawing size and the evaluator from size to size; both return to the size
    // that was current before the loop.
    g_drawState.SetCurrentSize(before);
    if (CFormula* evaluator = m_controller->GetFormula()) evaluator->BindSize(m_controller, before);
  }
  // Only from here on does the record hold the newly chosen mode; if neither button is checked,
  // the old one stays.
  if (const int mode = CheckedRadio(1032, 1033); mode >= 0) m_record.SetWord(kInputMode, static_cast<int16_t>(mode));
  m_record.SetWord(kOn1, IsDlgButtonChecked(2030) == BST_CHECKED ? 1 : 0);
  m_record.SetWord(kOn2, IsDlgButtonChecked(2031) == BST_CHECKED ? 1 : 0);
  // Box 2033 wins if both are checked, so OnEndNotch has to clear the other box before this runs.
  m_record.SetWord(kEndNotches, IsDlgButtonChecked(2033) == BST_CHECKED ? 2 : IsDlgButtonChecked(2032) == BST_CHECKED ? 1 : 0);
  if (const int option = CheckedRadio(1036, 1038); option >= 0) m_record.SetWord(kOption, static_cast<int16_t>(option));
  m_record.SetFloat(kSize11, ReadLength(1008));
  m_record.SetFloat(kSize21, ReadLength(1010));
  m_record.SetFloat(kSize12, ReadLength(1009));
  m_record.SetFloat(kSize22, ReadLength(1011));
  m_record.SetWord(kChain, IsDlgButtonChecked(2029) == BST_CHECKED ? 1 : 0);
  if (const int shown = CheckedRadio(1034, 1035); shown >= 0) m_record.SetWord(kReference, static_cast<int16_t>(shown));
  // The rows in use are counted in the mode the rows were read in.
  const int16_t mode = m_record.Word(kInputMode);
  // CountRowsInUse takes the mode from the record. On a switch from formulas to numbers the word
  // is already 1, so it goes back to 0 for the count and is then set to 1 again.
  m_record.SetWord(kInputMode, numbers ? 1 : 0);
  const int16_t inUse = CountRowsInUse();
  m_record.SetWord(kInputMode, mode);
  m_record.SetWord(kRowsInUse, inUse);
}

// Returns the number of the last row with a distance, not how many rows have one, so gaps above it
// count as used. With distances only in rows 1 and 3, the loop finds nothing down to row 4, then
// counts rows 3, 2 and 1, and the result is 3. In formula mode it relies on the current size, in
// number mode on that size's column if there is one.
int16_t CElementNotchDlg::CountRowsInUse() {
  const bool numbers = m_record.Word(kInputMode) == 1;
  const int32_t current = g_drawState.GetCurrentSize();
  const auto at = std::find(m_sizes.begin(), m_sizes.end(), current);
  const bool checked = at != m_sizes.end();
  // Only meaningful while checked is true; otherwise it equals the number of sizes and must not be
  // used as a column.
  const int k = static_cast<int>(at - m_sizes.begin());
  const auto value = [&](int r) -> float {
    if (!numbers) {
      const float v = Evaluate(m_record.Text(kFormulas + kFormulaRoom * static_cast<size_t>(r), kFormulaRoom), current);
      return v;
    }
    if (checked) return m_record.Float(DistanceAt(r, k));
    // The current size has no column: a row is in use when any checked size has a
    // distance there (reading the slot after the last size would read past the sizes).
    float most = 0;
    // Absolute values are compared, so a negative distance also marks the row as used.
    for (int s = 0; s < static_cast<int>(m_sizes.size()); ++s) most = std::max(most, std::fabs(m_record.Float(DistanceAt(r, s))));
    return most;
  };
  int16_t count = 0;
  for (int r = kRows - 1; r >= 0; --r) {
    // Once a used row is found, the test stops at count > 0, and the formulas of the rows above
    // are not evaluated.
    if (count > 0 || std::fabs(value(r)) > kNothing) ++count;
  }
  // The formula branch of value bound the evaluator through Evaluate, so the current size is set
  // and bound again here.
  if (!numbers) {
    g_drawState.SetCurrentSize(static_cast<int16_t>(current));
    if (CFormula* evaluator = m_controller->GetFormula()) evaluator->BindSize(m_controller, current);
  }
  return count;
}

// Reading first puts typed text into the record; Show then rebuilds the controls from it. In the
// other order the edits would be overwritten.
void CElementNotchDlg::OnChoice(UINT) {
  ReadControls();
  Show();
}

// The box just checked clears the other one before ReadControls, which would otherwise store 2
// whenever 2033 is still checked, even after a click on 2032.
void CElementNotchDlg::OnEndNotch(UINT id) {
  // At most one of the two end notch boxes is checked.
  if (id == 2032 && IsDlgButtonChecked(2032) == BST_CHECKED) CheckDlgButton(2033, BST_UNCHECKED);
  if (id == 2033 && IsDlgButtonChecked(2033) == BST_CHECKED) CheckDlgButton(2032, BST_UNCHECKED);
  ReadControls();
  Show();
}

// Buttons 1225 to 1228 set the first style's shape to 0 to 3, and 1229 to 1232 do the same for the
// second: id 1230 stores 1 in kShape2. ReadControls does not touch the shapes, so the new value is
// written between reading and showing.
void CElementNotchDlg::OnShape(UINT id) {
  ReadControls();
  if (m_row1.Owns(static_cast<int>(id))) m_record.SetWord(kShape1, static_cast<int16_t>(id - 1225));
  if (m_row2.Owns(static_cast<int>(id))) m_record.SetWord(kShape2, static_cast<int16_t>(id - 1229));
  Show();
}

void CElementNotchDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_row1.Owns(id)) m_row1.Draw(dis);
  if (m_row2.Owns(id)) m_row2.Draw(dis);
}

// A click outside the cells keeps the cell remembered before, so the target row for
// InsertReference is not lost.
void CElementNotchDlg::ClickNotchList(CPoint p) {
  int row = -1, column = -1;
  if (m_notches.HitTestCell(p, &row, &column) && row >= 0 && column >= 0) {
    m_row = row;
    m_column = column;
  }
}

// Finds the clicked row from the item rectangles and column widths, then appends that row's name
// in brackets to the remembered formula. In number mode, before any cell was clicked, or with no
// row under the point, nothing changes.
void CElementNotchDlg::InsertReference(CPoint p) {
  if (m_record.Word(kInputMode) == 1 || m_row < 0) return;
  int hit = -1;
  for (int i = 0; i < m_references.GetItemCount(); ++i) {
    // The message reads the rectangle's left member to learn which part is wanted; the zero set
    // here is LVIR_BOUNDS, the whole row.
    RECT r{};
    if (!::SendMessage(m_references.m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    if (p.y < r.top || p.y >= r.bottom) continue;
    // The point must also lie left of the last column's right edge. With widths 84, 50 and 64, x =
    // 100 is passed by the second sum, 134, and hits; x = 200 lies beyond the total of 198 and
    // misses.
    int right = 0;
    for (int c = 0; c < m_referenceColumns; ++c) {
      right += m_references.GetColumnWidth(c);
      if (right > p.x) {
        hit = i;
        break;
      }
    }
    // Only one row can contain the point's height, so the search ends here whether or not a column
    // was hit.
    break;
  }
  if (hit < 0) return;
  auto* model = dynamic_cast<CParamPatternModel*>(m_controller->GetModel());
  if (model == nullptr) return;
  std::string name;
  // The same word chose what FillReferences listed, so hit indexes the matching set of names.
  if (m_record.Word(kReference) == 1) {
    const char* n = "";
    const char* text = "";
    model->GetNamedFormula(hit, &n, &text);
    name = n;
  } else {
    char label[128] = {};
    model->GetSizeColumnLabel(hit, label);
    name = label;
  }
  // The name goes at the end of the text: "2+" and a reference "A" give "2+[A]". Only the list
  // cell changes; the record gets the formula at the next ReadControls. m_row stays, so further
  // double clicks add to the same row.
  const std::string text = std::string(m_notches.GetItemText(m_row, 1).GetString()) + "[" + name + "]";
  m_notches.SetItemText(m_row, 1, text.c_str());
}

void CElementNotchDlg::OnNotchClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  ClickNotchList(reinterpret_cast<NMITEMACTIVATE*>(nm)->ptAction);
}

void CElementNotchDlg::OnReferenceDoubleClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  InsertReference(reinterpret_cast<NMITEMACTIVATE*>(nm)->ptAction);
}

// ---- sleeve notches

IMPLEMENT_DYNAMIC(CSleeveNotchDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSleeveNotchDlg, CToolDialog)
  ON_COMMAND_RANGE(278, 278, OnRecalculate)
  ON_COMMAND_RANGE(1032, 1033, OnRecalculate)
  ON_COMMAND_RANGE(1225, 1232, OnShape)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSleeveNotchDlg::CSleeveNotchDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored), m_row1(1225, 4, &DrawNotchPicture),
      m_row2(1229, 4, &DrawNotchPicture) {}

// Same starting sizes as for the element notches; the length table is not given defaults here.
void CSleeveNotchDlg::SetDefaults() {
  m_record.SetFloat(kSize12, 0.5f);
  m_record.SetFloat(kSize22, 0.5f);
  m_record.SetFloat(kSize11, 1.0f);
  m_record.SetFloat(kSize21, 1.0f);
}

// Fills the two derived columns of all six rows. A total of 10 with five distances of 1.5 gives
// 7.5 in column 6 and 2.5 in column 7, the part not yet used up.
void CSleeveNotchDlg::Sums() {
  for (int r = 0; r < kTableRows; ++r) {
    float b = 0;
    for (int c = 1; c <= 5; ++c) b += m_record.Float(CellAt(r, c));
    m_record.SetFloat(CellAt(r, 6), b);
    m_record.SetFloat(CellAt(r, 7), m_record.Float(CellAt(r, 0)) - b);
  }
}

// Besides filling the controls, this works out the dependent distances and sums and writes them to
// the record, so the table is consistent only after it has run.
void CSleeveNotchDlg::Show() {
  static constexpr Label kTexts[] = {{1015, 18242}, {1001, 18243}, {1002, 18244}, {1003, 18245}, {1004, 18246},
                                     {1005, 18247}, {1006, 18245}, {1007, 18248}, {1013, 18249}, {1014, 18250},
                                     {2374, 18232}, {2376, 18233}, {2375, 18234}, {2377, 18234}, {1017, 18251},
                                     {1018, 18252}, {274, 509},    {276, 509},    {275, 510},    {277, 510},
                                     {278, 18253},  {1032, 18254}, {1033, 18255}};
  for (const Label& l : kTexts) TextOn(l.id, l.text);
  for (int c = 1; c <= 5; ++c) ShowText(1007 + c, std::string(AfxLoadText(503).GetString()) + std::to_string(c));
  const bool capTyped = m_record.Word(kEntryRows) == 1;
  CheckRadio(1032, 1033, capTyped ? 1 : 0);
  for (int c = 1; c <= 5; ++c) {
    // 0 and 3 are the first rows of the front and back blocks; the cap and ease follow at side + 1
    // and side + 2. Cell controls are numbered the same way, eight to a row: row 3, column 2 is
    // 591 + 24 + 2 = 617.
    for (int side : {0, 3}) {
      Enabled(kFirstCell + 8 * side + c, !capTyped);
      Enabled(kFirstCell + 8 * (side + 1) + c, capTyped);
      const float armhole = m_record.Float(CellAt(side, c)), cap = m_record.Float(CellAt(side + 1, c));
      const float ease = m_record.Float(CellAt(side + 2, c));
      // The ease links both rows: an armhole distance of 5 with ease 0.5 gives a cap distance of
      // 5.5, and a typed cap of 5.5 gives back 5. The row worked out here is the one disabled
      // above. Totals in column 0 are not derived.
      if (capTyped) {
        m_record.SetFloat(CellAt(side, c), cap - ease);
      } else {
        m_record.SetFloat(CellAt(side + 1, c), armhole + ease);
      }
    }
  }
  CheckRadio(274, 275, m_record.Word(kFrontSide) == 1 ? 1 : 0);
  CheckRadio(276, 277, m_record.Word(kBackSide) == 1 ? 1 : 0);
  m_row1.Choose(m_record.Word(kShape1));
  m_row2.Choose(m_record.Word(kShape2));
  m_row1.Refresh(this);
  m_row2.Refresh(this);
  ShowLength(1016, m_record.Float(kSize11));
  ShowLength(1020, m_record.Float(kSize21));
  ShowLength(1019, m_record.Float(kSize12));
  ShowLength(1021, m_record.Float(kSize22));
  // Must follow the loop above, which changes distances, and come before the cells are shown.
  Sums();
  for (int r = 0; r < kTableRows; ++r)
    for (int c = 0; c < kTableColumns; ++c) ShowLength(kFirstCell + 8 * r + c, m_record.Float(CellAt(r, c)));
}

void CSleeveNotchDlg::ReadControls() {
  if (const int v = CheckedRadio(1032, 1033); v >= 0) m_record.SetWord(kEntryRows, static_cast<int16_t>(v));
  if (const int v = CheckedRadio(274, 275); v >= 0) m_record.SetWord(kFrontSide, static_cast<int16_t>(v));
  if (const int v = CheckedRadio(276, 277); v >= 0) m_record.SetWord(kBackSide, static_cast<int16_t>(v));
  m_record.SetFloat(kSize11, ReadLength(1016));
  m_record.SetFloat(kSize21, ReadLength(1020));
  m_record.SetFloat(kSize12, ReadLength(1019));
  m_record.SetFloat(kSize22, ReadLength(1021));
  // Disabled and derived cells are read too. Sums then replaces columns 6 and 7, and Show works
  // out the dependent distance rows again.
  for (int r = 0; r < kTableRows; ++r)
    for (int c = 0; c < kTableColumns; ++c) m_record.SetFloat(CellAt(r, c), ReadLength(kFirstCell + 8 * r + c));
  Sums();
}

// Reading stores the chosen entry side together with the typed lengths; Show then derives the
// other side, so the switch works from the values last on screen.
void CSleeveNotchDlg::OnRecalculate(UINT) {
  ReadControls();
  Show();
}

// The shape is stored after reading, which leaves it alone, and before Show, which draws the
// chosen picture from the record.
void CSleeveNotchDlg::OnShape(UINT id) {
  ReadControls();
  if (m_row1.Owns(static_cast<int>(id))) m_record.SetWord(kShape1, static_cast<int16_t>(id - 1225));
  if (m_row2.Owns(static_cast<int>(id))) m_record.SetWord(kShape2, static_cast<int16_t>(id - 1229));
  Show();
}

void CSleeveNotchDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_row1.Owns(id)) m_row1.Draw(dis);
  if (m_row2.Owns(id)) m_row2.Draw(dis);
}
