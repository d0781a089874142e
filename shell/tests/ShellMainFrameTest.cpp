// The main frame base: a prompt text split into its status-bar prompt and tool tip.
#include <gtest/gtest.h>

#include "shell/ShellMainFrame.h"

namespace {

TEST(ShellMainFrameTest, APromptSplitsAtTheFirstBackslashNOrLineBreak) {
  struct Row {
    const char* text;
    const char* status;
    const char* tip;
  };
  const Row rows[] = {
      {"Import a file\\nImport", "Import a file", "Import"},
      {"Whole", "Whole", "Whole"},  // no sequence: whole in both
      {"a\\nb\\nc", "a", "b\\nc"},
      {"\\nTip only", "", "Tip only"},
      {"", "", ""},
      {"Select a plotter\nSelect", "Select a plotter", "Select"},  // a line break
      {"a\nb\\nc", "a", "b\\nc"},                                 // the break comes first
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_STREQ(CShellMainFrame::PromptPart(r.text, false).GetString(), r.status);
    EXPECT_STREQ(CShellMainFrame::PromptPart(r.text, true).GetString(), r.tip);
  }
}

}  // namespace
