// The customise sheet of the marker through the frame: the right-button menu page
// on menu 128 less the output to file, its default menu, the moves at either end,
// adding a command twice, "$$14508.par" as the view then reads it, the multi-fabric
// output (out of the main menu) reached through the right-button menu, and a file
// that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "markerviews/PexaView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "shell/ContextPage.h"
#include "shell/CustomizeSheet.h"

namespace {

using namespace vk_pexa_test;

class PexaCustomizeTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    std::filesystem::remove(Path());
  }
  static std::string Path() { return std::string(g_folders.Path(CDataFolders::kPar)) + "/$$14508.par"; }
  // Runs command 21091; `step` drives the page and returns how the sheet ends; a
  // message box after it (a file not written) is answered and its text kept.
  void Run(const std::function<int(CContextPage&)>& step) {
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      auto* sheet = dynamic_cast<CCustomizeSheet*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(sheet->GetPageCount(), 1);
      auto* page = dynamic_cast<CContextPage*>(sheet->GetPage(0));
      ASSERT_NE(page, nullptr);
      ::SendMessage(dlg, WM_COMMAND, step(*page), 0);
    });
    script.Then([&](HWND box) {
      for (HWND c = ::GetWindow(box, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char text[300] = {};
        ::GetWindowText(c, text, sizeof text);
        message += text;
      }
      ::SendMessage(box, WM_COMMAND, IDOK, 0);
    });
    Frame()->SendMessage(WM_COMMAND, 21091, 0);
  }
  static CListBox& List(CContextPage& page, int id) {
    return *static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(page.m_hWnd, id)));
  }
  static void Press(CContextPage& page, int id) { uitest::Click(::GetDlgItem(page.m_hWnd, id)); }
  static std::vector<int32_t> Ids(const CContextPage& page) {
    std::vector<int32_t> out;
    for (const ContextMenuEntry& e : page.Entries()) out.push_back(e.id);
    return out;
  }
  std::string message;
};

const std::vector<int32_t> kDefaultIds = {21008, 21009, -1, 21020, 21015, 21016, 21017,
                                          21018, -1,    21006, 21007, -1, 21022, 21010};

TEST_F(PexaCustomizeTest, WithoutAFileTheDefaultMenuShowsAndOkWritesIt) {
  ASSERT_TRUE(pexa::HasCommandBody(21091));
  Run([](CContextPage& page) {
    EXPECT_EQ(Ids(page), kDefaultIds);
    EXPECT_EQ(List(page, CContextPage::kContext).GetCurSel(), 0);
    return IDOK;
  });
  EXPECT_TRUE(message.empty()) << message;
  const std::string bytes = m_folder.Read("Par/$$14508.par");
  EXPECT_EQ(bytes.size(), 3700u);
  CMenu menu;
  ASSERT_TRUE(View()->BuildContextMenu(&menu));
  EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 14);
  menu.DestroyMenu();
  // Read and written again, the same bytes.
  Run([](CContextPage&) { return IDOK; });
  EXPECT_EQ(m_folder.Read("Par/$$14508.par"), bytes);
}

TEST_F(PexaCustomizeTest, TheMenuOffersItsPopupsWithoutTheOutputToFile) {
  bool multiFabric = false;
  Run([&multiFabric](CContextPage& page) {
    CListBox& menus = List(page, CContextPage::kMenus);
    EXPECT_GT(menus.GetCount(), 3);
    for (int p = 0; p < menus.GetCount(); ++p) {
      menus.SetCurSel(p);
      page.OnMenuChange();
      CListBox& commands = List(page, CContextPage::kCommands);
      EXPECT_GT(commands.GetCount(), 0);
      if (commands.GetCount() == 0) continue;
      // Each popup's commands end with a separator entry.
      EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(commands.GetItemData(commands.GetCount() - 1))), -1);
      for (int i = 0; i < commands.GetCount(); ++i) {
        const auto id = static_cast<uint32_t>(commands.GetItemData(i));
        EXPECT_NE(id, 21087u);
        multiFabric = multiFabric || id == 21051u;
      }
    }
    return IDCANCEL;
  });
  EXPECT_TRUE(multiFabric) << "the multi-fabric output is not offered";
  EXPECT_FALSE(m_folder.Has("Par/$$14508.par"));  // Cancel writes nothing
}

