#include "programs/pexa/Dispatcher.h"

#include <cstdio>
#include <iterator>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"
#include "markerdialogs/OptionDlgs.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/App.h"
#include "platform/ui/MessageDialog.h"
#include "programs/pexa/AutoMarkCommands.h"
#include "programs/pexa/FabricSetUp.h"
#include "programs/pexa/MarkerSetupCommands.h"
#include "programs/pexa/CutterOutput.h"
#include "programs/pexa/EditCheckCommands.h"
#include "programs/pexa/CalculatorCommands.h"
#include "programs/pexa/MarkerPlanCommands.h"
#include "programs/pexa/OutputSettingsCommand.h"
#include "programs/pexa/SettingsCommands.h"
#include "programs/pexa/LayerShrinkage.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/MarkerFileCommands.h"
#include "programs/pexa/ToolCommands.h"
#include "programs/pexa/MarkerLineCommands.h"
#include "programs/pexa/StyleCommands.h"
#include "programs/pexa/DisplayCommands.h"
#include "programs/pexa/EditViewCommands.h"
#include "programs/pexa/PlotCommands.h"

namespace pexa {

namespace {

// A ".par" file of six 16-bit words; false when it cannot be read.
bool ReadSixWords(const char* name, int16_t words[6]) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, words, 6) == 0;
}

void WriteSixWords(const char* name, int16_t words[6]) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, words, 6);
}

void UndoBody(CMainFrame& frame) { frame.UndoMarker(false); }
void RedoBody(CMainFrame& frame) { frame.UndoMarker(true); }

void MoveParametersBody(CMainFrame& frame) { GetMarkerWorkspace()->EditMoveParameters(&frame); }
void DistanceToolBody(CMainFrame& frame) {
  CDistanceToolDlg dlg(&frame);
  dlg.DoModal();
}
void RightButtonBody(CMainFrame& frame) {
  CRightButtonDlg dlg(&frame);
  dlg.DoModal();
}
void ShowTypeBody(CMainFrame& frame) {
  CShowTypeDlg dlg(GetMarkerWorkspace(), &frame);
  if (dlg.DoModal() == IDOK) GetMarkerWorkspace()->RedrawAllViews();
}

// ---- check marks and enabling: each row's state beside its body

void Check(CommandState& s, bool on) { s.check = on ? 1 : 0; }
bool Option(int which) { return GetMarkerWorkspace()->GetDisplayOption(which) != 0; }

void UndoState(CMainFrame&, CommandState& s) { s.enabled = GetMarkerFile()->CanUndo(); }
void RedoState(CMainFrame&, CommandState& s) { s.enabled = GetMarkerFile()->CanRedo(); }
void GridShownState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsGridShown()); }
void MatchToFabricState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsMatchToFabric()); }
void MatchToPieceState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsMatchToPiece()); }
void RotationLockState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kRotationLock)); }
void FlipLockState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kFlipLock)); }
void OverlapState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kOverlapAllowed)); }
void PreviewState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsPreviewMode()); }
void StatisticsPanelState(CMainFrame&, CommandState& s) {
  int16_t words[6] = {};
  Check(s, ReadSixWords("$$PexaAllInfo", words) && words[4] != 0);
}
void FileQuickBarState(CMainFrame&, CommandState& s) {
  int16_t words[6] = {};
  const bool read = ReadSixWords(CMarkerWorkspace::kFileSetFile, words);
  if (read && GetMarkerFile()->GetStyleCount() < 2) {
    // Written only when the word changes: this runs on every update pass.
    if (words[4] != 0) {
      words[4] = 0;
      WriteSixWords(CMarkerWorkspace::kFileSetFile, words);
    }
    Check(s, false);
  } else {
    Check(s, read && words[4] == 1);
  }
}
void SolidFillState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kSolidFill)); }
void SolidMarkingState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kSolidMarking)); }
void SourceOutlineState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kSourceOutline)); }
void HorizontalLinesState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kHorizontalLines)); }
void VerticalLineState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kVerticalLine)); }
void PartTableBarState(CMainFrame& f, CommandState& s) { Check(s, f.IsBarShown(CMainFrame::Bar::kPartTable)); }
void AuxBarState(CMainFrame& f, CommandState& s) { Check(s, f.IsBarShown(CMainFrame::Bar::kAux)); }
void WaitingBarState(CMainFrame& f, CommandState& s) { Check(s, f.IsBarShown(CMainFrame::Bar::kWaiting)); }
void GapBeyondSelvedgeState(CMainFrame&, CommandState& s) { Check(s, Option(CMarkerWorkspace::kGapBeyondSelvedge)); }
void StatusBarState(CMainFrame& f, CommandState& s) { Check(s, f.IsBarShown(CMainFrame::Bar::kStatus)); }
void HalfAutoState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsHalfAutoPlacement()); }
void CutInfoState(CMainFrame&, CommandState& s) { Check(s, GetMarkerWorkspace()->IsCutInfoShown()); }

