// The sample marker's laid layer as cutting files: every piece inside the fabric is
// written once in TXT, GGT and ISO, and each file is read back by gcode-parser (the
// TXT and GGT files point for point against the job's cut paths).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/samples/SampleMarker.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/IsoCutFile.h"
#include "markerfiles/tests/CutFileKit.h"
#include "testkit/TempProgramFolder.h"

using namespace markerfiles;

TEST(SampleMarkerCut, EveryInsidePieceIsWritten) {
  CMarkerFile marker;
  std::string error;
  ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", marker, &error)) << error;
  const CMarkerLayer& layer = *marker.GetLayer(1);  // the laid layer
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
  ASSERT_GT(inside.GetCount(), 10);
  std::vector<const CPlacedPiece*> pieces;
  CCutJob job;
  float usedLength = 0;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* p = inside.GetAt(i);
    pieces.push_back(p);
    std::vector<FPoint> outline(p->Outline().GetData(), p->Outline().GetData() + p->Outline().GetSize());
    auto cut = std::make_unique<CCutPiece>();
    EXPECT_EQ(cut->SetOutline(outline.data(), int(outline.size())), 0);
    float box[4];
    cut->GetBox(box);
    usedLength = std::max(usedLength, box[2]);
    job.AddPiece(std::move(cut));
  }
  const float width = layer.GetWidth();
  const auto dir = std::filesystem::temp_directory_path() / ("vk_sample_cut_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto expect = [&](const std::vector<int>& order) {
    std::vector<cutfilekit::UnitPiece> out;
    for (int i : order) {
      cutfilekit::UnitPiece paths;
      for (const auto& line : job.GetPieces()[size_t(i)]->GetPath()) paths.push_back(cutfilekit::Units(*line));
      out.push_back(paths);
    }
    return out;
  };

  job.m_codes.SetTxtCodes();
  const std::string txt = (dir / "sample.txt").string();
  ASSERT_EQ(job.WriteTxt(txt.c_str()), 0);
  std::vector<int> inOrder;
  for (int i = 0; i < inside.GetCount(); ++i) inOrder.push_back(i);
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(txt, expect(inOrder)), "ok");

  job.m_codes.SetGgtCodes();
  job.m_codes.m_headerCode = GgtMarkerLine("Samples.pxm", width, usedLength);
  const std::string ggt = (dir / "sample.ggt").string();
  ASSERT_EQ(job.WriteGgt(ggt.c_str(), usedLength, width, false), 0);
  const std::vector<int> order = job.GgtOrder(usedLength, width);
  EXPECT_EQ(int(order.size()), inside.GetCount()) << "every piece in one strip";
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(ggt, expect(order)), "ok");

  const std::string iso = (dir / "sample.iso").string();
  std::string message = "unset";
  ASSERT_EQ(WriteIsoCutFile(pieces, usedLength, width, {}, nullptr, iso.c_str(), &message), 0);
  EXPECT_EQ(message, "") << "no piece left uncut";
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(iso, inside.GetCount()), "ok");
  std::filesystem::remove_all(dir);
}
