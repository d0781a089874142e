// The command hub on the headless studio: its two tables, the hand-off to the
// controller with the zoom-window switch, the module switches and program starts,
// help through the desktop's opener, the language copy, and the display and view
// switches on an open pattern.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <thread>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "pattern/JournalStep.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/CommandHub.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/MenuTables.h"
#include "programs/vekmain/ModuleSwitches.h"
#include "programs/vekmain/SettingsSheets.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "shell/ViewCommands.h"
#include "studio/tests/ShellDoubles.h"
#include "studio/VekFrame.h"

namespace {

using namespace vk_studio_test;

TEST(CommandHubTableTest, EveryRowHasAnActionAndEveryIdOneRowInTheHubsRange) {
  std::set<uint32_t> seen;
  for (const HubStageOneRow& row : HubStageOne()) {
    SCOPED_TRACE(row.id);
    EXPECT_NE(row.action, nullptr);
    EXPECT_GE(row.id, kFirstToolCommand);
    EXPECT_LE(row.id, kLastToolCommand);
    EXPECT_TRUE(seen.insert(row.id).second) << "a second row";
  }
  for (const HubStageTwoRow& row : HubStageTwo()) {
    SCOPED_TRACE(row.id);
    EXPECT_NE(row.action, nullptr);
    EXPECT_GE(row.id, kFirstToolCommand);
    EXPECT_LE(row.id, kLastToolCommand);
    EXPECT_TRUE(seen.insert(row.id).second) << "a second row";
  }
  // The zoom-window switch is the hand-off's own: a row would take it away.
  EXPECT_EQ(seen.count(kCommandZoomWindow), 0u);
  // An unbuilt dialog's command has a row that says so.
  for (uint32_t id : {10504u, 12604u, 12981u, 16093u, 16094u})
    EXPECT_EQ(seen.count(id), 1u) << id << " " << UnbuiltDialogName(id);
}

// The studio with the views' controller replaced by one that records.
class CommandHubTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    CVekView::SetController(&m_controller);
  }
  void TearDown() override {
    StudioTest::TearDown();
    CVekView::SetController(nullptr);
  }
  void OpenBodice() {
    ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
    ASSERT_NE(View(), nullptr);
  }
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
  // A menu command as the frame receives it.
  void Command(uint32_t id) { Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
  std::vector<intptr_t> Begun() const {
    std::vector<intptr_t> ids;
    for (const auto& m : m_controller.messages)
      if (m.message == kInputBegin) ids.push_back(m.wParam);
    return ids;
  }

  RecordingController m_controller;
};

TEST_F(CommandHubTest, HandOffsFollowTheZoomWindowSwitch) {
  struct Row {
    const char* name;
    std::vector<uint32_t> ids;
    std::vector<intptr_t> begun;
    uint8_t zoomWindowOn;
  };
  const Row rows[] = {
      {"12114 switches on and begins", {12114}, {12114}, 1},
      {"a second 12114 only switches off", {12114, 12114}, {12114}, 0},
      {"a third begins again", {12114, 12114, 12114}, {12114, 12114}, 1},
      {"another command clears the switch and begins", {12114, 10203}, {12114, 10203}, 0},
      {"14202 keeps the switch", {12114, 14202}, {12114, 14202}, 1},
      {"14203 keeps it too", {12114, 14203}, {12114, 14203}, 1},
      {"a help command goes on to the controller", {12952}, {12952}, 0},
  };
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_controller.messages.clear();
    Frame()->m_zoomWindowOn = 0;
    for (uint32_t id : row.ids) Command(id);
    EXPECT_EQ(Begun(), row.begun);
    EXPECT_EQ(Frame()->m_zoomWindowOn, row.zoomWindowOn);
    // Each begin found the view's painter and style bound, lParam 0.
    for (const auto& m : m_controller.messages) {
      EXPECT_EQ(m.painter, &View()->GetPainter());
      EXPECT_EQ(m.pattern, View()->GetStyle());
      EXPECT_EQ(m.lParam, 0);
    }
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);  // only that the help program is not installed
}

