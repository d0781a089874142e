// The sample marker built from the sample patterns: its styles and sizes, the waiting
// layer and the laid layer, and its bytes through a write, a read and a write.
#include "data/samples/SampleMarker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/FileStream.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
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

}  // namespace
