// The studio's application on the headless display: start-up, one copy per user, the
// Attribute.ini settings, File Open by each extension, the auto-saved copies File New
// reopens, new style names, the files of the command line and of the hand-overs, the
// command groups' file dialogs, and the tool tips of commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/StatusText.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "formula/CommandScript.h"
#include "pattern/PatternBounds.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/NamedLock.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Window.h"
#include "programs/vekmain/AboutDlg.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "shell/ViewTool.h"
#include "studio/RelkView.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekView.h"
#include "testkit/ScopedProgramFolder.h"
#include "testkit/TempProgramFolder.h"

#include "platform/ui/Menu.h"
#include "programs/vekmain/tests/StudioFixture.h"

namespace {

using namespace vk_studio_test;
namespace fs = std::filesystem;

TEST_F(StudioTest, StartUpLoadsTheProgramFolderAndBuildsTheModulesInOrder) {
  ASSERT_TRUE(StartStudio());
  // The shared tables of the program folder.
  EXPECT_GT(g_textTable.GetCount(), 0);
  EXPECT_GT(g_commandTable.GetRecordCount(), 0);
  EXPECT_GT(g_devManager.GetPlotterCount(), 0);  // Device.drv
  // Four recent files, and the templates files, pattern design, grading, plot layout.
  ASSERT_TRUE(m_app->m_pRecentFileList);
  EXPECT_EQ(m_app->m_pRecentFileList->GetSize(), CVekApp::kRecentFiles);
  ASSERT_EQ(m_app->m_templates.size(), 4u);
  const UINT order[] = {CVekApp::kFilesResource, CVekApp::kPatternResource, CVekApp::kGradingResource,
                        CVekApp::kPlotResource};
  const CMultiDocTemplate* members[] = {m_app->m_pFilesTemplate, m_app->m_pPatternTemplate,
                                        m_app->m_pGradingTemplate, m_app->m_pPlotTemplate};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m_app->m_templates[i]->m_nIDResource, order[i]) << i;
    EXPECT_EQ(m_app->m_templates[i], members[i]) << i;
  }
  // The main frame, shown, with the property a second copy looks for, its status bar
  // panes and the input edit over the third.
  CMainFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_NE(GetProp(frame->m_hWnd, CVekApp::kInstanceName), nullptr);
  ASSERT_EQ(frame->m_wndStatusBar.GetCount(), 4);
  const UINT panes[] = {CMainFrame::kPanePrompt, CMainFrame::kPaneTool, CMainFrame::kPaneInput,
                        CMainFrame::kPanePosition};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame->m_wndStatusBar.GetItemID(i), panes[i]) << i;
  EXPECT_NE(frame->m_inputEdit.m_hWnd, nullptr);
  // The key-in bar's place is docked at the bottom.
  EXPECT_NE(frame->m_keyInBar.m_hWnd, nullptr);
  EXPECT_FALSE(frame->m_keyInBar.IsFloating());
  // With nothing on the command line and no auto-saved copies: the main screen.
  EXPECT_EQ(OpenDocuments(), 0u);
  EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);
}

// What the lower folders call upward is there once the studio runs, and is taken
// back at exit, so that nothing points at the application's objects after it.
TEST_F(StudioTest, StartUpHandsTheGroupsAndDialogsToTheControllerAndExitTakesThemBack) {
  ASSERT_TRUE(StartStudio());
  for (int group : {1, 2, 3, 4, 5, 6, 7, 9, 10}) EXPECT_NE(g_designController.GetCommandGroup(group), nullptr) << group;
  EXPECT_NE(g_designController.CreateStepDialog(11201), nullptr);  // the pleat dialog
  EndStudio();
  for (int group : {1, 2, 3, 4, 5, 6, 7, 9, 10}) EXPECT_EQ(g_designController.GetCommandGroup(group), nullptr) << group;
  EXPECT_EQ(g_designController.CreateStepDialog(11201), nullptr);
}

// The groups' windows are the studio's: the picture's file dialog ends the command
// when cancelled (6, not the "nothing done" of a missing window), and the name the
// part register's dialog gives is where the part file is written.
TEST_F(StudioTest, TheGroupsOpenTheStudiosFileDialogs) {
  ASSERT_TRUE(StartStudio());
  CGeoRef refs[20];
  CommonDialogHook::PushCancel();
  EXPECT_EQ(g_designController.ExecuteGroup(1, 1, 20, refs), 6);
  const fs::path part = m_private / "empty.pbu";
  CommonDialogHook::PushFiles({(m_private / "empty").c_str()});
  EXPECT_EQ(g_designController.ExecuteGroup(6, 6, 1, refs), 2);
  EXPECT_TRUE(fs::exists(part)) << "the part file chosen in the dialog";
}

