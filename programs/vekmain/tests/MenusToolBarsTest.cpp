// The studio's menus and tool bars on the headless display: every menu relabelled from
// its table in every module (also behind a maximised window), the pattern design
// menu's trimming, the default tool bars, the bars stored in Main.ini and read back,
// and what a damaged stored bar leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "formula/CommandScript.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/MenuTables.h"
#include "programs/vekmain/ModuleSwitches.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "programs/vekmain/VekApp.h"
#include "shell/FloatFrame.h"
#include "shell/MdiBackground.h"
#include "shell/ToolBarEx.h"
#include "studio/StyleFile.h"
#include "testkit/EnglishTexts.h"
#include "testkit/TempProgramFolder.h"

namespace {

using namespace vk_studio_test;
namespace fs = std::filesystem;

// The studio with what these tests ask of its bars and Main.ini.
class MenusTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    g_trimDesignMenu = 0;
  }
  void TearDown() override {
    StudioTest::TearDown();
    g_trimDesignMenu = 0;
  }
  // Closes the frame as the user does (the bars are stored), then ends the studio.
  void CloseStudio() {
    for (int i = 0; i < 16; ++i) MessageBoxHook::PushAnswer(IDNO);
    if (CMainFrame* f = Frame()) f->SendMessage(WM_CLOSE, 0, 0);
    m_app->ExitInstance();
    m_app.reset();
  }
  std::string Ini() const { return m_folder / "Main.ini"; }
  void Put(const char* section, const char* key, const char* value) const {
    WritePrivateProfileString(section, key, value, Ini().c_str());
  }
  int IniInt(const char* section, const char* key) const {
    return static_cast<int>(GetPrivateProfileInt(section, key, -99, Ini().c_str()));
  }
  CMultiDocTemplate* Module(MenuTable t) const {
    switch (t) {
      case MenuTable::kFiles: return m_app->m_pFilesTemplate;
      case MenuTable::kPattern: return m_app->m_pPatternTemplate;
      case MenuTable::kGrading: return m_app->m_pGradingTemplate;
      case MenuTable::kPlot: return m_app->m_pPlotTemplate;
      case MenuTable::kMainScreen: break;
    }
    return nullptr;
  }
  std::vector<int16_t> Modes() const {
    std::vector<int16_t> modes;
    for (CFrameToolBar* bar : Frame()->GetToolBarList()) modes.push_back(bar->GetMode());
    return modes;
  }
  static std::vector<UINT> Buttons(CFrameToolBar* bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetCount(); ++i) ids.push_back(bar->GetItemID(i));
    return ids;
  }
};

bool Listed(const int32_t* list, int n, int32_t id) {
  for (int i = 0; i < n; ++i) {
    if (list[i] == id) return true;
  }
  return false;
}

// Every entry of the module's table shows in `bar` (popups from `first` on): the
// command's caption, the popup's caption, or the text kept for a tool-bar command.
void ExpectTableResolved(CMainFrame* frame, HMENU bar, MenuTable table, int first) {
  int popup = first;
  int resolved = 0;
  const SMenuEntry* entries = GetMenuTable(table);
  for (int i = 0; i < MenuTableSize(entries); ++i) {
    const SMenuEntry& e = entries[i];
    SCOPED_TRACE(testing::Message() << "entry " << i << ": " << e.place << ", " << e.item << ", " << e.text);
    const CString text = ShellText(e.text);
    EXPECT_FALSE(text.IsEmpty()) << "the text table lacks the text";
    if (e.place == kMenuCommand) {
      const bool deleted = table == MenuTable::kPattern &&
                           (Listed(kDesignDroppedList, kDesignDroppedCount, e.item) ||
                            Listed(kDesignRemovalList, kDesignRemovalCount, e.item));
      const bool retexted = table == MenuTable::kPattern &&
                            (e.item == 10205 || e.item == 10403 || e.item == 10406 || e.item == 10408 || e.item == 10412);
      if (deleted) {
        EXPECT_EQ(::GetMenuState(bar, static_cast<UINT>(e.item), MF_BYCOMMAND), static_cast<UINT>(-1));
      } else if (!retexted) {
        EXPECT_STREQ(GetMenuStringOf(bar, static_cast<UINT>(e.item), MF_BYCOMMAND), text);
      }
      ++resolved;
    } else if (e.place >= 0) {
      EXPECT_STREQ(GetMenuStringOf(bar, static_cast<UINT>(popup++), MF_BYPOSITION), text);
      ++resolved;
    } else {
      auto it = frame->m_commandTexts.find(e.item);
      ASSERT_NE(it, frame->m_commandTexts.end());
      EXPECT_EQ(it->second, e.text);
      ++resolved;
    }
  }
  EXPECT_EQ(resolved, MenuTableSize(entries));
  // Nothing more stands on the bar than the table's popups.
  EXPECT_EQ(::GetMenuItemCount(bar), popup);
}

TEST_F(MenusTest, EveryModulesMenuIsRelabelledFromItsWholeTable) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  struct Row {
    MenuTable table;
    UINT resource;
    int entries;
  };
  // The main screen's settings menu ends with the language item.
  const Row rows[] = {{MenuTable::kMainScreen, CVekApp::kMainFrameResource, 22},
                      {MenuTable::kFiles, CVekApp::kFilesResource, 22},
                      {MenuTable::kPlot, CVekApp::kPlotResource, 52},
                      {MenuTable::kPattern, CVekApp::kPatternResource, 225},
                      {MenuTable::kGrading, CVekApp::kGradingResource, 115}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.resource);
    EXPECT_EQ(MenuTableSize(GetMenuTable(row.table)), row.entries);
    m_app->m_pCurrentTemplate = Module(row.table);
    frame->ShowModuleMenu(Module(row.table));
    HMENU bar = ::GetMenu(frame->m_hWnd);
    ASSERT_EQ(bar, frame->ModuleMenu(row.resource));
    ExpectTableResolved(frame, bar, row.table, 0);

    // Behind a maximised window the bar starts with the window's system menu: the
    // captions move one place on and the system menu keeps its own.
    HMENU copy = ::LoadMenu(nullptr, row.resource);
    ASSERT_NE(copy, nullptr);
    HMENU system = ::CreatePopupMenu();
    ::AppendMenu(system, MF_STRING, 61728, "Restore");
    ::InsertMenu(copy, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(system), "system");
    CMenu menu;
    menu.Attach(copy);
    frame->BuildMenus(&menu, 0);
    EXPECT_STREQ(GetMenuStringOf(copy, 0, MF_BYPOSITION), "system");
    EXPECT_STREQ(GetMenuStringOf(copy, 61728, MF_BYCOMMAND), "Restore");
    ::RemoveMenu(copy, 0, MF_BYPOSITION);
    ::DestroyMenu(system);
    ExpectTableResolved(frame, copy, row.table, 0);
  }
}

