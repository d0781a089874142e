// A step dialog that works on a command's pattern or picks works for the controller
// whose command asked for it (its step's spec names it), not for the studio's.
#include <gtest/gtest.h>

#include <memory>

#include "control/DesignController.h"
#include "dialogs/library/PartAttributeDlg.h"
#include "dialogs/library/Registration.h"
#include "dialogs/library/TextInputDlg.h"
#include "dialogs/tool/ElementNotchDlgs.h"
#include "dialogs/tool/MovePointInfoDlg.h"
#include "dialogs/tool/PatternToolDialogs.h"
#include "dialogs/tool/SleeveCollarDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "dialogs/tool/VariablePointDlg.h"
#include "studio/StudioController.h"

namespace {

// The controller the factory handed to dialog D, made for a spec that names `asking`.
template <class D>
CDesignController* HandedTo(CDesignController* asking) {
  StepDialogSpec spec;
  spec.resource = static_cast<int16_t>(D::IDD);
  spec.controller = asking;
  std::unique_ptr<CStepDialog> made = StepDialogFactory().MakeStepDialog(spec);
  auto* step = dynamic_cast<CStepDialogOf<D>*>(made.get());
  EXPECT_NE(step, nullptr) << "template " << D::IDD << " is made as its own dialog";
  return step != nullptr ? step->Dialog().m_controller : nullptr;
}

TEST(StepDialogController, TheDialogWorksForTheAskingController) {
  RegisterToolDialogs();
  RegisterPatternToolDialogs();
  RegisterLibraryDialogs();
  CDesignController asking;
  ASSERT_NE(&asking, &g_designController);
  EXPECT_EQ(HandedTo<CVariablePointDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CMovePointInfoDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CElementNotchDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CCollarDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CSleeveConvertDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CPartAttributeDlg>(&asking), &asking);
  EXPECT_EQ(HandedTo<CTextInputDlg>(&asking), &asking);
  // Without one named, the dialog falls back on the studio's.
  EXPECT_EQ(&ControllerOr(HandedTo<CVariablePointDlg>(nullptr)), &g_designController);
}

}  // namespace