TEST_F(StudioTest, ASecondCopyLoadsNothingAndEnds) {
  // A first copy holds the lock but has no window yet (it is still starting): the
  // second asks for a while, then ends without becoming a second studio.
  CNamedLock first;
  bool existed = true;
  ASSERT_TRUE(first.Open(CVekApp::kInstanceName, &existed));
  EXPECT_FALSE(existed);
  m_app = std::make_unique<CVekApp>();
  m_app->m_programFolder = m_folder.Path().c_str();
  m_app->m_waitForFirstMs = 300;
  EXPECT_FALSE(m_app->InitInstance());
  EXPECT_EQ(m_app->m_pMainWnd, nullptr);
  EXPECT_TRUE(m_app->m_templates.empty());
  EXPECT_EQ(g_commandTable.GetRecordCount(), 0);  // the tables stay unloaded
  m_app.reset();
  first.Close();
  // Once the first copy is gone, the next start is the studio.
  EXPECT_TRUE(StartStudio());
  EXPECT_NE(Frame(), nullptr);
}

TEST_F(StudioTest, AttributeSettingsGiveBackgroundAndUnit) {
  struct Row {
    const char* name;
    const char* ini;
    uint32_t back;
    int unit;
    int resolution;
  };
  const Row rows[] = {
      {"BackColor 0 is white", "[Line]\nBackColor=0\n", 0xFFFFFF, 1, 1000},
      {"BackColor 1 is black", "[Line]\nBackColor=1\n", 0, 1, 1000},
      {"no BackColor is black", "", 0, 1, 1000},
      {"jog in any case", "[Unit]\nType=jOG\n", 0, 2, 1000},
      {"millimetres", "[Unit]\nType=mm\nPrecision=100\n", 0, 0, 100},
      {"inches", "[Unit]\nType=Inch\nPrecision=16\n", 0, 3, 16},
      {"an unknown unit is centimetres", "[Unit]\nType=Feet\n", 0, 1, 1000},
  };
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  CVekApp app;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_unitSetting.SetUnit(3);
    g_unitSetting.SetResolution(7);
    ASSERT_TRUE(folder.Write("Attribute.ini", row.ini));
    app.ApplyAttributeSettings();
    EXPECT_EQ(g_elementFilter.GetBackColor(), row.back);
    EXPECT_EQ(g_unitSetting.GetUnit(), row.unit);
    EXPECT_EQ(g_unitSetting.GetResolution(), row.resolution);
  }
}

TEST_F(StudioTest, FileOpenTakesEachKindByItsExtension) {
  ASSERT_TRUE(StartStudio());
  const std::string sample = ReadAll(m_folder / "Data/Bodice.pac");
  ASSERT_FALSE(sample.empty());
  ASSERT_TRUE(m_folder.Write("Data/copy.PAC", sample));
  ASSERT_TRUE(m_folder.Write("Data/handed.pa_", sample));
  // A layout of the sample with nothing added: its sections are three counts of 0.
  ASSERT_TRUE(m_folder.Write("Data/layout.out", sample + std::string(12, '\0')));
  // Cut inside its sections, and cut inside its pattern section.
  ASSERT_TRUE(m_folder.Write("Data/cut.out", sample + std::string(6, '\0')));
  ASSERT_TRUE(m_folder.Write("Data/cut-pattern.out", sample.substr(0, sample.size() / 2)));
  ASSERT_TRUE(m_folder.Write("Data/drawing.dxf",
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n1\n10\n0\n20\n0\n11\n10\n21\n0\n"
                             "0\nLINE\n8\n1\n10\n10\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n"));
  ASSERT_TRUE(m_folder.Write("Data/plot.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU;"));
  ASSERT_TRUE(m_folder.Write("Data/notes.txt", "text"));
  ASSERT_TRUE(m_folder.Write("Data/damaged.pac", std::string(40, '\x7f')));
  struct Row {
    const char* name;
    const char* file;
    int result;
    bool modified;       // a hand-over copy must be saved under a name of its own
    bool pathIsFile;     // the document carries the file's path (and recent list)
    const char* message;  // the start of the message shown, or null
    bool styleTakesPath = true;  // a layout file is no pattern file of the style
  };
  const Row rows[] = {
      {"pattern file", "Data/Bodice.pac", 1, false, true, nullptr},
      {"pattern file in capitals", "Data/copy.PAC", 1, false, true, nullptr},
      {"hand-over pattern", "Data/handed.pa_", 1, true, false, nullptr},
      {"layout file", "Data/layout.out", 1, false, true, nullptr, false},
      {"drawing", "Data/drawing.dxf", 1, false, false, nullptr},
      {"plot file", "Data/plot.plt", 1, false, false, nullptr},
      {"other kind", "Data/notes.txt", 0, false, false, "file format not be understand"},
      {"missing", "Data/none.pac", 0, false, false, "not exist or being used by other program"},
      {"damaged", "Data/damaged.pac", 0, false, false, "failed to open"},
      {"layout cut in its sections", "Data/cut.out", 0, false, false, "is damaged and was not opened:\nplaced pieces at offset 0x"},
      {"layout cut in its pattern", "Data/cut-pattern.out", 0, false, false, "is damaged and was not opened:\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = m_folder / row.file;
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDNO);  // a damaged file is not kept
    const size_t docsBefore = OpenDocuments();
    const int stylesBefore = g_styleRegistry.GetCount();
    EXPECT_EQ(m_app->OpenStyleFile(path.c_str(), 0), row.result);
    if (row.message != nullptr) {
      EXPECT_NE(MessageBoxHook::LastText().Find(row.message), -1) << MessageBoxHook::LastText().GetString();
    }
    if (row.result == 0) {
      // Nothing is left half open.
      EXPECT_EQ(OpenDocuments(), docsBefore);
      EXPECT_EQ(g_styleRegistry.GetCount(), stylesBefore);
      continue;
    }
    EXPECT_EQ(OpenDocuments(), docsBefore + 1);
    CVekDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    CStyleFile* style = doc->GetStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(g_styleRegistry.GetRefCount(style), 1);
    EXPECT_STREQ(style->GetPath(), row.styleTakesPath ? path.c_str() : "");
    EXPECT_EQ(style->IsModified(), row.modified);
    EXPECT_EQ(doc->GetPathName() == path.c_str(), row.pathIsFile);
    EXPECT_NE(doc->GetTitle().Find(path.c_str()), -1);
  }
  // The pattern and layout files opened are the first recent files.
  EXPECT_STREQ((*m_app->m_pRecentFileList)[0], (m_folder / "Data/layout.out").c_str());
  EXPECT_STREQ((*m_app->m_pRecentFileList)[1], (m_folder / "Data/copy.PAC").c_str());
  EXPECT_STREQ((*m_app->m_pRecentFileList)[2], (m_folder / "Data/Bodice.pac").c_str());
}

