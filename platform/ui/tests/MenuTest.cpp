// Menus without a screen: items changed by command and by position, the text reader
// of menus and accelerators, update handlers before a popup opens, the keyboard and
// the mouse in the menu loop, owner-drawn items, context menus, accelerators and the
// prompts of hovered commands.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/TempFolder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

using uitest::PumpDialogs;

const char kMenuText[] =
    "menu 128\n"
    "popup \"&File\"\n"
    "  item 101 \"&New\\tCtrl+N\"\n"
    "  item 102 \"&Open...\"\n"
    "  separator\n"
    "  item 103 \"&Close\"\n"
    "  popup \"&Recent\"\n"
    "    item 111 \"Pattern &1\"\n"
    "    item 112 \"Pattern &2\"\n"
    "  end\n"
    "  item 104 \"E&xit\"\n"
    "end\n"
    "popup \"&Edit\"\n"
    "  item 201 \"&Undo\"\n"
    "  item 202 \"&Copy\"\n"
    "  item 203 \"Cu&t\"\n"
    "end\n"
    "popup \"&Help\"\n"
    "  item 301 \"&About\"\n"
    "  item 500 \"&Tips\"\n"  // no handler: disabled before the popup opens
    "end\n";

HMENU MenuFromText(const char* text) {
  CMenuTemplate t;
  CTemplateError e;
  EXPECT_TRUE(ParseMenuTemplate(text, std::strlen(text), &t, &e)) << e.line << ": " << e.message.GetString();
  return BuildMenu(t);
}

std::string Str(HMENU m, UINT item, UINT flags) { return GetMenuStringOf(m, item, flags).GetString(); }

// ---- a frame that logs commands and what its menus tell it

struct FrameLog {
  std::vector<std::string> commands;  // "id" or "id/accel"
  std::vector<std::string> events;
  std::vector<std::function<void(HWND)>> idleSteps;  // run each time the menu waits
  size_t nextStep = 0;
  bool openAtIdle = false;  // the menu still waited when the steps ran out
  bool checkNewOnUpdate = false;
};
FrameLog g;

class TFrame : public CFrameWnd {
 public:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (lp == 0 && LOWORD(wp) >= 100) {
      g.commands.push_back(std::to_string(LOWORD(wp)) + (HIWORD(wp) == 1 ? "/accel" : ""));
    }
    return CFrameWnd::OnCommand(wp, lp);
  }
  void OnAny(UINT) {}
  void OnUpdateClose(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateNew(CCmdUI* ui) {
    // The popup must not be on the screen while its items are updated.
    g.events.push_back(std::string("update 101, popup shown: ") + (FindWindow("#32768", nullptr) ? "yes" : "no"));
    ui->SetCheck(g.checkNewOnUpdate ? 1 : 0);
  }
  void OnUpdateUndo(CCmdUI* ui) { ui->SetText("&Undo move\tCtrl+Z"); }
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sys) {
    g.events.push_back("initpopup " + std::to_string(index));
    CFrameWnd::OnInitMenuPopup(popup, index, sys);
  }
  LRESULT OnEnterIdle(WPARAM wp, LPARAM lp) {
    if (wp != MSGF_MENU) return 0;
    if (g.nextStep < g.idleSteps.size()) {
      g.idleSteps[g.nextStep++](reinterpret_cast<HWND>(lp));
    } else {
      g.openAtIdle = true;
      EndMenu();
    }
    return 0;
  }
  void OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    g.events.push_back("measure " + std::to_string(mis->itemID) + " type " + std::to_string(mis->CtlType) + " data " +
                       std::to_string(mis->itemData));
    mis->itemWidth = 150;
    mis->itemHeight = 30;
  }
  void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    CRect r(dis->rcItem);
    g.events.push_back("draw " + std::to_string(dis->itemID) + ((dis->itemState & ODS_SELECTED) ? " selected" : "") +
                       ((dis->itemState & ODS_GRAYED) ? " grayed" : "") + " " + std::to_string(r.Width()) + "x" +
                       std::to_string(r.Height()) + " data " + std::to_string(dis->itemData));
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TFrame, CFrameWnd)
  ON_COMMAND_RANGE(100, 399, OnAny)
  ON_UPDATE_COMMAND_UI(103, OnUpdateClose)
  ON_UPDATE_COMMAND_UI(101, OnUpdateNew)
  ON_UPDATE_COMMAND_UI(201, OnUpdateUndo)
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = FrameLog();
    m_frame = new TFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(40, 30, 440, 330), nullptr, 0, nullptr));
    m_hwnd = m_frame->m_hWnd;
    m_frame->ShowWindow(SW_SHOW);
    m_menu = MenuFromText(kMenuText);
    ASSERT_TRUE(::SetMenu(m_frame->m_hWnd, m_menu));
    m_frame->SetActiveWindow();
    m_frame->SetFocus();
    PumpDialogs();
    g.events.clear();
  }
  void TearDown() override {
    if (::IsWindow(m_hwnd)) m_frame->DestroyWindow();
    PumpDialogs();
  }
  HWND Frame() const { return m_hwnd; }
  HWND m_hwnd = nullptr;
  TFrame* m_frame = nullptr;
  HMENU m_menu = nullptr;
};

