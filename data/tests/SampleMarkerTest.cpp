// The sample marker built from the sample patterns: its styles and sizes, the waiting
// layer and the laid layer, and its bytes through a write, a read and a write.
#include "data/samples/SampleMarker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiObject.h"
#include "testkit/TempProgramFolder.h"

namespace {

std::string Bytes(const CMarkerFile& file) {
  CFileStream out;
  EXPECT_TRUE(out.OpenMemory());
  EXPECT_EQ(file.Save(out), 0);
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

class SampleMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", marker, &error)) << error;
  }
  CMarkerFile marker;
};

TEST_F(SampleMarkerTest, OneStylePerPatternOfThreeSizes) {
  ASSERT_EQ(marker.GetStyleCount(), 3);
  const char* names[3] = {"Bodice", "Skirt", "Trouser"};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(names[s]);
    const CMarkerStyle* style = marker.GetStyle(s);
    EXPECT_STREQ(style->GetStyleName(), names[s]);
    ASSERT_EQ(style->GetSizeCount(), 3);
    CString size;
    style->GetSizeName(1, size);
    EXPECT_EQ(std::string(size.GetString()), "38");
    style->GetSizeName(3, size);
    EXPECT_EQ(std::string(size.GetString()), "42");
    EXPECT_GT(style->GetPieceCount(), 0);
    EXPECT_EQ(style->GetPieceCount() % 3, 0);  // each piece in the three sizes
  }
}

