// The cut list and the move-point information over the sample bodice as real windows
// under a private Xvfb, leaving their pictures under the build folder
// (dialogs/pictures/cut_list*.png, move_point_info.png, point_rule.png,
// rotation_point.png). The grading windows are pictured here because they too need
// a whole sample pattern behind them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/cutlist/CutListDlg.h"
#include "dialogs/tool/GradingPanels.h"
#include "dialogs/tool/MovePointInfoDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// Materials put into the bodice's piece attribute blocks of the size: every piece in
// shell fabric as a pair, the first also in lining and interfacing.
void GiveMaterials(CPatternData& data, int32_t size) {
  int n = 0;
  for (int32_t layer = 2; layer <= data.GetLayerCount(); ++layer) {
    CLayerPiece* piece = data.FindLayerPiece(size, layer);
    if (piece == nullptr) continue;
    for (int s = 0; s < piece->GetShapeCount(); ++s) {
      CPieceElement* shape = piece->GetShapeAt(s);
      if (shape->GetType() != kGeomPieceInfo) continue;
      auto* block = static_cast<uint8_t*>(shape->GetGeomDataPtr());
      const char* names[] = {"Shell fabric", "Lining", "Interfacing"};
      const int16_t counts[] = {-2, static_cast<int16_t>(n == 0 ? -3 : 0), static_cast<int16_t>(n == 0 ? 1 : 0)};
      RecSetI16(block, PieceRec::kItemCount, 3);
      for (size_t e = 0; e < 3; ++e) {
        std::memcpy(block + PieceRec::kItemNames + e * PieceRec::kNameRoom, names[e], std::strlen(names[e]));
        RecSetI16(block, PieceRec::kItemNumbers + e * 2, counts[e]);
      }
      ++n;
    }
  }
}

}  // namespace

TEST(CutListX11Test, TheCutListAndTheMovePointInformationOverTheSampleBodice) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);

  TestPattern bodice;
  CFileStream in;
  ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0));
  ASSERT_EQ(bodice.Read(in), 0);
  const int32_t size = bodice.GetPieceTable().GetCurrentPiece();
  // The cut list reads a size whose garment pieces lie on layers of their own (as
  // imports make them): the bodice's pieces in size 40 laid out so, from layer 2.
  TestPattern cut;
  const int32_t forty = cut.GetPieceTable().AddPiece("40");
  cut.GetPieceTable().SetCurrentPiece(forty);
  cut.GetPieceTable().RebuildShownList();
  int32_t number = 1;
  const CPieceTable& pieces = bodice.GetPieceTable();
  for (int k = 1; k <= pieces.GetMainPieceCount(); ++k) {
    const CLayerPiece* from = bodice.FindLayerPiece(pieces.GetMainPieceId(k), 1);
    ASSERT_NE(from, nullptr);
    for (int s = 0; s < from->GetShapeCount(); ++s) cut.Place(number++, forty, k + 1, *from->GetShapeAt(s));
  }
  GiveMaterials(cut, forty);

  {
    CCutListDlg dlg(&cut);
    ASSERT_TRUE(dlg.Create(CCutListDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    // The first line chosen: its piece in the preview.
    SendMessage(dlg.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 70));
    PumpFor(300);
    ASSERT_GE(dlg.m_list.ItemCount(), 2);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("cut_list").c_str()));
    SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(CCutListDlg::kShowNames, BN_CLICKED), 0);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("cut_list_names").c_str()));
    dlg.DestroyWindow();
  }
  {
    // A point of the back's outline picked, as the command leaves it.
    CIntArray points;
    bodice.GetPoints().GetPointEntries(size, 1, points);
    ASSERT_GT(points.GetSize(), 0);
    uint8_t pick[20] = {};
    RecSetI32(pick, 8, points.GetAt(points.GetSize() / 2));  // a point off the origin
    int32_t leading = 0;
    ASSERT_EQ(ReadWriteParFile(0, ToolRecordPath("14302").c_str(), &leading, 1, pick, 20, 1, nullptr, 0), 0);
    CMovePointInfoDlg dlg;
    dlg.m_info.Load(bodice, false);
    ASSERT_TRUE(dlg.Create(CMovePointInfoDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("move_point_info").c_str()));
    dlg.DestroyWindow();
  }
  {
    // The bodice's rules named as a grader would, the third chosen.
    CLabeledTable& rules = bodice.GetNamedRuleTable().GetTable();
    for (const char* name : {"Bust\n", "Waist\n", "Hip\n", "Back length\n", "Shoulder\n", "Armhole\n", "Neck\n",
                             "Sleeve\n", "Cuff\n", "Collar\n", "Hem\n", "Dart\n"}) {
      rules.AppendColumn(static_cast<int>(std::strlen(name)), name);
      rules.AppendColumn(1, "\n");
    }
    CPointRuleWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr));
    wnd.SetPattern(&bodice);
    wnd.ShowWindow(SW_SHOW);
    wnd.ChooseRow(2);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(wnd.m_hWnd, Shot("point_rule").c_str()));
    wnd.DestroyWindow();
    CAngleRotationWnd rotation;
    ASSERT_TRUE(rotation.Create(nullptr));
    rotation.ShowWindow(SW_SHOW);
    SendMessage(rotation.m_hWnd, WM_COMMAND, MAKEWPARAM(1694, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(rotation.m_hWnd, 1694)));
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(rotation.m_hWnd, Shot("rotation_point").c_str()));
    rotation.DestroyWindow();
  }
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
