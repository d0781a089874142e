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
