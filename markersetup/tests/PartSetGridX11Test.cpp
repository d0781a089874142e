// The piece set-up grid and its options dialog as real windows under a private Xvfb:
// a count typed into a cell with the keyboard and Enter is stored, and the pictures
// are left under the build folder (dialogs/pictures/part_set_grid_x11.png,
// part_set_options.png; one X session per process).
#include <gtest/gtest.h>

#include <string>

#include "data/samples/SampleMarker.h"
#include "markersetup/PartSetOptionDlg.h"
#include "markersetup/tests/PartSetGridKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/TempProgramFolder.h"

namespace {

using namespace gridtest;
using namespace uitest;

TEST(PartSetGridX11Test, ACountTypedIntoACellWithEnterIsStored) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  X11Session server("1024x768x24");
  // Without a ready X server the test ends here as passed with nothing checked, before any of the
  // globals reset at the end have been touched.
  if (!server.Ready()) return;
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  std::ifstream in(std::string(VK_PEXA_RESOURCES) + "/../vekstr.edt", std::ios::binary);
  // The buffer is declared at test scope, so it is still alive when the table is parsed again with
  // null and 0 at the end.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  g_unitSetting.SetUnit(kUnitCM);
  {
    CPartSetOptionDlg dlg;
    ASSERT_TRUE(dlg.Create(CPartSetOptionDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    // The dialog is modeless, so it paints only while messages are pumped; the picture needs this
    // wait.
    PumpFor(300);
    EXPECT_EQ(IsDlgButtonChecked(dlg.m_hWnd, CPartSetOptionDlg::kFirstBox), BST_CHECKED);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("part_set_options").c_str()));
    dlg.DestroyWindow();
  }
  std::string error;
  ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", *GetMarkerFile(), &error))
      << error;
  {
    GridHost host;
    const CSize size = GridSize(6, 4);
    ASSERT_TRUE(host.Open(size.cx, size.cy));
    host.grid.SetStyle(GetMarkerFile()->GetStyle(1));
    host.LayOut();
    host.Invalidate();
    PumpFor(300);
    const CRect body = host.grid.RegionRect(CPexaPartSetGrid::kBody);
    // Ten pixels in from the body's top left corner lands in the first cell, the one read back
    // below as counts[0][0]. The mouse tool takes screen coordinates, hence the conversion.
    CPoint at(body.left + 10, body.top + 10);
    host.grid.ClientToScreen(&at);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"));
    // The click arrives through the X server, not by a direct call, so the editor opens only once
    // messages are pumped.
    PumpFor(2000, [&] { return host.grid.IsEditing(); });
    ASSERT_TRUE(host.grid.IsEditing());
    // Selecting all first makes the 3 replace the cell's text; typed after an existing 1 it would
    // give 13.
    ASSERT_TRUE(RunTool(server.Name(), "key ctrl+a type 3"));
    ASSERT_TRUE(RunTool(server.Name(), "key Return"));
    const CStylePiece* first = host.grid.GetColumns().GetAt(0);
    ASSERT_NE(first, nullptr);
    // The record is looked up by piece index, so the first column's piece is translated through
    // its number.
    const int index = host.grid.PieceIndexOf(first->GetPieceNumber());
    // Enter is also handled while pumping, so the count is read only after editing has ended.
    PumpFor(2000, [&] { return !host.grid.IsEditing(); });
    EXPECT_FALSE(host.grid.IsEditing());
    EXPECT_EQ(host.grid.FindSizeRecord(index, 1)->counts[0][0], 3);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(host.m_hWnd, Shot("part_set_grid_x11").c_str()));
  }
  // The host window is already destroyed by the closing brace, so the grid is gone before the
  // marker holding its style is reset.
  GetMarkerFile()->Reset();
  FreeMarkerTextTable();
  g_textTable.Parse(nullptr, 0);
  AfxSetResourceFolder(nullptr);
}

}  // namespace