// A style opened while another window is maximised comes up maximised at once, with
// no resize to fit it on: the open fits it itself.
TEST_F(StudioTest, EachOpenedStyleIsFittedIntoItsView) {
  ASSERT_TRUE(StartStudio());
  for (const char* name : {"Bodice", "Skirt", "Trouser"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(m_app->OpenStyleFile((m_folder / (std::string("Data/") + name + ".pac")).c_str(), 0), 1);
    CVekDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = Frame()->MDIGetActive();
    auto* view = dynamic_cast<CVekView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    CBoundBox box;
    GetPatternBounds(&box, view->GetStyle(), 0, nullptr);
    const WorldRect& w = view->GetPainter().GetWorldWindow();
    // The whole pattern is inside, and it fills the view but for the margins.
    EXPECT_LE(w.x0, box.xmin);
    EXPECT_LE(w.y0, box.ymin);
    EXPECT_GE(w.x1, box.xmax);
    EXPECT_GE(w.y1, box.ymax);
    const float spare = std::min((w.x1 - w.x0) - (box.xmax - box.xmin), (w.y1 - w.y0) - (box.ymax - box.ymin));
    EXPECT_LE(spare, 2 * CVekView::kFitMargin + 1.0f);
  }
}

TEST_F(StudioTest, EachSampleSavedAsThroughTheFileMenuKeepsItsBytes) {
  ASSERT_TRUE(StartStudio());
  for (const char* name : {"Bodice", "Skirt", "Trouser"}) {
    SCOPED_TRACE(name);
    const std::string sample = m_folder / (std::string("Data/") + name + ".pac");
    const std::string copy = m_folder / (std::string("Data/") + name + "Copy.pac");
    ASSERT_EQ(m_app->OpenStyleFile(sample.c_str(), 0), 1);
    // The File menu's command, as a click on its item sends it.
    CommonDialogHook::PushFiles({copy.c_str()});
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    ASSERT_TRUE(m_folder.Has(std::string("Data/") + name + "Copy.pac"));
    EXPECT_TRUE(ReadAll(copy) == ReadAll(sample)) << "the saved style differs from the file it was opened from";
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_STREQ(ActiveDoc()->GetPathName(), copy.c_str());
    EXPECT_FALSE(ActiveDoc()->GetStyle()->IsModified());
  }
}

// The About box made modeless, with what its start returned.
class ShownAbout : public CAboutDlg {
 public:
  BOOL OnInitDialog() override {
    m_initResult = CAboutDlg::OnInitDialog();
    return m_initResult;
  }
  BOOL m_initResult = -1;
};

CString ControlText(CWnd& dialog, int id) {
  CString text;
  if (CWnd* control = dialog.GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

TEST_F(StudioTest, TheAboutBoxShowsTheVersionFileLineByLineOrKeepsItsOwnTexts) {
  ASSERT_TRUE(StartStudio());
  // Fewer lines than controls: the rest keep the template's texts; Windows line ends
  // are not shown.
  const std::vector<std::string> lines = {"Line one", "Line two", "Line three\r", "", "Line five"};
  struct Row {
    const char* name;
    const char* file;  // nullptr: no version file
    int linesRead;
    BOOL initResult;
  } rows[] = {
      {"the program folder's own file", "", CAboutDlg::kLines, TRUE},
      {"a short file", "short", 5, TRUE},
      {"no file", nullptr, 0, FALSE},
  };
  const std::string own = m_folder.Read("vandro.ver");
  ASSERT_NE(own, "<missing>");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> expected;
    if (row.file == nullptr) {
      fs::remove(m_folder / "vandro.ver");
    } else if (*row.file == '\0') {
      ASSERT_TRUE(m_folder.Write("vandro.ver", own));
      std::istringstream in(own);
      for (std::string l; std::getline(in, l);) expected.push_back(l);
    } else {
      std::string bytes;
      for (const std::string& l : lines) bytes += l + "\n";
      ASSERT_TRUE(m_folder.Write("vandro.ver", bytes));
      expected = {"Line one", "Line two", "Line three", "", "Line five"};
    }
    ShownAbout about;
    ASSERT_TRUE(about.Create(CAboutDlg::IDD, Frame()));
    EXPECT_EQ(about.m_initResult, row.initResult);
    EXPECT_STREQ(static_cast<const char*>([&] {
                   CString caption;
                   about.GetWindowText(caption);
                   return caption;
                 }()),
                 "About Vekora");
    EXPECT_STREQ(ControlText(about, IDOK), "OK");
    for (int i = 0; i < CAboutDlg::kLines; ++i) {
      const int id = CAboutDlg::kLineControls[i];
      SCOPED_TRACE(id);
      const CDialogItemTemplate* item = about.Template().Item(id);
      ASSERT_NE(item, nullptr);
      CFont* font = about.GetDlgItem(id)->GetFont();
      LOGFONT lf{};
      if (font != nullptr) font->GetLogFont(&lf);
      if (i < row.linesRead) {
        ASSERT_LT(static_cast<size_t>(i), expected.size());
        EXPECT_STREQ(ControlText(about, id), expected[i].c_str());
        EXPECT_EQ(lf.lfHeight, 13);  // the system font at 13 pixels
      } else {
        EXPECT_STREQ(ControlText(about, id), AfxTemplateText(item->textNumber, item->text));
      }
    }
    about.DestroyWindow();
  }
}

TEST_F(StudioTest, TheHelpMenuReachesTheAboutBox) {
  ASSERT_TRUE(StartStudio());
  HMENU bar = ::GetMenu(Frame()->m_hWnd);
  ASSERT_NE(bar, nullptr);
  bool found = false;
  for (int i = 0; i < ::GetMenuItemCount(bar) && !found; ++i) {
    HMENU popup = ::GetSubMenu(bar, i);
    for (int j = 0; popup != nullptr && j < ::GetMenuItemCount(popup); ++j) found |= ::GetMenuItemID(popup, j) == ID_APP_ABOUT;
  }
  EXPECT_TRUE(found);
}

TEST_F(StudioTest, TheOpenOptionOfAPatternFileDecidesWhetherItsHistoryIsRead) {
  ASSERT_TRUE(StartStudio());
  // A pattern whose history holds a named formula.
  const std::string sample = m_folder / "Data/Formula.pac";
  const std::string unsaved = m_folder / "Data/Formula.pa_";
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  ASSERT_NE(ActiveDoc(), nullptr);
  ActiveDoc()->GetStyle()->GetNamedFormulaList().Add("Waist", "X(1)");
  ASSERT_TRUE(ActiveDoc()->GetStyle()->Save(sample.c_str()));
  fs::copy_file(sample, unsaved);
  struct Row {
    const char* path;
    uint16_t option;
    bool history;
  };
  const Row rows[] = {{sample.c_str(), 0, true}, {sample.c_str(), 1, false}, {unsaved.c_str(), 1, false}};
  int elements = -1;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.path) + " option " + std::to_string(row.option));
    ASSERT_EQ(m_app->OpenStyleFile(row.path, row.option), 1);
    ASSERT_NE(ActiveDoc(), nullptr);
    CStyleFile* style = ActiveDoc()->GetStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetHistorySkip(), static_cast<int16_t>(row.option));
    EXPECT_EQ(style->GetNamedFormulaList().GetCount(), row.history ? 1 : 0);
    // The pieces are read either way.
    if (elements < 0) elements = style->GetElementCount();
    EXPECT_EQ(style->GetElementCount(), elements);
  }
  EXPECT_GT(elements, 0);
}