TEST_F(CommandHubTest, OnlyAFullHandOffKeepsTheKeyInBarsStateForTheCommandsEnd) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  Frame()->m_savedKeyInBarShown = 0;
  Frame()->m_savedKeyInBarMode = 0;
  g_sysAttr.m_words[kWordKeyInBarShown] = 1;
  g_sysAttr.m_words[kWordKeyInBarMode] = 2;
  Command(14202);
  EXPECT_EQ(Frame()->m_savedKeyInBarShown, 0);
  EXPECT_EQ(Frame()->m_savedKeyInBarMode, 0);
  Command(10203);
  EXPECT_EQ(Frame()->m_savedKeyInBarShown, 1);
  EXPECT_EQ(Frame()->m_savedKeyInBarMode, 2);
  g_sysAttr.m_words[kWordKeyInBarShown] = 0;
  g_sysAttr.m_words[kWordKeyInBarMode] = 0;
}

// Before a popup opens, an item is enabled only when something carries it out: the
// hub's own switches and commands, a tool with a command script; a tool not built yet
// stays greyed, and its command sent anyway reaches nothing.
TEST_F(CommandHubTest, MenuItemsAreEnabledOnlyWhereSomethingCarriesThemOut) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  HMENU popup = ::CreatePopupMenu();
  struct Row {
    UINT id;
    bool enabled;
  };
  const Row rows[] = {{12951, true},  {12952, true},  {12953, true},  {12111, true},  {12113, true},
                      {16084, true},  {10003, true},  {10401, true},  {10402, true},  {14818, true},
                      {16086, true},  {16099, true},  {10203, true},  {12114, true},  {10101, false},
                      {12981, true}, {14813, true}, {10504, true}, {16051, true}};
  for (const Row& row : rows) ::AppendMenu(popup, MF_STRING, row.id, "item");
  Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ((::GetMenuState(popup, row.id, MF_BYCOMMAND) & MF_GRAYED) == 0, row.enabled);
  }
  ::DestroyMenu(popup);
  m_controller.messages.clear();
  Command(10101);
  EXPECT_TRUE(Begun().empty());
  Command(10203);
  EXPECT_EQ(Begun(), std::vector<intptr_t>{10203});
}

TEST_F(CommandHubTest, WithNoModuleWindowViewCommandsDoNothingAndModuleSwitchesStillWork) {
  ASSERT_TRUE(StartStudio());
  ASSERT_EQ(Frame()->MDIGetActive(), nullptr);
  for (uint32_t id : {10401u, 10402u, 12113u, 14818u, 10101u, 12114u}) {
    SCOPED_TRACE(id);
    Command(id);
  }
  EXPECT_TRUE(m_controller.messages.empty());
  EXPECT_EQ(Frame()->m_zoomWindowOn, 0);
  EXPECT_EQ(Frame()->m_showMoveAmounts, 0);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  // 16086 switches to pattern design with nothing open: its menu, its template.
  Command(16086);
  EXPECT_EQ(::GetMenu(Frame()->m_hWnd), Frame()->ModuleMenu(CVekApp::kPatternResource));
  EXPECT_EQ(m_app->m_pCurrentTemplate, m_app->m_pPatternTemplate);
  EXPECT_TRUE(m_controller.messages.empty());
}

// From the files window, File > Pattern design goes to the style's pattern window,
// never to whichever window comes next (a plot layout window of the same style);
// the other modules likewise to their own windows.
TEST_F(CommandHubTest, FromTheFilesWindowEachModuleSwitchGoesToItsOwnWindow) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CMDIChildWnd* pattern = Frame()->MDIGetActive();
  Command(16088);  // the plot layout on the same style
  CMDIChildWnd* layout = Frame()->MDIGetActive();
  ASSERT_NE(layout, pattern);
  const struct Row {
    uint32_t command;
    CMDIChildWnd* window;
  } rows[] = {{16086, pattern}, {16088, layout}, {16086, pattern}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    Command(16090);  // files and projects
    ASSERT_EQ(Frame()->ModuleOf(Frame()->MDIGetActive()), StudioModule::kFiles);
    Command(row.command);
    EXPECT_EQ(Frame()->MDIGetActive(), row.window);
  }
}