TEST_F(MenusTest, AnOpenedPatternBringsTheRelabelledDesignMenuAlsoMaximised) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  frame->MDIMaximize(frame->MDIGetActive());
  frame->GetActiveDocument();
  HMENU bar = ::GetMenu(frame->m_hWnd);
  ASSERT_EQ(bar, frame->ModuleMenu(CVekApp::kPatternResource));
  ExpectTableResolved(frame, bar, MenuTable::kPattern, 0);
  // The design bars show, the others are hidden.
  for (CFrameToolBar* b : frame->GetToolBarList()) {
    SCOPED_TRACE(b->GetMode());
    EXPECT_EQ(b->IsVisible() != FALSE, b->GetMode() == kToolBarPattern);
  }
  // The grading window on the same style brings the grading menu.
  frame->SwitchModule(m_app->m_pGradingTemplate);
  frame->GetActiveDocument();
  bar = ::GetMenu(frame->m_hWnd);
  ASSERT_EQ(bar, frame->ModuleMenu(CVekApp::kGradingResource));
  ExpectTableResolved(frame, bar, MenuTable::kGrading, 0);
}

// A caption as compared with a command's name: lower case, without its accelerator
// mark, its shortcut and the "..." of a dialog.
std::string PlainCaption(const char* text) {
  std::string plain;
  for (const char* c = text; *c && *c != '\t'; ++c) {
    if (*c != '&') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  if (plain.size() >= 3 && plain.compare(plain.size() - 3, 3, "...") == 0) plain.resize(plain.size() - 3);
  return plain;
}

// Every item of `menu` and its popups whose command has a script must show a caption
// that names that command: its name text, alone or within a longer caption.
void ExpectCaptionsNameTheirCommands(HMENU menu, const std::map<UINT, int>& nameTexts, int* checked) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      ExpectCaptionsNameTheirCommands(sub, nameTexts, checked);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    auto it = nameTexts.find(id);
    if (it == nameTexts.end()) continue;
    const std::string caption = PlainCaption(GetMenuStringOf(menu, static_cast<UINT>(i), MF_BYPOSITION));
    const std::string name = PlainCaption(ShellText(it->second));
    ASSERT_FALSE(name.empty()) << id;
    EXPECT_NE(caption.find(name), std::string::npos) << "item " << id << " reads \"" << caption
                                                     << "\" but runs \"" << name << "\"";
    ++*checked;
  }
}

TEST_F(MenusTest, EveryScriptedMenuItemsCaptionNamesItsCommand) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  std::map<UINT, int> nameTexts;  // command id -> the text of its name
  for (int i = 0; i < g_commandTable.GetRecordCount(); ++i) {
    const CommandRecord* r = g_commandTable.GetRecord(i);
    nameTexts[r->number] = r->word0;
  }
  ASSERT_GT(nameTexts.size(), 100u);
  struct Row {
    MenuTable table;
    UINT resource;
    int16_t trim;
  };
  const Row rows[] = {{MenuTable::kMainScreen, CVekApp::kMainFrameResource, 1},
                      {MenuTable::kFiles, CVekApp::kFilesResource, 1},
                      {MenuTable::kPattern, CVekApp::kPatternResource, 1},
                      {MenuTable::kPattern, CVekApp::kPatternResource, 0},
                      {MenuTable::kGrading, CVekApp::kGradingResource, 1},
                      {MenuTable::kPlot, CVekApp::kPlotResource, 1}};
  int checked = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "menu " << row.resource << ", trim " << row.trim);
    g_trimDesignMenu = row.trim;
    HMENU menu = ::LoadMenu(nullptr, row.resource);
    ASSERT_NE(menu, nullptr);
    CMenu wrapper;
    wrapper.Attach(menu);
    m_app->m_pCurrentTemplate = Module(row.table);
    frame->BuildMenus(&wrapper, 0);
    ExpectCaptionsNameTheirCommands(menu, nameTexts, &checked);
  }
  // The design menu's Draw and Edit items alone are more than this.
  EXPECT_GT(checked, 50);
}

// The design menu's line attribute, symmetry, part file and marking items start the
// commands authored for them: an item whose id names no command does nothing.
TEST_F(MenusTest, TheAttributePartAndMarkingItemsStartTheirCommands) {
  ASSERT_TRUE(StartStudio());
  const std::vector<int32_t> dropped(kDesignDroppedList, kDesignDroppedList + kDesignDroppedCount);
  const SMenuEntry* table = GetMenuTable(MenuTable::kPattern);
  int checked = 0;
  for (int i = 0; i < MenuTableSize(table); ++i) {
    const int32_t id = table[i].item;
    const bool ours = table[i].place == kMenuCommand &&
                      ((id >= 12201 && id <= 12220) || (id >= 12700 && id <= 12710) || (id >= 12801 && id <= 12810) ||
                       (id >= 13001 && id <= 13003));
    if (!ours || std::find(dropped.begin(), dropped.end(), id) != dropped.end()) continue;
    ++checked;
    ScriptCommand record;
    EXPECT_EQ(CCommandScript::FindCommandRecord(g_commandTable, static_cast<int16_t>(id), &record), 0)
        << "item " << id << " names no command";
  }
  EXPECT_GE(checked, 12);
}

