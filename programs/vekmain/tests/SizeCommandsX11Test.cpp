// The size table command on the studio shown on a private Xvfb: the studio in this
// process with the sample bodice open, 10504 sent to its frame, and a picture of the
// whole screen taken while the editor is up (pictures/studio_size_table.png).
#include "programs/vekmain/tests/CommandDialogX11.h"

namespace {

using vk_studio_test::CommandDialogX11Test;

TEST_F(CommandDialogX11Test, TheSizeTableCommandOpensTheEditorOverTheSample) {
  ShootCommandDialog(10504, "studio_size_table.png");
}

}  // namespace
