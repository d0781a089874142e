// The digitizer program headless: start-up and its display settings (the same in the
// element filter, the view and the panel), the main frame's
// two menus with their labels and prompts, the status-bar prompts and tool tips, the
// information panel's switch and the counter of open documents.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "digitizer/DockDialogBar.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "programs/vektab/tests/VektabFixture.h"
#include "testkit/EnglishTexts.h"
#include "shell/ProgramTexts.h"
#include "shell/ShellMainFrame.h"
#include "shell/SystemFont.h"

namespace {

using namespace vektabtest;

TEST_F(VektabTest, BackColorReadsOneWayInTheProgramAndTheView) {
  struct Row {
    const char* name;
    const char* ini;  // Attribute.ini, null for none
    uint32_t colour;
  };
  // The studio's settings write "0" for white and "1" for black.
  const Row rows[] = {
      {"no file", nullptr, 0xFFFFFF},
      {"no key", "[Line]\n", 0xFFFFFF},
      {"0", "[Line]\nBackColor=0\n", 0xFFFFFF},
      {"1", "[Line]\nBackColor=1\n", 0},
      {"not a number", "[Line]\nBackColor=abc\n", 0xFFFFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string ini = m_folder / "Attribute.ini";
    std::remove(ini.c_str());
    if (row.ini != nullptr) ASSERT_TRUE(m_folder.Write("Attribute.ini", row.ini));
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_elementFilter.GetBackColor(), row.colour);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->m_backColor, row.colour);
    EXPECT_EQ(Frame()->m_infoDialog.GetBackColor(), row.colour) << "the panel";
    End();
  }
}

TEST_F(VektabTest, WithoutAttributeIniTheFontIsTheDesktopsAndWithItsStructItIsThatOne) {
  std::remove((m_folder / "Attribute.ini").c_str());
  MakeSystemFont(ReadSystemFont((m_folder / "Attribute.ini").c_str()));
  LOGFONT desktop{}, made{};
  CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))->GetLogFont(&desktop);
  ASSERT_TRUE(g_systemFont.GetLogFont(&made));
  EXPECT_STREQ(made.lfFaceName, desktop.lfFaceName);
  EXPECT_EQ(made.lfHeight, desktop.lfHeight);
  // A stored font of its 60 bytes (the checksummed hex form) is taken as it is.
  uint8_t bytes[kLogFontBytes] = {};
  const int32_t height = -17, weight = 700;
  std::memcpy(bytes, &height, 4);
  std::memcpy(bytes + 16, &weight, 4);
  std::memcpy(bytes + 28, "Sans", 4);
  std::string hex;
  unsigned sum = 0;
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
    sum += b;
  }
  std::snprintf(two, sizeof two, "%02X", sum & 0xFF);
  ASSERT_TRUE(m_folder.Write("Attribute.ini", "[Font]\nSysFont=" + hex + two + "\n"));
  // The start-up takes it so.
  ASSERT_TRUE(Start());
  ASSERT_TRUE(g_systemFont.GetLogFont(&made));
  EXPECT_EQ(made.lfHeight, -17);
  EXPECT_EQ(made.lfWeight, 700);
  EXPECT_STREQ(made.lfFaceName, "Sans");
}