TEST_F(MenusTest, TheDesignMenuIsTrimmedOrShowsItsOtherTexts) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  struct Row {
    int16_t trim;
    bool has10207;
    int text10205;
  };
  const Row rows[] = {{1, false, 1049}, {0, true, 1026}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trim);
    g_trimDesignMenu = row.trim;
    HMENU menu = ::LoadMenu(nullptr, CVekApp::kPatternResource);
    CMenu wrapper;
    wrapper.Attach(menu);
    frame->BuildMenus(&wrapper, 1);  // the design table whatever the module
    EXPECT_EQ(::GetMenuState(menu, 10207, MF_BYCOMMAND) != static_cast<UINT>(-1), row.has10207);
    EXPECT_STREQ(GetMenuStringOf(menu, 10205, MF_BYCOMMAND), ShellText(row.text10205));
    for (int32_t id : kDesignDroppedList) EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND), static_cast<UINT>(-1));
  }
  // Items the design menu never shows leave its bars as well.
  std::vector<CFrameToolBar*> bars(frame->GetToolBarList().size());
  bars.resize(static_cast<size_t>(frame->CollectToolBars(kToolBarPattern, bars.data())));
  ASSERT_EQ(bars.size(), 3u);
  for (CFrameToolBar* b : bars) {
    for (int32_t id : kDesignRemovalList) EXPECT_LT(b->CommandToIndex(static_cast<UINT>(id)), 0) << id;
  }
}

TEST_F(MenusTest, ToolBarCommandsWithoutItemsKeepTheirTextsOnce) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  m_app->m_pCurrentTemplate = m_app->m_pGradingTemplate;
  frame->BuildMenus(nullptr, 0);
  frame->BuildMenus(nullptr, 0);
  EXPECT_EQ(frame->m_commandTexts.at(18011), 15031);
  EXPECT_EQ(frame->m_commandTexts.count(18012), 1u);
  m_app->m_pCurrentTemplate = m_app->m_pPatternTemplate;
  frame->ShowModuleMenu(m_app->m_pPatternTemplate);
  CString tip;
  ASSERT_TRUE(frame->GetCommandTip(10013, tip));
  EXPECT_STREQ(tip, ShellText(32));
  // The menu customising dialog's copy of an entry; past the end nothing is copied.
  SMenuEntry e{1, 2, 3};
  CMainFrame::GetMenuEntry(1, 0, &e);
  EXPECT_EQ(e.place, 0);
  EXPECT_EQ(e.text, 1001);
  SMenuEntry untouched{1, 2, 3};
  CMainFrame::GetMenuEntry(3, 0, &untouched);
  CMainFrame::GetMenuEntry(2, 116, &untouched);
  EXPECT_EQ(untouched.place, 1);
  CMainFrame::GetMenuEntry(2, 115, &untouched);  // the end entry
  EXPECT_EQ(untouched.place, kMenuTableEnd.place);
}

TEST_F(MenusTest, ResetAllGivesTheEightDefaultBarsAndLeavesTheOldSections) {
  Put("ToolBars", "ResetAll", "1");
  Put("ToolBars", "Count", "3");
  for (const char* s : {"ToolBar1", "ToolBar2", "ToolBar3"}) Put(s, "Mode", "2");
  ASSERT_TRUE(StartStudio());
  EXPECT_EQ(Modes(), (std::vector<int16_t>{0, 1, 2, 2, 2, 3, 3, 4}));
  EXPECT_EQ(IniInt("ToolBars", "ResetAll"), 0);
  EXPECT_EQ(IniInt("ToolBars", "Count"), 0);
  EXPECT_EQ(IniInt("ToolBar3", "Mode"), 2);
  // The design and grading resources are split as the defaults say; every button has
  // an image.
  CFrameToolBar design;
  ASSERT_TRUE(design.LoadToolBar(CVekApp::kPatternResource));
  CFrameToolBar grading;
  ASSERT_TRUE(grading.LoadToolBar(CVekApp::kGradingResource));
  const auto& bars = Frame()->GetToolBarList();
  EXPECT_EQ(bars[2]->GetCount(), 31);
  EXPECT_EQ(bars[3]->GetCount(), 31);
  EXPECT_EQ(bars[2]->GetItemID(0), design.GetItemID(0));
  EXPECT_EQ(bars[3]->GetItemID(0), design.GetItemID(31));
  EXPECT_EQ(bars[4]->GetItemID(0), design.GetItemID(62));
  EXPECT_EQ(bars[5]->GetCount(), 30);
  EXPECT_EQ(bars[6]->GetItemID(0), grading.GetItemID(30));
  EXPECT_TRUE((bars[4]->GetBarStyle() & CBRS_ALIGN_LEFT) != 0);
  EXPECT_TRUE((bars[6]->GetBarStyle() & CBRS_ALIGN_LEFT) != 0);
  for (CFrameToolBar* bar : bars) {
    for (int i = 0; i < bar->GetCount(); ++i) {
      UINT id = 0, style = 0;
      int image = -1;
      bar->GetButtonInfo(i, id, style, image);
      if (id == 0) continue;
      SCOPED_TRACE(id);
      EXPECT_GE(image, 0) << "a button without an image";
    }
  }
}

TEST_F(MenusTest, TheIconSizeOfMainIniSizesEveryBarsButtons) {
  struct Row {
    const char* largeIcon;  // null: not in Main.ini
    int button;
    int image;
  };
  const Row rows[] = {{nullptr, 29, 22}, {"1", 29, 22}, {"0", 23, 16}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.largeIcon ? row.largeIcon : "none");
    fs::remove(Ini());
    if (row.largeIcon != nullptr) Put("ToolBars", "LargeIcon", row.largeIcon);
    ASSERT_TRUE(StartStudio());
    for (CFrameToolBar* bar : Frame()->GetToolBarList()) {
      const auto size = static_cast<DWORD>(bar->SendMessage(TB_GETBUTTONSIZE, 0, 0));
      EXPECT_EQ(LOWORD(size), row.button);
      EXPECT_EQ(HIWORD(size), row.button);
      EXPECT_EQ(bar->m_imageWidth, row.image);
    }
    EndStudio();
  }
}

