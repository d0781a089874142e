// The internal engine on the published shirts and trousers instances (scaled to a
// 150 cm fabric): every laid piece only translated, inside the fabric and clear of the
// others by the collision test and by Clipper (0.05 deep at most), and each bed drawn
// as the engine draws it, through the marker painter, to pictures/nesting_internal_*.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/GeomKernel.h"
#include "devices/MarkerDrawing.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/CollisionTest.h"
#include "nesting/NestRun.h"
#include "nesting/tests/EsicupNesting.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

namespace {

// Nests one named instance, draws the bed while nesting, and then checks the result piece by piece
// and pair by pair. The painter is mapped and the fabric outlined before NestInstance runs,
// because the pieces are drawn through the same painter during that call. The picture is written
// ahead of the geometric checks, so a failed layout can still be looked at. Each piece is then
// compared with its outline from before the run, tested against the bed by the engine's own
// collision test, and measured against the other laid pieces.
class InstanceRun : public testing::TestWithParam<const char*> {};

TEST_P(InstanceRun, LaysSoundlyAndIsDrawn) {
  const std::string name = GetParam();
  bool published = false;
  NestedInstance n = LoadInstance(InstanceLayout(name, &published));
  ASSERT_TRUE(n.bed);
  if (!published) std::printf("%s: no published instance beside the repository; pieces of our own\n", name.c_str());

  constexpr int kWidth = 1800, kHeight = 700;
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kWidth, kHeight};
  // Leaves a margin of 5 around the 150 wide fabric and shows its length up to 380.
  const WorldRect w{-5, -5, 380, 155};
  painter.SetMapping(0, &d, &w);
  const Outline fabric = n.bed->Fabric();
  painter.SetColourMode(1);
  painter.m_currentColour = int32_t(RGB(150, 150, 150));
  painter.m_penWidth = 1;
  // The cast reads the points as consecutive x, y floats, while the count passed is in points, not
  // floats.
  painter.DrawPolyline(reinterpret_cast<const float*>(fabric.data()), int16_t(fabric.size()));
  PieceDrawParams draw;
  draw.painter = &painter;
  NestInstance(n, &draw);
  std::printf("%s: %d of %zu laid, used length %.2f, utilization %.1f %%\n", name.c_str(), n.laid, n.pieces.size(),
              n.usedLength, 100.0 * n.utilization);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / ("nesting_internal_" + name + ".png")).string()));

  EXPECT_EQ(static_cast<int>(n.pieces.size()), n.laid) << "every piece is laid on a fabric this long";
  CPlacedPieceList onBed;
  std::vector<Outline> laid;
  // The comma puts both actions under the one condition, so the list and the outlines hold the
  // same pieces in the same order.
  for (CPlacedPiece* p : n.pieces)
    if (p->GetBedNumber() == 1) onBed.Append(p), laid.push_back(nesting::EngineOutline(*p));
  for (size_t i = 0; i < n.pieces.size(); ++i) {
    CPlacedPiece* p = n.pieces[i];
    const Outline now = nesting::EngineOutline(*p);
    SCOPED_TRACE(testing::Message() << name << " piece " << i);
    // An outline with negative orientation is reversed to give it the winding of the engine's
    // outline. Without that, the comparison point by point would pair the wrong corners.
    const Outline then = [&] {
      Outline o = n.before[i];
      float area = 0;
      int orientation = 0;
      CalcPolygonArea(o.data(), static_cast<int>(o.size()), &area, &orientation);
      if (orientation < 0) std::reverse(o.begin(), o.end());
      return o;
    }();
    ASSERT_EQ(then.size(), now.size());
    // The shift is taken from the first point alone, and the other points must follow it within
    // 0.01. A turned or mirrored piece would fail there.
    const float dx = now[0].x - then[0].x, dy = now[0].y - then[0].y;
    for (size_t k = 0; k < now.size(); ++k) {
      EXPECT_NEAR(then[k].x + dx, now[k].x, 0.01f);
      EXPECT_NEAR(then[k].y + dy, now[k].y, 0.01f);
    }
    if (p->GetBedNumber() != 1) {
      EXPECT_EQ(0, dx);
      EXPECT_EQ(0, dy) << "a piece not laid stays where it waited";
      continue;
    }
    float box[4];
    BoxOf(now, box);
    // The bed list contains the piece under test, which would otherwise collide with itself.
    Selection self{p};
    EXPECT_EQ(nesting::kCollisionFree,
              nesting::TestPieceCollision(0, onBed, now.data(), static_cast<int>(now.size()), box, fabric.data(),
                                          static_cast<int>(fabric.size()), &self, nullptr));
  }
  // Starting j after i takes each pair once and never sets a piece against itself.
  for (size_t i = 0; i < laid.size(); ++i)
    for (size_t j = i + 1; j < laid.size(); ++j) EXPECT_FALSE(OverlapDeeperThan(laid[i], laid[j], 0.05)) << i << " " << j;
}

// Each name selects the layout to load and also ends up in the picture's file name.
INSTANTIATE_TEST_SUITE_P(Published, InstanceRun, testing::Values("shirts", "trousers"));

}  // namespace
