// The sample marker's laid layer as cutting files: every piece inside the fabric is
// written once in TXT, GGT and ISO, and each file is read back by gcode-parser (the
// TXT and GGT files point for point against the job's cut paths); the program's own
// gathering cuts every notch at its place in every form, and the DXF export draws
// every notch line on its piece's outline (read by ezdxf).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/samples/SampleMarker.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "base/ElementKinds.h"
#include "devices/PlacedPiecePlot.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/CutterOutput.h"
#include "markerfiles/IsoCutFile.h"
#include "markerfiles/MarkerDxfExport.h"
#include "pattern/Shape.h"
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


namespace {

using cutfilekit::ReadPiece;

float Gap(const FPoint& p, const FPoint& a, const FPoint& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  const float t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The distance of `p` from the closed outline, and the outline's point nearest it.
float GapToOutline(const FPoint& p, const CPointArray& o, FPoint* foot = nullptr) {
  float best = 1e30f;
  for (int i = 0; i < o.GetSize(); ++i) {
    const FPoint a = o[i], b = o[(i + 1) % o.GetSize()];
    const float g = Gap(p, a, b);
    if (g >= best) continue;
    best = g;
    if (foot != nullptr) {
      const float dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
      const float t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0f, 1.0f) : 0.0f;
      *foot = {a.x + t * dx, a.y + t * dy};
    }
  }
  return best;
}

FPoint Centimetres(const std::array<long, 2>& q) { return {float(q[0]) / 100, float(q[1]) / 100}; }

// What a cutting file read back must show of the laid pieces (in the file's order):
// every cut path inside the used length and width; each piece's paths closing where
// they started (or, with `selvedgeOpen`, open only where both ends lie on a
// selvedge); every notch at its anchor: its anchor within `anchorGap` of the piece's
// outline and its inner end (the tip) among the piece's points in the file, within
// `onLine` of where the anchor puts it (the tip of the notch at the anchor, or of the
// notch moved with the anchor onto the outline). "ok" or what is wrong.
std::string CheckCutFile(const std::vector<ReadPiece>& read, const std::vector<const CPlacedPiece*>& order,
                         float usedLength, float width, bool selvedgeOpen, float onLine, float anchorGap) {
  if (read.size() != order.size()) return std::to_string(read.size()) + " pieces read";
  std::ostringstream bad;
  int notches = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const CPlacedPiece& piece = *order[k];
    const ReadPiece& paths = read[k];
    const std::string name = "piece N" + std::to_string(k + 1) + " (serial " + std::to_string(piece.GetSerialNumber()) + ")";
    if (paths.empty() || paths.front().points.empty() || paths.back().points.empty()) {
      bad << name << ": no path; ";
      continue;
    }
    for (const auto& path : paths)
      for (const auto& q : path.points)
        if (q[0] < -1 || q[1] < -1 || q[0] > usedLength * 100 + 1 || q[1] > width * 100 + 1)
          bad << name << ": (" << q[0] << ", " << q[1] << ") outside the lay; ";
    const FPoint first = Centimetres(paths.front().points.front()), last = Centimetres(paths.back().points.back());
    const bool closed = std::hypot(first.x - last.x, first.y - last.y) <= 0.015f;
    const auto onSelvedge = [&](const FPoint& p) { return std::abs(p.y) <= 0.015f || std::abs(p.y - width) <= 0.015f; };
    if (!closed && !(selvedgeOpen && onSelvedge(first) && onSelvedge(last)))
      bad << name << ": open from (" << first.x << ", " << first.y << ") to (" << last.x << ", " << last.y << "); ";
    for (int s = 0; s < piece.GetShapeCount(); ++s) {
      const CShape* shape = piece.GetShape(s);
      NotchReading notch;
      if (shape == nullptr || shape->GetType() != kGeomTwoArmMark || !ReadNotchShape(*shape, kNotchValidKind, &notch))
        continue;
      ++notches;
      FPoint foot;
      const float off = GapToOutline(notch.base, piece.Outline(), &foot);
      if (off > anchorGap) bad << name << ": a notch " << off << " from the outline; ";
      const FPoint moved{notch.tip.x + foot.x - notch.base.x, notch.tip.y + foot.y - notch.base.y};
      float nearest = 1e30f;
      for (const auto& path : paths)
        for (const auto& q : path.points) {
          const FPoint p = Centimetres(q);
          nearest = std::min({nearest, std::hypot(p.x - notch.tip.x, p.y - notch.tip.y),
                              std::hypot(p.x - moved.x, p.y - moved.y)});
        }
      if (nearest > onLine)
        bad << name << ": the notch at (" << notch.base.x << ", " << notch.base.y << ") is not in the file (nearest point "
            << nearest << " from its tip); ";
    }
  }
  if (notches == 0) bad << "no notch at all; ";
  return bad.str().empty() ? "ok" : bad.str();
}

}  // namespace

