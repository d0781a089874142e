// The import program headless: start-up and exit, the main frame's menus, prompts
// and tips, and the framework's open key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "platform/ui/Menu.h"
#include "programs/vekconv/VekconvText.h"
#include "shell/ShellMainFrame.h"
#include "programs/vekconv/tests/VekconvFixture.h"
#include "testkit/EnglishTexts.h"

namespace {

namespace fs = std::filesystem;
using namespace vekconvtest;

TEST_F(VekconvTest, BackColorZeroMissingOrNotANumberIsWhiteAnyOtherNumberBlack) {
  struct Row {
    const char* ini;
    uint32_t colour;
  };
  // The number acts as a switch and not as a colour value: 255 gives black, where it would be red
  // if it were taken as a COLORREF.
  const Row rows[] = {
      {"[Line]\nBackColor=0\n", 0xFFFFFF}, {"[Line]\n", 0xFFFFFF}, {"[Line]\nBackColor=abc\n", 0xFFFFFF},
      {"", 0xFFFFFF},                      {"[Line]\nBackColor=1\n", 0}, {"[Line]\nBackColor=255\n", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ini);
    ASSERT_TRUE(m_data.Write("Attribute.ini", r.ini));
    // A start colour that is neither white nor black, so a load that leaves the filter untouched
    // fails in every row instead of passing on the colour of the row before.
    g_elementFilter.SetBackColor(0x123456);
    CMivoApp::LoadInterfaceSettings((m_data / "Attribute.ini").c_str());
    EXPECT_EQ(g_elementFilter.GetBackColor(), r.colour);
  }
}

TEST_F(VekconvTest, StartsWithAnEmptyMaximisedWindowAndTheMainMenu) {
  ASSERT_TRUE(Start());
  vekconv::CMainFrame* f = Frame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(::IsZoomed(f->m_hWnd));
  EXPECT_TRUE(Documents().empty());
  // With no document open the frame carries its main menu; the document menu is a separate one,
  // compared further down.
  EXPECT_EQ(::GetMenu(f->m_hWnd), f->GetMainMenu());
  EXPECT_NE(::GetProp(f->m_hWnd, CMivoApp::kInstanceName), nullptr);
  // The frame's element filter words, 48 left as it was.
  EXPECT_EQ(g_sysAttr.m_words[24], 0);
  EXPECT_EQ(g_sysAttr.m_words[30], 1);
  EXPECT_EQ(g_sysAttr.m_words[38], 0);
  EXPECT_EQ(g_sysAttr.m_words[45], 1);
  EXPECT_EQ(g_sysAttr.m_words[49], 0);
  EXPECT_EQ(g_elementFilter.GetMask(), 0x001FDFE0u);
}

TEST_F(VekconvTest, EndingWritesTheRecentFilesAndTheAttributeBlock) {
  ASSERT_TRUE(Start());
  // The path is put straight into the list, so no document has to be opened for the exit to have
  // something to write.
  m_app->GetRecentFiles()->Add((m_data / "a.dxf").c_str());
  const std::string block = m_folder / "Par/$$SysAtr.par";
  std::error_code ec;
  // The block is removed first, so finding it after End proves that the exit wrote it. The
  // error_code overload keeps a block that is not there from throwing.
  fs::remove(block, ec);
  // Taken while the program still runs, since the file is read only after End.
  const CString profile = m_app->GetProfilePath();
  End();
  EXPECT_TRUE(fs::exists(block));
  const CString written = Read(profile.GetString());
  // Find gives -1 when the text is absent, so 0 or more means found anywhere; on failure the whole
  // file is printed.
  EXPECT_GE(written.Find("[My Recent File List]"), 0) << written.GetString();
  EXPECT_GE(written.Find("MyFile1="), 0);
  EXPECT_GE(written.Find("a.dxf"), 0);
}

TEST_F(VekconvTest, PromptsAndTipsComeFromThePromptTexts) {
  ASSERT_TRUE(Start());
  vekconv::CMainFrame* f = Frame();
  const CString import = vekconv::Text(59101);
  // One table text holds both parts, divided by a backslash and the letter n as two characters,
  // not by a line break. PromptPart gives the part before it for false and the tip after it for
  // true.
  ASSERT_GE(import.Find("\\n"), 0);
  CString prompt, tip;
  f->GetMessageString(vekconv::kCommandImport, prompt);
  EXPECT_STREQ(prompt.GetString(), CShellMainFrame::PromptPart(import, false).GetString());
  ASSERT_TRUE(f->GetCommandTip(vekconv::kCommandImport, tip));
  EXPECT_STREQ(tip.GetString(), CShellMainFrame::PromptPart(import, true).GetString());
  // Import DXF has a label of its own and no prompt.
  f->GetMessageString(vekconv::kCommandImportDxf, prompt);
  EXPECT_TRUE(prompt.IsEmpty()) << prompt.GetString();
  EXPECT_FALSE(f->GetCommandTip(vekconv::kCommandImportDxf, tip));
  f->GetMessageString(AFX_IDS_IDLEMESSAGE, prompt);
  EXPECT_STREQ(prompt.GetString(), vekconv::Text(943).GetString());
  // The tip notification: no text for a command without a prompt, handled either way.
  TOOLTIPTEXTA tt{};
  // The structure starts zeroed, so its text pointer is null until the handler sets it. A null
  // pointer does not compare equal to an empty string, so the check below also proves that the
  // handler supplied a text.
  tt.hdr.idFrom = vekconv::kCommandImportDxf;
  tt.hdr.code = TTN_NEEDTEXTA;
  LRESULT result = 1;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_STREQ(tt.lpszText, "");
  tt.hdr.idFrom = vekconv::kCommandImport;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_STREQ(tt.lpszText, CShellMainFrame::PromptPart(import, true).GetString());
  // A tip longer than the buffer keeps its terminator: 79 characters of it.
  const std::string longTip(100, 'x');
  // The escaped backslash and n divide prompt from tip, while the last one is a real line end
  // closing the table line. Text 90001 thus has the prompt "Short" and a tip of 100 characters, of
  // which 79 and the terminator fill the 80 of the notification's own buffer.
  const std::string table = "90001,Short\\n" + longTip + "\n";
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(table.data()), table.size());
  // Command 501 is tied to the long text only here, through the frame's map from command to prompt
  // text.
  f->m_prompts[501] = 90001;
  tt.hdr.idFrom = 501;
  EXPECT_TRUE(f->OnToolTipText(0, &tt.hdr, &result));
  EXPECT_EQ(std::string(tt.lpszText), std::string(79, 'x'));
}

