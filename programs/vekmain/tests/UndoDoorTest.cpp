// The studio's one undo door on the headless studio: Undo from the Edit menu (the
// tool-bar button sends the same command), its name typed in the key-in bar, and
// its name typed while the design controller takes the text (which runs the command
// through its group) take the same step back with the same after-effects.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/StatusText.h"
#include "control/ControllerMessages.h"
#include "control/DesignController.h"
#include "pattern/JournalStep.h"
#include "pattern/PieceTable.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "shell/SizeTabStrip.h"
#include "studio/StudioController.h"
#include "studio/StyleFile.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"
#include "testkit/PatternSamples.h"

namespace {

using namespace vk_studio_test;

// A tab as the strip shows it: its text, colour and whether selected and marked.
std::vector<std::string> Tabs(const CSizeTabStrip& strip) {
  std::vector<std::string> tabs;
  for (int i = 0; i < strip.GetCount(); ++i) {
    const CSizeTab& t = strip.GetTab(i);
    tabs.push_back(std::string(t.text) + "/" + std::to_string(t.colour) + "/" + std::to_string(t.selected) +
                   std::to_string(t.marked));
  }
  return tabs;
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

class UndoDoorTest : public StudioTest {
 protected:
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
};

}  // namespace

// Catches a way in that undoes without making the piece tabs again: the tabs would
// keep the piece the undone step took away.
TEST_F(UndoDoorTest, MenuAndTypedNamesUndoAPieceTableChangeAlike) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CVekView* view = View();
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  CVekFrame* child = view->GetVekFrame();
  ASSERT_NE(style, nullptr);
  ASSERT_NE(child, nullptr);
  // Every checked size shown, as an undo of the piece table leaves them.
  style->GetPieceTable().RebuildShownList();
  RebuildPieceTabs(*child, *style);
  const std::string bytesBefore = PatternStreamBytes(*style);
  const std::vector<std::string> tabsBefore = Tabs(child->GetTabStrip());
  ASSERT_FALSE(tabsBefore.empty());

  struct Way {
    const char* name;
    std::function<void()> undo;
  };
  const Way ways[] = {
      {"Edit, Undo", [&] { Frame()->SendMessage(WM_COMMAND, 10401, 0); }},
      {"typed in the key-in bar",
       [&] {
         std::strcpy(g_statusText.m_keyInText, "U");
         Frame()->SendMessage(CMainFrame::kReplyMessage, kInputKeyIn, VK_RETURN);
         Pump();
       }},
      {"typed to the design controller",
       [&] {
         view->AttachController(true);
         g_designController.OnViewMessage(kInputKeyIn, VK_RETURN, reinterpret_cast<intptr_t>("U"));
         Pump();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A piece added and checked as one step, its tab made as the command shows it.
    {
      CJournalStep step(*style);
      const int32_t piece = style->AddPiece("Extra");
      ASSERT_NE(piece, 0);
      style->GetPieceTable().SetPieceChecked(piece, 1);
      style->GetPieceTable().RebuildShownList();
      step.Commit();
    }
    RebuildPieceTabs(*child, *style);
    ASSERT_NE(Tabs(child->GetTabStrip()), tabsBefore);
    ASSERT_TRUE(PatternStreamBytes(*style) != bytesBefore);
    ASSERT_TRUE(style->CanUndo());
    way.undo();
    while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
    EXPECT_FALSE(style->CanUndo()) << "one step undone";
    // Each way gives back the bytes and the tabs from before the step, so all give
    // the same.
    EXPECT_TRUE(PatternStreamBytes(*style) == bytesBefore);
    EXPECT_EQ(Tabs(child->GetTabStrip()), tabsBefore);
  }
}
