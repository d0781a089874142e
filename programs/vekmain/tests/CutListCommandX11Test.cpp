// The cut list command on the studio shown on a private Xvfb: 14814 sent to the frame
// with the sample bodice open opens the cut list dialog (pictures/studio_cut_list.png).
#include "programs/vekmain/tests/CommandDialogX11.h"

namespace {

using vk_studio_test::CommandDialogX11Test;

TEST_F(CommandDialogX11Test, TheCutListCommandOpensTheCutListOverTheSample) {
  ShootCommandDialog(14814, "studio_cut_list.png");
}

}  // namespace