// What a menu holds, in order: a popup as "[text]", a separator "-", an item its id.
std::vector<std::string> Items(HMENU menu) {
  std::vector<std::string> out;
  CMenu* m = CMenu::FromHandle(menu);
  for (int i = 0; i < m->GetMenuItemCount(); ++i) {
    // Popups are taken first because they have no command id of their own. Their items follow the
    // title directly with no closing mark, so the result is one flat list in reading order.
    if (CMenu* sub = m->GetSubMenu(i)) {
      CString text;
      m->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      out.push_back("[" + std::string(text.GetString()) + "]");
      for (const std::string& s : Items(sub->m_hMenu)) out.push_back(s);
      continue;
    }
    const UINT id = m->GetMenuItemID(i);
    // A separator reports the id 0.
    out.push_back(id == 0 ? "-" : std::to_string(id));
  }
  return out;
}

TEST_F(VekconvTest, BothMenusHoldTheirItemsInOrderAndEachIsHandled) {
  ASSERT_TRUE(Start());
  vekconv::CMainFrame* f = Frame();
  // Titles are looked up by text number, so the lists below check which text a popup carries and
  // not its wording.
  auto popup = [](int text) { return "[" + std::string(vekconv::Text(text).GetString()) + "]"; };
  const std::vector<std::string> main = {
      popup(57100), "32772", "32789", "32773", "-", "32785", "-", "57665",
      popup(57107), "59392", "59393", "-", "32779", popup(57112), "57664"};
  const std::vector<std::string> document = {
      popup(57100), "32772", "32789", "32773", "-", "32783", "-", "32785", "-", "57665",
      popup(57107), "59392", "59393", "-", "32774", "32775", "32776", "32771", "-", "32777", "32778", "-", "32779",
      popup(59112), "57648", "57650", "57651", "57649", popup(57112), "57664"};
  EXPECT_EQ(Items(f->GetMainMenu()), main);
  EXPECT_EQ(Items(f->GetDocumentMenu()), document);
  // Import DXF and the recent files' place holder read in English in both menus.
  for (HMENU menu : {f->GetMainMenu(), f->GetDocumentMenu()}) {
    CString text;
    // A search by command also goes down into the popups, so the item is found from the menu bar
    // wherever it stands.
    CMenu::FromHandle(menu)->GetMenuString(vekconv::kCommandImportDxf, text, MF_BYCOMMAND);
    EXPECT_STREQ(text.GetString(), "Import DXF...");
    CMenu::FromHandle(menu)->GetMenuString(vekconv::kCommandRecentFile, text, MF_BYCOMMAND);
    EXPECT_STREQ(text.GetString(), "Recent Files");
  }

  // Every item is reached with a document window open (the document's and view's
  // commands need one).
  ASSERT_NE(Import(WriteFile("a.dxf", TwoPieceDxf())), nullptr);
  for (HMENU menu : {f->GetMainMenu(), f->GetDocumentMenu()})
    for (const std::string& item : Items(menu)) {
      // Separators and popup titles are not commands, and stoul would throw on them.
      if (item == "-" || item[0] == '[') continue;
      const UINT id = static_cast<UINT>(std::stoul(item));
      // Given a handler info to fill, OnCmdMsg only looks the handler up and does not run it. That
      // is why every command, the exit included, can be probed in one loop.
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      AFX_CMDHANDLERINFO update{nullptr, nullptr};
      // An item also counts as reached when it has just an update handler, so the second lookup is
      // made only if the first finds nothing.
      const bool handled = f->OnCmdMsg(id, CN_COMMAND, nullptr, &info) ||
                           f->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), nullptr, &update);
      EXPECT_TRUE(handled) << id;
    }
}

