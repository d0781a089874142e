#include "programs/vekmain/SizeTableCommand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "control/StudioPatternModel.h"
#include "dialogs/size/SizeTableDlg.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "formula/StepStack.h"
#include "pattern/JournalStep.h"
#include "pattern/PieceTable.h"
#include "pattern/SizeFile.h"
#include "platform/sys/MessageBox.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/MainFrame.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"

namespace {

int TableRows(const CLabeledTable& t) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  return rows;
}

int TableColumns(const CLabeledTable& t) {
  int columns = 0;
  t.GetSize(nullptr, &columns);
  return columns;
}

// The master piece's row of the size table: names in kTableNameSlot slots, values.
int MasterSizeRow(const CStyleFile& style, std::vector<char>& names, std::vector<float>& values) {
  const int columns = TableColumns(const_cast<CStyleFile&>(style).GetSizeTable());
  names.assign(static_cast<size_t>(std::max(columns, 1)) * kTableNameSlot, '\0');
  values.assign(static_cast<size_t>(std::max(columns, 1)), 0.0f);
  if (columns <= 0) return 0;
  return style.GetPieceSizeRow(style.GetMasterPiece(), names.data(), values.data());
}

struct OldEntry {
  int32_t id;
  bool checked;
  int row;  // of the old size table
};

// The stored bytes of a table, to see whether the editor changed it.
std::string Bytes(const CLabeledTable& t) {
  CFileStream out;
  out.OpenMemory();
  if (t.Write(out) != 0) return {};
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// What the editor hands back, as comparable values.
struct EditorResult {
  std::vector<CSizeRecord> records;
  std::vector<uint32_t> colours;
  int32_t current, subSizes, master;
  std::vector<std::string> tables;  // the size table first

  bool operator==(const EditorResult&) const = default;
};

EditorResult ResultOf(CSizeTableModel& model, const CLabeledTable& sizes) {
  EditorResult r{model.data.records, model.data.colours, model.data.currentSizeId, model.data.subSizeCount,
                 model.data.masterSubSize, {Bytes(sizes)}};
  for (const CLabeledTable& t : model.companions) r.tables.push_back(Bytes(t));
  return r;
}

}  // namespace

void AppendSizeTableStep(CStyleFile& style, bool committed) {
  auto* model = dynamic_cast<CParamPatternModel*>(g_designController.GetModel());
  CRecordManager* records = model != nullptr ? model->GetRecordManager() : nullptr;
  CStepStack* stack = records != nullptr ? records->GetStepStack() : nullptr;
  CHistoryStep* step = stack != nullptr ? stack->GetCurrentStep() : nullptr;
  if (step == nullptr) return;
  step->Clear();
  step->m_commandId = kSizeTableCommand;
  step->m_masterPiece = static_cast<int16_t>(style.GetMasterPiece());
  std::vector<char> names;
  std::vector<float> values;
  const int count = MasterSizeRow(style, names, values);
  for (int c = 0; c < count; ++c) step->AddSizeEntry(&names[static_cast<size_t>(c) * kTableNameSlot], values[static_cast<size_t>(c)]);
  if (committed) style.GetStepList().AddCommittedCopy(*step);
  else style.GetStepList().AddPendingCopy(*step);
}

// The columns written into the first measure columns past the table's own (the
// editor pads with empty ones), rows in piece-table order.
void ShowColumns(CSizeTableModel& model, const std::vector<std::vector<float>>& columns) {
  const int first = model.initialMeasureCount + 1;
  const int need = first - 1 + static_cast<int>(columns.size()) - model.MeasureCount();
  if (need > 0) model.AppendMeasures(need);
  int rows = 0;
  model.data.table.GetSize(&rows, nullptr);
  for (size_t c = 0; c < columns.size(); ++c)
    for (int r = 1; r <= rows && r <= static_cast<int>(columns[c].size()); ++r)
      model.data.table.SetCell(r, first + static_cast<int>(c), columns[c][static_cast<size_t>(r - 1)]);
}