TEST_F(StudioTest, TheFileOnTheCommandLineOpensWithItsStyle) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Skirt.pac"}));
  CVekDoc* doc = ActiveDoc();
  ASSERT_NE(doc, nullptr);
  // The document manager alone would show an empty document without a style.
  ASSERT_NE(doc->GetStyle(), nullptr);
  EXPECT_GT(doc->GetStyle()->GetElementCount(), 0);
  EXPECT_STREQ(doc->GetPathName(), (m_folder / "Data/Skirt.pac").c_str());
  EXPECT_EQ(doc->GetDocTemplate(), m_app->m_pPatternTemplate);
}

TEST_F(StudioTest, FileNewReopensTheAutoSavedCopiesThatExist) {
  const std::string sample = ReadAll(m_folder / "Data/Trouser.pac");
  ASSERT_TRUE(m_folder.Write("Data/Trouser.pac.tem", sample));
  ASSERT_TRUE(m_folder.Write("Main.ini", "[AutoSave]\nCount=2\nName1=" + m_folder / "Data/gone.pac.tem" +
                                             "\nName2=" + m_folder / "Data/Trouser.pac.tem\n"));
  ASSERT_TRUE(StartStudio());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);  // a copy that is gone is passed over silently
  ASSERT_EQ(OpenDocuments(), 1u);
  CVekDoc* doc = ActiveDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetStyle(), nullptr);
  EXPECT_TRUE(doc->GetStyle()->IsModified());  // closing asks to save the recovered work
  EXPECT_STREQ(doc->GetStyle()->GetPath(), (m_folder / "Data/Trouser.pac.tem").c_str());
  EXPECT_EQ(g_styleRegistry.GetRefCount(doc->GetStyle()), 1);
}