// Exit with one changed style opened from its file asks once, Yes saves it over that
// file, and the studio goes.
TEST_F(CommandHubTest, ExitAsksOnceForAChangedStyle) {
  fs::copy_file(m_folder / "Data/Bodice.pac", m_folder / "Data/Coat.pac");
  ASSERT_TRUE(StartStudio());
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Coat.pac").c_str(), 0), 1);
  ASSERT_NE(View(), nullptr);
  View()->GetStyle()->SetModified(1);
  const auto stamp = fs::last_write_time(m_folder / "Data/Coat.pac");
  fs::last_write_time(m_folder / "Data/Coat.pac", stamp - std::chrono::seconds(10));
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDYES);
  Frame()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << MessageBoxHook::LastText().GetString();
  EXPECT_NE(fs::last_write_time(m_folder / "Data/Coat.pac"), stamp - std::chrono::seconds(10)) << "saved";
}

// The key-in bar's face follows the module of the window that becomes active: the
// layer strip in grading, the keypad in pattern design; between activations the
// layer button's choice stays.
TEST_F(CommandHubTest, TheKeyInBarShowsItsLayerFaceInTheGradingModule) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CKeyInBar& bar = Frame()->m_keyInBar;
  Frame()->GetActiveDocument();
  EXPECT_EQ(bar.GetLayerStripSwitch(), 0);
  Command(16087);
  Frame()->GetActiveDocument();
  EXPECT_EQ(bar.GetLayerStripSwitch(), 1);
  bar.SendMessage(WM_COMMAND, CKeyInBar::kIdLayerButton, 0);
  Frame()->GetActiveDocument();
  EXPECT_EQ(bar.GetLayerStripSwitch(), 0) << "the button's choice undone while the window stays active";
  Command(16086);
  Frame()->GetActiveDocument();
  EXPECT_EQ(bar.GetLayerStripSwitch(), 0);
  Command(16087);
  Frame()->GetActiveDocument();
  EXPECT_EQ(bar.GetLayerStripSwitch(), 1);
}

TEST_F(CommandHubTest, ModuleSwitchesOpenTheStylesOtherWindowsAndTheMainScreenClosesThem) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CStyleFile* style = View()->GetStyle();
  Command(16087);
  ASSERT_EQ(OpenDocuments(), 2u);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pGradingTemplate);
  EXPECT_EQ(ActiveDoc()->GetStyle(), style);
  Command(16086);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pPatternTemplate);
  // Module switches end the call: nothing reaches the controller.
  EXPECT_TRUE(m_controller.messages.empty());
  Command(16098);
  EXPECT_EQ(OpenDocuments(), 0u);
  EXPECT_EQ(::GetMenu(Frame()->m_hWnd), Frame()->ModuleMenu(CVekApp::kMainFrameResource));
}

// A script in the program folder that writes its arguments into `out`.
void WriteRecorder(const fs::path& file, const fs::path& out) {
  std::ofstream(file, std::ios::binary) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                        << out.string() << ".part'\nmv '" << out.string() << ".part' '"
                                        << out.string() << "'\n";
  chmod(file.c_str(), 0755);
}

std::string WaitFor(const fs::path& file) {
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadAll(file);
}

TEST_F(CommandHubTest, ProgramStartsShowTheirMessageOnlyWhenTheProgramCannotStart) {
  ASSERT_TRUE(StartStudio());
  for (uint32_t id : {16089u, 16091u, 16092u}) {
    SCOPED_TRACE(id);
    const fs::path program = m_folder / SuiteProgramName(id);
    fs::remove(program);
    MessageBoxHook::Reset();
    Command(id);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText()), SuiteProgramFailure(id));
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT)) << "the wait cursor stayed";

    WriteRecorder(program, m_private / "started");
    MessageBoxHook::Reset();
    Command(id);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    EXPECT_EQ(WaitFor(m_private / "started"), "");  // started with no argument
    fs::remove(m_private / "started");
  }
}