// The multi-fabric output, which the frame takes out of its main menu, added to the
// right-button menu: a right click in the view offers it, and choosing it (the menu
// sends its id to the frame) opens the multi-fabric dialog over the current layer.
TEST_F(PexaCustomizeTest, TheMultiFabricOutputAddedToTheRightButtonMenuOpensItsDialog) {
  ASSERT_EQ(::GetMenuState(::GetMenu(Frame()->m_hWnd), 21051, MF_BYCOMMAND), static_cast<UINT>(-1));
  LaySampleMarker();
  Run([](CContextPage& page) {
    CListBox& menus = List(page, CContextPage::kMenus);
    for (int p = 0; p < menus.GetCount(); ++p) {
      menus.SetCurSel(p);
      page.OnMenuChange();
      CListBox& commands = List(page, CContextPage::kCommands);
      for (int i = 0; i < commands.GetCount(); ++i)
        if (static_cast<uint32_t>(commands.GetItemData(i)) == 21051u) {
          commands.SetCurSel(i);
          Press(page, CContextPage::kAdd);
          return IDOK;
        }
    }
    ADD_FAILURE() << "21051 is on no popup of the page";
    return IDCANCEL;
  });
  CMenu menu;
  ASSERT_TRUE(View()->BuildContextMenu(&menu));
  const int count = ::GetMenuItemCount(menu.GetSafeHmenu());
  ASSERT_EQ(count, 15);  // the default menu and the new entry
  const UINT chosen = ::GetMenuItemID(menu.GetSafeHmenu(), count - 1);
  EXPECT_EQ(chosen, 21051u);
  menu.DestroyMenu();

  UINT shown = 0;
  uitest::DialogScript script;
  script.Then([&shown](HWND dlg) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
    shown = dialog != nullptr ? dialog->m_nIDHelp : 0;
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  Frame()->SendMessage(WM_COMMAND, chosen, 0);
  EXPECT_EQ(shown, 623u);
}

// Every command of every popup, as the page lists it, fits whole into the command list
// and into the list of the menu being composed, beside a shown scroll bar.
TEST_F(PexaCustomizeTest, EveryCommandOfTheMenuFitsBothLists) {
  Run([](CContextPage& page) {
    CListBox& menus = List(page, CContextPage::kMenus);
    CListBox& commands = List(page, CContextPage::kCommands);
    CListBox& context = List(page, CContextPage::kContext);
    // The text's room: the list less its sunken frame, the text's margin and the
    // width of a scroll bar.
    const auto room = [](CListBox& list) {
      CRect c;
      list.GetClientRect(&c);
      return c.Width() - 2 * 2 - 2 - 16;
    };
    CClientDC dc(&commands);
    CFont* old = dc.SelectObject(commands.GetFont());
    int widest = 0;
    CString widestText;
    for (int p = 0; p < menus.GetCount(); ++p) {
      menus.SetCurSel(p);
      page.OnMenuChange();
      for (int i = 0; i < commands.GetCount(); ++i) {
        CString text;
        commands.GetText(i, text);
        const int cx = dc.GetTextExtent(text.GetString(), text.GetLength()).cx;
        if (cx > widest) widest = cx, widestText = text;
      }
    }
    dc.SelectObject(old);
    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, room(commands)) << widestText.GetString();
    EXPECT_LE(widest, room(context)) << widestText.GetString();
    return IDCANCEL;
  });
}

TEST_F(PexaCustomizeTest, MovesStopAtTheEndsAndDeletingTheLastSelectsTheFirst) {
  Run([](CContextPage& page) {
    CListBox& context = List(page, CContextPage::kContext);
    const int last = context.GetCount() - 1;
    context.SetCurSel(last);
    Press(page, CContextPage::kDown);
    EXPECT_EQ(context.GetCurSel(), last);
    EXPECT_EQ(Ids(page).back(), 21010);
    context.SetCurSel(0);
    Press(page, CContextPage::kUp);
    EXPECT_EQ(context.GetCurSel(), 0);
    EXPECT_EQ(Ids(page).front(), 21008);
    Press(page, CContextPage::kDown);  // undo goes one down
    EXPECT_EQ(Ids(page)[1], 21008);
    EXPECT_EQ(context.GetCurSel(), 1);
    context.SetCurSel(last);
    Press(page, CContextPage::kDelete);
    EXPECT_EQ(context.GetCurSel(), 0);
    EXPECT_EQ(context.GetCount(), last);
    return IDCANCEL;
  });
}

TEST_F(PexaCustomizeTest, ACommandAddedTwiceIsWrittenTwiceAndTheViewShowsIt) {
  int32_t added = 0;
  Run([&](CContextPage& page) {
    CListBox& commands = List(page, CContextPage::kCommands);
    commands.SetCurSel(0);
    added = static_cast<int32_t>(static_cast<uint32_t>(commands.GetItemData(0)));
    Press(page, CContextPage::kAdd);
    Press(page, CContextPage::kAdd);
    EXPECT_EQ(List(page, CContextPage::kContext).GetCurSel(), 15);
    return IDOK;
  });
  std::vector<ContextMenuEntry> entries;
  ASSERT_EQ(ReadContextMenuFile(Path().c_str(), &entries), 16);
  EXPECT_EQ(entries[14].id, added);
  EXPECT_EQ(entries[15].id, added);
  CMenu menu;
  ASSERT_TRUE(View()->BuildContextMenu(&menu));
  EXPECT_EQ(::GetMenuItemID(menu.GetSafeHmenu(), 15), static_cast<UINT>(added));
  menu.DestroyMenu();
}

TEST_F(PexaCustomizeTest, AFileThatCannotBeWrittenIsSaidAndThePageStillCloses) {
  std::filesystem::create_directories(Path());  // a folder in the file's place
  Run([](CContextPage&) { return IDOK; });
  EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
  std::filesystem::remove(Path());
}

}  // namespace