TEST_F(StudioTest, AFileOnTheCommandLineOpensInsteadOfTheAutoSavedCopies) {
  ASSERT_TRUE(m_folder.Write("Data/Trouser.pac.tem", ReadAll(m_folder / "Data/Trouser.pac")));
  ASSERT_TRUE(m_folder.Write("Main.ini", "[AutoSave]\nCount=1\nName1=" + m_folder / "Data/Trouser.pac.tem\n"));
  ASSERT_TRUE(StartStudio({m_folder / "Data/Skirt.pac"}));
  ASSERT_EQ(OpenDocuments(), 1u);
  EXPECT_STREQ(ActiveDoc()->GetStyle()->GetPath(), (m_folder / "Data/Skirt.pac").c_str());
}

TEST_F(StudioTest, RecentFilesOpenOrLeaveTheListWhenGone) {
  ASSERT_TRUE(StartStudio());
  const std::string kept = m_folder / "Data/Skirt.pac";
  const std::string gone = m_folder / "Data/Gone.pac";
  m_app->m_pRecentFileList->Add(gone.c_str());
  m_app->m_pRecentFileList->Add(kept.c_str());  // entry 0, the gone one entry 1
  Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
  ASSERT_EQ(OpenDocuments(), 1u);
  EXPECT_STREQ(ActiveDoc()->GetStyle()->GetPath(), kept.c_str());
  MessageBoxHook::Reset();
  Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
  EXPECT_EQ(OpenDocuments(), 1u);
  EXPECT_NE(MessageBoxHook::LastText().Find("not exist or be removed"), -1);
  EXPECT_EQ(m_app->m_pRecentFileList->Count(), 1);
  EXPECT_STREQ((*m_app->m_pRecentFileList)[0], kept.c_str());
}

TEST_F(StudioTest, ModulesFollowTheActiveWindowAndSwitchOnTheSameStyle) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  frame->GetActiveDocument();
  EXPECT_EQ(m_app->m_pCurrentTemplate, nullptr);  // the main screen
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  CStyleFile* style = ActiveDoc()->GetStyle();
  frame->GetActiveDocument();
  EXPECT_EQ(m_app->m_pCurrentTemplate, m_app->m_pPatternTemplate);
  EXPECT_EQ(g_sysAttr.m_words[kWordActiveModule], 0);

  // Grading on the same style: a window of its own that shares the style.
  frame->SwitchModule(m_app->m_pGradingTemplate);
  ASSERT_EQ(OpenDocuments(), 2u);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pGradingTemplate);
  EXPECT_EQ(ActiveDoc()->GetStyle(), style);
  EXPECT_EQ(g_styleRegistry.GetRefCount(style), 2);
  frame->GetActiveDocument();
  EXPECT_EQ(m_app->m_pCurrentTemplate, m_app->m_pGradingTemplate);
  EXPECT_EQ(g_sysAttr.m_words[kWordActiveModule], 1);

  // Back to pattern design: its window comes forward, no third one.
  frame->SwitchModule(m_app->m_pPatternTemplate);
  EXPECT_EQ(OpenDocuments(), 2u);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pPatternTemplate);

  // The main screen closes every window (nothing changed, nothing asked) and shows
  // the main menu.
  frame->SwitchModule(nullptr);
  EXPECT_EQ(OpenDocuments(), 0u);
  EXPECT_EQ(g_styleRegistry.GetCount(), 0);  // the last window let the style go
  EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->ModuleMenu(CVekApp::kMainFrameResource));
  frame->GetActiveDocument();
  EXPECT_EQ(m_app->m_pCurrentTemplate, nullptr);
}

// A changed style open in three module windows: exit asks about it once, naming it,
// and Cancel keeps every window.
TEST_F(StudioTest, ExitAsksOnceAboutAStyleOpenInSeveralWindows) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  CStyleFile* style = ActiveDoc()->GetStyle();
  frame->SwitchModule(m_app->m_pGradingTemplate);
  frame->SwitchModule(m_app->m_pPlotTemplate);
  ASSERT_EQ(OpenDocuments(), 3u);
  style->SetModified(1);
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDCANCEL);
  EXPECT_FALSE(m_app->SaveAllModified());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(std::string(MessageBoxHook::LastText()).find("Bodice"), std::string::npos) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(OpenDocuments(), 3u);
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_TRUE(m_app->SaveAllModified());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}