TEST_F(CommandHubTest, HelpGoesToTheDesktopsOpenerAndWhatCannotBeShownIsSaid) {
  fs::create_directories(m_private / "bin");
  WriteRecorder(fs::path(m_private / "bin") / kDesktopOpener, m_private / "opened");
  ScopedEnv path("PATH", (m_private / "bin") + ":/usr/bin:/bin");
  ASSERT_TRUE(StartStudio());
  // No help file: the opener is not asked, and the user is told.
  fs::remove(m_folder / "Help.html");
  Command(12951);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(m_private / "opened"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(std::string(MessageBoxHook::LastText()).find("Help.html is missing"), std::string::npos)
      << MessageBoxHook::LastText().GetString();

  MessageBoxHook::Reset();
  std::ofstream(m_folder / "Help.html") << "<html></html>";
  Command(12951);
  EXPECT_EQ(WaitFor(m_private / "opened"), m_folder / "Help.html" + "\n");
  fs::remove(m_private / "opened");
  Command(12953);
  const std::string page = WaitFor(m_private / "opened");
  EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  // The help program is not installed: said, not silent.
  Command(12952);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(std::string(MessageBoxHook::LastText()).find("not available here"), std::string::npos);
}

// The help page the program folder ships describes every module's menus: each popup
// and each command the menus list is named on it as the menu shows it.
TEST_F(CommandHubTest, TheShippedHelpPageNamesEveryMenuAndCommandOfTheModules) {
  ASSERT_TRUE(StartStudio());  // the text table read
  const std::string page = ReadAll(m_folder / "Help.html");
  ASSERT_FALSE(page.empty());
  for (const char* module : {"Files and projects", "Pattern design", "Grading", "Plot layout"})
    EXPECT_NE(page.find(std::string("<h2>") + module + "</h2>"), std::string::npos) << module;
  for (MenuTable table : {MenuTable::kMainScreen, MenuTable::kFiles, MenuTable::kPattern, MenuTable::kGrading,
                          MenuTable::kPlot}) {
    const SMenuEntry* entries = GetMenuTable(table);
    for (int i = 0; i < MenuTableSize(entries); ++i) {
      if (entries[i].place == kMenuNoItem) continue;
      char text[256] = {};
      g_textTable.Query(1, entries[i].text, text);
      std::string shown;
      for (const char* c = text; *c != 0; ++c)
        if (*c != '&') shown += *c;
      ASSERT_FALSE(shown.empty()) << entries[i].text;
      EXPECT_NE(page.find(shown), std::string::npos) << "menu " << static_cast<int>(table) << ": " << shown;
    }
  }
}

TEST_F(CommandHubTest, ALanguageCopiedOverTheTextTableIsReadAtOnce) {
  ASSERT_TRUE(StartStudio());
  std::ofstream(m_folder / "Vekstr.eng", std::ios::binary) << "943,Ready in English\n";
  ASSERT_TRUE(ApplyLanguage(*Frame(), 2, 0));
  EXPECT_EQ(ReadAll(m_folder / "vekstr.edt"), "943,Ready in English\n");
  EXPECT_FALSE(fs::exists(m_folder / "Vekstr.edt") && !fs::equivalent(m_folder / "Vekstr.edt", m_folder / "vekstr.edt"))
      << "a second text table beside the studio's";
  char text[128];
  ASSERT_EQ(g_textTable.Query(1, 943, text), 0);
  EXPECT_STREQ(text, "Ready in English");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(CommandHubTest, AFailedLanguageCopyIsToldAndKeepsTheStoredIndex) {
  ASSERT_TRUE(StartStudio());
  const std::string before = ReadAll(m_folder / "vekstr.edt");
  const int count = g_textTable.GetCount();
  // The dialog stored its new choice (Korean) before the copy; there is no ".kra".
  char path[kPathBufferSize];
  BuildFilePath("$$LanSet", g_folders.Path(CDataFolders::kPar), ".par", path);
  int16_t chosen = 3;
  ASSERT_EQ(ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, &chosen, 1), 0);
  fs::remove(m_folder / "Vekstr.kra");
  EXPECT_FALSE(ApplyLanguage(*Frame(), 3, 2));
  EXPECT_EQ(ReadLanguageIndex(), 2);  // the language in use, not the one that failed
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(ReadAll(m_folder / "vekstr.edt"), before);
  EXPECT_EQ(g_textTable.GetCount(), count);
}

TEST_F(CommandHubTest, PreviousViewTwiceRestoresTheViewAndBothScrollBarsExactly) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CVekView* view = View();
  auto same = [](const ViewState& a, const ViewState& b) {
    for (int i = 0; i < 4; ++i) {
      if (a.device[i] != b.device[i] || a.window[i] != b.window[i]) return false;
    }
    for (auto [x, y] : {std::pair{a.horizontal, b.horizontal}, std::pair{a.vertical, b.vertical}}) {
      if (x.nMin != y.nMin || x.nMax != y.nMax || x.nPage != y.nPage || x.nPos != y.nPos) return false;
    }
    return true;
  };
  const ViewState fitted = view->CaptureState();
  // With or without a previous view recorded, two swaps give the view back.
  Command(12113);
  Command(12113);
  ASSERT_TRUE(same(view->CaptureState(), fitted));

  // A zoom into a corner records the fitted view as the previous one.
  CRect client;
  view->GetClientRect(&client);
  const int32_t device[4] = {client.left, client.top, client.right, client.bottom};
  const CBoundBox box(view->GetExtent().xmin, view->GetExtent().ymin, view->GetExtent().xmin + 20,
                      view->GetExtent().ymin + 15);
  view->GetVekDoc()->GetCommandHistory().Execute(new CViewZoomCommand(1, "Zoom", view, device, box), 0);
  view->UpdateScrollBars();
  const ViewState zoomed = view->CaptureState();
  ASSERT_FALSE(same(fitted, zoomed));
  ASSERT_NE(zoomed.horizontal.nMax, fitted.horizontal.nMax);

  Command(12113);
  EXPECT_TRUE(same(view->CaptureState(), fitted));
  EXPECT_TRUE(same(view->m_previous, zoomed));
  Command(12113);
  EXPECT_TRUE(same(view->CaptureState(), zoomed));
  EXPECT_TRUE(same(view->m_previous, fitted));
  EXPECT_TRUE(m_controller.messages.empty());
}