// ---- the menu table

TEST(MenuTableTest, RelabelsByCommandAndByPosition) {
  HMENU bar = MenuFromText(kMenuText);
  HMENU file = GetSubMenu(bar, 0);
  HMENU recent = GetSubMenu(file, 4);
  ASSERT_NE(recent, nullptr);
  struct Row {
    const char* name;
    HMENU menu;
    UINT item;
    UINT flags;
    UINT_PTR idOrPopup;
    const char* text;
    HMENU readMenu;  // where the new caption is read back, by position
    UINT readPos;
  } rows[] = {
      // A command deep in a popup of a popup is found from the bar.
      {"by command through two popups", bar, 112, MF_BYCOMMAND | MF_STRING, 112, "Second pattern", recent, 1},
      {"by command in a popup", bar, 202, MF_BYCOMMAND | MF_STRING, 202, "Copy twice", GetSubMenu(bar, 1), 1},
      {"by position in a popup", file, 5, MF_BYPOSITION | MF_STRING, 104, "Quit", file, 5},
      {"a bar popup's caption by position keeps its items", bar, 1, MF_BYPOSITION | MF_STRING | MF_POPUP,
       reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 1)), "Change", bar, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(ModifyMenu(r.menu, r.item, r.flags, r.idOrPopup, r.text));
    EXPECT_EQ(Str(r.readMenu, r.readPos, MF_BYPOSITION), r.text);
  }
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 3);  // the relabelled popup kept its items
  EXPECT_EQ(GetMenuItemID(recent, 1), 112u);
  EXPECT_EQ(GetMenuItemID(file, 5), 104u);
  // A command that is not in the menu changes nothing.
  EXPECT_FALSE(ModifyMenu(bar, 999, MF_BYCOMMAND | MF_STRING, 999, "x"));
  EXPECT_FALSE(DeleteMenu(bar, 999, MF_BYCOMMAND));
  EXPECT_FALSE(ModifyMenu(file, 6, MF_BYPOSITION | MF_STRING, 1, "past the end"));
  DestroyMenu(bar);
}

