// The rotation and flip pad: each picture button hands its key to the tool and the
// pad stays open, the no-turn button is off with several pieces, the key of
// function 1 closes it (also pressed on a focused button) and other keys do not.
#include "markerdialogs/RotateFlipPad.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <vector>

#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/App.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

// Stands in for the tool and keeps the keys in the order they arrive, so a test can compare the
// whole sequence at once.
struct CKeyRecorder : CPadKeyTarget {
  void OnPadKey(UINT key, CDevicePainter*) override { keys.push_back(key); }
  std::vector<UINT> keys;
};

class RotateFlipPadTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    GetMarkerWorkspace()->LoadOptions();
  }
};

TEST_F(RotateFlipPadTest, EachPictureButtonIsItsFunctionKeyAndThePadStaysOpen) {
  CKeyRecorder tool;
  // allPictures is joined with "and" over the buttons and so starts true. The other two start
  // false, so that they fail if the script does not run.
  bool open = false, allPictures = true, noTurnEnabled = false;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* pad = static_cast<CRotateFlipPad*>(CWnd::FromHandlePermanent(dlg));
    for (int i = 0; i < CRotateFlipPad::kButtonCount; ++i) {
      const CRotateFlipPad::SButton& b = CRotateFlipPad::kButtons[i];
      // Each button needs its normal picture, and a disabled picture exactly when its table entry
      // names one.
      allPictures = allPictures && pad->m_buttons[i].HasPicture(CBitmapButton::kUp) &&
                    pad->m_buttons[i].HasPicture(CBitmapButton::kDisabled) == (b.disabled != 0);
      uitest::Click(GetDlgItem(dlg, b.id));
    }
    noTurnEnabled = IsWindowEnabled(GetDlgItem(dlg, CRotateFlipPad::kNoTurn));
    // Looked at before the test ends the dialog itself; none of the eight clicks may have done so.
    open = !::DialogEnded(dlg);
    ::EndDialog(dlg, IDCANCEL);
  });
  CRotateFlipPad pad;
  // The target is set before DoModal, since the clicks come while the pad is open.
  pad.m_pTool = &tool;
  pad.DoModal();
  EXPECT_TRUE(open);
  EXPECT_TRUE(allPictures);
  EXPECT_TRUE(noTurnEnabled);
  // F1 to F8 in the order of the buttons: mirrors, turns both ways by both steps, 180, 0.
  std::vector<UINT> expected;
  for (UINT k = VK_F1; k <= VK_F1 + 7; ++k) expected.push_back(k);
  EXPECT_EQ(tool.keys, expected);
}

TEST_F(RotateFlipPadTest, SeveralPiecesDisableTheNoTurnButtonWhichThenDrawsItsDisabledPicture) {
  bool enabled = true;
  const CImageList* drawn = nullptr;
  const CImageList* up = nullptr;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* pad = static_cast<CRotateFlipPad*>(CWnd::FromHandlePermanent(dlg));
    enabled = IsWindowEnabled(GetDlgItem(dlg, CRotateFlipPad::kNoTurn));
    // Index 7 is the last of the eight buttons, the one without a turn.
    drawn = pad->m_buttons[7].PictureFor(ODS_DISABLED);
    up = pad->m_buttons[7].PictureFor(0);
    ::EndDialog(dlg, IDCANCEL);
  });
  CRotateFlipPad pad;
  pad.m_bMultiple = 1;
  pad.DoModal();
  EXPECT_FALSE(enabled);
  // Checked first because a null pointer would also differ from the normal picture and let the
  // next check pass.
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn, up);
}

// The release from the keyboard goes to the focused button, through the message loop.
TEST_F(RotateFlipPadTest, TheKeyOfFunctionOneReleasedOverAFocusedButtonClosesThePad) {
  const struct {
    UINT key;
    bool closes;
  } rows[] = {{VK_SHIFT, true}, {'X', false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    bool stillOpen = false;
    DialogScript script;
    script.Then([&](HWND dlg) {
      // With the focus on a button the key message goes to that button and not to the pad's own
      // window.
      SetFocus(GetDlgItem(dlg, 1021));
      UiInput::Key(row.key, false);
      MSG m;
      // The release is only queued, and the script runs inside the dialog, so it empties the queue
      // itself. AfxPreTranslateMessage comes first, as in the normal loop, so that the pad can
      // take the key before the button gets it.
      while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!AfxPreTranslateMessage(&m)) ::DispatchMessage(&m);
      stillOpen = !::DialogEnded(dlg);
      // A pad that is still open must be ended or DoModal would not return. One already closed by
      // the key keeps its own result, IDOK.
      if (stillOpen) ::EndDialog(dlg, IDCANCEL);
    });
    CRotateFlipPad pad;
    EXPECT_EQ(pad.DoModal() == IDOK, row.closes);
    EXPECT_EQ(stillOpen, !row.closes);
  }
}

TEST_F(RotateFlipPadTest, TheKeyOfFunctionOneClosesThePadAndOtherKeysDoNot) {
  const struct {
    UINT key;
    bool onButton;
    bool closes;
  } rows[] = {{VK_SHIFT, false, true}, {VK_SHIFT, true, true}, {VK_F1 + 2, false, false}, {'X', true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    bool stillOpen = false;
    DialogScript script;
    script.Then([&](HWND dlg) {
      if (row.onButton) {
        HWND button = GetDlgItem(dlg, 1021);
        SetFocus(button);
        // Sent straight to the window, past the message loop, so the button itself has to pass the
        // key on to the pad. The other branch tests the pad's own handling of a release.
        SendMessage(button, WM_KEYDOWN, row.key, 0);
      } else {
        SendMessage(dlg, WM_KEYUP, row.key, 0);
      }
      stillOpen = !::DialogEnded(dlg);
      if (stillOpen) ::EndDialog(dlg, IDCANCEL);
    });
    CRotateFlipPad pad;
    const INT_PTR answer = pad.DoModal();
    EXPECT_EQ(answer == IDOK, row.closes);
    EXPECT_EQ(stillOpen, !row.closes);
  }
}

}  // namespace