TEST_F(VektabTest, StartsMaximisedTaggedWithANewDocumentAndItsBars) {
  ASSERT_TRUE(Start());
  vektab::CMainFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(::IsZoomed(f->m_hWnd));
  EXPECT_NE(::GetProp(f->m_hWnd, CDigiApp::kInstanceName), nullptr);
  EXPECT_EQ(Documents().size(), 1u);
  EXPECT_EQ(m_app->m_documentCount, 1);
  EXPECT_EQ(g_elementFilter.GetMask(), 0x1FDFE0u);
  EXPECT_EQ(g_sysAttr.m_words[24], 0);
  // Bar B and the panel with a document, bar A without.
  EXPECT_FALSE(f->m_barA.IsWindowVisible());
  EXPECT_TRUE(f->m_barB.IsWindowVisible());
  EXPECT_TRUE(f->IsInfoPanelVisible());
  EXPECT_EQ(f->GetInfoText(), OwnText(CDigiDoc::kTextReady));
  EXPECT_EQ(::GetMenu(f->m_hWnd), f->GetDocumentMenu());
  EXPECT_EQ(f->m_barA.GetDlgCtrlID(), 59392);
  EXPECT_EQ(f->m_barB.GetDlgCtrlID(), 59392);
  EXPECT_EQ(f->m_statusBar.GetDlgCtrlID(), 59393);
  EXPECT_GT(f->m_barB.Images().GetImageCount(), 0) << "bitmap 160 is in the resource folder";
  CString title;
  f->m_infoBar.GetWindowText(title);
  EXPECT_EQ(title, OwnText(56052));
  // The panel's edit holds a point's prompt in its large font: a line break, the text,
  // the place.
  CWnd* info = f->m_infoDialog.GetDlgItem(CInputInfoDlg::kInfo);
  ASSERT_NE(info, nullptr);
  TEXTMETRIC tm{};
  {
    CClientDC dc(info);
    CFont* old = dc.SelectObject(info->GetFont());
    EXPECT_TRUE(dc.GetTextMetrics(&tm));
    dc.SelectObject(old);
  }
  CRect edit;
  info->GetClientRect(&edit);
  EXPECT_GT(tm.tmHeight, 40);
  EXPECT_GE(edit.Height(), 3 * tm.tmHeight);
  // Closing the document window: bar A back, bar B and the panel gone, the counter down.
  Doc()->OnCloseDocument();
  Pump();
  EXPECT_TRUE(f->m_barA.IsWindowVisible());
  EXPECT_FALSE(f->m_barB.IsWindowVisible());
  EXPECT_FALSE(f->IsInfoPanelVisible());
  EXPECT_EQ(m_app->m_documentCount, 0);
  EXPECT_EQ(::GetMenu(f->m_hWnd), f->GetMainMenu());
}

// The items of a menu in order: popups as their position, items as their command.
struct MenuItem {
  bool popup;
  UINT id;  // the command, or the popup's position
  CString text;
};
std::vector<MenuItem> Walk(HMENU menu) {
  std::vector<MenuItem> out;
  CMenu* m = CMenu::FromHandle(menu);
  for (int i = 0; i < static_cast<int>(m->GetMenuItemCount()); ++i) {
    CString text;
    m->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (CMenu* sub = m->GetSubMenu(i)) {
      out.push_back({true, static_cast<UINT>(i), text});
      for (const MenuItem& s : Walk(sub->m_hMenu)) out.push_back(s);
      continue;
    }
    const UINT id = m->GetMenuItemID(i);
    if (id != 0) out.push_back({false, id, text});
  }
  return out;
}

TEST_F(VektabTest, BothMenusCarryTheTablesLabelsAndPromptsAndEachItemIsHandled) {
  ASSERT_TRUE(Start());
  vektab::CMainFrame* f = Frame();
  // Commands whose handlers come with the tablet input.
  const std::set<UINT> tabletInput = {32781, 32782, 32783, 32787, 32797, 32805, 32806};
  struct Menu {
    HMENU menu;
    const vektab::CMainFrame::LabelRow* rows;
    size_t count;
  };
  for (const Menu& m : {Menu{f->GetMainMenu(), vektab::CMainFrame::kMainLabels, vektab::CMainFrame::kMainLabelCount},
                        Menu{f->GetDocumentMenu(), vektab::CMainFrame::kDocumentLabels,
                             vektab::CMainFrame::kDocumentLabelCount}}) {
    std::map<UINT, const vektab::CMainFrame::LabelRow*> byCommand, byPopup;
    for (size_t i = 0; i < m.count; ++i) (m.rows[i].item < 16 ? byPopup : byCommand)[m.rows[i].item] = &m.rows[i];
    int walked = 0;
    for (const MenuItem& item : Walk(m.menu)) {
      SCOPED_TRACE(std::to_string(item.id) + " " + item.text.GetString());
      if (item.popup) {
        ASSERT_TRUE(byPopup.count(item.id));
        EXPECT_EQ(item.text, OwnText(byPopup[item.id]->text));
        continue;
      }
      ++walked;
      if (item.id == vektab::kCommandReturnToStudio) {
        EXPECT_STREQ(item.text.GetString(), "Return to Vekmain");
        EXPECT_FALSE(f->m_prompts.count(item.id)) << "no prompt";
      } else {
        ASSERT_TRUE(byCommand.count(item.id)) << "an item the table does not list";
        EXPECT_EQ(item.text, OwnText(byCommand[item.id]->text));
        EXPECT_FALSE(item.text.IsEmpty());
        ASSERT_TRUE(f->m_prompts.count(item.id));
        EXPECT_EQ(f->m_prompts[item.id], static_cast<UINT>(byCommand[item.id]->prompt));
        EXPECT_FALSE(OwnText(byCommand[item.id]->prompt).IsEmpty());
      }
      if (tabletInput.count(item.id)) continue;
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      AFX_CMDHANDLERINFO update{nullptr, nullptr};
      EXPECT_TRUE(f->OnCmdMsg(item.id, CN_COMMAND, nullptr, &info) ||
                  f->OnCmdMsg(item.id, static_cast<int>(CN_UPDATE_COMMAND_UI), nullptr, &update));
    }
    EXPECT_GT(walked, 0);
  }
  // 32805 is in no menu; its prompt is kept for its tool-bar button.
  EXPECT_EQ(f->m_prompts[32805], 57142u);
}