TEST(MenuTableTest, ItemStatesDefaultsAndRemoval) {
  HMENU bar = MenuFromText(kMenuText);
  HMENU file = GetSubMenu(bar, 0);
  HMENU recent = GetSubMenu(file, 4);
  // Check and enable answer the state before; an item that is not there answers -1.
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 777, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(file, 1, MF_BYPOSITION | MF_GRAYED), static_cast<int>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(bar, 777, MF_BYCOMMAND), -1);
  // A popup's state carries its item count in the high byte.
  EXPECT_EQ(GetMenuState(file, 4, MF_BYPOSITION) >> 8, 2u);
  EXPECT_TRUE(GetMenuState(file, 4, MF_BYPOSITION) & MF_POPUP);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u);                       // separator
  EXPECT_EQ(GetMenuItemID(file, 4), static_cast<UINT>(-1));   // popup
  // One default item per menu.
  EXPECT_TRUE(SetMenuDefaultItem(file, 102, FALSE));
  EXPECT_TRUE(SetMenuDefaultItem(file, 0, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(file, FALSE, 0), 101u);
  EXPECT_FALSE(GetMenuState(file, 1, MF_BYPOSITION) & MF_DEFAULT);
  // Insert by command goes before that item.
  EXPECT_TRUE(InsertMenu(bar, 104, MF_BYCOMMAND | MF_STRING, 105, "Save"));
  EXPECT_EQ(GetMenuItemID(file, 5), 105u);
  // Removing a popup leaves it alive; deleting one destroys it.
  EXPECT_TRUE(RemoveMenu(file, 4, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(recent));
  EXPECT_TRUE(InsertMenu(file, 4, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent"));
  EXPECT_TRUE(DeleteMenu(bar, 111, MF_BYCOMMAND));  // by command inside the popup
  EXPECT_EQ(GetMenuItemCount(recent), 1);
  EXPECT_TRUE(DeleteMenu(file, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(recent));
  // Replacing a popup item by a command destroys the popup, as it does there.
  HMENU edit = GetSubMenu(bar, 1);
  EXPECT_TRUE(ModifyMenu(bar, 1, MF_BYPOSITION | MF_STRING, 250, "Edit"));
  EXPECT_FALSE(IsMenu(edit));
  EXPECT_EQ(GetMenuItemID(bar, 1), 250u);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

// ---- the text reader

TEST(MenuResourceTest, MalformedMenusAreRefusedWithTheirLine) {
  struct Row {
    const char* name;
    const char* text;
    int line;
  } rows[] = {
      {"empty file", "", 0},
      {"no header", "popup \"x\"\nend\n", 1},
      {"id out of range", "menu 70000\n", 1},
      {"no items", "menu 5\n; only a comment\n", 0},
      {"unknown word", "menu 5\npopup \"a\"\n  itme 1 \"x\"\nend\n", 3},
      {"item without id", "menu 5\npopup \"a\"\n  item \"x\"\nend\n", 3},
      {"id zero", "menu 5\npopup \"a\"\n  item 0 \"x\"\nend\n", 3},
      {"unterminated text", "menu 5\npopup \"a\n", 2},
      {"unknown state", "menu 5\npopup \"a\"\n  item 3 \"x\" bold\nend\n", 3},
      {"end without popup", "menu 5\nitem 3 \"x\"\nend\n", 3},
      {"popup without end", "menu 5\nitem 3 \"x\"\npopup \"a\"\n  item 4 \"y\"\n", 3},
      {"words after end", "menu 5\npopup \"a\"\nend now\n", 3},
      {"nested too deep",
       "menu 5\npopup \"1\"\npopup \"2\"\npopup \"3\"\npopup \"4\"\npopup \"5\"\npopup \"6\"\npopup \"7\"\npopup \"8\"\n"
       "popup \"9\"\n",
       10},
      {"text number not a number", "menu 5\nitem 3 #x\n", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CMenuTemplate t;
    CTemplateError e;
    EXPECT_FALSE(ParseMenuTemplate(r.text, std::strlen(r.text), &t, &e));
    EXPECT_EQ(e.line, r.line);
    EXPECT_FALSE(e.message.IsEmpty());
  }
  // Lines written on Windows read the same; texts by number come from the text table.
  const char crlf[] = "menu 7\r\npopup #900\r\n  item 9 \"&Go\" checked radio\r\nend\r\n";
  CMenuTemplate t;
  CTemplateError e;
  ASSERT_TRUE(ParseMenuTemplate(crlf, sizeof crlf - 1, &t, &e)) << e.message.GetString();
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].textNumber, 900);
  ASSERT_EQ(t.items[0].items.size(), 1u);
  EXPECT_EQ(t.items[0].items[0].state, MF_CHECKED | MFT_RADIOCHECK);
  uitest::UseTexts({{900, "Tools"}});
  HMENU m = BuildMenu(t);
  EXPECT_EQ(Str(m, 0, MF_BYPOSITION), "Tools");
  EXPECT_EQ(GetMenuState(m, 9, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
  DestroyMenu(m);
  uitest::UseTexts({});
}

TEST(MenuResourceTest, AcceleratorTextsAreReadOrRefused) {
  const char good[] = "accelerators 128\nkey Ctrl+N 101\nkey shift+del 57634 ; comment\nkey F10 7\nkey Ctrl+Alt+Num5 8\n";
  CAccelTemplate t;
  CTemplateError e;
  ASSERT_TRUE(ParseAccelTemplate(good, sizeof good - 1, &t, &e)) << e.message.GetString();
  ASSERT_EQ(t.entries.size(), 4u);
  EXPECT_EQ(t.entries[0].key, 'N');
  EXPECT_EQ(t.entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(t.entries[1].key, VK_DELETE);
  EXPECT_EQ(t.entries[1].fVirt, FVIRTKEY | FSHIFT);
  EXPECT_EQ(t.entries[2].key, VK_F1 + 9);
  EXPECT_EQ(t.entries[3].key, VK_NUMPAD0 + 5);
  EXPECT_EQ(t.entries[3].fVirt, FVIRTKEY | FCONTROL | FALT);
  struct Row {
    const char* name;
    const char* text;
    int line;
  } rows[] = {
      {"wrong header", "menu 1\nkey A 1\n", 1},
      {"no keys", "accelerators 1\n", 0},
      {"unknown key", "accelerators 1\nkey Ctrl+Banana 1\n", 2},
      {"modifier twice", "accelerators 1\nkey Ctrl+Ctrl+A 1\n", 2},
      {"modifier alone", "accelerators 1\nkey Ctrl+ 1\n", 2},
      {"F25", "accelerators 1\nkey F25 1\n", 2},
      {"no command", "accelerators 1\nkey A\n", 2},
      {"same key twice", "accelerators 1\nkey Ctrl+A 1\nkey ctrl+a 2\n", 3},
      {"words after", "accelerators 1\nkey A 1 2\n", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(ParseAccelTemplate(r.text, std::strlen(r.text), &t, &e));
    EXPECT_EQ(e.line, r.line);
    EXPECT_FALSE(e.message.IsEmpty());
  }
}

TEST(MenuResourceTest, ACorruptResourceGivesAnErrorAndNoMenu) {
  TempFolder dir;
  dir.Write("Menu/128.mnu", kMenuText);
  dir.Write("Menu/129.mnu", std::string("menu 129\npopup \"a\"\n  item 1 \"x\"\n\x01\xFF\x00garbage", 40));
  dir.Write("Menu/130.mnu", "menu 131\nitem 1 \"x\"\n");  // another id inside
  dir.Write("Menu/128.acc", "accelerators 128\nkey Ctrl+N 101\n");
  dir.Write("Menu/129.acc", "accelerators 129\nkey Ctrl+Q\n");
  AfxSetResourceFolder(dir.Path().c_str());
  HMENU good = LoadMenu(nullptr, 128);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(GetMenuItemCount(good), 3);
  EXPECT_EQ(Str(good, 101, MF_BYCOMMAND), "&New\tCtrl+N");
  DestroyMenu(good);
  struct Row {
    const char* name;
    int id;
    int line;
    const char* says;
  } rows[] = {
      {"damaged", 129, 4, "129.mnu"},
      {"id differs from the name", 130, 1, "differs"},
      {"missing", 131, 0, "no resource"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CMenuTemplate t;
    CTemplateError e;
    EXPECT_FALSE(LoadMenuTemplate(r.id, &t, &e));
    EXPECT_EQ(e.line, r.line);
    EXPECT_NE(std::string(e.message.GetString()).find(r.says), std::string::npos) << e.message.GetString();
    EXPECT_EQ(LoadMenu(nullptr, static_cast<UINT>(r.id)), nullptr);
  }
  EXPECT_NE(LoadAccelerators(nullptr, 128), nullptr);
  EXPECT_EQ(LoadAccelerators(nullptr, 129), nullptr);
  // A frame loaded with a damaged menu comes up without one.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(129, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
  EXPECT_EQ(frame->m_hAccelTable, nullptr);
  frame->DestroyWindow();
  frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
  EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);
  EXPECT_NE(frame->m_hAccelTable, nullptr);
  frame->DestroyWindow();
  AfxSetResourceFolder(nullptr);
}

// ---- the frame's menu bar

TEST_F(MenuTest, TheMenuBarTakesTheTopOfTheFrameAndGoesWithIt) {
  HWND strip = ::GetDlgItem(Frame(), static_cast<int>(AFX_IDW_MENUBAR));
  ASSERT_NE(strip, nullptr);
  CRect r;
  ::GetWindowRect(strip, &r);
  EXPECT_EQ(r, CRect(40, 30, 440, 30 + kMenuBarHeight));
  // A pane laid out by the frame starts below the bar, and takes the whole area when
  // the menu goes.
  CStatic paneWnd;
  ASSERT_TRUE(paneWnd.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST));
  HWND pane = paneWnd.m_hWnd;
  m_frame->RecalcLayout();
  ::GetClientRect(Frame(), &r);
  CRect pr;
  ::GetWindowRect(pane, &pr);
  EXPECT_EQ(pr, CRect(40, 30 + kMenuBarHeight, 440, 330));
  ::SetMenu(Frame(), nullptr);
  EXPECT_EQ(::GetDlgItem(Frame(), static_cast<int>(AFX_IDW_MENUBAR)), nullptr);
  ::GetWindowRect(pane, &pr);
  EXPECT_EQ(pr, CRect(40, 30, 440, 330));
  EXPECT_TRUE(IsMenu(m_menu));  // taken away, not destroyed
  ::SetMenu(Frame(), m_menu);
  HMENU file = GetSubMenu(m_menu, 0);
  m_frame->DestroyWindow();
  EXPECT_FALSE(IsMenu(m_menu));  // the frame took its menu with it
  EXPECT_FALSE(IsMenu(file));
}

// ---- update handlers before a popup opens

TEST_F(MenuTest, UpdateHandlersDisableAndCheckItemsBeforeThePopupOpens) {
  HMENU file = GetSubMenu(m_menu, 0);
  HMENU edit = GetSubMenu(m_menu, 1);
  HMENU help = GetSubMenu(m_menu, 2);
  g.checkNewOnUpdate = true;
  g.idleSteps.push_back([&](HWND) {
    // While the File popup is shown its items carry what the handlers said.
    EXPECT_TRUE(GetMenuState(file, 101, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(file, 103, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(file, 102, MF_BYCOMMAND) & MF_GRAYED);
    // The popup item of Recent is not disabled for want of a handler.
    EXPECT_FALSE(GetMenuState(file, 4, MF_BYPOSITION) & MF_GRAYED);
    UiInput::Key(VK_ESCAPE, true);
    UiInput::Key(VK_ESCAPE, false);
  });
  UiInput::Key(VK_MENU, true);
  UiInput::Key('F', true);
  UiInput::Key('F', false);
  UiInput::Key(VK_MENU, false);
  PumpDialogs();
  ASSERT_GE(g.events.size(), 2u);
  EXPECT_EQ(g.events[0], "initpopup 0");
  EXPECT_EQ(g.events[1], "update 101, popup shown: no");
  EXPECT_EQ(g.nextStep, 1u);
  // Direct: a handler's SetText, and a command nobody handles is disabled unless the
  // frame asks otherwise.
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_EQ(Str(edit, 201, MF_BYCOMMAND), "&Undo move\tCtrl+Z");
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 2);
  EXPECT_TRUE(GetMenuState(help, 500, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(help, 301, MF_BYCOMMAND) & MF_GRAYED);
  m_frame->m_bAutoMenuEnable = FALSE;
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 2);
  EXPECT_TRUE(GetMenuState(help, 500, MF_BYCOMMAND) & MF_GRAYED);  // left as it was
  EnableMenuItem(help, 500, MF_BYCOMMAND | MF_ENABLED);
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 2);
  EXPECT_FALSE(GetMenuState(help, 500, MF_BYCOMMAND) & MF_GRAYED);
}

// ---- the keyboard

// Keys as the input layer gives them: "Alt" pressed and released alone, "Alt+F" a
// letter with Alt held, or one key name pressed and released.
void QueueKeys(const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    UINT vk = 0;
    if (k == "Alt") {
      UiInput::Key(VK_MENU, true);
      UiInput::Key(VK_MENU, false);
      continue;
    }
    if (k.rfind("Alt+", 0) == 0) {
      UiInput::Key(VK_MENU, true);
      UiInput::Key(static_cast<UINT>(k[4]), true);
      UiInput::Key(static_cast<UINT>(k[4]), false);
      UiInput::Key(VK_MENU, false);
      continue;
    }
    if (k == "Down") vk = VK_DOWN;
    else if (k == "Up") vk = VK_UP;
    else if (k == "Left") vk = VK_LEFT;
    else if (k == "Right") vk = VK_RIGHT;
    else if (k == "Enter") vk = VK_RETURN;
    else if (k == "Esc") vk = VK_ESCAPE;
    else if (k == "F10") vk = VK_F1 + 9;
    else if (k == "Home") vk = VK_HOME;
    else vk = static_cast<UINT>(k[0]);
    UiInput::Key(vk, true);
    UiInput::Key(vk, false);
  }
}

TEST_F(MenuTest, KeyboardNavigationGivesTheRightCommandOrNone) {
  struct Row {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> commands;
    bool stillOpen;  // the menu waited for more keys afterwards
  } rows[] = {
      {"Alt selects the bar, Down opens File, Enter takes New", {"Alt", "Down", "Enter"}, {"101"}, false},
      {"Alt+F opens File at its first item", {"Alt+F", "Enter"}, {"101"}, false},
      {"Down skips the separator; a grayed item does nothing", {"Alt+F", "Down", "Down", "Enter"}, {}, true},
      {"Up wraps round to the last item", {"Alt+F", "Up", "Enter"}, {"104"}, false},
      {"Right opens a submenu at its first item", {"Alt+F", "Down", "Down", "Down", "Right", "Enter"}, {"111"}, false},
      {"a mnemonic opens a submenu, another takes its item", {"Alt+F", "R", "2"}, {"112"}, false},
      {"Escape closes a submenu only", {"Alt+F", "R", "Esc", "Down", "Enter"}, {"104"}, false},
      {"Left from the first popup moves to the last", {"Alt+F", "Left", "Enter"}, {"301"}, false},
      {"Right moves to the next popup; a mnemonic there", {"Alt+F", "Right", "C"}, {"202"}, false},
      {"F10 selects the bar; Right, Down open Edit", {"F10", "Right", "Down", "Enter"}, {"201"}, false},
      {"Home after moving", {"Alt+E", "Down", "Down", "Home", "Enter"}, {"201"}, false},
      {"Escape twice leaves the menu", {"Alt+F", "Esc", "Esc"}, {}, false},
      {"Alt again leaves the menu", {"Alt", "Alt"}, {}, false},
      {"Alt with a letter no popup has", {"Alt+Q"}, {}, false},
      {"a letter with no item in the popup", {"Alt+H", "Z"}, {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g = FrameLog();
    QueueKeys(r.keys);
    PumpDialogs();
    PumpDialogs();  // the posted command
    EXPECT_EQ(g.commands, r.commands);
    EXPECT_EQ(g.openAtIdle, r.stillOpen);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);  // no popup left behind
    EXPECT_EQ(::GetFocus(), Frame());                   // the menu never took the focus
  }
}

// ---- prompts while hovering

TEST_F(MenuTest, HoveredCommandsPutTheirPromptInTheMessageBar) {
  uitest::UseTexts({{101, "New pattern\nNew"}, {102, "Open a pattern"}, {static_cast<int>(AFX_IDS_IDLEMESSAGE), "Ready"}});
  CStatic bar;
  ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 280, 400, 300), m_frame, 0xE801));
  std::vector<std::string> shown;
  g.idleSteps.push_back([&](HWND) {
    CString t;
    bar.GetWindowText(t);
    shown.push_back(t.GetString());
    QueueKeys({"Down"});
  });
  g.idleSteps.push_back([&](HWND) {
    CString t;
    bar.GetWindowText(t);
    shown.push_back(t.GetString());
    QueueKeys({"Down"});  // onto the separator's neighbour, Close: a command with no text
  });
  g.idleSteps.push_back([&](HWND) {
    CString t;
    bar.GetWindowText(t);
    shown.push_back(t.GetString());
    QueueKeys({"Esc", "Esc"});
  });
  QueueKeys({"Alt+F"});
  PumpDialogs();
  CString after;
  bar.GetWindowText(after);
  EXPECT_EQ(shown, (std::vector<std::string>{"New pattern", "Open a pattern", ""}));
  EXPECT_STREQ(after, "Ready");  // the idle prompt when the menu closed
  uitest::UseTexts({});
}

// ---- accelerators

TEST_F(MenuTest, AnAcceleratorSendsItsCommandUnlessTheItemIsDisabled) {
  ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', 101}, {FVIRTKEY | FCONTROL, 'W', 103}, {FVIRTKEY, VK_F1 + 4, 202}};
  m_frame->m_hAccelTable = CreateAcceleratorTable(keys, 3);
  struct Row {
    const char* name;
    UINT vk;
    bool ctrl;
    std::vector<std::string> commands;
  } rows[] = {
      {"Ctrl+N", 'N', true, {"101/accel"}},
      {"N alone is no accelerator", 'N', false, {}},
      {"F5", VK_F1 + 4, false, {"202/accel"}},
      {"Ctrl+W: its update handler disables Close", 'W', true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g = FrameLog();
    uitest::Press(r.vk, false, r.ctrl);
    EXPECT_EQ(g.commands, r.commands);
  }
  DestroyAcceleratorTable(m_frame->m_hAccelTable);
  m_frame->m_hAccelTable = nullptr;
}

// ---- owner-drawn items and context menus

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  m_frame->m_bAutoMenuEnable = FALSE;
  HMENU popup = CreatePopupMenu();
  // Commands the frame has no handler for, so the update leaves their state alone.
  AppendMenu(popup, MF_STRING, 601, "First");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 602, "Second");
  AppendMenu(popup, MF_STRING, 603, "Third");
  for (UINT i = 0; i < 3; ++i) {
    UINT state = GetMenuState(popup, i, MF_BYPOSITION);
    ASSERT_TRUE(ModifyMenu(popup, i, MF_BYPOSITION | MF_OWNERDRAW | (state & MF_GRAYED), GetMenuItemID(popup, static_cast<int>(i)),
                           reinterpret_cast<const char*>(static_cast<std::uintptr_t>(40 + i))));
  }
  // The text stays for the owner to draw.
  EXPECT_EQ(Str(popup, 1, MF_BYPOSITION), "Second");
  EXPECT_EQ(GetMenuItemData(popup, 2, MF_BYPOSITION), 42u);
  g.idleSteps.push_back([&](HWND wnd) {
    CRect r;
    ::GetWindowRect(wnd, &r);
    EXPECT_EQ(r.Width(), 150 + 4);
    EXPECT_EQ(r.Height(), 3 * 30 + 4);
    g.events.push_back("--");
    QueueKeys({"Down", "Down", "Down", "Enter"});  // the grayed item is passed over by Enter, not by the arrows
  });
  UINT cmd = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, Frame(), nullptr));
  EXPECT_EQ(cmd, 603u);
  std::vector<std::string> expected = {
      "initpopup 0",
      "measure 601 type 1 data 40", "measure 602 type 1 data 41", "measure 603 type 1 data 42",
      "draw 601 150x30 data 40", "draw 602 grayed 150x30 data 41", "draw 603 150x30 data 42",
      "--",
      // each key redraws the popup with the selection moved
      "draw 601 selected 150x30 data 40", "draw 602 grayed 150x30 data 41", "draw 603 150x30 data 42",
      "draw 601 150x30 data 40", "draw 602 selected grayed 150x30 data 41", "draw 603 150x30 data 42",
      "draw 601 150x30 data 40", "draw 602 grayed 150x30 data 41", "draw 603 selected 150x30 data 42",
  };
  EXPECT_EQ(g.events, expected);
  PumpDialogs();
  EXPECT_TRUE(g.commands.empty());  // TPM_RETURNCMD sends nothing
  DestroyMenu(popup);
}

TEST_F(MenuTest, APopupItemIsDrawnAsItselfWhateverItsItemCount) {
  // A popup's state word carries its item count where the owner-drawn and separator
  // bits of other items are: 1 item once looked owner-drawn, 8 like a separator.
  for (int count : {1, 8}) {
    SCOPED_TRACE(count);
    g = FrameLog();
    HMENU sub = CreatePopupMenu();
    for (int i = 0; i < count; ++i) AppendMenu(sub, MF_STRING, static_cast<UINT_PTR>(111 + i), "Pattern");
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 101, "&New");
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Recent");
    g.idleSteps.push_back([](HWND) { QueueKeys({"Down", "Down", "Right", "Enter"}); });
    UINT cmd = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, Frame(), nullptr));
    EXPECT_EQ(cmd, 111u);
    for (const std::string& e : g.events) EXPECT_EQ(e.rfind("measure", 0), std::string::npos) << e;
    DestroyMenu(popup);
  }
}

