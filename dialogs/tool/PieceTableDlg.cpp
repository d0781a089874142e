// The size and variable table picker; see PieceTableDlg.h.
#include "dialogs/tool/PieceTableDlg.h"

#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace {

constexpr int kTextMeasureName = 502;     // "Name"
constexpr int kTextSecondLabel = 506;     // "Code"
constexpr int kTextVariableName = 507;    // "Variable"
constexpr int kTextDelete = 815;          // "Delete"
constexpr int kTextToMeasure = 871;       // "Make a measure"
constexpr int kTextDeleteQuestion = 18704;  // "Delete this variable?"
// Caption of the measures view; the variables view uses the next text number, found by adding
// m_view (0 or 1).
constexpr int kTextMeasuresCaption = 18701;
// Column text centred (the list control of the window layer draws every column left).
constexpr int kCentred = 0x0002;

std::string ViewPath() { return ToolRecordPath("ViewTb"); }

// Null when the controller's current model is of another kind, so each caller tests the result
// before using it.
CParamPatternModel* Model() { return dynamic_cast<CParamPatternModel*>(g_designController.GetModel()); }

}  // namespace

// Replaces the selection by the name in brackets and reports the caret just behind it. "a+b" with
// selection 2 to 3 and the name "Hip" becomes "a+[Hip]", caret 2 + 5 = 7. Positions outside the
// text are clamped and a reversed selection is swapped; equal positions insert without removing
// anything.
std::string InsertBracketedName(const std::string& text, int start, int end, const std::string& name, int* caret) {
  const std::string insert = "[" + name + "]";
  const int length = static_cast<int>(text.size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  if (start > end) std::swap(start, end);
  const std::string out = text.substr(0, static_cast<size_t>(start)) + insert + text.substr(static_cast<size_t>(end));
  if (caret != nullptr) *caret = start + static_cast<int>(insert.size());
  return out;
}

IMPLEMENT_DYNAMIC(CPieceTableDlg, CDialog)

BEGIN_MESSAGE_MAP(CPieceTableDlg, CDialog)
  ON_NOTIFY(NM_DBLCLK, CPieceTableDlg::kList, OnDoubleClick)
  ON_NOTIFY(NM_RCLICK, CPieceTableDlg::kList, OnRightClick)
  ON_BN_CLICKED(CPieceTableDlg::kDifferences, OnDifferences)
  ON_COMMAND_RANGE(CPieceTableDlg::kMeasures, CPieceTableDlg::kVariables, OnView)
  ON_COMMAND(CPieceTableDlg::kDeleteCommand, OnDeleteVariable)
  ON_COMMAND(CPieceTableDlg::kToMeasureCommand, OnVariableToMeasure)
END_MESSAGE_MAP()

CPieceTableDlg::CPieceTableDlg(CWnd* parent) : CDialog(IDD, parent) {}

// m_list only borrowed the template's control through Attach, so it lets go of the handle before
// it is destroyed itself.
CPieceTableDlg::~CPieceTableDlg() {
  if (m_list.m_hWnd != nullptr) m_list.Detach();
}

BOOL CPieceTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  int16_t words[2] = {};
  ReadWriteParFile(-1, ViewPath().c_str(), nullptr, 0, nullptr, 0, 0, words, 2);
  // A stored word other than 1 counts as 0, so both settings are strictly 0 or 1. The word order,
  // view and then differences, must match what OnOK writes.
  m_view = words[0] == 1 ? 1 : 0;
  m_differences = words[1] == 1 ? 1 : 0;
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTextMeasuresCaption + m_view).GetString());
  CheckRadioButton(kMeasures, kVariables, kMeasures + m_view);
  CheckDlgButton(kDifferences, m_differences != 0 ? BST_CHECKED : BST_UNCHECKED);
  // Has to come before Fill, which returns early while the list has no window.
  m_list.Attach(::GetDlgItem(m_hWnd, kList));
  Fill();
  return TRUE;
}