TEST_F(VekconvTest, TheHelpMenusCarryTheirText) {
  ASSERT_TRUE(Start());
  // Positions count from 0 along the menu bar. The main menu has the popups 57100, 57107 and
  // 57112, which puts the last at 2; the document menu has 59112 before it, which moves it to 3.
  for (auto [menu, position] : {std::pair{Frame()->GetMainMenu(), 2u}, {Frame()->GetDocumentMenu(), 3u}}) {
    CString text;
    CMenu::FromHandle(menu)->GetMenuString(position, text, MF_BYPOSITION);
    EXPECT_STREQ(text.GetString(), vekconv::Text(57112).GetString());
  }
}

TEST_F(VekconvTest, OpenKeyActivatesAnOpenFileAndOpensAnyOtherAsAnEmptyWindow) {
  ASSERT_TRUE(Start());
  const std::string a = WriteFile("a.dxf", TwoPieceDxf());
  const std::string b = WriteFile("b.dxf", TwoPieceDxf());
  CMivoDoc* first = Import(a);
  ASSERT_NE(first, nullptr);
  // The answer must be queued before the command, which asks for the file name while it runs.
  FileDialogHook::PushAnswer(b.c_str());
  Command(ID_FILE_OPEN);
  ASSERT_EQ(Documents().size(), 2u);
  CMivoDoc* empty = Documents().back();
  EXPECT_STREQ(empty->GetPathName().GetString(), b.c_str());
  // The file holds two pieces, yet the pattern has no elements: the open key gives the window the
  // path and does not read the file, unlike Import above.
  EXPECT_EQ(empty->GetPattern().GetElementCount(), 0);
  FileDialogHook::PushAnswer(a.c_str());
  Command(ID_FILE_OPEN);
  // The second file's window was opened last, so choosing the first path again has to bring the
  // other window to the front, and the count stays at 2.
  EXPECT_EQ(Documents().size(), 2u);
  EXPECT_EQ(Frame()->MDIGetActive(), FrameOf(first));
}

TEST_F(VekconvTest, AFileOnTheCommandLineOpensAnEmptyTitledWindow) {
  const std::string a = WriteFile("a.dxf", TwoPieceDxf());
  ASSERT_TRUE(Start({a}));
  // An assertion and not an expectation, because the lines below index the first document.
  ASSERT_EQ(Documents().size(), 1u);
  EXPECT_STREQ(Documents()[0]->GetPathName().GetString(), a.c_str());
  EXPECT_EQ(Documents()[0]->GetPattern().GetElementCount(), 0);
}

}  // namespace

namespace {

// The English program shows English: every item of its two menus, every caption and
// control text of its dialogs and the shared ones as it looks them up, and every text
// of its own table and the shared one.
TEST_F(VekconvTest, EveryMenuDialogAndTableTextIsEnglish) {
  // The program has to be running, since the two menus walked are those of its live frame.
  ASSERT_TRUE(Start());
  int walked = 0;
  const std::vector<std::string> found =
      english_texts::WalkProgram({Frame()->GetMainMenu(), Frame()->GetDocumentMenu()},
                                 AfxGetResourceFolder().GetString(), m_folder.Path(), "vekconvstr.edt", &walked);
  // A walk that reached no text would also find nothing wrong, so the count must be above zero for
  // the empty list to mean anything.
  EXPECT_GT(walked, 0);
  // Comparing with an empty list, and not just asking for emptiness, prints the offending texts
  // when the test fails.
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