// The File menu's recent-file item: greyed with its own text while the list is empty;
// with files listed, one numbered item a file, and choosing one opens it.
TEST_F(StudioTest, RecentFilesAreListedInTheFileMenuAndOpenWhenChosen) {
  ASSERT_TRUE(StartStudio());
  auto popupAfterUpdate = [&](HMENU popup) {
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
      const UINT id = ::GetMenuItemID(popup, i);
      items.push_back(std::to_string(id) + ((::GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) ? " grey " : " ") +
                      std::string(GetMenuStringOf(popup, static_cast<UINT>(i), MF_BYPOSITION)));
    }
    return items;
  };
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenu(popup, MF_STRING, 16051, "New style");
  ::AppendMenu(popup, MF_STRING, ID_FILE_MRU_FILE1, "Recent file");
  ::AppendMenu(popup, MF_STRING, 57665, "Exit");
  const std::string mru = std::to_string(ID_FILE_MRU_FILE1), second = std::to_string(ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(popupAfterUpdate(popup), (std::vector<std::string>{"16051 New style", mru + " grey Recent file", "57665 Exit"}));

  const std::string bodice = m_folder / "Data/Bodice.pac", skirt = m_folder / "Data/Skirt.pac";
  m_app->AddToRecentFileList(bodice.c_str());
  m_app->AddToRecentFileList(skirt.c_str());
  EXPECT_EQ(popupAfterUpdate(popup), (std::vector<std::string>{"16051 New style", mru + " &1 " + skirt,
                                                              second + " &2 " + bodice, "57665 Exit"}));
  // Opened again: the list is not doubled.
  EXPECT_EQ(popupAfterUpdate(popup).size(), 4u);
  ::DestroyMenu(popup);
  Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
  ASSERT_EQ(OpenDocuments(), 1u);
  EXPECT_EQ(std::string(ActiveDoc()->GetStyle()->GetPath()), bodice);
}

// The grading window of a style with no layer picked shows its first layer that holds
// elements, says how to show more, and its View menu zooms.
TEST_F(StudioTest, GradingShowsTheBaseLayerAndSaysHowToAddOthers) {
  ASSERT_TRUE(StartStudio());
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  CStyleFile* style = ActiveDoc()->GetStyle();
  ASSERT_EQ(style->GetWorkingLayers().GetSize(), 0);
  CIntArray used;
  ASSERT_GT(style->GetUsedLayerNumbers(used), 0);
  used.SortAscending();
  Frame()->SwitchModule(m_app->m_pGradingTemplate);
  ASSERT_EQ(style->GetWorkingLayers().GetSize(), 1);
  EXPECT_EQ(style->GetWorkingLayers().GetAt(0), used.GetAt(0));
  EXPECT_NE(std::string(g_statusText.m_prompt).find("layer strip"), std::string::npos) << g_statusText.m_prompt;
  // The strip the prompt names is on screen with the style's layers, the key-in bar
  // switched off or not; back in pattern design the switch rules again.
  // The bars shown or hidden at idle time, as the frame's idle update does.
  auto Settle = [this] {
    Frame()->GetActiveDocument();
    Frame()->OnIdleBars();
  };
  for (int16_t shown : {0, 1}) {
    SCOPED_TRACE(shown);
    g_sysAttr.m_words[kWordKeyInBarShown] = shown;
    Frame()->SwitchModule(m_app->m_pPatternTemplate);
    Settle();
    Frame()->SwitchModule(m_app->m_pGradingTemplate);
    Settle();
    CKeyInBar& keyIn = Frame()->m_keyInBar;
    EXPECT_TRUE(keyIn.IsWindowVisible());
    EXPECT_TRUE(keyIn.GetLayerStrip().IsWindowVisible());
    EXPECT_NE(keyIn.GetLayerStrip().GetPattern(), nullptr);
    Frame()->SwitchModule(m_app->m_pPatternTemplate);
    Settle();
    EXPECT_EQ(keyIn.IsWindowVisible() != FALSE, shown == 1);
  }
  Frame()->SwitchModule(m_app->m_pGradingTemplate);
  HMENU bar = ::GetMenu(Frame()->m_hWnd);
  for (UINT zoom : {12101u, 12102u, 12111u, 12112u, 12113u}) {
    SCOPED_TRACE(zoom);
    EXPECT_NE(::GetMenuState(bar, zoom, MF_BYCOMMAND), static_cast<UINT>(-1));
  }
  // A layer picked already is kept as it is.
  Frame()->SwitchModule(m_app->m_pPatternTemplate);
  Frame()->SwitchModule(m_app->m_pGradingTemplate);
  EXPECT_EQ(style->GetWorkingLayers().GetSize(), 1);
}

TEST_F(StudioTest, TheControllerKeepsNoPainterOfAClosedWindow) {
  // The controller is a global that outlives every window: after the frame with its
  // views is gone, the next studio's first open must not reach the old painter.
  ASSERT_TRUE(StartStudio({m_folder / "Data/Skirt.pac"}));
  ASSERT_EQ(OpenDocuments(), 1u);
  EndStudio();
  g_styleRegistry.RemoveAll();
  ASSERT_TRUE(StartStudio());
  EXPECT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  // And after the last window closed.
  Frame()->SwitchModule(nullptr);
  Frame()->GetActiveDocument();
  EXPECT_EQ(g_designController.GetPainter(), nullptr);
  EXPECT_EQ(m_app->OpenStyleFile((m_folder / "Data/Trouser.pac").c_str(), 0), 1);
}

