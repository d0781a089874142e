// The size table's text file dialog with its options button, the exchange options
// and a printed page of the table, as pictures (dialogs/pictures/size_text_*.png,
// size_print_page.png).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/size/SizeTablePrint.h"
#include "dialogs/size/SizeTextFileDlg.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

}  // namespace

// Opens the file dialog and then the options dialog without a modal loop and saves each window as
// a picture, then paints a small table straight onto a raster page. The text table, text source
// and resource folder are set first because the dialogs load their templates and texts after that.
// The checks cover creation, printing and the writing of the pictures; what a picture shows is
// left to whoever looks at it.
TEST(SizeTextX11Test, TheTextFileDialogItsOptionsAndAPrintedPage) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);

  CSizeTextFileDlg files(FALSE, nullptr, nullptr, 0, "Text File(*.txt)|*.txt||");
  files.m_mode = 1;
  ASSERT_TRUE(files.Create(kFileDialogTemplate));
  files.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_NE(GetDlgItem(files.m_hWnd, CSizeTextFileDlg::kOptionsButton), nullptr);
  EXPECT_TRUE(WriteWindowPng(files.m_hWnd, Shot("size_text_file").c_str()));
  files.DestroyWindow();

  CSizeInOutDlg options;
  options.m_mode = 1;
  ASSERT_TRUE(options.Create(CSizeInOutDlg::IDD));
  options.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(options.m_hWnd, Shot("size_text_options").c_str()));
  options.DestroyWindow();

  // A page of the printout, drawn on an image of an A4 page at 100 dots an inch.
  SizePrintTable t;
  t.sizes = {"S", "M", "L", "XL"};
  t.measures = {"chest/B", "waist", "hip/H"};
  // One row for each measure and one value for each size, so "chest/B" in "L" is "96". The empty
  // "waist" in "L" puts a blank cell on the page.
  t.values = {{"88", "92", "96", "100"}, {"70", "74", "", "82"}, {"94", "98", "102", "106"}};
  auto device = std::make_shared<CRasterDevice>(827, 1169, RGB(255, 255, 255), 100);
  CDC dc;
  dc.AttachDevice(device);
  LOGFONT lf{};
  // A negative height asks for the character height rather than the cell height: 24 pixels, about
  // 17 points at 100 dots an inch.
  lf.lfHeight = -24;
  std::strcpy(lf.lfFaceName, "SimSun");
  CFont font;
  font.CreateFontIndirect(&lf);
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  dc.SelectObject(&font);
  dc.SelectObject(&pen);
  ASSERT_TRUE(PrintSizeTablePages(dc, t));
  EXPECT_TRUE(device->WritePng(Shot("size_print_page")));
  // Both settings outlive the test body, so they are cleared for whatever runs next.
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
