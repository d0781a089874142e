// The execute steps' families that the tool framework carries itself (the branches on
// dialogs' records, the key-in bar's steps, notches, seam allowances, special
// elements, projection tags, the per-size pattern steps, the grading direction
// marker, the curve library's placements): made once and handed to the design
// controller at start-up. The main frame hands the key-in steps its key-in bar and the
// curve board its bar; the grading marker, the special elements' steps and the curve
// board work in the controller's view (GradingStepPorts.h, commands/CurveBoardPort.h);
// the families whose windows come later run with their port unset, which does what a
// missing window would.
#pragma once
#include <memory>
#include <vector>

class CDesignController;
class CKeyInBar;
class CKeyInBarPort;
class CStudioGradingPorts;
class CStepFamily;

class CStudioStepFamilies {
 public:
  CStudioStepFamilies();
  ~CStudioStepFamilies();
  void Register(CDesignController& controller);
  void Unregister(CDesignController& controller);
  // The key-in bar the grading-rule and measuring steps drive and the bar itself
  // (null: none).
  void SetKeyInBar(CKeyInBarPort* bar, CKeyInBar* keyInBar = nullptr);

 private:
  std::unique_ptr<CStudioGradingPorts> m_gradingPorts;
  std::vector<std::unique_ptr<CStepFamily>> m_owned;
};