TEST_F(StudioTest, ACommandsEndGivesBackTheKeyInBarAsItsStartFoundIt) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CMainFrame* frame = Frame();
  struct Row {
    const char* name;
    int16_t shown, mode;            // at the command's start
    int16_t shownAfter, modeAfter;  // after its end
  };
  const Row rows[] = {
      {"shown with the variables", 1, 2, 1, 2},
      {"shown for a measurement: back to values", 1, 3, 1, 0},
      {"hidden", 0, 1, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_sysAttr.m_words[kWordKeyInBarShown] = row.shown;
    g_sysAttr.m_words[kWordKeyInBarMode] = row.mode;
    frame->SendMessage(CMainFrame::kReplyMessage, 1025, 12114);  // the zoom window at a scale begins
    // What the command does to the bar meanwhile.
    g_sysAttr.m_words[kWordKeyInBarShown] = 1 - row.shown;
    g_sysAttr.m_words[kWordKeyInBarMode] = 1;
    frame->SendMessage(CMainFrame::kReplyMessage, 1035, 0);
    frame->OnIdleBars();
    EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarShown], row.shownAfter);
    EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarMode], row.modeAfter);
    EXPECT_EQ(frame->m_keyInBar.IsWindowVisible() != FALSE, row.shownAfter == 1);
  }
}

// A drafting command's key-in name typed with no command running starts it: no window
// takes its id, so the design controller does (it used to go to a handler that is
// not there, and nothing started).
TEST_F(StudioTest, ATypedKeyInNameStartsItsDraftingCommand) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CMainFrame* frame = Frame();
  std::strcpy(g_statusText.m_keyInText, "PAR");
  frame->SendMessage(CMainFrame::kReplyMessage, 1031, VK_RETURN);  // the typed text
  // The controller posts the command's start to the view.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetCommandId(), 10210);
  while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
}

// A Ctrl-click sets Ctrl's bit in the running step's element reference, and letting
// go of Ctrl clears it again, whichever of the studio's windows has the keyboard
// focus: the status bar's input, or a value field of the key-in bar that the user
// typed into (the views hand the focus back to it after every click).
TEST_F(StudioTest, ReleasingCtrlClearsItsBitWhereverTheFocusIs) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CMainFrame* frame = Frame();
  frame->ShowKeyInBar();
  auto pump = [] {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  };
  struct Row {
    const char* name;
    CWnd* focus;
  } rows[] = {
      {"the status bar's input", &frame->m_inputEdit},
      {"a value field of the key-in bar", &frame->m_keyInBar.GetValueEdit(0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.focus->m_hWnd, nullptr);
    frame->SendMessage(CMainFrame::kReplyMessage, 1025, 10407);  // move to a point: Ctrl keeps the picked
    pump();
    CCommandScript* script = g_designController.GetCurrentScript();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->GetCommandId(), 10407);
    row.focus->SetFocus();
    pump();
    CMDIChildWnd* child = frame->MDIGetActive();
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    ASSERT_NE(view, nullptr);
    CRect r;
    view->GetWindowRect(&r);
    const CPoint c = r.CenterPoint();
    UiInput::MouseMove(c.x, c.y);
    UiInput::Key(VK_CONTROL, true);
    UiInput::MouseButton(UiInput::kLeft, true, c.x, c.y, UiInput::kSinglePress);
    UiInput::MouseButton(UiInput::kLeft, false, c.x, c.y, UiInput::kSinglePress);
    pump();
    EXPECT_EQ(::GetFocus(), row.focus->m_hWnd) << "the click handed the focus back";
    EXPECT_EQ(script->m_picked.flags & 1, 1) << "held at the click";
    UiInput::Key(VK_CONTROL, false);
    pump();
    EXPECT_EQ(script->m_picked.flags & 1, 0) << "released";
    while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
    pump();
  }
}

TEST_F(StudioTest, PlotFilesGoToTheCurrentPlottersFolder) {
  ASSERT_TRUE(StartStudio());
  ASSERT_GT(g_devManager.GetPlotterCount(), 0);
  g_devManager.SelectPlotterKind(0);
  g_devManager.SetCurrentPlotter("");
  MessageBoxHook::Reset();
  EXPECT_STREQ(Frame()->MakePlotFileName(nullptr, "job"), "");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);  // no current plotter
  const CString name = g_devManager.GetPlotterAt(0)->m_name;
  g_devManager.SetCurrentPlotter(name);
  const CString path = Frame()->MakePlotFileName(nullptr, "job");
  EXPECT_STREQ(path, (std::string(g_folders.Path(CDataFolders::kHpgl)) + "/" + name.GetString() + "/job.plt").c_str());
}

