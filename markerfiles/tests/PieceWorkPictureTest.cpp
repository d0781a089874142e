// A piece built from its set-up with four different side gaps and a V and a slot notch
// cut, its left piece and its mirrored right piece side by side, drawn through the
// device painter to pictures/piece_gaps_notches.png: the true outlines black, the gap
// outlines red. The test checks what the picture shows: the gap outline stands off the
// true one by each side's gap, both are cut at both notches, and the right piece is
// the left one mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

namespace {

void Draw(CDevicePainter& painter, const CPointArray& a, COLORREF colour) {
  painter.m_currentColour = int32_t(colour);
  painter.DrawPolyline(reinterpret_cast<const float*>(a.GetData()), int16_t(a.GetSize()));
}

}  // namespace

TEST(PieceWorkPicture, GapsNotchesAndTheMirroredRightPiece) {
  // A front panel: a sloped shoulder, a straight hem with a V notch and a side seam
  // with a slot notch.
  const std::vector<FPoint> panel = {{0, 0}, {30, 0}, {30, 40}, {20, 48}, {6, 48}, {0, 40}, {0, 0}};
  CMarkerFile file;
  file.CreateLayers(50, 150, 1000);
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  style->SetSizeNames({CString("M")});
  const int32_t one = 1, normal = 0;
  style->SetLayerSets(1, &one, 1, &normal);
  style->SetNotchCut(1);
  CStylePiece* piece = style->NewPiece();
  CPieceKey key;
  key.Set(1, 1, 1, 1);
  piece->SetKey(key);
  AddOutlineLines(*piece, panel);
  piece->AddShape(NotchShape({3, {15, 0}, {0, -1}, 1.5f, 1.0f}));
  piece->AddShape(NotchShape({4, {30, 20}, {1, 0}, 1.5f, 0.8f}));
  piece->SetLayerUsed(1, 1);
  piece->SetLayerQuantity(1, 1, 1);  // one right, one left
  const float gaps[4] = {1.0f, 2.0f, 3.0f, 4.0f};  // top, bottom, left, right
  piece->SetLayerRegionBox(1, gaps);
  ASSERT_EQ(markerfiles::AddStyleToMarker(file, style), 0);
  CMarkerLayer& layer = *file.GetLayer(0);
  ASSERT_EQ(layer.GetPieceCount(), 2);
  CPlacedPiece& left = *layer.GetPieces().GetAt(0);
  CPlacedPiece& right = *layer.GetPieces().GetAt(1);
  ASSERT_EQ(right.GetSide(), 2);

  // The gap outline stands off by each side's gap.
  float t[4], g[4];
  left.Outline2().GetBounds(t);
  left.Outline().GetBounds(g);
  EXPECT_NEAR(g[0], t[0] - gaps[2], 1e-3);
  EXPECT_NEAR(g[1], t[1] - gaps[1], 1e-3);
  EXPECT_NEAR(g[2], t[2] + gaps[3], 1e-3);
  EXPECT_NEAR(g[3], t[3] + gaps[0], 1e-3);
  // Both outlines carry both cuts: 3 and 4 more points.
  EXPECT_EQ(left.Outline2().GetSize(), int(panel.size()) + 7);
  EXPECT_GE(left.Outline().GetSize(), int(panel.size()) + 7 - 1);
  // The right piece is the left one mirrored across the box's middle line.
  float rt[4];
  right.Outline2().GetBounds(rt);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(rt[k], t[k], 1e-3);
  for (int i = 0; i < left.Outline2().GetSize(); ++i) {
    const FPoint p = left.Outline2()[i];
    const FPoint q = right.Outline2()[right.Outline2().GetSize() - 1 - i];
    EXPECT_NEAR(q.x, p.x, 1e-3);
    EXPECT_NEAR(q.y, t[1] + t[3] - p.y, 1e-3);
  }

  CPieceTransformAction beside(45, 0);
  right.DoAction(&beside);
  constexpr int kWidth = 1000, kHeight = 640;
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kWidth, kHeight};
  const WorldRect w{-8, -6, 92, 58};
  painter.SetMapping(0, &d, &w);
  painter.SetColourMode(1);
  painter.m_penWidth = 2;
  for (const CPlacedPiece* p : {&left, &right}) {
    Draw(painter, p->Outline(), RGB(220, 30, 30));
    Draw(painter, p->Outline2(), RGB(0, 0, 0));
  }
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "piece_gaps_notches.png").string()));
}