TEST_F(MenusTest, ClosingStoresThePatternAndGradingBarsAndTheNextStartRebuildsThem) {
  ASSERT_TRUE(StartStudio());
  // Two pattern design bars and one grading bar: the others go.
  std::vector<CFrameToolBar*> gone;
  int pattern = 0, grading = 0;
  for (CFrameToolBar* bar : Frame()->GetToolBarList()) {
    if (bar->GetMode() == kToolBarPattern && ++pattern > 2) gone.push_back(bar);
    if (bar->GetMode() == kToolBarGrading && ++grading > 1) gone.push_back(bar);
  }
  for (CFrameToolBar* bar : gone) bar->DestroyWindow();
  std::vector<std::vector<UINT>> stored;
  std::vector<int16_t> modes;
  for (CFrameToolBar* bar : Frame()->GetToolBarList()) {
    if (bar->GetMode() == kToolBarPattern || bar->GetMode() == kToolBarGrading) {
      stored.push_back(Buttons(bar));
      modes.push_back(bar->GetMode());
    }
  }
  ASSERT_EQ(modes, (std::vector<int16_t>{2, 2, 3}));
  // One bar rearranged by the user: its last button first.
  CFrameToolBar* first = Frame()->FindToolBar(kToolBarPattern);
  TBBUTTON b{};
  first->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(first->GetCount() - 1), reinterpret_cast<LPARAM>(&b));
  first->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(first->GetCount() - 1), 0);
  first->SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&b));
  stored[0] = Buttons(first);
  std::vector<CFrameToolBar*> kept;
  for (CFrameToolBar* bar : Frame()->GetToolBarList()) {
    if (bar->GetMode() == kToolBarPattern || bar->GetMode() == kToolBarGrading) kept.push_back(bar);
  }
  CloseStudio();
  EXPECT_EQ(IniInt("ToolBars", "Count"), 3);
  const int expectModes[] = {2, 2, 3};
  for (int i = 0; i < 3; ++i) {
    const std::string s = "ToolBar" + std::to_string(i + 1);
    SCOPED_TRACE(s);
    EXPECT_EQ(IniInt(s.c_str(), "Mode"), expectModes[i]);
    EXPECT_EQ(IniInt(s.c_str(), "ButtonNum"), static_cast<int>(stored[static_cast<size_t>(i)].size()));
  }

  ASSERT_TRUE(StartStudio());
  EXPECT_EQ(Modes(), (std::vector<int16_t>{2, 2, 3, 0, 1, 4}));
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CFrameToolBar* bar = Frame()->GetToolBarList()[i];
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(31136 + i));
    EXPECT_EQ(Buttons(bar), stored[i]);
  }
}

TEST_F(MenusTest, ADamagedStoredBarIsPassedOverAndTheFixedBarsAreStillBuilt) {
  struct Row {
    const char* name;
    const char* mode1;      // the first stored bar's mode
    const char* info2;      // the second bar's button records (null: none stored)
    std::vector<int16_t> modes;
    int buttons2;           // buttons of the second stored bar
  };
  // One button record: image 0, command 10201, enabled, a button.
  const char* good = "00000000D927000004000000000000000000000004";
  const char* badSum = "00000000D927000004000000000000000000000005";
  const Row rows[] = {
      {"a bar of an unknown module", "7", good, {2, 0, 1, 4}, 1},
      {"records that fail their checksum", "2", badSum, {2, 2, 0, 1, 4}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(Ini());
    Put("ToolBars", "Count", "2");
    Put("ToolBar1", "Mode", row.mode1);
    Put("ToolBar2", "Mode", "2");
    Put("ToolBar2", "ButtonNum", "1");
    Put("ToolBar2", "ButtonInfo", row.info2);
    ASSERT_TRUE(StartStudio());
    EXPECT_EQ(Modes(), row.modes);
    CFrameToolBar* second = Frame()->GetToolBarList()[row.modes.size() - 4];
    EXPECT_EQ(second->GetCount(), row.buttons2);
    if (row.buttons2 == 1) {
      EXPECT_EQ(second->GetItemID(0), 10201u);
    }
    // The main screen shows its own bar.
    ASSERT_NE(Frame()->FindToolBar(kToolBarMain), nullptr);
    EXPECT_TRUE(Frame()->FindToolBar(kToolBarMain)->IsVisible());
    EndStudio();
  }
}

TEST_F(MenusTest, ClosingAFloatingFrameHidesItsBarWhichStaysForTheSave) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  struct Row {
    const char* name;
    CControlBar* bar;
  };
  const Row rows[] = {{"a pattern design bar", frame->FindToolBar(kToolBarPattern)}, {"the key-in bar", &frame->m_keyInBar}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.bar, nullptr);
    frame->ShowControlBar(row.bar, TRUE, FALSE);
    frame->FloatControlBar(row.bar, CPoint(300, 200));
    CMiniDockFrameWnd* floating = AfxBarMiniFrame(row.bar);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(CVekMiniFrameWnd)));
    CRect before;
    floating->GetWindowRect(&before);
    floating->SendMessage(WM_CLOSE, 0, 0);
    // The bar is hidden, not gone: the frame still lays it out and shows it again.
    ASSERT_NE(row.bar->m_hWnd, nullptr);
    EXPECT_FALSE(row.bar->IsVisible());
    frame->ShowControlBar(row.bar, TRUE, FALSE);
    EXPECT_TRUE(row.bar->IsVisible());
    // It floats again in the frame it was closed in, where it was.
    EXPECT_EQ(AfxBarMiniFrame(row.bar), floating);
    CRect after;
    if (AfxBarMiniFrame(row.bar) != nullptr) AfxBarMiniFrame(row.bar)->GetWindowRect(&after);
    EXPECT_EQ(after, before);
  }
  // All five pattern design and grading bars are stored, the floated one too.
  EXPECT_EQ(frame->GetToolBarList().size(), 8u);
  CloseStudio();
  EXPECT_EQ(IniInt("ToolBars", "Count"), 5);
}

TEST_F(MenusTest, AFloatedBarFloatsAgainAfterTheNextStart) {
  ASSERT_TRUE(StartStudio());
  std::vector<CFrameToolBar*> bars(Frame()->GetToolBarList().size());
  bars.resize(static_cast<size_t>(Frame()->CollectToolBars(kToolBarPattern, bars.data())));
  ASSERT_EQ(bars.size(), 3u);
  Frame()->ShowControlBar(bars[1], TRUE, FALSE);
  Frame()->FloatControlBar(bars[1], CPoint(300, 200));
  ASSERT_TRUE(bars[1]->IsFloating());
  CloseStudio();

  ASSERT_TRUE(StartStudio());
  bars.assign(Frame()->GetToolBarList().size(), nullptr);
  bars.resize(static_cast<size_t>(Frame()->CollectToolBars(kToolBarPattern, bars.data())));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_FALSE(bars[0]->IsFloating());
  EXPECT_TRUE(bars[1]->IsFloating());
  EXPECT_FALSE(bars[2]->IsFloating());
}

