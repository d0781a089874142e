// Command 14819 on the studio shown on a private Xvfb: the print selection up over the
// sample bodice (pictures/studio_grading_print.png), then cancelled.
#include "programs/vekmain/tests/CommandDialogX11.h"

namespace {

using vk_studio_test::CommandDialogX11Test;

TEST_F(CommandDialogX11Test, ThePrintSelectionOpensOverTheSample) {
  ShootCommandDialog(14819, "studio_grading_print.png");
}

}  // namespace