// Dark pixels (text) inside a rectangle of a window's picture.
int DarkPixels(HWND h, const CRect& r, int below) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      DWORD c = GetWindowPixel(h, x, y);
      n += (GetRValue(c) < below && GetGValue(c) < below && GetBValue(c) < below);
    }
  }
  return n;
}

TEST_F(MenuTest, APopupShowsSelectionChecksGrayedAndDefaultItems) {
  m_frame->m_bAutoMenuEnable = FALSE;
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING | MF_DEFAULT, 601, "Open pattern");
  AppendMenu(popup, MF_STRING, 602, "Open pattern");
  AppendMenu(popup, MF_STRING | MF_CHECKED, 603, "&Grid\tCtrl+G");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 604, "Snap");
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../ui_menu_popup.png";
  g.idleSteps.push_back([](HWND) { QueueKeys({"Down", "Down", "Down"}); });
  g.idleSteps.push_back([&](HWND wnd) {
    EXPECT_TRUE(WriteWindowPng(wnd, png.c_str()));
    CRect item[4];
    for (UINT i = 0; i < 4; ++i) {
      ASSERT_TRUE(GetMenuItemRect(nullptr, popup, i, &item[i]));
      ::ScreenToClient(wnd, reinterpret_cast<LPPOINT>(&item[i]));
      ::ScreenToClient(wnd, reinterpret_cast<LPPOINT>(&item[i]) + 1);
    }
    // The selected item (Grid) is filled with the selection colour, the others not.
    EXPECT_EQ(GetWindowPixel(wnd, item[2].left + 2, item[2].top + 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetWindowPixel(wnd, item[1].left + 2, item[1].top + 2), GetSysColor(COLOR_MENU));
    // Its check mark is drawn in the selected text colour left of the text.
    int marks = 0;
    for (int y = item[2].top; y < item[2].bottom; ++y) {
      for (int x = item[2].left; x < item[2].left + 20; ++x) marks += GetWindowPixel(wnd, x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    EXPECT_GT(marks, 4);
    // The default item's text is bold: more ink than the same text plain.
    CRect a = item[0], b = item[1];
    EXPECT_GT(DarkPixels(wnd, a, 96), DarkPixels(wnd, b, 96) + 10);
    // A grayed item has no black text.
    EXPECT_EQ(DarkPixels(wnd, item[3], 96), 0);
    EXPECT_GT(DarkPixels(wnd, item[3], 200), 10);
  });
  // Each step leaves the menu something to do: it waits for input after telling the owner.
  g.idleSteps.back() = [step = g.idleSteps.back()](HWND wnd) {
    step(wnd);
    QueueKeys({"Esc"});
  };
  TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, Frame(), nullptr);
  EXPECT_EQ(g.nextStep, 2u);
  EXPECT_FALSE(g.openAtIdle);
  DestroyMenu(popup);
}

// The dark pixels of `text` drawn alone as a menu item's text is: the menu font (bold
// for the default item), menu text on the menu colour.
int TextInk(const std::string& text, bool bold) {
  LOGFONT lf{};
  EXPECT_TRUE(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf));
  if (bold) lf.lfWeight = 700;
  CFont font;
  EXPECT_TRUE(font.CreateFontIndirect(&lf));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 600, 30));
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  CFont* oldFont = dc.SelectObject(&font);
  dc.FillSolidRect(0, 0, 600, 30, GetSysColor(COLOR_MENU));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_MENUTEXT));
  dc.TextOut(4, 4, text.c_str(), static_cast<int>(text.size()));
  int n = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 600; ++x) {
      COLORREF c = dc.GetPixel(x, y);
      n += (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96);
    }
  }
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
  return n;
}

