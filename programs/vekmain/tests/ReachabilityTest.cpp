// Every command where a user finds it. The headless studio's menus and tool bars, module
// by module, after their popups were prepared as on screen: an item that stays greyed
// says why on the status line. Every command of the built table is reached from a menu,
// a tool bar, a window's buttons or its typed name. And every command that a menu, bar
// or typed name hands to the controller starts on the sample bodice with something the
// user sees: a prompt, a dialog, a panel, a message or a change of the pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/FileStream.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "formula/CommandScript.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "dialogs/grading/ReferenceWnd.h"
#include "formula/ParametricPattern.h"
#include "programs/vekmain/CommandHub.h"
#include "programs/vekmain/MenuTables.h"
#include "programs/vekmain/StepFamilies.h"
#include "shell/ToolBarEx.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/pattern/PatternTool.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"

namespace {

using namespace vk_studio_test;

// A place a user finds a command, for the messages and the closing list.
struct Place {
  std::string module;
  std::string where;  // "menu", "tool bar"
};

class ReachabilityTest : public StudioWordsTest {
 protected:
  void Command(uint32_t id) { Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }

  std::string Status(UINT id) const {
    CString text;
    Frame()->GetMessageString(id, text);
    return std::string(text.GetString());
  }

  // The items of a menu and its popups, each popup prepared as before it opens.
  void WalkMenu(HMENU menu, const std::string& module) {
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
      if (HMENU sub = ::GetSubMenu(menu, i)) {
        WalkMenu(sub, module);
        continue;
      }
      const UINT id = ::GetMenuItemID(menu, i);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      char caption[256] = {};
      ::GetMenuString(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
      Take(id, (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0, {module, "menu"},
           caption);
    }
  }

  // The buttons of the module's bars, enabled by the same rules as the menu items.
  void WalkBars(int16_t mode, const std::string& module) {
    std::vector<CFrameToolBar*> bars(Frame()->GetToolBarList().size());
    bars.resize(static_cast<size_t>(Frame()->CollectToolBars(mode, bars.data())));
    ASSERT_FALSE(bars.empty()) << module;
    HMENU probe = ::CreatePopupMenu();
    std::set<UINT> ids;
    for (CFrameToolBar* bar : bars) {
      for (int i = 0, n = bar->GetCount(); i < n; ++i) {
        TBBUTTON b{};
        bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        const UINT id = static_cast<UINT>(b.idCommand);
        if ((b.fsStyle & TBSTYLE_SEP) != 0 || id == 0 || !ids.insert(id).second) continue;
        ::AppendMenu(probe, MF_STRING, id, "button");
      }
    }
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(probe), 0);
    for (UINT id : ids)
      Take(id, (::GetMenuState(probe, id, MF_BYCOMMAND) & MF_GRAYED) != 0, {module, "tool bar"}, "");
    ::DestroyMenu(probe);
  }

  void Take(UINT id, bool greyed, const Place& place, const std::string& caption) {
    m_found[id].push_back(place);
    if (greyed) m_greyed.insert(id);
    if (greyed) {
      if (Status(id).empty())
        m_faults.push_back(place.module + " " + place.where + ": " + std::to_string(id) + " \"" + caption +
                           "\" is greyed and does not say why");
      return;
    }
    // What the active window or the hub carries out is theirs; the rest goes to the
    // controller, which runs the command's script.
    if (id < kFirstToolCommand || id > kLastToolCommand || TakenByHub(id)) return;
    if (CMDIChildWnd* child = Frame()->MDIGetActive()) {
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      if (child->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) return;
    }
    m_toController.insert(id);
  }

  static bool TakenByHub(UINT id) {
    for (const HubStageOneRow& row : HubStageOne())
      if (row.id == id) return true;
    for (const HubStageTwoRow& row : HubStageTwo())
      if (row.id == id) return true;
    return false;
  }