TEST_F(CommandHubTest, DisplayFlagsFlipAsTheirCommandsSay) {
  struct Row {
    uint32_t id;
    int16_t* flag;
    int16_t start;
    std::vector<int16_t> after;  // after each of the commands in turn
  };
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  const Row rows[] = {
      {10828, &g_showSleeveRelation, 0, {1, 0}},
      {14818, &Frame()->m_showMoveAmounts, 0, {1, 0}},
      {18011, &g_showKind39Lines, 0, {1, 0}},
      // The options page may leave 2: the switch gives 0, then 1.
      {18012, &g_gradePointLabels, 2, {0, 1}},
      {18013, &g_gradeSpecialElements, 0, {1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    *row.flag = row.start;
    for (int16_t expected : row.after) {
      Command(row.id);
      EXPECT_EQ(*row.flag, expected);
      if (row.id == 18011) {
        EXPECT_EQ((g_elementFilter.GetMask() & kFilterKind39Lines) != 0, expected == 1);
      }
    }
    *row.flag = 0;
  }
  // Only the stage-one 10828 went on to the controller.
  EXPECT_EQ(Begun(), (std::vector<intptr_t>{10828, 10828}));
}

// The grading window's Select pieces shows every layer that holds elements, Retract
// all pieces none; Delete move amounts empties the style's move-amount records.
TEST_F(CommandHubTest, GradingViewListsAndMoveAmountsChangeAsTheirCommandsSay) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  Command(16087);
  CStyleFile* style = View()->GetStyle();
  ASSERT_NE(style, nullptr);
  CIntArray offered;
  ASSERT_GT(LayerStripLayers(*style, offered), 0);
  Command(14309);
  EXPECT_EQ(style->GetWorkingLayers().GetSize(), 0);
  Command(14307);
  ASSERT_EQ(style->GetWorkingLayers().GetSize(), offered.GetSize());
  for (int i = 0; i < offered.GetSize(); ++i) EXPECT_EQ(style->GetWorkingLayers().GetAt(i), offered.GetAt(i));
  std::vector<uint8_t> record(static_cast<size_t>(style->GetGradingLabels().GetRecordSize()), 0);
  style->GetGradingLabels().Add(record.data());
  Command(14817);
  EXPECT_EQ(style->GetGradingLabels().GetCount(), 0);
  EXPECT_TRUE(Begun().empty()) << "the hub carries them out itself";
}

// Materials: the style's list shown in the material dialog; OK writes the grid back,
// fifty entries long, and marks the document changed; Cancel changes nothing.
TEST_F(CommandHubTest, TheStylesMaterialsComeBackFromTheDialogOnOkOnly) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CStyleFile* style = View()->GetStyle();
  ASSERT_NE(style, nullptr);
  CNamedValueList& list = style->GetNamedValues();
  list.Clear();
  list.Add(CNamedValue{CString("Denim"), 0x123456});
  struct Hook {
    ~Hook() { SetModalDialogHook(nullptr, nullptr); }
  } hook;
  const struct Row {
    const char* name;
    UINT answer;
    int count;
  } rows[] = {{"cancelled", IDCANCEL, 1}, {"taken", IDOK, 50}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    View()->GetDocument()->SetModifiedFlag(FALSE);
    static UINT answer;
    answer = row.answer;
    SetModalDialogHook([](HWND dlg, void*) { ::SendMessage(dlg, WM_COMMAND, answer, 0); }, nullptr);
    Command(13080);
    ASSERT_EQ(list.GetCount(), row.count);
    char name[CNamedValueList::kNameChars + 1] = {};
    list.GetName(0, name);
    EXPECT_STREQ(name, "Denim");
    EXPECT_EQ(list.GetValue(0), 0x123456);
    EXPECT_EQ(View()->GetDocument()->IsModified() != 0, row.answer == IDOK);
  }
}

