// The piece set-up grid of a sample style as the user sees it, as a PNG under the
// build folder (pictures/part_set_grid.png): the pieces' pictures turned by their
// angles, two sizes and two columns marked, the shrinkage rows with the shrink box
// and the side-gap rows with two marked gaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/samples/SampleMarker.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markersetup/tests/PartSetGridKit.h"
#include "platform/ui/Picture.h"
#include "testkit/TempProgramFolder.h"

namespace {

using namespace gridtest;
using Grid = CPexaPartSetGrid;

TEST_F(PartSetGridTest, ASampleStyleIsPaintedWithTurnedPicturesMarksAndTheOptionalRows) {
  std::string error;
  ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", *GetMarkerFile(), &error))
      << error;
  // The style with the most pieces.
  CMarkerStyle* sample = nullptr;
  for (int i = 0; i < GetMarkerFile()->GetStyleCount(); ++i) {
    CMarkerStyle* s = GetMarkerFile()->GetStyle(i);
    if (sample == nullptr || s->GetPieceCount() > sample->GetPieceCount()) sample = s;
  }
  ASSERT_NE(sample, nullptr);
  // Shrinkage and side gaps on the first pieces of every size, one piece turned back.
  for (int i = 0; i < sample->GetPieceCount(); ++i) {
    CStylePiece* p = sample->GetPiece(i);
    if (p->GetPieceNumber() > 2) continue;
    const float length = 2.5f, width = 1.0f;
    p->SetLayerShrinkage(1, 1, &length, &width);
    const float gaps[4] = {0.5f, 0.5f, 1.0f, 0.0f};
    p->SetLayerRegionBox(1, gaps);
    p->SetLayerAngle(1, p->GetPieceNumber() == 2 ? 30.0f : 90.0f);
  }
  host = std::make_unique<GridHost>();
  const CSize size = GridSize(6, 4);
  ASSERT_TRUE(host->Open(size.cx, size.cy));
  Grid().SetShrinkFlag(1);
  host->shrinkBox.SetCheck(BST_CHECKED);
  Grid().SetStyle(sample);
  Grid().SetPictureMode(1);
  host->LayOut();
  ASSERT_GE(Grid().GetColumns().GetCount(), 2);
  Press(SizeNamePoint(0), MK_CONTROL);
  Press(SizeNamePoint(2), MK_CONTROL);
  Press(HeaderPoint(0), MK_CONTROL);
  if (Grid().GetColumns().GetCount() >= 3) Press(HeaderPoint(2), MK_CONTROL);
  const CRect gaps = Grid().RegionRect(Grid::kGapRows);
  const int body = Grid().RegionRect(Grid::kBody).left, hc = Grid().GetHalfColumn(), rh = Grid().GetRowHeightPixels();
  Press(CPoint(body - 2 * hc + 5, gaps.top + 5));       // 811
  Press(CPoint(body - hc + 5, gaps.top + rh + 5));      // 510
  host->Invalidate();
  host->UpdateWindow();
  host->grid.UpdateWindow();
  host->shrinkBox.UpdateWindow();  // moved over the grid by its painting
  // The marks are red; the turned pictures stay inside their headers.
  const CRect header = Grid().RegionRect(Grid::kColumnHeaders);
  EXPECT_EQ(GetWindowPixel(host->grid.GetSafeHwnd(), header.left, header.top + 20), Grid::kMarkLight);
  EXPECT_EQ(GetWindowPixel(host->grid.GetSafeHwnd(), header.left + 2 * hc, header.top + 20),
            ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_TRUE(host->shrinkBox.IsWindowVisible());
  const std::filesystem::path dir = std::filesystem::current_path() / "pictures";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(WriteWindowPng(host->GetSafeHwnd(), (dir / "part_set_grid.png").string().c_str()));
}

}  // namespace