int TextExtent(const std::string& text, bool bold) {
  LOGFONT lf{};
  EXPECT_TRUE(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf));
  if (bold) lf.lfWeight = 700;
  CFont font;
  EXPECT_TRUE(font.CreateFontIndirect(&lf));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&font);
  int w = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
  dc.SelectObject(old);
  return w;
}

TEST_F(MenuTest, APopupIsAsWideAsItsWidestItemInTheFaceItIsDrawnIn) {
  m_frame->m_bAutoMenuEnable = FALSE;
  // One long item per popup; the texts carry no mnemonic, whose underline would add ink.
  struct Row {
    const char* name;
    UINT flags;
    std::string label, shortcut;
  } rows[] = {
      {"plain", 0, "Multi-fabric output of every fabric in the plan", ""},
      {"default (bold)", MF_DEFAULT, "Multi-fabric output", ""},
      {"default with a long shortcut", MF_DEFAULT, "Multi-fabric output", "Ctrl+Shift+Alt+F12"},
      {"checked with a shortcut", MF_CHECKED, "Show the whole marker in the window", "Ctrl+Shift+W"},
      {"a submenu", MF_POPUP, "Recent multi-fabric outputs of this plan", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g = FrameLog();
    const bool bold = (r.flags & MF_DEFAULT) != 0;
    HMENU sub = nullptr;
    HMENU popup = CreatePopupMenu();
    std::string text = r.shortcut.empty() ? r.label : r.label + "\t" + r.shortcut;
    if (r.flags & MF_POPUP) {
      sub = CreatePopupMenu();
      AppendMenu(sub, MF_STRING, 702, "Pattern");
      AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else {
      AppendMenu(popup, MF_STRING | r.flags, 701, text.c_str());
    }
    g.idleSteps.push_back([&](HWND wnd) {
      CRect item;
      ASSERT_TRUE(GetMenuItemRect(nullptr, popup, 0, &item));
      const int texts = TextExtent(r.label, bold) + (r.shortcut.empty() ? 0 : TextExtent(r.shortcut, bold));
      EXPECT_GE(item.Width(), texts);
      CRect window;
      ::GetWindowRect(wnd, &window);
      EXPECT_GE(window.Width(), item.Width());
      // Nothing of the texts is cut: the item shows at least their ink (a check mark
      // or a submenu arrow adds to it).
      ::ScreenToClient(wnd, reinterpret_cast<LPPOINT>(&item));
      ::ScreenToClient(wnd, reinterpret_cast<LPPOINT>(&item) + 1);
      const int ink = TextInk(r.label, bold) + (r.shortcut.empty() ? 0 : TextInk(r.shortcut, bold));
      EXPECT_GT(ink, 0);
      EXPECT_GE(DarkPixels(wnd, item, 96), ink);
      QueueKeys({"Esc"});
    });
    TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, Frame(), nullptr);
    EXPECT_EQ(g.nextStep, 1u);
    DestroyMenu(popup);
  }
}

TEST_F(MenuTest, ContextMenusReturnOrPostTheChosenCommand) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 201, "&Undo");
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_STRING, 202, "&Copy");
  // Clicks at an item of the open popup, found by its rectangle.
  auto clickItem = [popup](UINT item, UiInput::Button button) {
    return [popup, item, button](HWND) {
      CRect r;
      ASSERT_TRUE(GetMenuItemRect(nullptr, popup, item, &r));
      CPoint c = r.CenterPoint();
      UiInput::MouseMove(c.x, c.y);
      UiInput::MouseButton(button, true, c.x, c.y);
      UiInput::MouseButton(button, false, c.x, c.y);
    };
  };
  struct Row {
    const char* name;
    UINT flags;
    std::function<void(HWND)> step;
    BOOL result;
    std::vector<std::string> posted;
  } rows[] = {
      {"left click with TPM_RETURNCMD", TPM_RETURNCMD, clickItem(2, UiInput::kLeft), 202, {}},
      {"left click posts to the owner", 0, clickItem(0, UiInput::kLeft), TRUE, {"201"}},
      {"a right click counts with TPM_RIGHTBUTTON", TPM_RETURNCMD | TPM_RIGHTBUTTON, clickItem(2, UiInput::kRight), 202, {}},
      {"a click on the separator does nothing", TPM_RETURNCMD, clickItem(1, UiInput::kLeft), 0, {}},
      {"a click off the menu cancels", 0,
       [](HWND) {
         UiInput::MouseButton(UiInput::kLeft, true, 300, 250);
         UiInput::MouseButton(UiInput::kLeft, false, 300, 250);
       },
       FALSE, {}},
      {"Escape cancels", TPM_RETURNCMD, [](HWND) { QueueKeys({"Esc"}); }, 0, {}},
      {"the keyboard chooses too", TPM_RETURNCMD, [](HWND) { QueueKeys({"Down", "Down", "Enter"}); }, 202, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g = FrameLog();
    g.idleSteps.push_back(r.step);
    BOOL got = TrackPopupMenu(popup, r.flags, 150, 120, 0, Frame(), nullptr);
    EXPECT_EQ(got, r.result);
    PumpDialogs();
    EXPECT_EQ(g.commands, r.posted);
    EXPECT_FALSE(g.openAtIdle && r.result != 0);
  }
  DestroyMenu(popup);
}

TEST_F(MenuTest, TheMouseOpensTheBarAndPicksAnItem) {
  HMENU edit = GetSubMenu(m_menu, 1);
  g.idleSteps.push_back([&](HWND) {
    // Edit is open under its bar item: hover Cut and click it.
    CRect r;
    ASSERT_TRUE(GetMenuItemRect(Frame(), edit, 2, &r));
    CPoint c = r.CenterPoint();
    UiInput::MouseMove(c.x, c.y);
    UiInput::MouseButton(UiInput::kLeft, true, c.x, c.y);
    UiInput::MouseButton(UiInput::kLeft, false, c.x, c.y);
  });
  CRect bar;
  ASSERT_TRUE(GetMenuItemRect(Frame(), m_menu, 1, &bar));
  CPoint c = bar.CenterPoint();
  UiInput::MouseMove(c.x, c.y);
  UiInput::MouseButton(UiInput::kLeft, true, c.x, c.y);
  UiInput::MouseButton(UiInput::kLeft, false, c.x, c.y);
  PumpDialogs();
  PumpDialogs();
  EXPECT_EQ(g.commands, (std::vector<std::string>{"203"}));
  EXPECT_FALSE(g.openAtIdle);
}

}  // namespace
