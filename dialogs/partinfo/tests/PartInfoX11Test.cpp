// The part information dialogs as real windows under a private Xvfb, over the sample
// bodice: every size of each of its pieces measured as the grading engine measures
// them (the outline cut into four by a line across and a line down its middle),
// leaving their pictures under the build folder (dialogs/pictures/part_info*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/partinfo/PartInfoCommand.h"
#include "dialogs/partinfo/PartInfoDlg.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "dialogs/tool/OrderDlg.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceOutline.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"
#include "tools/grading/SplitInfo.h"

namespace {

using namespace uitest;

// The record of the pieces of layer 1 in every size whose piece name starts with
// `name`: outlines, four regions in reading order, shapes.
SplitRecord Measure(const CPatternData& data, const char* groupName, int first, int count) {
  SplitRecord record;
  record.name = groupName;
  const CPieceTable& table = data.GetPieceTable();
  for (int k = first; k <= table.GetPieceCount() && k < first + count; ++k) {
    const int32_t piece = table.GetPieceIdAt(k);
    const CLayerPiece* lp = data.FindLayerPiece(piece, 1);
    if (lp == nullptr) continue;
    auto group = std::make_shared<CShapeGroup>();
    if (lp->ToShapeGroup(*group) != 0) continue;
    CPointArray list2, list1;
    float areas[2] = {};
    if (BuildPieceOutlines(*group, &list2, &list1, 0, 1, areas) != 0) continue;
    const CPointArray& main = list1.GetSize() > 0 ? list1 : list2;
    PieceSplitRecord r;
    r.outline1Area = list1.GetSize() > 0 ? areas[1] : areas[0];
    r.outline2Area = list1.GetSize() > 0 ? areas[0] : 0;
    PointList outline;
    for (int i = 0; i < main.GetSize(); ++i) outline.push_back(main[i]);
    CBoundBox box;
    group->GetBoundingBox(box);
    const float mx = (box.xmin + box.xmax) / 2, my = (box.ymin + box.ymax) / 2;
    r.parts = SplitPolygonsByLines(outline, {{{mx, box.ymin - 5}, {mx, box.ymax + 5}},
                                             {{box.xmin - 5, my}, {box.xmax + 5, my}}});
    OrderPartsForReading(r.parts);
    for (const PointList& part : r.parts) r.partAreas.emplace_back(RingArea(part), 0.0f);
    CString name;
    table.GetPieceName(piece, name);
    r.pieceName = name.GetString();
    r.group = group;
    record.maxPartCount = std::max(record.maxPartCount, static_cast<int32_t>(r.parts.size()));
    record.totals[1] += r.outline2Area;
    record.totals[2] += r.outline1Area;
    record.pieces.push_back(std::move(r));
  }
  return record;
}

}  // namespace

TEST(PartInfoX11Test, TheDialogsOverTheSampleBodice) {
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
  const int sizes = bodice.GetPieceTable().GetPieceCount();
  const SplitRecord front = Measure(bodice, "Bodice", 1, sizes);
  ASSERT_FALSE(front.pieces.empty());

  // The part information dialog: the group's factors typed, calculated, the third
  // size in the preview.
  CPartInfoDlg dlg;
  GroupFromSplitRecord(front, dlg.m_group);
  dlg.m_group.m_factor = 1;
  for (size_t j = 0; j < dlg.m_group.m_factors.size(); ++j) dlg.m_group.m_factors[j] = 0.25f * float(j + 1);
  dlg.m_group.m_remark = "sample";
  ASSERT_TRUE(dlg.Create(CPartInfoDlg::IDD));
  dlg.ShowWindow(SW_SHOW);
  dlg.OnCalculate();
  PumpFor(200);
  ClickAt(dlg.Table().m_hWnd, 240, 96 + 2 * 48 + 10);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("part_info").c_str()));
  // The remark in edit.
  ASSERT_TRUE(dlg.Table().BeginCellEdit(CPartInfoTable::kEditGroupRemark));
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("part_info_edit").c_str()));

  // The sheet dialog over two groups: the one above and the sizes again with other
  // factors; the second shown.
  CPartInfoSheet sheet;
  sheet.m_name = "Spring";
  sheet.m_factor = 1.1f;
  sheet.m_secondText = "Bodice";
  sheet.m_remark = "two groups";
  KeepPartInfoGroup(dlg.m_group, false, sheet, nullptr);
  dlg.DestroyWindow();
  CPartInfoGroup second;
  GroupFromSplitRecord(Measure(bodice, "Bodice 2", 1, sizes), second);
  second.m_factor = 2;
  std::fill(second.m_factors.begin(), second.m_factors.end(), 0.5f);
  KeepPartInfoGroup(second, false, sheet, nullptr);
  CPartInfoSheetDlg sheetDlg;
  sheetDlg.m_sheet = &sheet;
  ASSERT_TRUE(sheetDlg.Create(CPartInfoSheetDlg::IDD));
  sheetDlg.ShowWindow(SW_SHOW);
  sheetDlg.OnNext();
  sheetDlg.OnCalculate();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(sheetDlg.m_hWnd, Shot("part_info_sheet").c_str()));
  sheetDlg.DestroyWindow();

  // The order dialog over the sizes' names.
  std::vector<CString> names;
  for (const PieceSplitRecord& r : front.pieces) names.push_back(r.pieceName.c_str());
  COrderDlg order;
  for (const CString& name : names) order.m_names.Add(name);
  ASSERT_TRUE(order.Create(COrderDlg::IDD));
  order.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(order.m_hWnd, Shot("part_info_order").c_str()));
  order.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