  // Every module the studio shows, its menu and its bars.
  void WalkStudio() {
    ASSERT_TRUE(StartStudio());
    WalkMenu(::GetMenu(Frame()->m_hWnd), "main screen");
    WalkBars(kToolBarMain, "main screen");
    ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
    const struct {
      uint32_t command;
      int16_t mode;
      const char* name;
    } modules[] = {{16086, kToolBarPattern, "pattern design"},
                   {16087, kToolBarGrading, "grading"},
                   {16088, kToolBarPlot, "plot layout"},
                   {16090, kToolBarFiles, "files"}};
    for (const auto& m : modules) {
      SCOPED_TRACE(m.name);
      Command(m.command);
      WalkMenu(::GetMenu(Frame()->m_hWnd), m.name);
      WalkBars(m.mode, m.name);
      if (m.mode == kToolBarPattern) {
        // A command typed in the status-bar input, as the frame takes it.
        for (int i = 0; i < g_commandTable.GetKeyTable()->count; ++i) {
          const KeyBinding& b = g_commandTable.GetKeyTable()->bindings[i];
          m_found[static_cast<UINT>(b.command)].push_back({m.name, std::string("typed ") + b.name});
          if (TakenByHub(static_cast<UINT>(b.command))) continue;
          CMDIChildWnd* child = Frame()->MDIGetActive();
          AFX_CMDHANDLERINFO info{nullptr, nullptr};
          if (child != nullptr && child->OnCmdMsg(static_cast<UINT>(b.command), CN_COMMAND, nullptr, &info)) continue;
          m_toController.insert(static_cast<UINT>(b.command));
        }
      }
    }
    // The curve board's own bar, shown while the board runs, and the reference
    // window's buttons, which start the reference grading commands.
    for (int i = 0, n = Frame()->m_wndToolBar.GetCount(); i < n; ++i) {
      TBBUTTON b{};
      Frame()->m_wndToolBar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
      if ((b.fsStyle & TBSTYLE_SEP) == 0 && b.idCommand != 0)
        m_found[static_cast<UINT>(b.idCommand)].push_back({"curve board", "tool bar"});
    }
    for (int k = 0; k < CReferenceWnd::kButtons; ++k)
      m_found[static_cast<UINT>(CReferenceWnd::kFirstCommand + k)].push_back({"grading", "reference window"});
  }

  std::map<UINT, std::vector<Place>> m_found;
  std::set<UINT> m_greyed;
  std::set<UINT> m_toController;
  std::vector<std::string> m_faults;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(ReachabilityTest, GreyedItemsSayWhyAndEveryScriptIsReached) {
  WalkStudio();
  EXPECT_TRUE(m_faults.empty()) << Joined(m_faults);

  std::vector<std::string> unreached;
  for (int i = 0; i < g_commandTable.GetRecordCount(); ++i) {
    const CommandRecord* r = g_commandTable.GetRecord(i);
    if (m_found.count(r->number) == 0) unreached.push_back(std::to_string(r->number) + " " + r->name);
  }
  EXPECT_TRUE(unreached.empty()) << "scripts that nothing reaches:\n" << Joined(unreached);
  // The walk saw the menus: a command of each module's menu is among them.
  for (UINT id : {16051u, 10203u, 14001u, 57607u, 12408u})
    EXPECT_EQ(m_found.count(id), 1u) << id;
  // The pattern design and grading items that keep their results now: enabled where
  // they are, the scripted ones handed to the controller, the others the hub's.
  for (UINT id : {16073u, 10228u, 10806u, 10817u, 10818u, 10819u, 10801u, 10802u, 10803u, 10804u, 11232u, 11237u, 10807u,
                  10809u, 10833u, 16077u, 11245u, 11818u, 13080u, 14307u, 14309u, 14817u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(m_found.count(id), 1u);
    EXPECT_EQ(m_greyed.count(id), 0u);
    EXPECT_EQ(m_toController.count(id) == 1, !TakenByHub(id));
  }
}

// A driver over the sample bodice with the studio's command groups and step families.
class CSeeingDriver : public CCommandDriver {
 public:
  using CCommandDriver::CCommandDriver;
  std::unique_ptr<CStepDialog> MakeStepDialog(const StepDialogSpec& spec) override {
    asked.push_back(spec.number);
    return CCommandDriver::MakeStepDialog(spec);
  }
  std::vector<int16_t> asked;
};

// A command with no steps of its own that runs inside the waiting one: a pick or point
// mode switch (group 10).
bool ModeSwitch(const CommandRecord& r) {
  constexpr int kGroupWord = 1, kHistoryWord = 4;  // record words 2 and 5
  return r.stepCount == 0 && r.words[kGroupWord] == 10 && r.words[kHistoryWord] == 0;
}

// Commands that act at once on what an earlier command left, which the sample has not:
// the command that leaves it. Their work is tested with that state in their own tests.
const std::map<UINT, UINT> kActsOnEarlierState = {
    {11239, 11247},  // the positions of extracted pieces recorded
    {11240, 11239},  // and put back as recorded
    {12802, 12801},  // the symmetry reference removed
};

constexpr UINT kReferenceWindowCommand = 14801;
constexpr int32_t kPickInside = 13102, kPickCrossing = 13103, kPointAtDistance = 13113, kPointMiddle = 13114;

std::string PatternBytes(CParametricPattern& data) {
  return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); });
}

