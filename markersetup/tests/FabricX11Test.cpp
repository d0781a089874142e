// The fabric shape and grid dialog with its preview, and the fabric table over the
// sample marker, as real windows under a private Xvfb, leaving their pictures under
// the build folder (dialogs/pictures/fabric_grid.png, fabric_table.png).
#include <gtest/gtest.h>

#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "markersetup/FabricGridDlg.h"
#include "markersetup/FabricTableDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

TEST(FabricX11Test, TheGridDialogWithItsPreviewAndTheFabricTable) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  g_unitSetting.SetUnit(kUnitCM);
  {
    // A parallelogram of 60 degrees with both families: cells 2.5 and 3 along the
    // length, 1, 1 and 2 across it.
    CFabricGridDlg dlg;
    FabricGridValues& v = dlg.m_values;
    v.width = 150.0f;
    v.length = 1000.0f;
    v.shape = 1;
    v.skewAngle = 60.0f;
    v.angle1 = 0;
    v.angle2 = 90;
    v.cells1 = {2.5f, 3.0f};
    v.cells2 = {1.0f, 1.0f, 2.0f};
    ASSERT_TRUE(dlg.Create(CFabricGridDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    EXPECT_FALSE(FabricPreviewLines(dlg.GetPreview().GetValues()).empty());
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("fabric_grid").c_str()));
    dlg.DestroyWindow();
  }
  {
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->LinkPieces();
    CFabricTableDlg dlg;
    ASSERT_TRUE(dlg.Create(CFabricTableDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("fabric_table").c_str()));
    dlg.DestroyWindow();
    GetMarkerFile()->Reset();
  }
  FreeMarkerTextTable();
  AfxSetResourceFolder(nullptr);
}

}  // namespace
