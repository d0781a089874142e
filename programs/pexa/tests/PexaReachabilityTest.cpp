// Every command of the dispatcher's tables where a user finds it: the built menu, the
// main tool bar and the accelerators of the running program, each popup prepared as
// before it opens. No item is left greyed for want of a body, except the commands
// that other work still has to build, each named below.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"

namespace vk_pexa_test {
namespace {

// Commands whose bodies come with other work, and which.
const std::map<UINT, const char*>& KnownGaps() {
  static const std::map<UINT, const char*> gaps = {
  };
  return gaps;
}

// The items the frame takes out of the menu at start, by design (the multi-fabric
// output is reached through the right-button menu: PexaCustomizeTest).
const std::set<UINT> kRemovedAtStart = {21051, 21087};

class ReachabilityTest : public PexaTest {
 protected:
  void WalkMenu(HMENU menu) {
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
      if (HMENU sub = ::GetSubMenu(menu, i)) {
        WalkMenu(sub);
        continue;
      }
      const UINT id = ::GetMenuItemID(menu, i);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      Take(id, "menu", (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
    }
  }
  void Take(UINT id, const char* where, bool greyed) {
    m_found[id].insert(where);
    if (greyed) m_greyed.insert(id);
  }

  std::map<UINT, std::set<std::string>> m_found;
  std::set<UINT> m_greyed;
};

TEST_F(ReachabilityTest, EveryCommandOfTheTablesIsReachableAndNoneIsGreyedForWantOfABody) {
  ASSERT_TRUE(StartOnSampleMarker());
  HMENU menu = ::GetMenu(Frame()->m_hWnd);
  ASSERT_NE(menu, nullptr);
  WalkMenu(menu);

  CMarkerToolBar& bar = Frame()->m_toolBar;
  HMENU probe = ::CreatePopupMenu();
  std::set<UINT> buttons;
  for (int i = 0, n = bar.GetCount(); i < n; ++i) {
    const UINT id = bar.GetItemID(i);
    if (id == 0 || id == CMarkerToolBar::kLayerPlace || id == CMarkerToolBar::kStylePlace ||
        id == CMarkerToolBar::kBedPlace)
      continue;
    if (buttons.insert(id).second) ::AppendMenu(probe, MF_STRING, id, "button");
  }
  ASSERT_FALSE(buttons.empty());
  Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(probe), 0);
  for (UINT id : buttons) Take(id, "tool bar", (::GetMenuState(probe, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
  ::DestroyMenu(probe);

  ASSERT_NE(Frame()->m_hAccelTable, nullptr);
  ACCEL keys[64];
  const int count = CopyAcceleratorTable(Frame()->m_hAccelTable, keys, 64);
  for (int i = 0; i < count; ++i) Take(keys[i].cmd, "keys", false);

  std::vector<UINT> ids;
  for (const pexa::CommandRow& row : pexa::CommandRows()) ids.push_back(row.id);
  std::vector<std::string> faults;
  for (UINT id : ids) {
    if (pexa::FindCommandRow(id) == nullptr || kRemovedAtStart.count(id) != 0) continue;
    const bool known = KnownGaps().count(id) != 0;
    if (m_found.count(id) == 0) faults.push_back(std::to_string(id) + " is in no menu, bar or key");
    if (!pexa::HasCommandBody(id) && !known) faults.push_back(std::to_string(id) + " has no body");
    // Undo and redo are greyed while there is nothing to take back or again.
    const bool greysForItsState = id == 21008 || id == 21009;
    if (pexa::HasCommandBody(id) && !greysForItsState && m_greyed.count(id) != 0) faults.push_back(std::to_string(id) + " is greyed");
    if (pexa::HasCommandBody(id) && known)
      faults.push_back(std::to_string(id) + " has its body now: take it off the known gaps");
  }
  // What the menu and bar reach in the dispatcher's range is in its tables.
  for (const auto& [id, where] : m_found)
    if (id >= pexa::CMainFrame::kFirstCommand && id <= pexa::CMainFrame::kLastCommand &&
        pexa::FindCommandRow(id) == nullptr)
      faults.push_back(std::to_string(id) + " is reached but has no entry");
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
}  // namespace vk_pexa_test