// Rebuilds the whole list from the model: one column per checked piece, and one row per measure or
// per variable depending on m_view. It runs again after each change of view, of the differences
// switch or of the variables, so no row or column survives from the previous state. Without a
// pattern model the list stays empty.
void CPieceTableDlg::Fill() {
  m_sizes.clear();
  m_values.clear();
  if (m_list.m_hWnd == nullptr) return;
  m_list.DeleteAllItems();
  while (m_list.DeleteColumn(0)) {
  }
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  CParamPatternModel* model = Model();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  const CPieceTable& pieces = data->GetPieceTable();
  // Shown pieces count from 1. A piece shown more than once gets a single column, at its first
  // place.
  for (int i = 1; i <= model->GetShownPieceCount(); ++i) {
    const int32_t piece = model->GetShownPieceId(i);
    if (pieces.IsPieceChecked(piece) && std::find(m_sizes.begin(), m_sizes.end(), piece) == m_sizes.end())
      m_sizes.push_back(piece);
  }
  const int32_t current = model->GetCurrentPiece();
  // The number of text columns ahead of the pieces: two for measures, one for variables. Piece s
  // sits in list column first + s.
  const int first = m_view == 0 ? 2 : 1;
  if (m_view == 0) {
    m_list.InsertColumn(0, AfxLoadText(kTextMeasureName).GetString(), kCentred, 90);
    m_list.InsertColumn(1, AfxLoadText(kTextSecondLabel).GetString(), kCentred, 50);
  } else {
    m_list.InsertColumn(0, AfxLoadText(kTextVariableName).GetString(), kCentred, 80);
  }
  for (size_t s = 0; s < m_sizes.size(); ++s) {
    CString name;
    pieces.GetPieceName(m_sizes[s], name);
    m_list.InsertColumn(first + static_cast<int>(s), name.GetString(), kCentred, m_view == 0 ? 64 : 80);
  }
  const int rows = m_view == 0 ? model->GetSizeCount() : model->GetNamedFormulaCount();
  const size_t n = m_sizes.size();
  // Stored row by row: with three pieces, the value of row 2 for piece 1 is at 2 * 3 + 1 = 7.
  m_values.assign(static_cast<size_t>(rows) * n, 0.0f);
  CFormula* formula = g_designController.GetFormula();
  // Evaluating variables changes the shared current size, so it is kept here and put back after
  // the rows.
  const int16_t savedSize = g_drawState.GetCurrentSize();
  for (int r = 0; r < rows; ++r) {
    float base = 0;
    if (m_view == 0) {
      char label[128] = {}, second[128] = {};
      model->GetSizeColumnLabel(r, label);
      model->GetSizeColumnSubLabel(r, second);
      m_list.InsertItem(r, label);
      m_list.SetItemText(r, 1, second);
      // The base is the current piece's value, read separately because that piece need not be
      // among the columns.
      base = model->GetSizeTableValue(r, model->GetSizeTableRow(current));
      for (size_t s = 0; s < n; ++s) m_values[static_cast<size_t>(r) * n + s] = model->GetSizeTableValue(r, model->GetSizeTableRow(m_sizes[s]));
    } else {
      const char* name = "";
      const char* text = "";
      model->GetNamedFormula(r, &name, &text);
      m_list.InsertItem(r, name);
      // A variable has no stored value per piece; its formula text is evaluated afresh with the
      // piece as the current size. Without an evaluator each value is 0.
      const auto eval = [&](int32_t piece) {
        if (formula == nullptr) return 0.0f;
        g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
        // The evaluator reads the size values it is bound to: bound to the piece whose
        // value is wanted, not to the size the last row ended on.
        formula->BindSize(&g_designController, piece);
        return formula->EvaluateText(&g_designController, text, static_cast<int>(std::strlen(text)), 6);
      };
      base = eval(current);
      for (size_t s = 0; s < n; ++s) m_values[static_cast<size_t>(r) * n + s] = eval(m_sizes[s]);
    }
    for (size_t s = 0; s < n; ++s) {
      // Only the shown text is a difference: with a base of 90, a piece at 94 shows 4, while
      // m_values keeps 94.
      float shown = m_values[static_cast<size_t>(r) * n + s] - (m_differences != 0 ? base : 0.0f);
      char text[kLengthTextSize] = {};
      g_unitSetting.FormatDisplayLength(&shown, text);
      m_list.SetItemText(r, first + static_cast<int>(s), text);
    }
  }
  // Measures are read from the table without touching the current size, so only the variables view
  // has something to restore. The size and the evaluator's binding go back together.
  if (m_view == 1) {
    g_drawState.SetCurrentSize(savedSize);
    if (formula != nullptr) formula->BindSize(&g_designController, savedSize);
  }
}

// Leaves the row and column under the point in m_hitRow and m_hitColumn, which the menu commands
// read later. Either one is -1 when nothing is hit.
void CPieceTableDlg::HitTest(CPoint p) {
  m_hitRow = m_hitColumn = -1;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    RECT r{};
    if (!::SendMessage(m_list.m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    if (p.y < r.top || p.y >= r.bottom) continue;
    m_hitRow = static_cast<int16_t>(i);
    const int columns = static_cast<int>(m_sizes.size()) + (m_view == 0 ? 2 : 1);
    int right = 0;
    for (int c = 0; c < columns; ++c) {
      right += m_list.GetColumnWidth(c);
      // Right edges add up from column 0: with widths 90, 50 and 64, x = 100 passes 90 and stops
      // at 140, which is column 1. A point beyond the last column leaves the column at -1.
      if (right > p.x) {
        m_hitColumn = static_cast<int16_t>(c);
        break;
      }
    }
    break;
  }
}

void CPieceTableDlg::OnDoubleClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  // Without a target field there is nowhere to insert a name, so the double click does nothing and
  // the dialog stays open.
  if (m_target == nullptr) return;
  HitTest(reinterpret_cast<NMITEMACTIVATE*>(nm)->ptAction);
  if (m_hitRow < 0 || m_hitColumn < 0) return;
  // The name always comes from column 0, whichever column was clicked. An empty one inserts
  // nothing, yet the dialog still closes as OK.
  const CString name = m_list.GetItemText(m_hitRow, 0);
  if (!name.IsEmpty()) {
    const std::string text = ::GetWindowTextString(m_target).GetString();
    int caret = 0;
    const std::string changed = InsertBracketedName(text, m_selStart, m_selEnd, name.GetString(), &caret);
    ::SetWindowText(m_target, changed.c_str());
    ::SendMessage(m_target, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    ::SetFocus(m_target);
  }
  OnOK();
}

void CPieceTableDlg::OnRightClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  // The menu works on variables only, and only when the dialog was not opened to pick a name for a
  // text field.
  if (m_target != nullptr || m_view != 1) return;
  HitTest(reinterpret_cast<NMITEMACTIVATE*>(nm)->ptAction);
  if (m_hitRow < 0 || m_hitColumn < 0) return;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, kDeleteCommand, AfxLoadText(kTextDelete).GetString());
  AppendMenu(menu, MF_STRING, kToMeasureCommand, AfxLoadText(kTextToMeasure).GetString());
  POINT at{};
  GetCursorPos(&at);
  // The choice arrives as a command message to this dialog and runs OnDeleteVariable or
  // OnVariableToMeasure, both of which act on the row HitTest has just stored.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