TEST_F(StudioTest, NewStyleNamesTakeTheFirstNumberNoStyleUses) {
  struct Row {
    const char* name;
    std::vector<const char*> paths;
    const char* expected;
  };
  const Row rows[] = {
      {"no styles", {}, "Vekora1"},
      {"one taken", {"/d/Vekora1.pac"}, "Vekora2"},
      {"taken out of order: the scan starts again", {"/d/Vekora2.pac", "/e/vekora1"}, "Vekora3"},
      {"a gap is used", {"/d/Vekora2.pac"}, "Vekora1"},
      {"only the file name counts", {"/d/Vekora1/coat.pac"}, "Vekora1"},
      {"no number after the word", {"/d/VekoraX.pac", "/d/Vek1.pac"}, "Vekora1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_styleRegistry.RemoveAll();
    for (const char* p : row.paths) g_styleRegistry.CreateStyle()->SetPath(p);
    EXPECT_STREQ(CVekApp::MakeNewStyleName(), row.expected);
  }
  g_styleRegistry.RemoveAll();
}

TEST_F(StudioTest, TheImportHandOverMessageOpensAndDeletesTheCopy) {
  ASSERT_TRUE(StartStudio());
  ASSERT_TRUE(m_folder.Write("conv.pa_", ReadAll(m_folder / "Data/Bodice.pac")));
  ASSERT_TRUE(m_folder.Write("Main.ini", "[Vekconv]\nCount=1\nName0=" + m_folder / "conv.pa_" + "\n"));
  Frame()->SendMessage(g_msgImportReturn, 0, 0);
  EXPECT_EQ(OpenDocuments(), 1u);
  EXPECT_FALSE(m_folder.Has("conv.pa_"));
  ASSERT_NE(ActiveDoc(), nullptr);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pPatternTemplate);
}

TEST_F(StudioTest, AHandOverWaitingAtStartIsTakenThen) {
  ASSERT_TRUE(m_folder.Write("conv.pa_", ReadAll(m_folder / "Data/Bodice.pac")));
  ASSERT_TRUE(m_folder.Write("Main.ini", "[Vekconv]\nCount=1\nName0=" + m_folder / "conv.pa_" + "\n"));
  ASSERT_TRUE(StartStudio());
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_EQ(OpenDocuments(), 1u);
  EXPECT_FALSE(m_folder.Has("conv.pa_"));
}

TEST_F(StudioTest, CommandTextsGivePromptsAndTipsThatFitTheirBuffer) {
  ASSERT_TRUE(StartStudio());
  const std::string longTip(100, 'x');
  const std::string table = "90001,Line\\nDraws a line\n90002,Zoom (F5)\n90003,Plain\n90004,Short\\n" + longTip + "\n";
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(table.data()), table.size());
  CMainFrame* frame = Frame();
  frame->m_commandTexts = {{501, 90001}, {502, 90002}, {503, 90003}, {504, 90004}};
  struct Row {
    UINT id;
    const char* prompt;
    const char* tip;  // null: no tip
  };
  const std::string cut(CMainFrame::kTipBuffer - 1, 'x');
  const Row rows[] = {
      {501, "Line", "Draws a line"},
      {502, "Zoom ", "Zoom "},
      {503, "Plain", "Plain"},
      {504, "Short", cut.c_str()},
      {505, "", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    CString prompt;
    if (row.tip != nullptr) {
      frame->GetMessageString(row.id, prompt);
      EXPECT_STREQ(prompt, row.prompt);
    }
    CString tip;
    EXPECT_EQ(frame->GetCommandTip(row.id, tip), row.tip != nullptr);
    TOOLTIPTEXTA request{};
    std::memset(request.szText, '#', sizeof request.szText);
    request.hdr.idFrom = row.id;
    request.hdr.code = TTN_NEEDTEXTA;
    LRESULT result = 1;
    EXPECT_TRUE(frame->OnToolTipNeedText(0, &request.hdr, &result));
    // Always terminated inside the buffer, so a full-length tip cannot run on.
    EXPECT_STREQ(request.szText, row.tip != nullptr ? row.tip : "");
  }
}

}  // namespace

TEST_F(StudioTest, ThePatternWindowTakesItsViewCommandsAsMenuItemsAndTypedNames) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  CMainFrame* frame = Frame();
  auto* view = dynamic_cast<CRelkView*>(frame->MDIGetActive()->GetActiveView());
  ASSERT_NE(view, nullptr) << "the pattern design module opened the style in the base view";
  auto width = [&] { return view->GetPainter().GetWorldWindow().x1 - view->GetPainter().GetWorldWindow().x0; };
  const float fitted = width();
  auto typed = [&](const char* name) {
    std::snprintf(g_statusText.m_keyInText, sizeof g_statusText.m_keyInText, "%s", name);
    frame->SendMessage(CMainFrame::kReplyMessage, kInputKeyIn, 0);
  };
  // A menu item's command reaches the active pattern view.
  frame->SendMessage(WM_COMMAND, CRelkView::kCommandZoomOut, 0);
  EXPECT_FLOAT_EQ(width(), 2 * fitted);
  typed("ZO");
  EXPECT_FLOAT_EQ(width(), 4 * fitted);
  typed("ZP");  // the previous view: one zoom out back
  EXPECT_FLOAT_EQ(width(), 2 * fitted);
  typed("ZA");
  EXPECT_NEAR(width(), fitted, fitted / 1000);
  typed("Z");
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow);
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 100));
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 180));
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 250));
  const float zoomed = width();
  EXPECT_LT(zoomed, fitted / 2);
  // Zoom out with the zoom window still waiting, then back.
  typed("ZO");
  EXPECT_FLOAT_EQ(width(), 2 * zoomed);
  EXPECT_EQ(view->GetViewTool(), nullptr);
  typed("ZP");
  EXPECT_FLOAT_EQ(width(), zoomed);
}