// The split itself is the shell frame's (its own test); here the texts are the
// program's own.
TEST_F(VektabTest, StatusPromptsAndTipsComeFromItsOwnTexts) {
  ASSERT_TRUE(Start());
  vektab::CMainFrame* f = Frame();
  CString prompt;
  f->GetMessageString(AFX_IDS_IDLEMESSAGE, prompt);
  EXPECT_EQ(prompt, OwnText(943));
  f->GetMessageString(57603, prompt);
  EXPECT_EQ(prompt, CShellMainFrame::PromptPart(OwnText(57116), false));
  TOOLTIPTEXTA tt{};
  tt.hdr.code = TTN_NEEDTEXTA;
  LRESULT result = 1;
  tt.hdr.idFrom = 57603;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_EQ(CString(tt.lpszText), CShellMainFrame::PromptPart(OwnText(57116), true));
  // No prompt: an empty tip, handled all the same.
  tt.hdr.idFrom = vektab::kCommandReturnToStudio;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_STREQ(tt.lpszText, "");
  // A tip of 85 characters is cut to 79 (the shared table is read again after).
  const std::string table = "90001,Short\\n" + std::string(85, 'x') + "\n";
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(table.data()), table.size());
  f->m_prompts[501] = 90001;
  tt.hdr.idFrom = 501;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_EQ(std::string(tt.lpszText), std::string(79, 'x'));
}

TEST_F(VektabTest, InputInformationTogglesThePanelAndItsCheckFollowsThePanel) {
  ASSERT_TRUE(Start());
  vektab::CMainFrame* f = Frame();
  ASSERT_TRUE(f->IsInfoPanelVisible());
  EXPECT_EQ(Check(vektab::kCommandInputInformation), 1);
  Command(vektab::kCommandInputInformation);
  EXPECT_FALSE(f->IsInfoPanelVisible());
  EXPECT_EQ(Check(vektab::kCommandInputInformation), 0);
  Command(vektab::kCommandInputInformation);
  EXPECT_TRUE(f->IsInfoPanelVisible());
  // Closed by the panel itself (its own close): the check follows.
  f->ShowControlBar(&f->m_infoBar, FALSE, FALSE);
  EXPECT_EQ(Check(vektab::kCommandInputInformation), 0);
}

TEST_F(VektabTest, AClosedDocumentWindowLowersTheCounterSoTheNextNewClosesNothing) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(m_app->m_documentCount, 1);
  CDigiDoc* first = Doc();
  // A second File New closes the first without asking.
  first->m_changed = 1;
  const int shown = MessageBoxHook::ShownCount();
  Command(ID_FILE_NEW);
  EXPECT_EQ(MessageBoxHook::ShownCount(), shown);
  EXPECT_EQ(Documents().size(), 1u);
  EXPECT_EQ(m_app->m_documentCount, 1);
  ChildFrame()->SendMessage(WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(m_app->m_documentCount, 0);
  Command(ID_FILE_NEW);
  EXPECT_EQ(Documents().size(), 1u);
  EXPECT_EQ(m_app->m_documentCount, 1);
}

}  // namespace

namespace {

// The English program shows English: every item of its two menus, every caption and
// control text of its dialogs and the shared ones as it looks them up, and every text
// of its own table and the shared one.
TEST_F(VektabTest, EveryMenuDialogAndTableTextIsEnglish) {
  ASSERT_TRUE(Start());
  int walked = 0;
  const std::vector<std::string> found =
      english_texts::WalkProgram({Frame()->GetMainMenu(), Frame()->GetDocumentMenu()},
                                 AfxGetResourceFolder().GetString(), m_folder.Path(), "vektabstr.edt", &walked);
  EXPECT_GT(walked, 0);
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
