/*
 * Checks how message boxes are answered without a display, and that an error code set by hand
 * reads back and has a text.
 */
#include <gtest/gtest.h>

#include "platform/sys/MessageBox.h"
#include "platform/sys/SysError.h"

#include <cerrno>

TEST(MessageBox, HeadlessAnswersQueuedThenDefault) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_EQ(AfxMessageBox("overwrite?", MB_YESNO), IDNO);
  // The one queued answer is used up, so the default button decides from here: Yes, or No with
  // MB_DEFBUTTON2.
  EXPECT_EQ(AfxMessageBox("again?", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("again?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(AfxMessageBox("note"), IDOK);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 4);
  EXPECT_EQ(MessageBoxHook::LastText(), "note");
  MessageBoxHook::SetEcho(true);
}

TEST(SysError, LastErrorHasText) {
  SetLastError(ENOENT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
  EXPECT_FALSE(GetSystemErrorText(ENOENT).IsEmpty());
}