TEST_F(CommandHubTest, TheKeyInBarSwitchTwiceGivesItsFirstStateBackWithTheMenuCheck) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  g_sysAttr.m_words[kWordKeyInBarShown] = 0;
  HMENU menu = ::CreateMenu();
  ::AppendMenu(menu, MF_STRING, 16084, "Key-in bar");
  HMENU old = ::GetMenu(Frame()->m_hWnd);
  ::SetMenu(Frame()->m_hWnd, menu);
  Command(16084);
  Frame()->OnIdleBars();
  EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarShown], 1);
  EXPECT_TRUE(Frame()->m_keyInBar.IsWindowVisible());
  EXPECT_EQ(::GetMenuState(menu, 16084, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  Command(16084);
  Frame()->OnIdleBars();
  EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarShown], 0);
  EXPECT_FALSE(Frame()->m_keyInBar.IsWindowVisible());
  EXPECT_EQ(::GetMenuState(menu, 16084, MF_BYCOMMAND) & MF_CHECKED, 0u);
  ::SetMenu(Frame()->m_hWnd, old);
  ::DestroyMenu(menu);
}

TEST_F(CommandHubTest, ClearingThePatternWaitsForYes) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CStyleFile* style = View()->GetStyle();
  const int elements = style->GetElementCount();
  ASSERT_GT(elements, 0);
  g_designController.m_symmetryRef = 5;
  MessageBoxHook::PushAnswer(IDNO);
  Command(10416);
  EXPECT_EQ(style->GetElementCount(), elements);
  EXPECT_EQ(g_designController.m_symmetryRef, 5);
  MessageBoxHook::PushAnswer(IDYES);
  Command(10416);
  EXPECT_EQ(style->GetElementCount(), 0);
  EXPECT_EQ(g_designController.m_symmetryRef, 0);
  EXPECT_EQ(std::string(MessageBoxHook::LastText()), std::string(ShellText(kTextClearPattern)));
}

