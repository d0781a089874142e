// The execute steps' families that the tool framework carries itself (the branches on
// dialogs' records, the key-in bar's steps, notches, seam allowances, special
// elements, projection tags, the per-size pattern steps, the grading direction
// marker): made once and handed to the design controller at start-up. Their windows
// (the key-in bar, the curve library bar, the views' feedback) come later; until then
// each family runs with its port unset, which does what a missing window would.
#pragma once
#include <memory>
#include <vector>

class CDesignController;
class CStepFamily;

class CStudioStepFamilies {
 public:
  CStudioStepFamilies();
  ~CStudioStepFamilies();
  void Register(CDesignController& controller);
  void Unregister(CDesignController& controller);

 private:
  std::vector<std::unique_ptr<CStepFamily>> m_owned;
};