TEST_F(ReachabilityTest, EveryCommandHandedToTheControllerStartsWithSomethingTheUserSees) {
  WalkStudio();
  ASSERT_FALSE(m_toController.empty());
  CCommandGroups groups;
  CommandTools& tools = groups.Tools();
  tools.draw = &g_drawTool;
  tools.modify = &g_modifyTool;
  tools.pattern = &g_patternTool;
  tools.curve = &g_curveEditTool;
  tools.dimension = &g_dimensionTool;
  tools.text = &g_textTool;
  tools.mark = &g_markTool;
  tools.piece = &g_pieceTool;
  tools.edit = &g_editTool;
  tools.grading = &m_app->GradingHost();

  std::vector<std::string> silent, missing;
  std::vector<UINT> leaning;
  for (UINT id : m_toController) {
    SCOPED_TRACE(id);
    const CommandRecord* record = nullptr;
    for (int i = 0; i < g_commandTable.GetRecordCount() && record == nullptr; ++i)
      if (g_commandTable.GetRecord(i)->number == id) record = g_commandTable.GetRecord(i);
    if (record == nullptr) {
      missing.push_back(std::to_string(id));
      continue;
    }
    CParametricPattern data;
    {
      CFileStream in;
      ASSERT_TRUE(in.Open((m_folder / "Data/Bodice.pac").c_str(), 0, false));
      ASSERT_EQ(data.Read(in), 0);
      in.Close();
    }
    CSeeingDriver driver(data, g_commandTable);
    groups.Register(driver.Controller());
    m_app->GetStepFamilies().Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    const std::string before = PatternBytes(data);
    bool seen = false;
    if (ModeSwitch(*record)) {
      // A mode switch changes what the waiting command's step takes: a point step's
      // point mode, an element step's pick mode, shown on the tool line.
      for (int32_t host : {10203, 12401}) {
        driver.Start(host);
        const CCommandScript* waiting = driver.Controller().GetCurrentScript();
        ASSERT_NE(waiting, nullptr) << host;
        // Other modes first, so that a switch back to the usual mode changes it too.
        driver.Start(id == kPickCrossing ? kPickInside : kPickCrossing);
        driver.Start(id == kPointMiddle ? kPointAtDistance : kPointMiddle);
        waiting = driver.Controller().GetCurrentScript();
        ASSERT_NE(waiting, nullptr) << host;
        const int16_t pick = waiting->m_pickMode, point = waiting->m_pointMode;
        const std::string line = g_statusText.m_toolLine;
        driver.Start(static_cast<int32_t>(id));
        waiting = driver.Controller().GetCurrentScript();
        seen = seen || (waiting != nullptr && (waiting->m_pickMode != pick || waiting->m_pointMode != point)) ||
               line != g_statusText.m_toolLine;
        driver.EndCommands();
      }
    } else {
      g_statusText.m_prompt[0] = '\0';
      driver.Start(static_cast<int32_t>(id));
      seen = g_statusText.m_prompt[0] != '\0' || !driver.asked.empty() || !driver.PanelsShown().empty() ||
             !driver.MessageBoxes().empty() || PatternBytes(data) != before;
    }
    if (!seen && id == kReferenceWindowCommand) {
      // Its window is the frame's, where its buttons start the reference grading
      // commands.
      CReferenceWnd* window = Frame()->GetReferenceWnd();
      seen = window != nullptr && window->m_hWnd != nullptr && window->IsWindowVisible();
    }
    if (!seen && kActsOnEarlierState.count(id) != 0) {
      seen = true;
      leaning.push_back(id);
    }
    if (!seen) {
      std::string posted;
      for (int32_t m : driver.Messages()) posted += " " + std::to_string(m);
      silent.push_back(std::to_string(id) + " (posted" + posted + ")");
    }
    EXPECT_FALSE(driver.RanAway());
    driver.EndCommands();
    m_app->GetStepFamilies().Unregister(driver.Controller());
    groups.Unregister(driver.Controller());
  }
  EXPECT_TRUE(missing.empty()) << "handed to the controller without a script:\n" << Joined(missing);
  EXPECT_TRUE(silent.empty()) << "started and showed nothing, changed nothing:\n" << Joined(silent);
  // Each command that leans on an earlier one is reached, and so is the earlier one.
  for (UINT id : leaning) EXPECT_EQ(m_toController.count(kActsOnEarlierState.at(id)), 1u) << id;
}

}  // namespace