// ---- the rows: one a command, found by id. Ids between the rows (21043, 21044, 21074,
// 21079, and 21087, whose item is removed at start) have none and do nothing.

constexpr bool L = true;   // needs a current layer
constexpr bool N = false;  // works without one
constexpr CommandRow kRows[] = {
    {"NewMarker", 21001, N, NewMarkerBody, nullptr},  // new marker
    {"OpenMarker", 21002, N, OpenMarkerBody, nullptr},  // open
    {"SaveMarker", 21003, L, SaveMarkerBody, nullptr},  // save
    {"SaveMarkerAs", 21004, L, SaveMarkerAsBody, nullptr},  // save as
    {"MarkerPlans", 21005, L, MarkerPlansBody, nullptr},  // marker plans
    {"PieceSettings", 21006, N, PieceSettingsBody, nullptr},  // piece set-up
    {"FabricSetUp", 21007, N, FabricSetUpBody, nullptr},  // fabric set-up
    {"Undo", 21008, L, UndoBody, UndoState},  // undo
    {"Redo", 21009, L, RedoBody, RedoState},  // redo
    {"RetractAll", 21010, L, RetractAllBody, nullptr},  // retract all pieces
    {"RetractPlaced", 21011, L, RetractPlacedBody, nullptr},  // retract the placed pieces
    {"RetractWaiting", 21012, L, RetractWaitingBody, nullptr},  // retract the waiting pieces
    {"RetractShownBed", 21013, L, RetractShownBedBody, nullptr},  // retract the shown bed
    {"PiecesToWaitingSide", 21014, L, PiecesToWaitingSideBody, nullptr},  // placed pieces to the waiting area
    {"ZoomIn", 21015, N, ZoomInBody, nullptr},  // zoom in
    {"ZoomOut", 21016, N, ZoomOutBody, nullptr},  // zoom out
    {"FitWidth", 21017, N, FitWidthBody, nullptr},  // by fabric width
    {"FitLength", 21018, N, FitLengthBody, nullptr},  // by length
    {"PreviousView", 21019, L, PreviousViewBody, nullptr},  // previous view
    {"Redraw", 21020, L, RedrawBody, nullptr},  // redraw
    {"GridShown", 21021, L, GridShownBody, GridShownState},  // grid display
    {"AutoNest", 21022, L, AutoNestBody, nullptr},  // automatic nesting
    {"MatchToFabric", 21023, L, MatchToFabricBody, MatchToFabricState},  // plaid matching to the fabric
    {"MatchToPiece", 21024, L, MatchToPieceBody, MatchToPieceState},  // plaid matching to pieces
    {"RotationLock", 21025, L, RotationLockBody, RotationLockState},  // rotation lock
    {"FlipLock", 21026, L, FlipLockBody, FlipLockState},  // flip lock
    {"Overlap", 21027, L, OverlapBody, OverlapState},  // overlap allowed
    {"BlockCopy", 21028, L, BlockCopyBody, nullptr},  // block copy
    {"GroupCopy", 21029, L, GroupCopyBody, nullptr},  // group copy
    {"SizeSets", 21030, L, SizeSetsBody, nullptr},  // whole sets by size
    {"Nudge", 21031, L, NudgeBody, nullptr},  // nudge
    {"SlideByKeys", 21032, L, SlideByKeysBody, nullptr},  // horizontal and vertical move
    {"FreeRotation", 21033, L, FreeRotationBody, nullptr},  // rotate about a point
    {"SeparateRight", 21034, L, SeparateRightBody, nullptr},  // separate to the right
    {"CutFabricStart", 21035, L, CutFabricStartBody, nullptr},  // cut the fabric start
    {"CutFabricWidth", 21036, L, CutFabricWidthBody, nullptr},  // cut the fabric width
    {"CopyWithinLayer", 21037, L, CopyWithinLayerBody, nullptr},  // copy within the fabric
    {"CopyToLayers", 21038, L, CopyToLayersBody, nullptr},  // copy between fabrics
    {"DeletePieces", 21039, L, DeletePiecesBody, nullptr},  // delete a piece
    {"CutPiece", 21040, L, CutPieceBody, nullptr},  // cut a piece
    {"CutPieceByLine", 21041, L, CutPieceByLineBody, nullptr},  // cut a piece by a line
    {"PairMerge", 21042, L, PairMergeBody, nullptr},  // join cut pieces
    {"PieceGap", 21045, L, PieceGapBody, nullptr},  // change the gap
    {"LayerShrinkage", 21046, L, LayerShrinkageBody, nullptr},  // shrinkage
    {"Preview", 21047, L, PreviewBody, PreviewState},  // preview
    {"PlotterSettings", 21048, L, PlotterSettingsBody, nullptr},  // plotter settings
    {"Plot", 21049, L, PlotBody, nullptr},  // plot
    {"Print", 21050, L, PrintBody, nullptr},  // print
    {"MultiFabricPrint", 21051, L, MultiFabricPrintBody, nullptr},  // multi-fabric output
    {"MeasurePiece", 21052, L, MeasurePieceBody, nullptr},  // measure a piece
    {"DistanceGrid", 21053, L, DistanceGridBody, nullptr},  // distance check
    {"DistanceLine", 21054, L, DistanceLineBody, nullptr},  // distance between two points
    {"ShowOverlaps", 21055, L, ShowOverlapsBody, nullptr},  // overlapping pieces
    {"ShowOutOfLimit", 21056, L, ShowOutOfLimitBody, nullptr},  // pieces beyond the limits
    {"StatisticsPanel", 21057, L, StatisticsPanelBody, StatisticsPanelState},  // statistics panel
    {"FileQuickBar", 21058, L, FileQuickBarBody, FileQuickBarState},  // file quick-select bar
    {"OutputSettings", 21059, L, OutputSettingsBody, nullptr},  // output information settings
    {"MoveParameters", 21060, L, MoveParametersBody, nullptr},  // move parameters
    {"DistanceTool", 21061, N, DistanceToolBody, nullptr},  // distance tool settings
    {"PieceColours", 21062, N, PieceColoursBody, nullptr},  // piece colours
    {"GridColours", 21063, N, GridColoursBody, nullptr},  // grid colours
    {"RightButton", 21064, N, RightButtonBody, nullptr},  // right-button functions
    {"ShowType", 21065, N, ShowTypeBody, nullptr},  // solid colour mode
    {"SolidFill", 21066, L, SolidFillBody, SolidFillState},  // solid fill
    {"SolidMarking", 21067, L, SolidMarkingBody, SolidMarkingState},  // solid marking
    {"SourceOutline", 21068, L, SourceOutlineBody, SourceOutlineState},  // source outline
    {"HorizontalLines", 21069, L, HorizontalLinesBody, HorizontalLinesState},  // horizontal alignment lines
    {"VerticalLine", 21070, L, VerticalLineBody, VerticalLineState},  // vertical alignment line
    {"PartTableBar", 21071, N, PartTableBarBody, PartTableBarState},  // part table bar
    {"AuxBar", 21072, N, AuxBarBody, AuxBarState},  // auxiliary view bar
    {"WaitingBar", 21073, N, WaitingBarBody, WaitingBarState},  // waiting view bar
    {"FabricCalc", 21075, L, FabricCalcBody, nullptr},  // knitted fabric weight
    {"DozenLengthCalc", 21076, L, DozenLengthCalcBody, nullptr},  // woven fabric length
    {"YardsPerDozenCalc", 21077, L, YardsPerDozenCalcBody, nullptr},  // leather usage
    {"GapBeyondSelvedge", 21078, L, GapBeyondSelvedgeBody, GapBeyondSelvedgeState},  // gap beyond the selvedge
    {"StatusBar", 21080, N, StatusBarBody, StatusBarState},  // status bar
    {"AlignLines", 21081, N, AlignLinesBody, nullptr},  // alignment line settings
    {"AddLengthMark", 21082, L, AddLengthMarkBody, nullptr},  // add a length mark
    {"EditLengthMark", 21083, L, EditLengthMarkBody, nullptr},  // edit a length mark
    {"DeleteLengthMark", 21084, L, DeleteLengthMarkBody, nullptr},  // delete a length mark
    {"DeleteAllLengthMarks", 21085, L, DeleteAllLengthMarksBody, nullptr},  // delete all length marks
    {"HalfAutoPlacement", 21086, N, HalfAutoPlacementBody, HalfAutoState},  // half-automatic placement
    {"CutterOutput", 21088, L, CutterOutputBody, nullptr},  // cutting-table file
    {"FileReplace", 21089, N, FileReplaceBody, nullptr},  // replace a style's pattern file
    {"NextView", 21090, L, NextViewBody, nullptr},  // next view
    {"Customize", 21091, N, CustomizeBody, nullptr},  // customise
    {"SystemSettings", 21092, N, SystemSettingsBody, nullptr},  // system parameters
    {"DxfExport", 21093, N, DxfExportBody, nullptr},  // DXF export of the marker pieces
    {"HelpFile", 22951, N, HelpFileBody, nullptr},  // the help file
    {"HelpProgram", 22952, N, HelpProgramBody, nullptr},  // online help
    {"ForumPage", 22953, N, ForumPageBody, nullptr},  // the forum page
    {"MaterialUsage", 22954, N, MaterialUsageBody, nullptr},  // material usage
    {"DrawLine", 22955, L, DrawLineBody, nullptr},  // draw a line
    {"DeleteDrawnLines", 22956, N, DeleteDrawnLinesBody, nullptr},  // delete a drawn line
    {"AutoNestBed", 22957, L, AutoNestBedBody, nullptr},  // automatic nesting of the pieces on the bed
    {"ReverseCut", 22958, L, ReverseCutBody, nullptr},  // set a reverse-cut element
    {"DeleteReverseCut", 22959, L, DeleteReverseCutBody, nullptr},  // delete a reverse-cut element
    {"DeleteAllReverseCuts", 22960, L, DeleteAllReverseCutsBody, nullptr},  // delete every reverse-cut element
    {"CutStart", 22961, L, CutStartBody, nullptr},  // set a start cut point
    {"DeleteCutStart", 22962, L, DeleteCutStartBody, nullptr},  // delete a start cut point
    {"DeleteAllCutStarts", 22963, L, DeleteAllCutStartsBody, nullptr},  // delete every start cut point
    {"CutInfo", 22964, N, CutInfoBody, CutInfoState},  // cut information display
};