TEST_F(SampleMarkerTest, LayerOneWaitsBesideTheFabricAndLayerTwoIsLaidOnBedOne) {
  const CMarkerLayer& waiting = *marker.GetLayer(0);
  const CMarkerLayer& laid = *marker.GetLayer(1);
  EXPECT_EQ(waiting.GetWidth(), 150.0f);
  EXPECT_EQ(laid.GetWidth(), 150.0f);
  EXPECT_EQ(marker.GetFirstUsedLayerNumber(), 1);
  int stylePieces = 0;
  for (int s = 0; s < marker.GetStyleCount(); ++s) stylePieces += marker.GetStyle(s)->GetPieceCount();
  ASSERT_EQ(waiting.GetPieceCount(), stylePieces);
  ASSERT_EQ(laid.GetPieceCount(), stylePieces);

  for (int i = 0; i < waiting.GetPieceCount(); ++i) {
    const CPlacedPiece* p = waiting.GetPieces().GetAt(i);
    EXPECT_EQ(p->GetBedNumber(), 0);
    EXPECT_NE(p->GetStylePiece(), nullptr);
    EXPECT_FALSE(CLayerQueries(waiting).IsInBand(*p)) << "a waiting piece lies on the fabric";
  }
  for (int i = 0; i < laid.GetPieceCount(); ++i) {
    const CPlacedPiece* p = laid.GetPieces().GetAt(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(p->GetBedNumber(), 1);
    EXPECT_NE(p->GetStylePiece(), nullptr);
    const CBoundBox box = p->GetBoundingBox();
    EXPECT_GE(box.ymin, -0.01f);
    EXPECT_LE(box.ymax, 150.01f);
    EXPECT_GE(box.xmin, -0.01f);
    // Laid apart: no two boxes overlap by more than a rounding.
    for (int j = i + 1; j < laid.GetPieceCount(); ++j) {
      CBoundBox other = laid.GetPieces().GetAt(j)->GetBoundingBox();
      other.xmin += 0.01f;
      other.ymin += 0.01f;
      other.xmax -= 0.01f;
      other.ymax -= 0.01f;
      EXPECT_FALSE(box.Intersects(other)) << "pieces " << i << " and " << j << " overlap";
    }
  }
  EXPECT_GT(laid.Beds().GetBedLength(1), 0.0f);
  EXPECT_GT(laid.Beds().GetBedUtilization(1), 0.3f);
  EXPECT_EQ(waiting.Beds().GetBedLength(1), 0.0f);
}

// Every piece is laid by its cutting line (id list 2, the seam allowance's edge): its
// own outline, by which boxes, overlaps and the fabric's edges are measured, encloses
// its sewing line, and no two cutting lines of the laid layer overlap.
TEST_F(SampleMarkerTest, PiecesAreLaidByTheirCuttingLines) {
  const CMarkerLayer& laid = *marker.GetLayer(1);
  const auto area = [](const CPointArray& o) {
    float a = 0;
    int orientation = 0;
    CalcPolygonArea(o.GetData(), o.GetSize(), &a, &orientation);
    return std::abs(a);
  };
  for (int i = 0; i < laid.GetPieceCount(); ++i) {
    const CPlacedPiece* p = laid.GetPieces().GetAt(i);
    SCOPED_TRACE(i);
    ASSERT_GT(p->Outline2().GetSize(), 2);
    EXPECT_GT(area(p->Outline()), area(p->Outline2())) << "the cutting line encloses the sewing line";
    const CBoundBox box = p->GetBoundingBox();
    for (int k = 0; k < p->Outline2().GetSize(); ++k) {
      const FPoint q = p->Outline2()[k];
      // On the box at most, where a fold has no allowance.
      EXPECT_TRUE(q.x >= box.xmin - 0.01f && q.x <= box.xmax + 0.01f && q.y >= box.ymin - 0.01f &&
                  q.y <= box.ymax + 0.01f)
          << "sewing point " << k;
    }
  }
}

TEST_F(SampleMarkerTest, WriteReadWriteGivesTheSameBytes) {
  const std::string first = Bytes(marker);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(first.data(), first.size()));
  CMarkerFile read;
  read.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);  // a load fills the layers held
  ASSERT_EQ(read.Load(in), 0) << in.LastReadError().Describe();
  EXPECT_TRUE(Bytes(read) == first);
  // The build lays out the same marker it makes now.
  std::ifstream file(std::string(DefaultProgramFolder()) + "/Data/Samples.pxm", std::ios::binary);
  ASSERT_TRUE(file.good());
  const std::string built((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(built == first);
}

// A picture of both layers, pictures/sample_marker.png: above, layer 1 with its
// fabric (grey frame, 150 wide) and the pieces waiting beside it; below, layer 2 with
// the pieces laid on the fabric. The pieces are outlined in their style's colour:
// Bodice blue, Skirt green, Trouser red. The test checks the picture holds each
// colour and that no piece of layer 2 is drawn outside its fabric frame.
TEST_F(SampleMarkerTest, PictureOfBothLayers) {
  constexpr float kScale = 1.5f, kMargin = 10;
  const float length = 1000;
  const CMarkerLayer& waiting = *marker.GetLayer(0);
  float waitingTop = 150;
  for (int i = 0; i < waiting.GetPieceCount(); ++i) waitingTop = std::max(waitingTop, waiting.GetPieces().GetAt(i)->GetBoundingBox().ymax);
  const float band1 = waitingTop + 2 * kMargin, band2 = 150 + 2 * kMargin;
  auto device = std::make_shared<CRasterDevice>(int((length + 2 * kMargin) * kScale), int((band1 + band2) * kScale));
  CDC dc(device);
  // y up within each band; layer 1 above layer 2.
  auto at = [&](int layer, float x, float y) {
    const float top = layer == 0 ? band1 : band1 + band2;
    return CPoint(int((x + kMargin) * kScale), int((top - kMargin - y) * kScale));
  };
  const COLORREF colours[3] = {RGB(0, 0, 200), RGB(0, 150, 0), RGB(200, 0, 0)};
  for (int layerIndex = 0; layerIndex < 2; ++layerIndex) {
    const CMarkerLayer& layer = *marker.GetLayer(layerIndex);
    CPen grey(PS_SOLID, 1, RGB(160, 160, 160));
    CPen* old = dc.SelectObject(&grey);
    const CPoint frame[5] = {at(layerIndex, 0, 0), at(layerIndex, length, 0), at(layerIndex, length, 150),
                             at(layerIndex, 0, 150), at(layerIndex, 0, 0)};
    dc.Polyline(frame, 5);
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      const CPlacedPiece* p = layer.GetPieces().GetAt(i);
      std::vector<FPoint> outline(static_cast<size_t>(p->GetOutlineCount()) + 1);
      const int n = p->GetOutline(outline.data());
      std::vector<CPoint> points;
      for (int k = 0; k < n; ++k) points.push_back(at(layerIndex, outline[k].x, outline[k].y));
      CPen pen(PS_SOLID, 1, colours[(p->GetStyleNumber() - 1) % 3]);
      dc.SelectObject(&pen);
      dc.Polyline(points.data(), static_cast<int>(points.size()));
      dc.SelectObject(&grey);
    }
    dc.SelectObject(old);
  }
  int found[3] = {}, outside = 0;
  const CPoint inner0 = at(1, 0, 150), inner1 = at(1, length, 0);
  for (int y = 0; y < device->Height(); ++y)
    for (int x = 0; x < device->Width(); ++x) {
      const COLORREF c = device->PixelAt(x, y);
      for (int k = 0; k < 3; ++k)
        if (c == colours[k]) {
          ++found[k];
          if (y >= int(band1 * kScale) && (x < inner0.x - 1 || x > inner1.x + 1 || y < inner0.y - 1 || y > inner1.y + 1)) ++outside;
        }
    }
  for (int k = 0; k < 3; ++k) EXPECT_GT(found[k], 100) << "style " << k + 1;
  EXPECT_EQ(outside, 0);
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(device->WritePng("pictures/sample_marker.png"));
}

}  // namespace
