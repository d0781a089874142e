// The move-parameters dialog run by the workspace: what it shows without a record, a
// new arrow step kept across a restart, a value that is not a number, and Cancel.
#include "markerviews/MoveParamDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

// Every test queues one step in a DialogScript and then calls EditMoveParameters, which returns
// the closing button's id once the step has clicked it. The outcome is read from that id, from the
// workspace and from the temporary Par folder. Field order and storage order differ: control 1009
// shows the third stored parameter, 1010 the first and 1011 the second.
class MoveParamDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    // The resource folder is a program-wide setting, so the old one is kept for TearDown to put
    // back.
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    ws.LoadOptions();
  }
  void TearDown() override {
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  static void SetText(HWND dlg, int id, const char* text) { SetWindowText(GetDlgItem(dlg, id), text); }
  // Declared before the workspace, so it is built first and destroyed last.
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CMarkerWorkspace ws;
  CString saved;
};

TEST_F(MoveParamDlgTest, ShowsTheDefaultsWithoutARecord) {
  DialogScript script;
  std::string shown[3];
  script.Then([&](HWND dlg) {
    // The texts are copied here because the dialog is closed by the time EditMoveParameters
    // returns.
    shown[0] = uitest::Text(dlg, 1009).GetString();
    shown[1] = uitest::Text(dlg, 1010).GetString();
    shown[2] = uitest::Text(dlg, 1011).GetString();
    EXPECT_EQ(GetWindowLongPtr(dlg, GWL_STYLE) & WS_CAPTION, 0);
    // FromHandlePermanent finds the object already attached to the handle, so the cast reaches the
    // dialog the workspace is running.
    auto* self = static_cast<CMoveParamDlg*>(CWnd::FromHandlePermanent(dlg));
    for (int picture : CMoveParamDlg::kPictures) EXPECT_TRUE(self->HasPicture(picture)) << picture;
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  EXPECT_EQ(ws.EditMoveParameters(), IDCANCEL);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown[0], "0.1");
  EXPECT_EQ(shown[1], "1");
  EXPECT_EQ(shown[2], "45");
}

TEST_F(MoveParamDlgTest, ANewArrowStepHoldsAfterARestart) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    SetText(dlg, 1009, "0.5");
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_EQ(ws.EditMoveParameters(), IDOK);
  int action = 0;
  float value = 0;
  ws.TranslateKey(VK_RIGHT, &action, &value);
  EXPECT_EQ(value, 0.5f);
  // A new run reads "$$Pexatran": first, second, third.
  EXPECT_EQ(folder.Read("Par/$$Pexatran.par").size(), 12u);
  // A second workspace on the same folder can learn the new step only from the file.
  CMarkerWorkspace restarted;
  restarted.LoadOptions();
  restarted.TranslateKey(VK_LEFT, &action, &value);
  EXPECT_EQ(value, -0.5f);
  EXPECT_EQ(restarted.GetMoveParameters()[0], 1.0f);
  EXPECT_EQ(restarted.GetMoveParameters()[1], 45.0f);
}

TEST_F(MoveParamDlgTest, NotANumberKeepsTheDialogOpenAndCancelChangesNothing) {
  DialogScript script;
  bool stillOpen = false;
  script.Then([&](HWND dlg) {
    SetText(dlg, 1010, "x");
    // Queued before the click, since the refusal of "x" shows its message box while the click is
    // still running.
    MessageBoxHook::PushAnswer(IDOK);
    uitest::Click(GetDlgItem(dlg, IDOK));
    stillOpen = IsWindow(dlg) && IsWindowVisible(dlg);
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  EXPECT_EQ(ws.EditMoveParameters(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(ws.GetMoveParameters()[0], 1.0f);
  EXPECT_FALSE(folder.Has("Par/$$Pexatran.par"));
}

}  // namespace
