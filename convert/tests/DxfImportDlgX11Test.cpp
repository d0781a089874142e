// The DXF import dialog as a window under a private Xvfb after a refresh of a file of
// three pieces, its labels from the import program's text table before the shared
// one; its picture is dialogs/pictures/import_dxf_dialog.png under the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "convert/DxfImportDlg.h"
#include "exchange/tests/DxfTestText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "convert/tests/ImportTexts.h"
#include "testkit/ScopedProgramFolder.h"

using namespace uitest;

TEST(DxfImportDlgX11Test, TheDialogWithItsPreview) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server("1024x768x24");
  if (!server.Ready()) return;
  g_textTable.Reload();
  MessageBoxHook::SetEcho(false);
  AfxSetTextSource(&ImportText);
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
  DxfText t;
  t.Section("ENTITIES").Insert("F", 0, 0, 0).Insert("B", 30, 0, 0).EndSection();
  t.Section("BLOCKS").Block("F");
  t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(10, 34).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  t.Line(7, 10, 5, 10, 25).Arc(8, 10, 18, 3, 0, 180).Point(13, 5, 5, {}).EndBlock();
  t.Block("B");
  t.Polyline(1, "1").Vertex(30, 0).Vertex(55, 0).Vertex(55, 28).Vertex(30, 28).Vertex(30, 0).SeqEnd();
  t.Line(7, 42, 5, 42, 23).EndBlock().EndSection();
  ASSERT_TRUE(folder.Write("in/coat.dxf", t.Eof()));
  {
    CDxfImportDlg d;
    d.m_fileName = (folder.Path() + "/in/coat.dxf").c_str();
    ASSERT_TRUE(d.Create(CDxfImportDlg::IDD));
    d.CheckDlgButton(CDxfImportDlg::kUnitMm, BST_UNCHECKED);
    d.CheckDlgButton(CDxfImportDlg::kUnitCm, BST_CHECKED);
    d.OnRefresh();
    d.ShowWindow(SW_SHOW);
    PumpFor(400);
    EXPECT_EQ(d.m_reader.GetPieceCount(), 2);
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot("import_dxf_dialog").c_str()));
    d.DestroyWindow();
  }
  AfxSetResourceFolder(nullptr);
}