TEST_F(MenusTest, TheTipShowsItsTextNextToThePointUntilHidden) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  CVekTipWnd tip;
  ASSERT_TRUE(tip.Create(frame));
  tip.SetText("   ");
  EXPECT_EQ(tip.Show(CPoint(10, 20)), 0);  // spaces only: nothing to show
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.SetText("Distance 12.5 \t ");
  tip.SetText("Distance 12.5 \t\n");
  EXPECT_STREQ(tip.GetText(), "Distance 12.5");
  EXPECT_EQ(tip.Show(CPoint(10, 20)), 1);
  EXPECT_TRUE(tip.IsWindowVisible());
  CClientDC dc(&tip);
  LOGFONT lf{};
  lf.lfHeight = CVekTipWnd::kFontHeight;
  CFont font;
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  const CSize text = dc.GetTextExtent("Distance 12.5");
  CPoint origin(0, 0);
  frame->ClientToScreen(&origin);
  CRect r;
  tip.GetWindowRect(&r);
  // One pixel right of and below the point, 7 wider and 2 higher than the text.
  EXPECT_EQ(r.TopLeft(), CPoint(origin.x + 11, origin.y + 21));
  EXPECT_EQ(r.Size(), CSize(text.cx + 7, text.cy + 2));
  // Shown already: a second point is refused and the tip stays; hidden, it moves.
  EXPECT_EQ(tip.Show(CPoint(50, 60)), 0);
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.left, origin.x + 11);
  tip.Hide();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(tip.Show(CPoint(50, 60)), 1);
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(origin.x + 51, origin.y + 61));
  tip.DestroyWindow();
}

// A bitmap of one colour per quarter, so a tile's corner shows where it started.
void MakeQuarters(CBitmap* bitmap, int size) {
  std::vector<unsigned char> bits(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned char* p = &bits[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      p[0] = x < size / 2 ? 0 : 255;   // blue
      p[1] = y < size / 2 ? 0 : 255;   // green
      p[2] = 128;                      // red
    }
  }
  bitmap->CreateBitmap(size, size, 1, 32, bits.data());
}

TEST_F(MenusTest, TheWorkspaceBackgroundIsTiledFromTheTopLeft) {
  ASSERT_TRUE(StartStudio());
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 200, 130), nullptr, 0));
  CMDIClient client;
  ASSERT_TRUE(client.SubclassWindow(host.Detach()));
  CBitmap tile;
  MakeQuarters(&tile, 64);
  ASSERT_TRUE(client.SetBitmap(&tile));
  CClientDC screen(&client);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 200, 130));
  dc.SelectObject(&canvas);
  dc.FillSolidRect(0, 0, 200, 130, RGB(1, 2, 3));
  EXPECT_TRUE(client.OnEraseBkgnd(&dc));
  struct Row {
    int x, y;
    int tileX, tileY;  // where inside its tile the pixel lies
  };
  // 4 x 3 tiles, the last ones clipped: every pixel is its tile's.
  const Row rows[] = {{0, 0, 0, 0}, {63, 63, 63, 63}, {64, 0, 0, 0}, {100, 70, 36, 6}, {199, 129, 7, 1}, {192, 128, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
    const COLORREF want = RGB(128, row.tileY < 32 ? 0 : 255, row.tileX < 32 ? 0 : 255);
    EXPECT_EQ(dc.GetPixel(row.x, row.y), want);
  }
  // Another mode erases as the window does: the tiles are not drawn.
  EXPECT_EQ(client.SetBackgroundMode(0), -1);
  dc.FillSolidRect(0, 0, 200, 130, RGB(1, 2, 3));
  client.OnEraseBkgnd(&dc);
  EXPECT_NE(dc.GetPixel(100, 100), RGB(128, 255, 255));
  client.DestroyWindow();
}

// A 16 x 16 image list of plain colours.
void AddPlainImages(CImageList* list, const std::vector<COLORREF>& colours) {
  list->Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
  for (COLORREF c : colours) {
    std::vector<uint32_t> px(256, static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c));
    list->AddPixels(px, 16, 16, RGB(255, 0, 255));
  }
}

TEST_F(MenusTest, MenuIconsOfASecondBarAreItsOwnAndASharedCommandKeepsItsFirst) {
  ASSERT_TRUE(StartStudio());
  auto* frame = new CMDIFrame;  // a frame deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "icons", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
  const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200), green2 = RGB(0, 150, 0),
                 yellow = RGB(200, 200, 0);
  CImageList first, second;
  AddPlainImages(&first, {red, green, blue});
  AddPlainImages(&second, {green2, yellow});
  CToolBar a, b;
  ASSERT_TRUE(a.Create(frame));
  ASSERT_TRUE(b.Create(frame));
  const UINT idsA[] = {1, 0, 2, 3};  // a separator between: images number the buttons
  const UINT idsB[] = {2, 4};
  a.SetButtons(idsA, 4);
  b.SetButtons(idsB, 2);
  a.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&first));
  b.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&second));
  frame->AddToolBarImages(&a);
  frame->AddToolBarImages(&b);
  struct Row {
    UINT id;
    COLORREF colour;
  };
  const Row rows[] = {{1, red}, {2, green}, {3, blue}, {4, yellow}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const int icon = frame->IconOf(row.id);
    ASSERT_GE(icon, 0);
    EXPECT_EQ(frame->NormalIcons().GetPixel(icon, 8, 8), row.colour);
    EXPECT_EQ(frame->DisabledIcons().GetPixel(icon, 8, 8), row.colour);
  }
  EXPECT_EQ(frame->IconOf(5), -1);
  a.DestroyWindow();
  b.DestroyWindow();
  frame->DestroyWindow();
}

// Whether a rectangle of the picture holds a pixel of the colour.
bool HasColour(const CRasterDevice& d, const CRect& r, COLORREF c) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (d.PixelAt(x, y) == c) return true;
    }
  }
  return false;
}