void RunSizeTableCommand(CMainFrame& frame, CVekView& view, const std::vector<std::vector<float>>* columns) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  CPieceTable& oldPieces = style->GetPieceTable();
  const int filter = oldPieces.GetPieceFilter();
  if (filter == 1) oldPieces.SetPieceFilter(0);

  CSizeTableDlg dialog(&frame);
  dialog.m_patternMode = 1;
  dialog.m_model.LoadFromPattern(*style);
  if (columns != nullptr) ShowColumns(dialog.m_model, *columns);
  // What it was given, padded as the editor pads it: an OK without a change leaves
  // the style as it is, with no undo step.
  const EditorResult before = ResultOf(dialog.m_model, style->GetSizeTable());
  // Kept across the editor: the old entries, the old table, colours by position,
  // the base entry's measures.
  std::vector<OldEntry> old;
  for (int i = 1; i <= oldPieces.GetPieceCount(); ++i) {
    const int32_t id = oldPieces.GetPieceIdAt(i);
    old.push_back({id, oldPieces.IsPieceChecked(id), i});
  }
  CLabeledTable oldSizes;
  style->GetSizeTable(oldSizes);
  const std::vector<uint32_t> colours = dialog.m_model.data.colours;
  const int32_t lastIssued = dialog.m_model.data.lastSizeId;
  std::vector<char> baseNames;
  std::vector<float> baseRow;
  MasterSizeRow(*style, baseNames, baseRow);

  if (dialog.DoModal() != IDOK) {
    style->GetPieceTable().SetPieceFilter(filter);
    return;
  }
  CLabeledTable sizes;
  dialog.m_model.GetSizeTable(sizes);
  const CSizeTableModel& model = dialog.m_model;
  if (ResultOf(dialog.m_model, sizes) == before) {
    style->GetPieceTable().SetPieceFilter(filter);
    return;
  }
  // The pieces are rebuilt one per size row: a style whose pieces are not its size
  // rows would lose the pieces past them, and their drawings.
  if (TableRows(oldSizes) != static_cast<int>(old.size())) {
    style->GetPieceTable().SetPieceFilter(filter);
    AfxMessageBox("The pieces of this style are not its sizes: the size table was not changed.", MB_OK);
    return;
  }
  CJournalStep step(*style);
  CIntArray changed;
  const bool design = frame.ModuleOf(view.GetVekFrame()) == StudioModule::kPattern;
  // Entries whose data no longer fits their sizes are emptied; regenerating them
  // below fills them again.
  for (const OldEntry& e : old) {
    const int k = model.RecordOfId(e.id);
    if (k < 0) {
      // A size the user removed takes its data with it, in every module.
      style->RemovePieceData(e.id);
      continue;
    }
    if (!design) continue;
    const CSizeRecord& r = model.data.records[static_cast<size_t>(k)];
    if (r.shown != 1 || r.parentId > 0) continue;
    if (!e.checked || SizeMeasuresChanged(oldSizes, e.row, sizes, k + 1)) {
      changed.AddUnique(e.id);
      style->RemovePieceData(e.id);
    }
  }
  CPieceTable pieces;
  std::vector<int32_t> checked;
  BuildPieceTableFromSizes(model, sizes, colours, pieces, checked);
  pieces.SetCurrentPiece(model.data.currentSizeId);
  for (const CSizeRecord& r : model.data.records)
    if (r.parentId == 0 && r.shown == 1 && r.sizeId > lastIssued) changed.AddUnique(r.sizeId);
  style->SetTables(pieces, sizes, model.companions[0], model.companions[1], model.companions[2],
                   model.companions[3], model.companions[4]);
  style->SetExtraIds(static_cast<int>(checked.size()), checked.data());
  if (columns != nullptr && model.data.subSizeCount <= 0) g_sysAttr.m_words[kWordGradingKind] = 0;

  if (design && changed.GetSize() > 0) {
    // The replay reads a base value for every column of the new table: the base
    // entry's old measures, and the new base row's for the columns the edit added.
    std::vector<char> newNames;
    std::vector<float> baseValues;
    MasterSizeRow(*style, newNames, baseValues);
    const size_t kept = std::min(static_cast<size_t>(std::max(TableColumns(oldSizes), 0)), baseValues.size());
    std::copy_n(baseRow.begin(), kept, baseValues.begin());
    view.AttachController(true);
    g_patternModel.ReplayWithSizeValues(&g_designController, style->GetPieceTable().GetCurrentPiece(), changed,
                                        baseValues.data());
    view.DetachController();
    view.Invalidate();
    AppendSizeTableStep(*style, false);
  }
  step.Commit();
  style->GetPieceTable().SetPieceFilter(filter);
  if (CVekFrame* child = view.GetVekFrame()) RebuildPieceTabs(*child, *style);
}

void SizeTableCommand(CMainFrame& frame, CVekView& view, uint32_t) { RunSizeTableCommand(frame, view); }