// The laid layer of the sample marker through the program's own gathering and
// writers with notches asked for, each file read back by gcode-parser: every form
// cuts every notch at its place, and every piece along a closed path in the lay.
TEST(SampleMarkerCut, EveryFormCutsEveryNotchAtItsPlace) {
  CMarkerFile marker;
  std::string error;
  ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", marker, &error)) << error;
  CMarkerLayer& layer = *marker.GetLayer(1);
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
  std::vector<const CPlacedPiece*> pieces;
  for (int i = 0; i < inside.GetCount(); ++i) pieces.push_back(inside.GetAt(i));
  ASSERT_GT(pieces.size(), 10u);
  const float usedLength = layer.Beds().GetUsedLength(), width = layer.GetWidth();
  const auto dir = std::filesystem::temp_directory_path() / ("vk_sample_notches_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The sample's cutting lines are polylines that the patterns made; the Bodice's
  // notch near its waist corner lies 0.082 beside its cutting line in each size, the
  // others within 0.03.
  constexpr float kOnLine = 0.05f, kAnchorGap = 0.09f;

  struct Case {
    const char* name;
    CutJobChoice choice;
  };
  const Case cases[] = {
      {"TXT, rebuilt outline", {kCutTxt, 0, 0, true}},
      {"TAC, own outline", {kCutTac, 1, 0, true}},
      {"GGT, notch shapes", {kCutGgt, 0, 0, true}},
      {"GGT, notch positions", {kCutGgt, 0, 1, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCutJob job;
    ASSERT_EQ(GatherCutJob(marker, layer, c.choice, job), int(pieces.size()));
    const std::string path = (dir / "sample.cut").string();
    std::vector<const CPlacedPiece*> order = pieces;
    if (c.choice.form == kCutGgt) {
      job.m_codes.SetGgtCodes();
      job.m_codes.m_headerCode = GgtMarkerLine("Samples.pxm", width, usedLength);
      ASSERT_EQ(job.WriteGgt(path.c_str(), usedLength, width, c.choice.notchMode == 1), 0);
      order.clear();
      for (int i : job.GgtOrder(usedLength, width)) order.push_back(pieces[size_t(i)]);
    } else {
      job.m_codes.SetTxtCodes();
      ASSERT_EQ(job.WriteTxt(path.c_str()), 0);
    }
    EXPECT_EQ(job.GetShortfall().Text(), "") << "every piece and notch reaches the file";
    std::vector<ReadPiece> read;
    ASSERT_TRUE(cutfilekit::DumpWithGcodeParser(path, &read, &error)) << error;
    EXPECT_EQ(CheckCutFile(read, order, usedLength, width, c.choice.form == kCutGgt, kOnLine, kAnchorGap), "ok");
  }

  // ISO: the layer's own writer, the pieces in its cut order.
  const std::string iso = (dir / "sample.iso").string();
  std::string message = "unset";
  ASSERT_EQ(WriteLayerIsoCutFile(layer, iso.c_str(), &message), 0);
  EXPECT_EQ(message, "") << "every piece and notch reaches the file";
  std::vector<const CPlacedPiece*> order;
  for (int i : IsoCutOrder(pieces, usedLength, width, {})) order.push_back(pieces[size_t(i)]);
  std::vector<ReadPiece> read;
  ASSERT_TRUE(cutfilekit::DumpWithGcodeParser(iso, &read, &error)) << error;
  EXPECT_EQ(CheckCutFile(read, order, usedLength, width, false, kOnLine, kAnchorGap), "ok");
  std::filesystem::remove_all(dir);
}

// The DXF export of the sample marker read by ezdxf: every notch line of every block
// starts on the block's piece outline.
TEST(SampleMarkerCut, DxfNotchLinesTouchTheirOutlines) {
  CMarkerFile marker;
  std::string error;
  ASSERT_TRUE(BuildSampleMarkerFromPatterns(std::string(DefaultProgramFolder()) + "/Data", marker, &error)) << error;
  PlotContentOptions options;
  options.seamNotches = options.netLine = options.netNotches = 1;
  const auto dir = std::filesystem::temp_directory_path() / ("vk_sample_dxf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "sample.dxf").string();
  CMarkerDxfExporter exporter;
  ASSERT_TRUE(exporter.Export(path.c_str(), marker, options, &error)) << error;
  int notches = 0;
  for (int l = 0; l < 2; ++l)
    for (int i = 0; i < marker.GetLayer(l)->GetPieceCount(); ++i) {
      const CPlacedPiece* p = marker.GetLayer(l)->GetPieces().GetAt(i);
      for (int s = 0; s < p->GetShapeCount(); ++s) notches += p->GetShape(s)->GetType() == kGeomTwoArmMark;
    }
  const std::string command = "timeout 120 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/dxf_notch_check.py '" + path + "' 1.0 2>&1";
  std::string read;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) read += buffer;
    ::pclose(pipe);
  }
  // Millimetres in the file: each line within 1 mm of its outline.
  EXPECT_EQ(read.substr(0, read.find(" MAX")), "NOTCHES " + std::to_string(notches) + " OFF 0") << read;
  std::filesystem::remove_all(dir);
}