// Every row's id is its own and lies in the dispatcher's range.
constexpr bool IdsAreUnique() {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].id < CMainFrame::kFirstCommand || kRows[i].id > CMainFrame::kLastCommand) return false;
    for (size_t j = i + 1; j < std::size(kRows); ++j)
      if (kRows[i].id == kRows[j].id) return false;
  }
  return true;
}
static_assert(IdsAreUnique(), "two command rows share an id, or a row's id is outside the dispatcher's range");

}  // namespace

std::span<const CommandRow> CommandRows() { return kRows; }

const CommandRow* FindCommandRow(uint32_t id) {
  for (const CommandRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

bool HasCommandBody(uint32_t id) {
  const CommandRow* row = FindCommandRow(id);
  return row != nullptr && row->body != nullptr;
}

CommandState CommandStateOf(CMainFrame& frame, uint32_t id) {
  CommandState state;
  const CommandRow* row = FindCommandRow(id);
  state.enabled = row != nullptr && row->body != nullptr;
  // Before start-up has made the workspace and its file, a row has no state to read.
  if (row != nullptr && row->state != nullptr && GetMarkerWorkspace() != nullptr && GetMarkerFile() != nullptr)
    row->state(frame, state);
  return state;
}

CString MarkerWindowTitle(const char* path) {
  if (path == nullptr || path[0] == '\0') return CString("Pexa");
  return CString("Pexa    ") + path;
}

int16_t ToggleOptionFile(const char* name, int16_t& word) {
  word = static_cast<int16_t>(1 - word);
  char file[kPathBufferSize];
  char stem[kPathBufferSize];
  std::snprintf(stem, sizeof stem, "$$%s", name);
  BuildFilePath(stem, g_folders.Path(CDataFolders::kPar), ".par", file);
  ReadWriteParFile(2, file, nullptr, 0, nullptr, 0, 0, &word, 1);
  return word;
}

bool RunLayerStep(CMarkerLayer& layer, const std::function<bool(CMarkerLayer&)>& change) {
  {
    CMarkerStep step(layer);
    if (!change(layer)) return false;  // the scope takes the actions back
    step.Commit();
  }
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->NoteChange();
  layer.Beds().RecalcStatistics();
  ws->UpdateInfoPanel();
  ws->RedrawAllViews();
  return true;
}

void ShowMessageText(int number) { AfxMessageBox(MarkerText(number)); }

// ---- the frame's side

CMainFrame::Reach CMainFrame::DispatchMarkerCommand(UINT id) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  // During start-up, before the main view is set, nothing acts.
  if (ws == nullptr || ws->GetMainView() == nullptr || file == nullptr) return Reach::kNothing;
  const CommandRow* row = FindCommandRow(id);
  if (row == nullptr) return Reach::kNothing;
  if (row->needsLayer && GetCurrentMarkerLayer() == nullptr) return Reach::kNoLayer;
  if (row->body != nullptr) row->body(*this);
  return Reach::kEntry;
}

void CMainFrame::UndoMarker(bool redo) {
  CMarkerFile* file = GetMarkerFile();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  if (redo ? !file->CanRedo() : !file->CanUndo()) return;
  // The running tool may refuse (it shows why).
  if (!ws->PrepareCommand(28)) return;
  if (redo) file->Redo();
  else file->Undo();
  layer->Beds().RecalcStatistics();
  ws->RedrawAllViews();
  ws->UpdateInfoPanel();
}

}  // namespace pexa
