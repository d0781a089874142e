// The option sheets as real windows under a private Xvfb: each module's sheet with
// every page shown in turn and its picture left under the build folder
// (pictures/settings_*.png), and a switch clicked with xdotool reaching its word.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/settings/OptionPages.h"
#include "dialogs/settings/OptionSheet.h"
#include "draw/PlotFont.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "shell/AttrSheet.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// Opens each sheet modeless on a private X server, pumps messages by hand so that it paints, and
// saves a picture of every page through Shot. One attribute block, filter and unit setting serve
// all four sheets, so a word changed by one sheet's OK is what the next one shows. Real mouse
// clicks are made in the first and last sheets, and there OK is pressed to see the result reach
// the block or the unit setting; the two sheets between are only pictured and closed.
std::string Shot(const char* name) {
  return PicturePath("pictures", name);
}

TEST(SettingsX11Test, EverySheetAndPageOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("xdotool");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  // The window searches below look for titles taken from the text table, so it is loaded before a
  // sheet is built.
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);

  CSysAttrBlock block;
  CElementFilter filter(block);
  CUnitSetting units;
  units.SetUnit(kUnitCM);
  units.SetResolution(100);
  // Some switches on, a choice of each group and ten distinct colours.
  for (int w : {25, 27, 30, 36, 41, 44, 56, 700}) block.m_words[w] = 1;
  block.m_words[7] = 1;
  block.m_words[48] = 2;
  block.m_words[12] = 2;
  const float lengths[] = {1.2f, 0.5f, 8.0f, 1.0f};
  // Each float takes two words, so the lengths start at words 13, 15, 17 and 19.
  for (int i = 0; i < 4; ++i) block.SetValue(&lengths[i], static_cast<int16_t>(13 + 2 * i));
  for (int k = 1; k <= COptionShow::kColours; ++k) {
    // The factors keep ten colours distinct and in range: k = 1 gives (25, 235, 97) and k = 10
    // gives (250, 55, 202). An eleventh would push red to 275, past a byte.
    const uint32_t colour = RGB(25 * k, 255 - 20 * k, (k * 97) % 256);
    block.SetValue(&colour, COptionShow::ColourWord(k));
  }

  // ---- the pattern design sheet: display, piece and general pages
  {
    COptionSheet sheet("");
    sheet.SetTitle(AfxLoadText(18501).GetString());
    COptionShow show(block, filter);
    show.m_mode = COptionShow::kModePattern;
    COptionPart part(block, units);
    COptionGeneral general(block, units);
    sheet.AddPageWithTitle(&show, AfxLoadText(18502).GetString());
    sheet.AddPageWithTitle(&part, AfxLoadText(18503).GetString());
    sheet.AddPageWithTitle(&general, AfxLoadText(18512).GetString());
    // Create returns at once, unlike DoModal, so nothing is painted or handled until PumpFor runs.
    ASSERT_TRUE(sheet.Create());
    PumpFor(300);
    const CString title = AfxLoadText(18501);
    // With --sync the tool waits until a visible window has this title, so the click can't come
    // before the sheet is on the screen.
    ASSERT_TRUE(RunTool(server.Name(), std::string("search --sync --onlyvisible --name '") + title.GetString() + "'"));
    PumpFor(300);
    // A switch clicked on the screen: its word follows on OK.
    HWND box = GetDlgItem(show.m_hWnd, 2030);
    // Box 2030 is switch 1, whose pattern design word is 26. Words 25 and 27 were set above but 26
    // was not, so finding 1 there after OK shows that the click got through.
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(box), [&] { return show.IsDlgButtonChecked(2030) == BST_CHECKED; }));
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("settings_options_display.png").c_str()));
    static const char* const kShots[] = {"settings_options_piece.png", "settings_options_general.png"};
    // Page 0 has its picture already, hence the start at 1 and the i - 1 into kShots.
    for (int i = 1; i <= 2; ++i) {
      ASSERT_TRUE(sheet.SetActivePage(i));
      PumpFor(400);
      EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot(kShots[i - 1]).c_str()));
    }
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    PumpFor(200);
    EXPECT_EQ(block.m_words[26], 1);
    // OK may already have destroyed the window, so the handle is tested first.
    if (sheet.m_hWnd) sheet.DestroyWindow();
  }
  // ---- the grading sheet: display and grading pages
  {
    COptionSheet sheet("");
    sheet.SetTitle(AfxLoadText(18501).GetString());
    COptionShow show(block, filter);
    // The same block is shown through other words here: the mode selects which word stands behind
    // each switch.
    show.m_mode = COptionShow::kModeGrading;
    COptionGrading grading(block);
    sheet.AddPageWithTitle(&show, AfxLoadText(18502).GetString());
    sheet.AddPageWithTitle(&grading, AfxLoadText(38055).GetString());
    ASSERT_TRUE(sheet.Create());
    PumpFor(500);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("settings_grading_display.png").c_str()));
    ASSERT_TRUE(sheet.SetActivePage(1));
    PumpFor(400);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("settings_grading_options.png").c_str()));
    sheet.DestroyWindow();
  }
  // ---- the plot layout's sheet: one page
  {
    COptionSheet sheet("");
    sheet.SetTitle(AfxLoadText(50042).GetString());
    COptionShow show(block, filter);
    show.m_mode = COptionShow::kModeLayout;
    sheet.AddPageWithTitle(&show, AfxLoadText(18502).GetString());
    ASSERT_TRUE(sheet.Create());
    PumpFor(500);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("settings_layout_display.png").c_str()));
    sheet.DestroyWindow();
  }
  // ---- the system settings sheet, inches chosen with the mouse
  {
    // The file starts at centimetres, as units does, so inches at the end can only come from the
    // click and OK.
    ASSERT_TRUE(folder.Write("Attribute.ini", "[Unit]\nType=CM\nPrecision=100\n[Line]\nBackColor=1\n"));
    // The two faces differ so that a page mixing up the keys would fail the Serif check.
    for (const auto& [key, face] : {std::pair{"SysFont", "Sans"}, std::pair{"OutFont", "Serif"}}) {
      LOGFONT lf{};
      // A negative height asks for the character height, without the internal leading.
      lf.lfHeight = -13;
      std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
      uint8_t bytes[kLogFontBytes];
      StoreLogFont(lf, bytes);
      ASSERT_TRUE(WriteProfileStruct("Font", key, bytes, sizeof bytes, AttributeIniPath().GetString()));
    }
    CAttrSheet sheet("");
    CFontPage page(units, filter);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    PumpFor(300);
    const CString title = AfxLoadText(CAttrSheet::kTitle);
    ASSERT_TRUE(RunTool(server.Name(), std::string("search --sync --onlyvisible --name '") + title.GetString() + "'"));
    HWND inch = GetDlgItem(page.m_hWnd, CFontPage::kInch);
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(inch), [&] { return page.IsDlgButtonChecked(CFontPage::kInch) == BST_CHECKED; }));
    PumpFor(300);
    EXPECT_EQ(Text(page.m_hWnd, CFontPage::kOutFace), "Serif");
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("settings_system.png").c_str()));
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    PumpFor(200);
    EXPECT_EQ(units.GetUnit(), kUnitInch);
    if (sheet.m_hWnd) sheet.DestroyWindow();
  }
}

}  // namespace