void CPieceTableDlg::OnDifferences() {
  m_differences = IsDlgButtonChecked(kDifferences) != 0 ? 1 : 0;
  Fill();
}

void CPieceTableDlg::OnView(UINT id) {
  // The button id becomes the view, the reverse of the kMeasures + m_view used when the dialog
  // opens, so the two ids must stay consecutive.
  m_view = static_cast<int16_t>(id - kMeasures);
  SetWindowText(AfxLoadText(kTextMeasuresCaption + m_view).GetString());
  Fill();
}

void CPieceTableDlg::OnDeleteVariable() {
  // Only the row that was clicked, and only when the user says so: right after a
  // fill every row is selected, so "the selected rows" would be all of them.
  CParamPatternModel* model = Model();
  if (model == nullptr || m_hitRow < 0 || m_hitRow >= m_list.GetItemCount()) return;
  const CString name = m_list.GetItemText(m_hitRow, 0);
  const std::string question = std::string(name.GetString()) + "\n" + AfxLoadText(kTextDeleteQuestion).GetString();
  if (MessageBox(question.c_str(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The variable is removed by name, not by row. The rows may shift after that, hence the new
  // Fill.
  model->RemoveNamedFormula(name.GetString());
  Fill();
  if (CFramePort* frame = g_designController.GetFramePort()) frame->ShowKeyInBar();
}

// Turns the clicked variable into a measure: asks for a name, appends a column to the size table
// and stores the variable's value for each listed piece in it. An empty name or a refused column
// ends it with no cell written.
void CPieceTableDlg::OnVariableToMeasure() {
  CParamPatternModel* model = Model();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || m_hitRow < 0) return;
  CLibraryNameDlg names(5);
  names.DoModal();
  if (names.m_name.empty()) return;
  CLabeledTable& table = data->GetSizeTable();
  if (table.AppendColumn(static_cast<int>(names.m_name.size()) + 1, names.m_name.c_str()) != 0) return;
  int rows = 0, columns = 0;
  // Asked after the append, so `columns` is the number of the new last column.
  table.GetSize(&rows, &columns);
  const char* name = "";
  const char* text = "";
  if (model->GetNamedFormula(m_hitRow, &name, &text) != 0) return;
  CFormula* formula = g_designController.GetFormula();
  const int16_t saved = g_drawState.GetCurrentSize();
  // Only the pieces listed in the dialog get a value, each evaluated with itself as the current
  // size, just as Fill does it.
  for (size_t s = 0; s < m_sizes.size(); ++s) {
    g_drawState.SetCurrentSize(static_cast<int16_t>(m_sizes[s]));
    float value = 0;
    if (formula != nullptr) {
      formula->BindSize(&g_designController, m_sizes[s]);
      value = formula->EvaluateText(&g_designController, text, static_cast<int>(std::strlen(text)), 6);
    }
    // Keeps the dialog's own copy in step with the value written, if the row lies within it.
    if (static_cast<size_t>(m_hitRow) * m_sizes.size() + s < m_values.size())
      m_values[static_cast<size_t>(m_hitRow) * m_sizes.size() + s] = value;
    table.SetCell(model->GetSizeTableRow(m_sizes[s]), columns, value);  // columns count from 1
  }
  // The loop leaves the last piece as current, so the size and the evaluator's binding are both
  // put back before the frame is told.
  g_drawState.SetCurrentSize(saved);
  if (formula != nullptr) formula->BindSize(&g_designController, saved);
  if (CFramePort* frame = g_designController.GetFramePort()) frame->ShowKeyInBar();
}

// The view and the differences switch are saved only here, so a dialog closed another way keeps
// the earlier settings. A double click that inserts a name ends here too.
void CPieceTableDlg::OnOK() {
  m_values.clear();
  int16_t words[2] = {m_view, m_differences};
  ReadWriteParFile(0, ViewPath().c_str(), nullptr, 0, nullptr, 0, 0, words, 2);
  CDialog::OnOK();
}
