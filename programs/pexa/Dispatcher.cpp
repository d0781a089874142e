#include "programs/pexa/Dispatcher.h"

#include <cstdio>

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

// Entries by id - 21001. A gap (no action) is {false, nullptr} listed in kGaps.
constexpr bool L = true;   // needs a current layer
constexpr bool N = false;  // works without one
constexpr CommandEntry kFirstTable[kFirstTableSize] = {
    {N, NewMarkerBody},   // 21001 new marker
    {N, OpenMarkerBody},     // 21002 open
    {L, SaveMarkerBody},     // 21003 save
    {L, SaveMarkerAsBody},   // 21004 save as
    {L, MarkerPlansBody},   // 21005 marker plans
    {N, PieceSettingsBody},   // 21006 piece set-up
    {N, FabricSetUpBody},   // 21007 fabric set-up
    {L, UndoBody},  // 21008 undo
    {L, RedoBody},  // 21009 redo
    {L, RetractAllBody},   // 21010 retract all pieces
    {L, RetractPlacedBody},   // 21011 retract the placed pieces
    {L, RetractWaitingBody},   // 21012 retract the waiting pieces
    {L, RetractShownBedBody},   // 21013 retract the shown bed
    {L, PiecesToWaitingSideBody},  // 21014 placed pieces to the waiting area
    {N, ZoomInBody},   // 21015 zoom in
    {N, ZoomOutBody},   // 21016 zoom out
    {N, FitWidthBody},   // 21017 by fabric width
    {N, FitLengthBody},   // 21018 by length
    {L, PreviousViewBody},   // 21019 previous view
    {L, RedrawBody},   // 21020 redraw
    {L, GridShownBody},   // 21021 grid display
    {L, AutoNestBody},   // 21022 automatic nesting
    {L, MatchToFabricBody},   // 21023 plaid matching to the fabric
    {L, MatchToPieceBody},   // 21024 plaid matching to pieces
    {L, RotationLockBody},   // 21025 rotation lock
    {L, FlipLockBody},   // 21026 flip lock
    {L, OverlapBody},   // 21027 overlap allowed
    {L, BlockCopyBody},   // 21028 block copy
    {L, GroupCopyBody},   // 21029 group copy
    {L, SizeSetsBody},   // 21030 whole sets by size
    {L, NudgeBody},   // 21031 nudge
    {L, SlideByKeysBody},   // 21032 horizontal and vertical move
    {L, FreeRotationBody},   // 21033 rotate about a point
    {L, SeparateRightBody},   // 21034 separate to the right
    {L, CutFabricStartBody},  // 21035 cut the fabric start
    {L, CutFabricWidthBody},   // 21036 cut the fabric width
    {L, CopyWithinLayerBody},   // 21037 copy within the fabric
    {L, CopyToLayersBody},   // 21038 copy between fabrics
    {L, DeletePiecesBody},   // 21039 delete a piece
    {L, CutPieceBody},   // 21040 cut a piece
    {L, CutPieceByLineBody},   // 21041 cut a piece by a line
    {L, PairMergeBody},   // 21042 join cut pieces
    {N, nullptr},   // 21043 (gap)
    {N, nullptr},   // 21044 (gap)
    {L, PieceGapBody},   // 21045 change the gap
    {L, LayerShrinkageBody},  // 21046 shrinkage
    {L, PreviewBody},   // 21047 preview
    {L, PlotterSettingsBody},   // 21048 plotter settings
    {L, PlotBody},   // 21049 plot
    {L, PrintBody},   // 21050 print
    {L, MultiFabricPrintBody},   // 21051 multi-fabric output
    {L, MeasurePieceBody},   // 21052 measure a piece
    {L, DistanceGridBody},   // 21053 distance check
    {L, DistanceLineBody},   // 21054 distance between two points
    {L, ShowOverlapsBody},   // 21055 overlapping pieces
    {L, ShowOutOfLimitBody},   // 21056 pieces beyond the limits
    {L, StatisticsPanelBody},   // 21057 statistics panel
    {L, FileQuickBarBody},   // 21058 file quick-select bar
    {L, OutputSettingsBody},   // 21059 output information settings
    {L, MoveParametersBody},   // 21060 move parameters
    {N, DistanceToolBody},     // 21061 distance tool settings
    {N, PieceColoursBody},   // 21062 piece colours
    {N, GridColoursBody},   // 21063 grid colours
    {N, RightButtonBody},      // 21064 right-button functions
    {N, ShowTypeBody},         // 21065 solid colour mode
    {L, SolidFillBody},   // 21066 solid fill
    {L, SolidMarkingBody},   // 21067 solid marking
    {L, SourceOutlineBody},   // 21068 source outline
    {L, HorizontalLinesBody},   // 21069 horizontal alignment lines
    {L, VerticalLineBody},   // 21070 vertical alignment line
    {N, PartTableBarBody},   // 21071 part table bar
    {N, AuxBarBody},   // 21072 auxiliary view bar
    {N, WaitingBarBody},   // 21073 waiting view bar
    {N, nullptr},   // 21074 (gap)
    {L, FabricCalcBody},   // 21075 knitted fabric weight
    {L, DozenLengthCalcBody},   // 21076 woven fabric length
    {L, YardsPerDozenCalcBody},   // 21077 leather usage
    {L, GapBeyondSelvedgeBody},   // 21078 gap beyond the selvedge
    {N, nullptr},   // 21079 (gap)
    {N, StatusBarBody},   // 21080 status bar
    {N, AlignLinesBody},   // 21081 alignment line settings
    {L, AddLengthMarkBody},   // 21082 add a length mark
    {L, EditLengthMarkBody},   // 21083 edit a length mark
    {L, DeleteLengthMarkBody},   // 21084 delete a length mark
    {L, DeleteAllLengthMarksBody},   // 21085 delete all length marks
    {N, HalfAutoPlacementBody},   // 21086 half-automatic placement
    {N, nullptr},   // 21087 (gap: the item is removed at start)
    {L, CutterOutputBody},  // 21088 cutting-table file
    {N, FileReplaceBody},   // 21089 replace a style's pattern file
    {L, NextViewBody},   // 21090 next view
    {N, CustomizeBody},   // 21091 customise
    {N, SystemSettingsBody},   // 21092 system parameters
    {N, DxfExportBody},  // 21093 DXF export of the marker pieces
};