TEST_F(MenusTest, OwnerDrawnMenusShowIconsMarksAndShortcutsInTheirPlaces) {
  ASSERT_TRUE(StartStudio());
  auto* frame = new CMDIFrame;
  ASSERT_TRUE(frame->Create(nullptr, "icons", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
  const COLORREF red = RGB(200, 0, 0);
  CImageList icons;
  AddPlainImages(&icons, {red, RGB(0, 0, 200)});
  CToolBar bar;
  ASSERT_TRUE(bar.Create(frame));
  const UINT ids[] = {1, 4};
  bar.SetButtons(ids, 2);
  bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&icons));
  frame->AddToolBarImages(&bar);

  HMENU popup = ::CreatePopupMenu();
  ::AppendMenu(popup, MF_STRING, 1, "Line\tCtrl+L");
  ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(popup, MF_STRING | MF_CHECKED, 2, "Grid");
  ::AppendMenu(popup, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 3, "Snap");
  ::AppendMenu(popup, MF_STRING | MF_GRAYED, 4, "Zoom");
  frame->m_bAutoMenuEnable = FALSE;  // commands without handlers keep their states
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  const int count = ::GetMenuItemCount(popup);
  ASSERT_EQ(count, 5);

  // Measured one below the other, then drawn, the first item selected.
  std::vector<CRect> rects;
  int width = 0, y = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const UINT state = ::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
    EXPECT_NE(state & MF_OWNERDRAW, 0u);
    EXPECT_EQ(::GetMenuItemData(popup, static_cast<UINT>(i), MF_BYPOSITION), static_cast<std::uintptr_t>(i));
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, ::GetMenuItemID(popup, i), 0, 0, static_cast<std::uintptr_t>(i)};
    frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    rects.emplace_back(0, y, 0, y + static_cast<int>(mis.itemHeight));
    y += static_cast<int>(mis.itemHeight);
    width = std::max(width, static_cast<int>(mis.itemWidth));
  }
  EXPECT_EQ(rects[1].Height(), 3);  // the separator
  EXPECT_EQ(rects[0].Height(), kMenuBarHeight);
  EXPECT_GT(width, 20 + 8);
  width = std::max(width, 160);
  auto device = std::make_shared<CRasterDevice>(width, y, RGB(255, 255, 255));
  CDC dc(device);
  for (int i = 0; i < count; ++i) {
    rects[static_cast<size_t>(i)].right = width;
    DRAWITEMSTRUCT dis{ODT_MENU, 0, ::GetMenuItemID(popup, i), ODA_DRAWENTIRE, i == 0 ? ODS_SELECTED : 0u,
                       reinterpret_cast<HWND>(popup), dc.GetSafeHdc(), rects[static_cast<size_t>(i)],
                       static_cast<std::uintptr_t>(i)};
    if (i == 4) dis.itemState |= ODS_GRAYED;
    frame->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  }
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "menu_icons.png").string()));

  const CRect& line = rects[0];
  // The icon in the middle of the column; the selection fill right of it.
  EXPECT_EQ(device->PixelAt(2 + 8, line.top + 3 + 8), red);
  EXPECT_EQ(device->PixelAt(25, line.top + 1), frame->m_selectFill);
  EXPECT_EQ(device->PixelAt(5, line.top + 1), frame->m_iconBack);
  // The shortcut ends near the right edge, the label starts near the column.
  const COLORREF white = frame->m_selectedTextColour;
  EXPECT_TRUE(HasColour(*device, CRect(width - 12, line.top + 4, width - 4, line.bottom - 4), white));
  EXPECT_TRUE(HasColour(*device, CRect(28, line.top + 4, 36, line.bottom - 4), white));
  EXPECT_FALSE(HasColour(*device, CRect(width / 2 + 4, line.top + 4, width - 40, line.bottom - 4), white));
  // A tick and a dot in the marks' colour inside the icon cells.
  const COLORREF mark = GetSysColor(COLOR_MENUTEXT);
  const CRect tickCell(1, rects[2].top + 1, 18, rects[2].bottom - 1);
  const CRect dotCell(1, rects[3].top + 1, 18, rects[3].bottom - 1);
  EXPECT_TRUE(HasColour(*device, tickCell, mark));
  EXPECT_TRUE(HasColour(*device, dotCell, mark));
  // The tick: its third column's stroke lies two pixels below its first's.
  const int mx = 1 + (17 / 2 - 3);
  const int my = tickCell.top + (tickCell.Height() / 2 - 3);
  EXPECT_EQ(device->PixelAt(mx, my + 2), mark);
  EXPECT_NE(device->PixelAt(mx, my + 4), mark);
  EXPECT_EQ(device->PixelAt(mx + 2, my + 5), mark);
  // A greyed item's icon is not drawn in its own colour.
  EXPECT_FALSE(HasColour(*device, CRect(1, rects[4].top, 20, rects[4].bottom), RGB(0, 0, 200)));
  bar.DestroyWindow();
  ::DestroyMenu(popup);
  frame->DestroyWindow();
}

// A cascade's state carries its item count in the high byte; eight items there look
// like the separator bit, and the cascade must stay a cascade.
TEST_F(MenusTest, ACascadeOfEightItemsStaysACascadeWhenItsPopupIsOwnerDrawn) {
  ASSERT_TRUE(StartStudio());
  auto* frame = new CMDIFrame;
  ASSERT_TRUE(frame->Create(nullptr, "cascade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
  HMENU popup = ::CreatePopupMenu();
  HMENU cascade = ::CreatePopupMenu();
  for (UINT id = 1; id <= 8; ++id) ::AppendMenu(cascade, MF_STRING, id, "item");
  ::AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(cascade), "Lines");
  ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  EXPECT_EQ(::GetSubMenu(popup, 0), cascade);
  EXPECT_EQ(::GetMenuItemCount(cascade), 8);
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 0, 0, 0, 0};
  frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_GT(mis.itemHeight, 3u) << "measured as a separator";
  MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 0, 0, 1};
  frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator));
  EXPECT_EQ(separator.itemHeight, 3u);
  ::DestroyMenu(popup);
  frame->DestroyWindow();
}

