// CMainFrame's menu builder: relabels the current module's menu from its menu table
// and trims the pattern design menu.
#include <vector>

#include "platform/ui/Menu.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/MenuTables.h"
#include "programs/vekmain/VekApp.h"
#include "shell/ToolBarEx.h"

namespace {

// The lowest command id of a system menu: a maximised MDI child puts its own at the
// front of the menu bar.
constexpr UINT kFirstSystemCommand = 61441;

// Texts that replace the table's when the pattern design menu is not trimmed.
struct SUntrimmedText {
  int32_t command;
  int32_t text;
};
constexpr SUntrimmedText kUntrimmedTexts[] = {{10205, 1026}, {10403, 1054}, {10406, 1058}, {10408, 1060}, {10412, 1064}};
constexpr int32_t kUntrimmedTipCommand = 10403;

// The grading module's switches that have no menu item, with their texts.
constexpr SUntrimmedText kGradingSwitchTexts[] = {{18011, 15031}, {18012, 15032}, {18013, 15033}};

// A new caption for the item of `command`, wherever it sits; its state stays.
void SetCommandCaption(HMENU menu, UINT command, const char* text) {
  const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return;
  ::ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), command,
               text);
}

void SetPositionCaption(HMENU menu, UINT position, const char* text) {
  if (HMENU popup = ::GetSubMenu(menu, static_cast<int>(position))) {
    ::ModifyMenu(menu, position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
    return;
  }
  const UINT state = ::GetMenuState(menu, position, MF_BYPOSITION);
  if (state == static_cast<UINT>(-1)) return;
  const UINT id = ::GetMenuItemID(menu, static_cast<int>(position));
  ::ModifyMenu(menu, position, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
}

}  // namespace

void CMainFrame::BuildMenus(CMenu* menu, int force) {
  HMENU bar = menu != nullptr ? menu->GetSafeHmenu() : ::GetMenu(m_hWnd);
  if (bar == nullptr) return;
  HMENU first = ::GetSubMenu(bar, 0);
  if (first == nullptr) return;
  const UINT firstId = ::GetMenuItemID(first, 0);
  const int firstPosition = firstId != static_cast<UINT>(-1) && firstId >= kFirstSystemCommand ? 1 : 0;

  CVekApp* app = GetVekApp();
  CMultiDocTemplate* current = app != nullptr ? app->m_pCurrentTemplate : nullptr;
  MenuTable which = MenuTable::kMainScreen;
  if (current != nullptr && current == app->m_pFilesTemplate) which = MenuTable::kFiles;
  else if (force == 1 || (current != nullptr && current == app->m_pPatternTemplate)) which = MenuTable::kPattern;
  else if (force == 0 && current != nullptr && current == app->m_pGradingTemplate) which = MenuTable::kGrading;
  else if (current != nullptr && current == app->m_pPlotTemplate) which = MenuTable::kPlot;

  int popup = firstPosition;
  for (const SMenuEntry* e = GetMenuTable(which); e->place != kMenuTableEnd.place || e->item != kMenuTableEnd.item; ++e) {
    const CString text = ShellText(e->text);
    if (e->place == kMenuCommand) {
      SetCommandCaption(bar, static_cast<UINT>(e->item), text);
    } else if (e->place >= 0 && e->item == kMenuPopup) {
      SetPositionCaption(bar, static_cast<UINT>(popup++), text);
    } else if (e->place >= 0) {
      if (HMENU sub = ::GetSubMenu(bar, firstPosition + e->place)) SetPositionCaption(sub, static_cast<UINT>(e->item), text);
    } else {
      m_commandTexts[e->item] = e->text;
    }
  }

  if (which == MenuTable::kPattern) {
    for (int32_t id : kDesignDroppedList) ::DeleteMenu(bar, static_cast<UINT>(id), MF_BYCOMMAND);
    if (g_trimDesignMenu == 1) {
      for (int32_t id : kDesignTrimList) ::DeleteMenu(bar, static_cast<UINT>(id), MF_BYCOMMAND);
    } else {
      for (const SUntrimmedText& t : kUntrimmedTexts) SetCommandCaption(bar, static_cast<UINT>(t.command), ShellText(t.text));
      m_commandTexts[kUntrimmedTipCommand] = 1054;
    }
    std::vector<CFrameToolBar*> bars(m_toolBars.size());
    bars.resize(static_cast<size_t>(CollectToolBars(kToolBarPattern, bars.data())));
    for (int32_t id : kDesignRemovalList) {
      ::DeleteMenu(bar, static_cast<UINT>(id), MF_BYCOMMAND);
      for (CFrameToolBar* b : bars) {
        const int index = b->CommandToIndex(static_cast<UINT>(id));
        if (index >= 0) b->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
      }
    }
  } else if (which == MenuTable::kGrading) {
    for (const SUntrimmedText& t : kGradingSwitchTexts) m_commandTexts[t.command] = t.text;
  }
  if (m_hWnd != nullptr) ::DrawMenuBar(m_hWnd);
}

void CMainFrame::GetMenuEntry(int table, int index, SMenuEntry* out) {
  if (out == nullptr || (table != 1 && table != 2)) return;
  const SMenuEntry* entries = GetMenuTable(table == 1 ? MenuTable::kPattern : MenuTable::kGrading);
  // Only entries of the table: a caller's index past its end copies nothing.
  if (index < 0 || index > MenuTableSize(entries)) return;
  *out = entries[index];
}
