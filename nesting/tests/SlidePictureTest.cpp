// A bed with one pushed piece, drawn by the painter to pictures/nesting_slide.png: the
// placed pieces black, the fabric grey, the piece where the push starts light grey and
// where it stops blue, its leading chain red, the travel band green and the contact
// edge magenta. The test checks what the picture shows: the stop is the band's first
// contact and touches the edge drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "nesting/tests/NestingKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

using namespace nesting;

namespace {

TEST(SlidePicture, PushedPieceWithChainBandAndContact) {
  TestBed bed(60, 120);
  bed.Add(Box(70, 0, 95, 22));
  bed.Add({{60, 30}, {90, 26}, {100, 44}, {72, 52}, {60, 30}});  // meets the push
  bed.Add(Box(20, 45, 45, 60));
  // A notched piece pushed right and a little up.
  const Outline start = {{5, 24}, {25, 24}, {30, 32}, {25, 40}, {15, 36}, {5, 40}, {5, 24}};
  const FPoint from{15, 32}, to{25, 33};

  LineEquation line{};
  ASSERT_EQ(CalcLineEquation(from, to, &line), 0);
  std::vector<FPoint> chain(start.size());
  float hi = 0, lo = 0;
  const int n = GetLeadingChain(1, line, start.data(), int(start.size()), chain.data(), &hi, &lo);
  ASSERT_GT(n, 1);
  chain.resize(size_t(n));
  const Outline fabric = bed.Fabric();
  float fabricBox[4];
  BoxOf(fabric, fabricBox);
  CViewTransform view;
  FPoint band[4];
  float bandBox[4];
  BuildTravelBand(view, chain.front(), chain.back(), line, fabricBox, band, bandBox);
  std::vector<SlideObstacle> obstacles;
  const CPlacedPieceList& pieces = bed.Layer().GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i)
    obstacles.push_back({pieces.GetAt(i)->Outline().GetData(), pieces.GetAt(i)->Outline().GetSize(), false});
  float travel = kMaxTravel;
  FPoint edge[2] = {};
  ASSERT_EQ(DistanceToObstacles(line, chain.data(), n, obstacles.data(), int(obstacles.size()), band, &travel, edge),
            1);

  Outline stop = start;
  float box[4];
  BoxOf(stop, box);
  ASSERT_EQ(SlidePieceToContact(view, bed.Layer(), 1, 1, stop.data(), int(stop.size()), box, fabric.data(),
                                int(fabric.size()), from, to, nullptr, nullptr, false),
            kSlideMoved);
  // The slide stopped where the band met the contact edge, and is free there.
  FPoint reached{};
  MovePointAlongLine(from, line, travel, &reached);
  EXPECT_NEAR(stop[0].x - start[0].x, reached.x - from.x, 1e-3);
  EXPECT_NEAR(stop[0].y - start[0].y, reached.y - from.y, 1e-3);
  CPlacedPieceList onFabric;
  GetPiecesOnFabric(bed.Layer(), 1, &onFabric);
  EXPECT_EQ(TestPieceCollision(0, onFabric, stop.data(), int(stop.size()), box, fabric.data(), int(fabric.size()),
                               nullptr, nullptr),
            kCollisionFree);
  EXPECT_GT(travel, 10);

  constexpr int kWidth = 1300, kHeight = 700;
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kWidth, kHeight};
  const WorldRect w{-5, -5, 125, 65};
  painter.SetMapping(0, &d, &w);
  auto draw = [&](const std::vector<FPoint>& points, COLORREF colour, int width) {
    painter.SetColourMode(1);  // the colour is an RGB value
    painter.m_currentColour = int32_t(colour);
    painter.m_penWidth = int16_t(width);
    painter.DrawPolyline(reinterpret_cast<const float*>(points.data()), int16_t(points.size()));
  };
  draw(fabric, RGB(150, 150, 150), 1);
  draw({band[0], band[1]}, RGB(0, 170, 0), 1);
  draw({band[2], band[3]}, RGB(0, 170, 0), 1);
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPointArray& o = pieces.GetAt(i)->Outline();
    draw(std::vector<FPoint>(o.GetData(), o.GetData() + o.GetSize()), RGB(0, 0, 0), 2);
  }
  draw(start, RGB(190, 190, 190), 2);
  draw(chain, RGB(220, 0, 0), 4);
  draw(stop, RGB(30, 60, 230), 2);
  draw({edge[0], edge[1]}, RGB(230, 0, 230), 5);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "nesting_slide.png").string()));
}

}  // namespace
