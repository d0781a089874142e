/*
 * Routes a tool command id through two constant tables and, when neither settles it, to the
 * interactive controller. OnToolCommand first runs a matching stage-one row, which needs only the
 * frame, and stops there if the row says so. Otherwise it looks up the active view, tries stage
 * two and finally calls HandToController. OnUpdateToolCommand searches the same tables to enable
 * menu items, so running and enabling stay in step. State that outlasts a call is kept in the
 * frame's members, in g_sysAttr and in the controller.
 */
#include "programs/vekmain/CommandHub.h"

#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "control/InputController.h"
#include "dialogs/cutlist/CutListDlg.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "dialogs/partinfo/PartInfoCommand.h"
#include "formula/CommandScript.h"
#include "programs/vekmain/CustomizeCommand.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/GradingPrintCommand.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/ModuleSwitches.h"
#include "programs/vekmain/NewStyle.h"
#include "programs/vekmain/SettingsSheets.h"
#include "programs/vekmain/SizeTableCommand.h"
#include "programs/vekmain/StepPlayerCommand.h"
#include "programs/vekmain/VekApp.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"

namespace {

// These adapters bring callees with differing parameters to the signature the table's function
// pointer needs. NewStyleCommand already has it and goes into the table directly.
void SwitchModuleRow(CMainFrame& f, uint32_t id) { SwitchModuleById(f, id); }
void StartProgramRow(CMainFrame& f, uint32_t id) { StartSuiteProgram(f, id); }
void HelpRow(CMainFrame&, uint32_t id) { OpenHelp(id); }
void LanguageRow(CMainFrame& f, uint32_t) { SwitchLanguage(f); }
void SleeveRow(CMainFrame&, uint32_t) { FlipSleeveRelation(); }
void SheetRow(CMainFrame& f, uint32_t id) { OpenSettingsSheet(f, id); }
void UnbuiltRow(CMainFrame&, uint32_t id) { ShowUnbuiltDialog(id); }
void StepPlayerRow(CMainFrame& f, uint32_t) { RunStepPlayer(f); }
void CustomizeRow(CMainFrame& f, uint32_t) { OpenCustomizeSheet(f); }

// The last column decides what follows the action. With true the call is over; with false the id
// goes on to stage two and, as none of these ids has a row there, to the controller if a view is
// active. For example, 12981 runs the step player and is then handed over with the full hand-off,
// which also clears the zoom-window switch.
constexpr HubStageOneRow kStageOne[] = {
    {kCommandSleeveRelationsSwitch, SleeveRow, false},
    {kCommandHelpTopics, HelpRow, false},
    {kCommandHelpProgram, HelpRow, false},
    {kCommandForumOnTheWeb, HelpRow, false},
    {kCommandStepPlayer, StepPlayerRow, false},
    {kCommandNewStyle, NewStyleCommand, true},
    {kCommandSystemBackup, SheetRow, false},
    {kCommandSystemRestore, SheetRow, false},
    {kCommandModulePatternDesign, SwitchModuleRow, true},
    {kCommandModuleGrading, SwitchModuleRow, true},
    {kCommandModulePlotLayout, SwitchModuleRow, true},
    {kCommandProgramMarkers, StartProgramRow, true},
    {kCommandModuleFiles, SwitchModuleRow, true},
    {kCommandProgramDigitizer, StartProgramRow, true},
    {kCommandProgramImportExport, StartProgramRow, true},
    {kCommandCustomize, CustomizeRow, false},
    {kCommandSystemSettings, SheetRow, false},
    {kCommandDigitizerSettings, SheetRow, false},
    {kCommandPlotterSettings, SheetRow, false},
    {kCommandModuleMainScreen, SwitchModuleRow, true},
    {kCommandLanguage, LanguageRow, true},
    {kCommandPieceTableMeasures, SheetRow, false},
    {kCommandPieceTableVariables, SheetRow, false},
    {kCommandCommandKeys, SheetRow, false},
};

void UnbuiltViewRow(CMainFrame&, CVekView&, uint32_t id) { ShowUnbuiltDialog(id); }
// One function serves both directions: 10402 passes true for redo, 10401 passes false for undo.
void UndoRow(CMainFrame&, CVekView& v, uint32_t id) { UndoJournalStep(v, id == kCommandRedo); }
void ClearRow(CMainFrame&, CVekView& v, uint32_t) { ClearPatternAfterQuestion(v); }
void RedrawRow(CMainFrame&, CVekView& v, uint32_t) { RedrawView(v); }
void PreviousViewRow(CMainFrame&, CVekView& v, uint32_t) { SwapPreviousView(v); }
void DocumentRow(CMainFrame& f, CVekView& v, uint32_t id) { RunDocumentCommand(f, v, id); }
// The false keeps 14202 and 14203 from touching m_zoomWindowOn, so a zoom window that was on is
// still on after them.
void PartialHandOffRow(CMainFrame& f, CVekView& v, uint32_t id) { HandToController(f, v, id, false); }
void StepGradingRow(CMainFrame& f, CVekView&, uint32_t) { FlipStepGrading(f); }
void MoveAmountsRow(CMainFrame& f, CVekView& v, uint32_t) { FlipMoveAmounts(f, v); }
void SelectPiecesRow(CMainFrame& f, CVekView& v, uint32_t) { ShowEveryGradingLayer(f, v); }
void RetractPiecesRow(CMainFrame& f, CVekView& v, uint32_t) { RetractEveryGradingLayer(f, v); }
void DeleteMoveAmountsRow(CMainFrame&, CVekView& v, uint32_t) { DeleteMoveAmounts(v); }
void MaterialsRow(CMainFrame& f, CVekView& v, uint32_t) { EditStyleMaterials(f, v); }
void KeyInBarRow(CMainFrame& f, CVekView& v, uint32_t) { ToggleKeyInBar(f, v); }
void GradingPrintRow(CMainFrame& f, CVekView& v, uint32_t) { RunGradingPrintAndPlot(f, v); }
void Kind39Row(CMainFrame&, CVekView& v, uint32_t) { FlipKind39Lines(v); }
void PointLabelsRow(CMainFrame&, CVekView& v, uint32_t) { FlipGradePointLabels(v); }
void SpecialElementsRow(CMainFrame&, CVekView& v, uint32_t) { FlipGradeSpecialElements(v); }
void UserToolBarsRow(CMainFrame& f, CVekView&, uint32_t) { ToggleUserToolBars(f); }
void OptionSheetRow(CMainFrame& f, CVekView& v, uint32_t id) { OpenOptionSheet(f, v, id); }
void LineStyleLibraryRow(CMainFrame& f, CVekView&, uint32_t) { OpenLineStyleLibrary(f); }
// The cut list of the controller's pattern: modal, without a parent.
void CutListRow(CMainFrame&, CVekView&, uint32_t) {
  CCutListDlg dialog;
  dialog.DoModal();
}
void PartInfoSheetRow(CMainFrame& f, CVekView&, uint32_t) {
  // The sheet is taken from the application's grading host rather than made here; without an
  // application object the command does nothing.
  if (CVekApp* app = GetVekApp()) RunPartInfoSheetDialog(&f, app->GradingHost().PartInfoSheet());
}
// The grading rule table of the active window's pattern.
void RuleTableRow(CMainFrame& f, CVekView& v, uint32_t) {
  // The null stands where CStudioGradingHost::RunPointRuleTable passes its places; a view without
  // a style opens no dialog.
  if (CStyleFile* style = v.GetStyle()) RunRuleTableDialog(*style, nullptr, &f);
}
void SymbolDefinitionRow(CMainFrame& f, CVekView&, uint32_t) { OpenSymbolDefinition(f); }

// A row here ends the call, so its id never reaches the controller unless the action sends it, as
// PartialHandOffRow does. Several ids may share an action: 18011 and 18014 both flip the same
// kind-39 flag.
constexpr HubStageTwoRow kStageTwo[] = {
    {kCommandUserToolBarsSwitch, UserToolBarsRow},
    {kCommandUndo, UndoRow},
    {kCommandRedo, UndoRow},
    {kCommandClearPattern, ClearRow},
    {kCommandSizeTable, SizeTableCommand},
    {kCommandRedraw, RedrawRow},
    {kCommandPreviousView, PreviousViewRow},
    {kCommandDesignOptions, OptionSheetRow},
    {kCommandMaterials, MaterialsRow},
    {kCommandSaveBySize, DocumentRow},
    {kCommandSaveByFabric, DocumentRow},
    {kCommandGradeStepA, PartialHandOffRow},
    {kCommandGradeStepB, PartialHandOffRow},
    {kCommandStepGradingSwitch, StepGradingRow},
    {kCommandSelectPieces, SelectPiecesRow},
    {kCommandRetractPieces, RetractPiecesRow},
    {kCommandGradingOptions, OptionSheetRow},
    {kCommandPartInformation, PartInfoSheetRow},
    {kCommandCutList, CutListRow},
    {kCommandDeleteMoveAmounts, DeleteMoveAmountsRow},
    {kCommandMoveAmountsSwitch, MoveAmountsRow},
    {kCommandGradingPrint, GradingPrintRow},
    {kCommandRuleTable, RuleTableRow},
    {kCommandNamedValues, SymbolDefinitionRow},
    {kCommandLineStyles, LineStyleLibraryRow},
    {kCommandKeyInBarSwitch, KeyInBarRow},
    {kCommandKind39LinesSwitch, Kind39Row},
    {kCommandGradePointLabelsSwitch, PointLabelsRow},
    {kCommandGradeSpecialElementsSwitch, SpecialElementsRow},
    // The same switches from the pattern design menu's options, for the grading window.
    {kCommandKind39LinesSwitchDesign, Kind39Row},
    {kCommandGradePointLabelsSwitchDesign, PointLabelsRow},
    {kCommandGradeSpecialElementsSwitchDesign, SpecialElementsRow},
};

// A linear search in which the first match wins, so a second row with the same id would never run.
// The result points into the table itself, and null means that the id has no row.
template <typename Row>
const Row* Find(std::span<const Row> rows, uint32_t id) {
  for (const Row& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

// Whether choosing `id` now does something: a row of the hub with its own action, a
// handler of the active window, or a command script the controller can begin.
bool ToolCommandAvailable(CMainFrame& frame, uint32_t id) {
  // Stage one is asked before any window is looked at, which keeps module switches and settings
  // available with no child window open.
  if (const HubStageOneRow* row = Find(HubStageOne(), id)) {
    // A dialog not built yet only says so.
    if (row->action != UnbuiltRow) return true;
  }
  if (CMDIChildWnd* child = frame.MDIGetActive()) {
    // With a handler info passed in, OnCmdMsg only reports whether a handler exists and does not
    // run it, so asking has no side effects.
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    if (child->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) return true;
  }
  // From here on the order mirrors OnToolCommand: stage two and the controller both act on a view,
  // so without one the command is unavailable.
  if (ActiveHubView(frame) == nullptr) return false;
  if (const HubStageTwoRow* row = Find(HubStageTwo(), id)) return row->action != UnbuiltViewRow;
  ScriptCommand record;
  // Only the result counts, 0 meaning that a record was found; the record itself is dropped. The
  // hub's ids end at 19999, below the int16_t limit of 32767, so the cast loses nothing.
  return CCommandScript::FindCommandRecord(CVekView::Controller().GetCommandTable(), static_cast<int16_t>(id),
                                           &record) == 0;
}

}  // namespace

std::span<const HubStageOneRow> HubStageOne() { return kStageOne; }

// Gives null in three cases: no active child window, a child without an active view, and an active
// view of another class. Callers therefore need only one test.
CVekView* ActiveHubView(CMainFrame& frame) {
  CMDIChildWnd* child = frame.MDIGetActive();
  return child != nullptr ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
}
std::span<const HubStageTwoRow> HubStageTwo() { return kStageTwo; }

// Attaching and detaching bracket the message, and the detach also runs when nothing was sent, so
// the two calls stay paired on every path.
void HandToController(CMainFrame& frame, CVekView& view, uint32_t id, bool fullHandOff) {
  CInputController& controller = CVekView::Controller();
  // The painter, the style and the window, as every view message does.
  view.AttachController(true);
  bool send = true;
  if (fullHandOff) {
    // Traced from m_zoomWindowOn 0: the first 12114 sets it to 1 and is sent; the second finds 1,
    // sets it to 0 and sends nothing. Any other id with the full hand-off also resets it, so the
    // next 12114 is sent again.
    if (id == kCommandZoomWindow) {
      // A second zoom window only turns the repeating zoom window off.
      send = frame.m_zoomWindowOn == 0;
      frame.m_zoomWindowOn = send ? 1 : 0;
    } else {
      frame.m_zoomWindowOn = 0;
    }
  }
  if (send) controller.OnViewMessage(kInputBegin, static_cast<intptr_t>(id), 0);
  view.DetachController();
  // This runs after the begin message has been handled, and also when a second zoom window sent
  // nothing, so the saved pair is what g_sysAttr holds at that point.
  if (fullHandOff) {
    // The end of the command (1035) puts them back.
    frame.m_savedKeyInBarShown = g_sysAttr.m_words[kWordKeyInBarShown];
    frame.m_savedKeyInBarMode = g_sysAttr.m_words[kWordKeyInBarMode];
  }
}

void CMainFrame::OnToolCommand(UINT id) {
  // Done before any lookup, so the panel is hidden even by a command that stage one finishes or
  // that finds no view.
  if (id != kCommandPointRulePanel && m_pointRuleWnd.m_hWnd != nullptr) m_pointRuleWnd.ShowWindow(SW_HIDE);
  if (const HubStageOneRow* row = Find(HubStageOne(), id)) {
    row->action(*this, id);
    if (row->ends) return;
  }
  // Looked up only after the stage-one action, which may have changed the active window; a view
  // fetched earlier could be out of date.
  CVekView* view = ActiveHubView(*this);
  if (view == nullptr) return;
  if (const HubStageTwoRow* row = Find(HubStageTwo(), id)) {
    row->action(*this, *view, id);
    return;
  }
  HandToController(*this, *view, id, true);
}

void CMainFrame::OnLayoutShowSetting() { OpenLayoutDisplayOptions(*this); }

void CMainFrame::OnUpdateToolCommand(CCmdUI* ui) {
  // Enabling applies to every id, while the check marks below belong to three switches. Each
  // compares with exactly 1, so any other value shows as unchecked.
  ui->Enable(ToolCommandAvailable(*this, ui->m_nID) ? TRUE : FALSE);
  // Switches shared by several module menus show their state in whichever is up.
  if (ui->m_nID == kCommandKeyInBarSwitch) ui->SetCheck(g_sysAttr.m_words[kWordKeyInBarShown] == 1 ? 1 : 0);
  else if (ui->m_nID == kCommandUserToolBarsSwitch) ui->SetCheck(g_userToolBarsShown == 1 ? 1 : 0);
  else if (ui->m_nID == kCommandSleeveRelationsSwitch) ui->SetCheck(g_showSleeveRelation == 1 ? 1 : 0);
}
