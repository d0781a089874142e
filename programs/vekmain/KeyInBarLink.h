// The key-in bar joined to the main frame: what the bar asks of the frame (its
// status-bar input, the key-in target, the active window, the command hub, the names
// a measurement is saved under) and what the controller's key-in steps ask of the
// bar, in one object the frame owns.
#pragma once
#include "control/KeyInSteps.h"
#include "studio/KeyInBar.h"

class CMainFrame;

class CFrameKeyInLink : public CKeyInBarHost, public CKeyInBarPort, public CMeasureNamePort {
 public:
  explicit CFrameKeyInLink(CMainFrame& frame) : m_frame(frame) {}

  // ---- CKeyInBarHost
  CEdit* GetStatusInput() override;
  CWnd* GetKeyInTarget() override;
  void SetKeyInTarget(CWnd* target) override;
  void FocusKeyInTarget() override;
  bool IsGradingWindowActive() override;
  CWnd* GetActiveView() override;
  void RunCommand(UINT id) override;

  // ---- CKeyInBarPort
  void SetRunningCommand(int32_t command) override;
  void ShowBar(bool delayed) override;
  void BeginRuleInput(int16_t step) override;
  void Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) override;
  void Refresh() override;
  int16_t ChosenVariant(uint16_t command) override;
  void CheckMenuItem(int32_t command) override;

  // ---- CMeasureNamePort: the measure name dialog over the frame
  bool AskNames(int16_t mode, std::vector<MeasureName>* names) override;

 private:
  CMainFrame& m_frame;
};
