// The main frame's command hub: every command id of 10001 to 19999 that the active
// view, its document and its child frame leave alone. Stage one acts without a view
// (module switches, program starts, help, language, the settings of the studio);
// stage two needs the active view (display switches, journal undo and redo, the
// settings of the view's style); every other id, and the stage-one ids that do not end
// the call, begin an interactive command of the controller in the active view.
#pragma once
#include <cstdint>
#include <span>

class CMainFrame;
class CVekView;

inline constexpr uint32_t kFirstToolCommand = 10001;
inline constexpr uint32_t kLastToolCommand = 19999;

// Ids the hub treats apart.
enum : uint32_t {
  kCommandPointRulePanel = 14024,  // the only id that leaves the point-rule panel up
  kCommandZoomWindow = 12114,      // a switch: a second one only turns it off
  kCommandGradeStepA = 14202,      // begun without the zoom-window rule or the
  kCommandGradeStepB = 14203,      // key-in bar's saved state
  kCommandKeyInBarSwitch = 16084,  // switches whose menu items carry a check mark
  kCommandUserToolBarsSwitch = 10003,
  kCommandSleeveRelationsSwitch = 10828,
};

// The ids of the hub's own rows, by their menu items.
enum : uint32_t {
  // stage one
  kCommandHelpTopics = 12951,
  kCommandHelpProgram = 12952,
  kCommandForumOnTheWeb = 12953,
  kCommandStepPlayer = 12981,
  kCommandNewStyle = 16051,
  kCommandSystemBackup = 16062,
  kCommandSystemRestore = 16063,
  kCommandModulePatternDesign = 16086,
  kCommandModuleGrading = 16087,
  kCommandModulePlotLayout = 16088,
  kCommandProgramMarkers = 16089,
  kCommandModuleFiles = 16090,
  kCommandProgramDigitizer = 16091,
  kCommandProgramImportExport = 16092,
  kCommandCustomize = 16093,
  kCommandSystemSettings = 16094,
  kCommandDigitizerSettings = 16095,
  kCommandPlotterSettings = 16096,
  kCommandModuleMainScreen = 16098,
  kCommandLanguage = 16099,
  kCommandPieceTableMeasures = 16101,
  kCommandPieceTableVariables = 16102,
  kCommandCommandKeys = 16103,
  // stage two
  kCommandUndo = 10401,
  kCommandRedo = 10402,
  kCommandClearPattern = 10416,
  kCommandSizeTable = 10504,
  kCommandRedraw = 12111,
  kCommandPreviousView = 12113,
  kCommandDesignOptions = 12604,
  kCommandMaterials = 13080,
  kCommandSaveBySize = 13081,
  kCommandSaveByFabric = 13082,
  kCommandStepGradingSwitch = 14205,
  kCommandSelectPieces = 14307,
  kCommandRetractPieces = 14309,
  kCommandGradingOptions = 14401,
  kCommandPartInformation = 14813,
  kCommandCutList = 14814,
  kCommandDeleteMoveAmounts = 14817,
  kCommandMoveAmountsSwitch = 14818,
  kCommandGradingPrint = 14819,
  kCommandRuleTable = 16071,
  kCommandNamedValues = 16082,
  kCommandLineStyles = 16083,
  kCommandKind39LinesSwitch = 18011,
  kCommandGradePointLabelsSwitch = 18012,
  kCommandGradeSpecialElementsSwitch = 18013,
  kCommandKind39LinesSwitchDesign = 18014,
  kCommandGradePointLabelsSwitchDesign = 18015,
  kCommandGradeSpecialElementsSwitchDesign = 18016,
};

// Stage one: no view needed. `ends`: the call stops after the action.
struct HubStageOneRow {
  uint32_t id;
  void (*action)(CMainFrame& frame, uint32_t id);
  bool ends;
};
// Stage two: on the active view of the active child window.
struct HubStageTwoRow {
  uint32_t id;
  void (*action)(CMainFrame& frame, CVekView& view, uint32_t id);
};
std::span<const HubStageOneRow> HubStageOne();
std::span<const HubStageTwoRow> HubStageTwo();
// The view the hub's second stage and the controller act on: the active child
// window's active view, or null.
CVekView* ActiveHubView(CMainFrame& frame);

// The default of stage two: the view's painter, style and window go to the view's
// controller, which begins the command. `fullHandOff` false (14202, 14203) leaves out
// the zoom-window rule and the key-in bar's saved state.
void HandToController(CMainFrame& frame, CVekView& view, uint32_t id, bool fullHandOff);