constexpr CommandEntry kSecondTable[kSecondTableSize] = {
    {N, HelpProgramBody},  // 22952 online help
    {N, ForumPageBody},  // 22953 the forum page
    {N, MaterialUsageBody},  // 22954 material usage
    {L, DrawLineBody},  // 22955 draw a line
    {N, DeleteDrawnLinesBody},  // 22956 delete a drawn line
    {L, AutoNestBedBody},  // 22957 automatic nesting of the pieces on the bed
    {L, ReverseCutBody},  // 22958 set a reverse-cut element
    {L, DeleteReverseCutBody},  // 22959 delete a reverse-cut element
    {L, DeleteAllReverseCutsBody},  // 22960 delete every reverse-cut element
    {L, CutStartBody},  // 22961 set a start cut point
    {L, DeleteCutStartBody},  // 22962 delete a start cut point
    {L, DeleteAllCutStartsBody},  // 22963 delete every start cut point
    {N, CutInfoBody},  // 22964 cut information display
};

// The help file's branch.
constexpr CommandEntry kHelpEntry = {N, HelpFileBody};

constexpr uint32_t kGaps[] = {21043, 21044, 21074, 21079, 21087};

}  // namespace

const CommandEntry* FindCommandEntry(uint32_t id) {
  for (uint32_t gap : kGaps) {
    if (id == gap) return nullptr;
  }
  if (id >= kFirstTableCommand && id < kFirstTableCommand + kFirstTableSize) return &kFirstTable[id - kFirstTableCommand];
  if (id == kHelpCommand) return &kHelpEntry;
  if (id >= kSecondTableCommand && id < kSecondTableCommand + kSecondTableSize)
    return &kSecondTable[id - kSecondTableCommand];
  return nullptr;
}

bool HasCommandBody(uint32_t id) {
  const CommandEntry* entry = FindCommandEntry(id);
  return entry != nullptr && entry->body != nullptr;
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
  const CommandEntry* entry = FindCommandEntry(id);
  if (entry == nullptr) return Reach::kNothing;
  if (entry->needsLayer && GetCurrentMarkerLayer() == nullptr) return Reach::kNoLayer;
  if (entry->body != nullptr) entry->body(*this);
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
