// A marker layer's placed pieces written as a plot file: checked byte for byte against
// the file kept under tests/data/, and read by hp2xx, an HPGL reader of its own, into
// pictures/plot_marker_layer.png. VK_UPDATE_GOLDEN=1 writes the file anew instead of
// comparing (then read it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "base/RecordLayout.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/tests/PlotMarker.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/tests/TempFolder.h"
#include "testkit/OutsideTool.h"

using namespace plottest;

namespace {

std::unique_ptr<CShape> OutlineLine(float x0, float y0, float x1, float y1) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x0, y0, x1, y1};
  const int16_t two = 2;
  s->SetGeometry(kGeomLine, p, &two);
  uint8_t rec[LinkRec::kSize39] = {};
  s->SetLink(kLinkOutline, rec);
  return s;
}

// A piece whose seam line is the polygon of `points` and which holds an internal line.
void AddSeamPiece(CPlacedPiece& piece, const std::vector<FPoint>& points, FPoint from, FPoint to) {
  CIntArray seam;
  for (size_t i = 0; i < points.size(); ++i) {
    const FPoint& a = points[i];
    const FPoint& b = points[(i + 1) % points.size()];
    piece.AddShape(OutlineLine(a.x, a.y, b.x, b.y));
    seam.Add(static_cast<int32_t>(i + 1));
  }
  piece.SetIdList(2, seam);
  auto line = std::make_unique<CShape>();
  const float p[4] = {from.x, from.y, to.x, to.y};
  const int16_t two = 2;
  line->SetGeometry(kGeomLine, p, &two);
  piece.AddShape(std::move(line));
}

}  // namespace

TEST(MarkerPlotFile, PlacedPiecesOfALayerMatchTheirFileAndReadInAnHpglReader) {
  // Three pieces on a fabric 60 wide: a rectangle, a triangle, and a piece against the
  // lower edge (region kind 2) whose seam line dips below the fabric and is cut there.
  PlotMarker m(60);
  AddSeamPiece(*m.Place(5, 5, 25, 35, 1), {{5, 5}, {25, 5}, {25, 35}, {5, 35}}, {8, 20}, {22, 20});
  AddSeamPiece(*m.Place(30, 10, 50, 40, 1), {{30, 10}, {50, 10}, {40, 40}}, {40, 15}, {40, 30});
  CPlacedPiece* edge = m.Place(55, 0.5f, 75, 20, 1);
  AddSeamPiece(*edge, {{55, -2}, {75, -2}, {75, 20}, {55, 20}}, {60, 10}, {70, 10});
  edge->SetRegionKind(2);
  m.Place(10, 70, 20, 80, 1);  // beyond the fabric width: never plotted

  PlotContentOptions options, copy;
  options.seamLine = 1;
  options.internalLines = 1;
  CopyPlotContentOptions(options, copy);
  CShapeGroupList groups;
  float extent[4];
  BuildPlacedPieceGroups(m.file, copy, m.layer, 0, 1.0f, extent, groups);
  ASSERT_EQ(groups.GetSize(), 3);

  std::vector<CShapeGroup*> pointers;
  for (int i = 0; i < groups.GetSize(); ++i) pointers.push_back(groups.GetAt(i));
  CPlotter plotter;
  plotter.m_name = "Plotter";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  w.m_options[2] = 1;  // lines of no outline: the internal lines
  TempFolder dir;
  const std::string path = dir / "marker_layer.plt";
  ASSERT_TRUE(w.WritePieces(pointers, {Page(extent[0], extent[1], extent[2], extent[3])}, plotter, path.c_str()));
  const std::string text = ReadFile(path);
  const std::string golden = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/marker_layer.plt";
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
  } else {
    EXPECT_EQ(text, ReadFile(golden));
  }

  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures/plot_marker_layer.png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  const std::string report = Hp2xx(path, png);
  SCOPED_TRACE(report);
  EXPECT_EQ(report.find("exit status"), std::string::npos);
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(png));
  // From the first piece's corner (5, 5) cm, the cut piece's edge at y 0 and x 75 and
  // the triangle's apex at y 40: 400 plotter units a centimetre from the page's corner.
  std::smatch found;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, found, range));
  const int expected[4] = {2000, 0, 30000, 16000};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stoi(found[k + 1]), expected[k], 1) << "extent value " << k;
}