TEST_F(CommandHubTest, TheStepGradingSwitchIsStoredAndReadByTheNextFrame) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  ASSERT_EQ(Frame()->m_stepGrading, 0);
  Command(14205);
  EXPECT_EQ(Frame()->m_stepGrading, 1);
  {
    CMainFrame next;  // reads the stored switch when it is built
    EXPECT_EQ(next.m_stepGrading, 1);
  }
  Command(14205);
  EXPECT_EQ(Frame()->m_stepGrading, 0);
  CMainFrame last;
  EXPECT_EQ(last.m_stepGrading, 0);
}

TEST_F(CommandHubTest, RebuiltPieceTabsMarkTheCurrentPiece) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CVekFrame* frame = View()->GetVekFrame();
  CStyleFile* style = View()->GetStyle();
  CPieceTable& pieces = style->GetPieceTable();
  ASSERT_GT(pieces.GetShownPieceCount(), 1);
  RebuildPieceTabs(*frame, *style);
  CSizeTabStrip& strip = frame->GetTabStrip();
  ASSERT_EQ(strip.GetCount(), pieces.GetShownPieceCount());
  const int current = pieces.GetCurrentShownIndex();
  for (int i = 0; i < strip.GetCount(); ++i) {
    SCOPED_TRACE(i);
    CString name;
    pieces.GetShownPieceName(i + 1, name);
    EXPECT_EQ(std::string(strip.GetTab(i).text), std::string(name));
    EXPECT_EQ(strip.GetTab(i).selected, 1);
    EXPECT_EQ(strip.GetTab(i).marked, i + 1 == current ? 1 : 0);
  }
}

TEST_F(CommandHubTest, UndoAndRedoTakeOneJournalStepAndNothingWhenThereIsNone) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CStyleFile* style = View()->GetStyle();
  const int32_t piece = style->GetPieceTable().GetCurrentPiece();
  style->GetPointTable().AddPoint(piece, 1, 900, 0, 0);
  style->GetPointTable().RaiseHighestNumber(piece, 900);
  auto x = [&] {
    float px = -1, py = -1;
    style->GetPoints().GetPointCoords(piece, 900, &px, &py);
    return px;
  };
  // Nothing to undo yet: nothing happens, nothing is asked.
  ASSERT_FALSE(style->CanUndo());
  Command(10401);
  Command(10402);
  EXPECT_EQ(x(), 0);
  {
    CJournalStep step(*style);
    style->GetPoints().MovePoint(piece, 900, 7, 0);
    step.Commit();
  }
  ASSERT_EQ(x(), 7);
  ASSERT_TRUE(style->CanUndo());
  Command(10401);
  EXPECT_EQ(x(), 0);
  EXPECT_FALSE(style->CanUndo());
  Command(10401);  // a second undo finds nothing
  EXPECT_EQ(x(), 0);
  Command(10402);
  EXPECT_EQ(x(), 7);
  EXPECT_TRUE(m_controller.messages.empty());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

}  // namespace

// The part information sheet opens from its menu on the sheet the program keeps, so
// what it showed is there the next time.
TEST_F(CommandHubTest, ThePartInformationSheetOpensOnTheProgramsSheet) {
  ASSERT_TRUE(StartStudio());
  OpenBodice();
  CPartInfoSheet& kept = m_app->GradingHost().PartInfoSheet();
  kept.Clear();
  kept.m_groups.push_back(std::make_unique<CPartInfoGroup>());
  kept.m_groups.back()->m_name = "Front";
  int shown = 0;
  uitest::DialogScript script;
  auto check = [&](HWND dlg) {
    auto* sheet = dynamic_cast<CPartInfoSheetDlg*>(CWnd::FromHandlePermanent(dlg));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_sheet, &kept);
    EXPECT_EQ(sheet->Table().CurrentGroup(), kept.Group(0));
    ++shown;
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  };
  script.Then(check).Then(check);
  Command(14813);
  Command(14813);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(kept.GroupCount(), 1);
  kept.Clear();
}