TEST_F(MenusTest, AToolBarResourcesCommandsGetTheirAuthoredIcons) {
  ASSERT_TRUE(StartStudio());
  auto* frame = new CMDIFrame;
  ASSERT_TRUE(frame->Create(nullptr, "icons", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
  CCommandImages images;
  ASSERT_TRUE(images.Load((m_folder / "Bitmap/ToolImages").c_str(), 16, 16));
  frame->AddToolBarResource(CVekApp::kMainFrameResource, images);
  frame->AddToolBarResource(CVekApp::kFilesResource, images);  // shares commands with the first
  CFrameToolBar files;
  ASSERT_TRUE(files.LoadToolBar(CVekApp::kFilesResource));
  for (int i = 0; i < files.GetCount(); ++i) {
    const UINT id = files.GetItemID(i);
    if (id == 0) continue;
    SCOPED_TRACE(id);
    const int icon = frame->IconOf(id);
    ASSERT_GE(icon, 0);
    const int image = images.IndexOf(id);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(frame->NormalIcons().GetPixel(icon, p, p), images.m_images.GetPixel(image, p, p));
  }
  EXPECT_EQ(frame->IconOf(10201), -1);  // not on either bar
  frame->DestroyWindow();
}

// The studio's own frame: its workspace shows the background picture in tiles, and
// its menus are drawn with the icon of each command's tool-bar button.
TEST_F(MenusTest, TheStudiosWorkspaceIsTiledAndItsMenusShowTheBarsIcons) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->m_mdiClient.m_hWnd, frame->m_hWndMDIClient);
  CClientDC screen(&frame->m_mdiClient);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 80, 80));
  dc.SelectObject(&canvas);
  dc.FillSolidRect(0, 0, 80, 80, RGB(1, 2, 3));
  EXPECT_TRUE(frame->m_mdiClient.OnEraseBkgnd(&dc));
  // The mat's grid lines every 32 pixels, the mat between them.
  const COLORREF line = RGB(0x6F, 0x94, 0x84), mat = RGB(0x4E, 0x6E, 0x62);
  EXPECT_EQ(dc.GetPixel(0, 5), line);
  EXPECT_EQ(dc.GetPixel(32, 40), line);
  EXPECT_EQ(dc.GetPixel(70, 64), line);
  EXPECT_EQ(dc.GetPixel(5, 5), mat);
  EXPECT_EQ(dc.GetPixel(40, 41), mat);

  // Every button of the shown bars lends its image to the menus.
  CCommandImages images;
  ASSERT_TRUE(images.Load((m_folder / "Bitmap/ToolImages").c_str(), 16, 16));
  int checked = 0;
  for (CFrameToolBar* bar : frame->GetToolBarList()) {
    for (int i = 0; i < bar->GetCount(); ++i) {
      const UINT id = bar->GetItemID(i);
      const int image = images.IndexOf(id);
      if (id == 0 || image < 0) continue;
      SCOPED_TRACE(id);
      const int icon = frame->IconOf(id);
      ASSERT_GE(icon, 0);
      for (int p = 0; p < 16; ++p) EXPECT_EQ(frame->NormalIcons().GetPixel(icon, p, 15 - p), images.m_images.GetPixel(image, p, 15 - p));
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  // A popup of the menu bar becomes owner-drawn when it opens.
  HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
  ASSERT_NE(popup, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  EXPECT_NE(::GetMenuState(popup, 0, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
}

TEST(MdiFrameColours, GradientsAndShadesFollowTheirRules) {
  auto device = std::make_shared<CRasterDevice>(20, 4, RGB(255, 255, 255));
  CDC dc(device);
  CMDIFrame::FillGradient(&dc, CRect(0, 0, 20, 4), RGB(0, 0, 0), RGB(180, 90, 18), TRUE, TRUE);
  // Bands two pixels wide: offset 8 of 18 is 8/18 of the way; the last band the end.
  EXPECT_EQ(device->PixelAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(device->PixelAt(9, 2), RGB(80, 40, 8));
  EXPECT_EQ(device->PixelAt(19, 3), RGB(180, 90, 18));
  EXPECT_EQ(CMDIFrame::DarkenColor(RGB(200, 100, 0), 0.5), RGB(100, 50, 0));
  EXPECT_EQ(CMDIFrame::LightenColor(RGB(55, 155, 255), 0.5), RGB(155, 205, 255));
  EXPECT_EQ(CMDIFrame::DarkenColor(RGB(200, 100, 0), 1.5), RGB(200, 100, 0));
  EXPECT_EQ(CMDIFrame::LightenColor(RGB(200, 100, 0), 0), RGB(200, 100, 0));
}

TEST(ToolBarResource, RecordsAndResourcesReadBackOrAreRefused) {
  TBBUTTON b{};
  b.iBitmap = -2;
  b.idCommand = 31136;
  b.fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
  b.fsStyle = TBSTYLE_CHECK;
  b.dwData = 0x12345678;
  b.iString = 7;
  unsigned char record[kButtonRecordBytes];
  ButtonToRecord(b, record);
  EXPECT_EQ(record[4], 0xA0);  // 31136 little-endian
  EXPECT_EQ(record[5], 0x79);
  const TBBUTTON back = RecordToButton(record);
  EXPECT_EQ(back.iBitmap, -2);
  EXPECT_EQ(back.idCommand, 31136);
  EXPECT_EQ(back.fsState, b.fsState);
  EXPECT_EQ(back.fsStyle, b.fsStyle);
  EXPECT_EQ(back.dwData, b.dwData);
  EXPECT_EQ(back.iString, 7);

  SToolBarResource r;
  const std::string text = "; a bar\ntoolbar 128\nbutton 16090\r\nseparator\nbutton 57664 ; about\n";
  ASSERT_TRUE(ParseToolBarResource(text.data(), text.size(), &r, nullptr, nullptr));
  EXPECT_EQ(r.id, 128);
  EXPECT_EQ(r.buttons, (std::vector<UINT>{16090, 0, 57664}));

  struct Bad {
    const char* text;
    int line;
  };
  const Bad bad[] = {
      {"button 1\n", 1},
      {"toolbar 1\nbutton 0\n", 2},
      {"toolbar 1\nbutton 65536\n", 2},
      {"toolbar 1\nbutton 5 6\n", 2},
      {"toolbar 1\nknob 5\n", 2},
      {"toolbar 1\ntoolbar 2\n", 2},
      {"; nothing\n", 1},
  };
  for (const Bad& row : bad) {
    SCOPED_TRACE(row.text);
    int line = -1;
    CString reason;
    EXPECT_FALSE(ParseToolBarResource(row.text, std::strlen(row.text), &r, &line, &reason));
    EXPECT_EQ(line, row.line);
    EXPECT_FALSE(reason.IsEmpty());
  }
  std::string many = "toolbar 1\n";
  for (int i = 0; i <= kMaxToolBarButtons; ++i) many += "separator\n";
  EXPECT_FALSE(ParseToolBarResource(many.data(), many.size(), &r, nullptr, nullptr));
}

// The module switches as the menus send them: each brings its module's menu, labelled
// from its whole table, and its module's bars only.
TEST_F(MenusTest, EachModuleSwitchShowsItsModulesMenuAndBars) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  struct Row {
    UINT command;
    MenuTable table;
    UINT resource;
    int16_t mode;
  };
  const Row rows[] = {{16087, MenuTable::kGrading, CVekApp::kGradingResource, kToolBarGrading},
                      {16086, MenuTable::kPattern, CVekApp::kPatternResource, kToolBarPattern},
                      {16088, MenuTable::kPlot, CVekApp::kPlotResource, kToolBarPlot},
                      {16090, MenuTable::kFiles, CVekApp::kFilesResource, kToolBarFiles},
                      {16098, MenuTable::kMainScreen, CVekApp::kMainFrameResource, kToolBarMain}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    frame->SendMessage(WM_COMMAND, row.command, 0);
    frame->GetActiveDocument();
    frame->OnIdleBars();
    HMENU bar = ::GetMenu(frame->m_hWnd);
    ASSERT_EQ(bar, frame->ModuleMenu(row.resource));
    // A maximised window's system menu may stand first.
    const UINT firstId = ::GetMenuItemID(::GetSubMenu(bar, 0), 0);
    ExpectTableResolved(frame, bar, row.table, firstId != static_cast<UINT>(-1) && firstId >= 61441 ? 1 : 0);
    for (CFrameToolBar* b : frame->GetToolBarList()) {
      SCOPED_TRACE(b->GetMode());
      EXPECT_EQ(b->IsVisible() != FALSE, b->GetMode() == row.mode);
    }
  }
}

// 16099: the menus show the chosen language's texts at once; a language whose file
// is missing leaves them as they are.
TEST_F(MenusTest, TheLanguageSwitchRelabelsTheMenusAtOnce) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  std::string texts = ReadAll(m_folder / "vekstr.edt");
  for (auto [from, to] : {std::pair<std::string, std::string>{"\n1001,&File\n", "\n1001,&Fichier\n"},
                          {"\n1015,E&xit\n", "\n1015,&Quitter\n"}}) {
    const size_t at = texts.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    texts.replace(at, from.size(), to);
  }
  std::ofstream(m_folder / "Vekstr.eng", std::ios::binary) << texts;
  struct Chooser {
    static bool English(int16_t* index) {
      *index = 2;
      return true;
    }
    static bool Korean(int16_t* index) {
      *index = 3;
      return true;
    }
  };
  HMENU bar = ::GetMenu(frame->m_hWnd);
  ASSERT_EQ(bar, frame->ModuleMenu(CVekApp::kMainFrameResource));
  EXPECT_STREQ(GetMenuStringOf(bar, 0, MF_BYPOSITION), "&File");

  SetLanguageChooser(&Chooser::English);
  frame->SendMessage(WM_COMMAND, 16099, 0);
  EXPECT_STREQ(GetMenuStringOf(bar, 0, MF_BYPOSITION), "&Fichier");
  EXPECT_STREQ(GetMenuStringOf(bar, 57665, MF_BYCOMMAND), "&Quitter");

  // No ".kra": the copy fails (and says so), the menus keep the texts in use.
  fs::remove(m_folder / "Vekstr.kra");
  MessageBoxHook::PushAnswer(IDOK);
  SetLanguageChooser(&Chooser::Korean);
  frame->SendMessage(WM_COMMAND, 16099, 0);
  SetLanguageChooser(nullptr);
  EXPECT_STREQ(GetMenuStringOf(bar, 0, MF_BYPOSITION), "&Fichier");
  EXPECT_STREQ(GetMenuStringOf(bar, 57665, MF_BYCOMMAND), "&Quitter");
}

// 10003 shows and hides the pattern design and grading bars together; the others stay.
TEST_F(MenusTest, TheUserToolBarsSwitchShowsAndHidesOnlyTheDesignAndGradingBars) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  frame->GetActiveDocument();
  frame->OnIdleBars();
  g_userToolBarsShown = 0;
  HMENU bar = ::GetMenu(frame->m_hWnd);
  for (int16_t shown : {1, 0}) {
    SCOPED_TRACE(shown);
    frame->SendMessage(WM_COMMAND, 10003, 0);
    frame->OnIdleBars();
    EXPECT_EQ(g_userToolBarsShown, shown);
    for (CFrameToolBar* b : frame->GetToolBarList()) {
      SCOPED_TRACE(b->GetMode());
      const bool user = b->GetMode() == kToolBarPattern || b->GetMode() == kToolBarGrading;
      EXPECT_EQ(b->IsVisible() != FALSE, user && shown == 1);
    }
    EXPECT_EQ(::GetMenuState(bar, 10003, MF_BYCOMMAND) & MF_CHECKED, shown == 1 ? static_cast<UINT>(MF_CHECKED) : 0u);
  }
  g_userToolBarsShown = 0;
}


}  // namespace

namespace {

// The studio shows English: every item of its menu bar as it starts, every caption
// and control text of the shared dialogs as it looks them up, and every text of the
// shared table.
TEST_F(MenusTest, EveryMenuDialogAndTableTextIsEnglish) {
  ASSERT_TRUE(StartStudio());
  int walked = 0;
  const std::vector<std::string> found = english_texts::WalkProgram(
      {::GetMenu(Frame()->m_hWnd)}, AfxGetResourceFolder().GetString(), m_folder.Path(), "", &walked);
  EXPECT_GT(walked, 0);
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
