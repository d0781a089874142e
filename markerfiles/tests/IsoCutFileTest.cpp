// The ISO cutting-table program: coordinates, piece blocks (matching points, holes,
// internal cut lines, outline paths with notch slits, cut start and reverse cuts), the
// cut order over bands and the file's save.
#include "markerfiles/IsoCutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/ElementKinds.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "devices/tests/PlotMarker.h"
#include "marker/MarkerLayer.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/tests/CutFileKit.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "pattern/Shape.h"

using namespace markerfiles;

namespace {

CIntArray Ids(std::initializer_list<int32_t> values) {
  CIntArray out;
  for (int32_t v : values) out.Add(v);
  return out;
}

// The rectangle (0, 0)-(10, 5) as lines with ids 1 to 4, id list 1 in that order.
std::unique_ptr<CPlacedPiece> Rectangle(bool clockwise = false) {
  auto piece = std::make_unique<CPlacedPiece>();
  std::vector<FPoint> o = {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
  if (clockwise) std::reverse(o.begin(), o.end());
  AddOutlineLines(*piece, o);
  for (int i = 0; i < 4; ++i) piece->GetShape(i)->m_id = i + 1;
  piece->SetIdList(1, Ids({1, 2, 3, 4}));
  return piece;
}

std::unique_ptr<CShape> Arc(float cx, float cy, float r, float start, float end) {
  auto shape = std::make_unique<CShape>();
  const float a[5] = {cx, cy, r, start, end};
  const int16_t one = 1;
  shape->SetGeometry(kGeomArc, a, &one);
  return shape;
}

// An internal full circle (a hole at (3, 3)) and an internal line from (9, 3) to (5, 3).
void AddHoleAndInternalLine(CPlacedPiece& piece) {
  auto hole = Arc(3, 3, 0.2f, 0, 360);
  hole->SetFlag(0x8000);
  piece.AddShape(std::move(hole));
  auto line = LineShape({9, 3}, {5, 3});
  line->SetFlag(0x8000);
  piece.AddShape(std::move(line));
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

std::string Block(const CPlacedPiece& piece, const IsoPieceCut& cut = {}, FPoint running = {0, 0}) {
  std::string out;
  EXPECT_EQ(WriteIsoPiece(piece, out, 1, &running, cut), 0);
  return out;
}

int CountPoints(const std::string& block) {
  int n = 0;
  std::istringstream in(block);
  for (std::string line; std::getline(in, line);) n += line[0] == 'X';
  return n;
}

}  // namespace

TEST(IsoCoordinate, Rounding) {
  EXPECT_EQ(FormatIsoCoordinate(12.345f, 0.004f), "X1235Y0*");
  EXPECT_EQ(FormatIsoCoordinate(-0.7f, 3.0f), "X-69Y300*");  // half up toward zero, not symmetric
}

TEST(IsoPiece, OutlineAndNotchSlits) {
  const std::string plain = Lines({"N1*", "M15*", "X0Y0*", "M14*", "X1000Y0*", "X1000Y500*", "X0Y500*", "X0Y0*", "M15*"});
  EXPECT_EQ(Block(*Rectangle()), plain);
  EXPECT_EQ(Block(*Rectangle(true)), plain) << "a clockwise outline is cut counter-clockwise";
  // Without outline ids: the stored outline, turned counter-clockwise and closed.
  CPlacedPiece stored;
  const FPoint clockwise[4] = {{0, 0}, {0, 5}, {10, 5}, {10, 0}};
  stored.SetOutline(4, clockwise);
  EXPECT_EQ(Block(stored), Lines({"N1*", "M15*", "X1000Y0*", "M14*", "X1000Y500*", "X0Y500*", "X0Y0*", "X1000Y0*", "M15*"}));

  struct Case {
    const char* name;
    FPoint base;
    std::string want;
  };
  const Case cases[] = {
      {"inside an edge", {5, 0},
       Lines({"N1*", "M15*", "X0Y0*", "M14*", "X500Y0*", "M19*", "X500Y50*", "M15*", "X500Y0*", "M14*", "X1000Y0*",
              "X1000Y500*", "X0Y500*", "X0Y0*", "M15*"})},
      {"on a vertex", {10, 0},
       Lines({"N1*", "M15*", "X0Y0*", "M14*", "X1000Y0*", "M19*", "X1000Y50*", "M15*", "X1000Y0*", "M14*",
              "X1000Y500*", "X0Y500*", "X0Y0*", "M15*"})},
  };
  for (const Case& c : cases) {
    auto piece = Rectangle();
    piece->AddShape(NotchShape({3, c.base, {0, 1}, 0.5f, 0.4f}));
    EXPECT_EQ(Block(*piece), c.want) << c.name;
  }
}

TEST(IsoPiece, MarksHolesAndInternalLines) {
  auto piece = Rectangle();
  CGridPoint main;
  main.SetPoint(8, 4), main.SetFlags(1, 0);
  piece->SetMainGridPoint(main);
  CGridPointList list;
  for (int16_t flag : {0, 1}) {
    auto g = std::make_unique<CGridPoint>();
    g->SetPoint(flag ? 2.0f : 6.0f, 1);
    g->SetFlags(0, flag);
    list.Add(std::move(g));
  }
  piece->SetGridPoints(list);
  AddHoleAndInternalLine(*piece);
  // Matching points nearest first from (0, 0): (2, 1) then (8, 4); the unflagged
  // (6, 1) is no matching point. The line is cut from its end nearer the hole.
  EXPECT_EQ(Block(*piece), Lines({"N1*", "M15*", "QX200Y100*", "M01*", "QX800Y400*", "M01*", "M15*", "X300Y300*M43*",
                                  "M15*", "X500Y300*", "M14*", "X900Y300*", "M15*", "M15*", "X1000Y500*", "M14*",
                                  "X0Y500*", "X0Y0*", "X1000Y0*", "X1000Y500*", "M15*"}))
      << "the outline starts at the beginning nearest the knife, (10, 5) after the line";
}

TEST(IsoPiece, CutStartAndReverseCuts) {
  struct Case {
    const char* name;
    IsoPieceCut cut;
    std::string paths;
  };
  const Case cases[] = {
      {"start at the first point of shape 2", {{}, 2}, "X1000Y0* M14* X1000Y500* X0Y500* X0Y0* X1000Y0* M15* "},
      {"start at the last point of shape 2", {{}, -2}, "X1000Y500* M14* X0Y500* X0Y0* X1000Y0* X1000Y500* M15* "},
      {"shape 3 cut backwards",
       {{3}, 0},
       "X0Y0* M14* X1000Y0* X1000Y500* M15* X0Y500* M14* X1000Y500* M15* X0Y500* M14* X0Y0* M15* "},
      {"shapes 4 and 1 backwards across the start",
       {{4, 1}, 0},
       "X0Y0* M14* X0Y500* M15* X1000Y0* M14* X0Y0* M15* X1000Y0* M14* X1000Y500* X0Y500* M15* "},
  };
  for (const Case& c : cases) {
    std::string block = Block(*Rectangle(), c.cut);
    std::string joined;
    std::istringstream in(block);
    int skip = 2;  // the number line and its M15*
    for (std::string line; std::getline(in, line);)
      if (skip-- <= 0) joined += line.substr(0, line.size() - 1) + " ";
    EXPECT_EQ(joined, c.paths) << c.name;
  }
}

TEST(IsoPiece, ArcsAndSkippedPieces) {
  // Arcs are cut in chords that lie at most 0.01 from them, the flattening of every
  // cutting file: n chords of at most 2 acos(1 - 0.01 / r) each.
  // A half disc of radius 20: 50 chords, 51 points, the closing line none new.
  CPlacedPiece half;
  half.AddShape(Arc(0, 0, 20, 0, 180));
  half.AddShape(LineShape({-20, 0}, {20, 0}));
  half.SetIdList(1, Ids({1, 2}));
  EXPECT_EQ(CountPoints(Block(half)), 52);
  // A quarter arc of radius 1: 6 chords, 7 points.
  CPlacedPiece quarter;
  quarter.AddShape(Arc(0, 0, 1, 0, 90));
  quarter.AddShape(LineShape({0, 1}, {0, 0}));
  quarter.AddShape(LineShape({0, 0}, {1, 0}));
  quarter.SetIdList(1, Ids({1, 2, 3}));
  EXPECT_EQ(CountPoints(Block(quarter)), 9);
  // A full circle is cut all round, not skipped.
  CPlacedPiece disc;
  disc.AddShape(Arc(0, 0, 20, 0, 360));
  disc.SetIdList(1, Ids({1}));
  EXPECT_EQ(CountPoints(Block(disc)), 101);

  std::string out;
  FPoint running{0, 0};
  CPlacedPiece none;
  EXPECT_EQ(WriteIsoPiece(none, out, 1, &running), 1) << "no outline ids and no stored outline";
  CPlacedPiece missing;
  missing.AddShape(LineShape({0, 0}, {1, 0}));
  missing.SetIdList(1, Ids({1, 2}));
  EXPECT_EQ(WriteIsoPiece(missing, out, 1, &running), 1) << "a missing outline shape";
  CPlacedPiece mark;
  mark.AddShape(NotchShape({3, {0, 0}, {0, 1}, 1, 1}));
  mark.SetIdList(1, Ids({1}));
  EXPECT_EQ(WriteIsoPiece(mark, out, 1, &running), 1) << "an outline shape without outline points";
  EXPECT_TRUE(out.empty()) << "a skipped piece writes nothing";
}

TEST(IsoOrder, FixedThenBands) {
  auto boxed = [](int32_t serial, float x0, float x1, float y0, float y1) {
    auto p = std::make_unique<CPlacedPiece>();
    const FPoint o[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    p->SetOutline(5, o);
    p->SetSerialNumber(serial);
    return p;
  };
  struct Case {
    const char* name;
    float usedLength;
    std::vector<std::array<float, 5>> pieces;  // serial, x0, x1, y0, y1
    std::vector<int32_t> cutOrder;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"second band downwards", 70, {{1, 40, 70, 10, 30}, {2, 35, 50, 70, 90}, {3, 0, 20, 0, 10}}, {}, {2, 1, 0}},
      {"fixed order first", 70, {{1, 0, 20, 0, 10}, {2, 0, 20, 20, 30}, {3, 40, 50, 0, 10}}, {3, 2}, {2, 1, 0}},
      {"a repeated serial keeps its first piece", 70, {{5, 0, 20, 40, 50}, {5, 0, 20, 0, 10}}, {5}, {0, 1}},
      {"beyond the bands: the last band", 29, {{1, 40, 50, 30, 40}, {2, 0, 10, 20, 30}}, {}, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CPlacedPiece>> owned;
    std::vector<const CPlacedPiece*> pieces;
    for (const auto& p : c.pieces) {
      owned.push_back(boxed(int32_t(p[0]), p[1], p[2], p[3], p[4]));
      pieces.push_back(owned.back().get());
    }
    EXPECT_EQ(IsoCutOrder(pieces, c.usedLength, 150, c.cutOrder), c.want) << c.name;
  }
}

TEST(IsoFile, WriteSkipAndFailure) {
  const auto dir = std::filesystem::temp_directory_path() / "vk_iso_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "cut.iso").string();
  std::string message;
  EXPECT_EQ(WriteIsoCutFile({}, 100, 150, {}, nullptr, path.c_str(), &message), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  auto good = Rectangle();
  good->SetSerialNumber(1);
  CPlacedPiece bad;
  bad.SetSerialNumber(7);
  const std::vector<const CPlacedPiece*> pieces = {&bad, good.get()};
  ASSERT_EQ(WriteIsoCutFile(pieces, 100, 150, {7}, nullptr, path.c_str(), &message), 0);
  EXPECT_EQ(message, "Pieces not cut, without a cutting line: serial 7") << "the piece that could not be cut is named";
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), Lines({"*M20*", "N1*", "M15*", "X0Y0*", "M14*", "X1000Y0*", "X1000Y500*", "X0Y500*", "X0Y0*",
                            "M15*", "M00*"}))
      << "the next piece takes the skipped one's number";
  std::filesystem::create_directories(dir / "taken");
  EXPECT_EQ(WriteIsoCutFile(pieces, 100, 150, {}, nullptr, (dir / "taken").string().c_str(), &message), 1);
  EXPECT_EQ(message, kCutFileError);
  std::filesystem::remove_all(dir);
}

TEST(IsoFile, ReadByGcodeParser) {
  auto piece = Rectangle();
  piece->SetSerialNumber(1);
  piece->AddShape(NotchShape({3, {5, 0}, {0, 1}, 0.5f, 0.4f}));
  CGridPoint main;
  main.SetPoint(8, 4), main.SetFlags(1, 1);
  piece->SetMainGridPoint(main);
  AddHoleAndInternalLine(*piece);
  auto plain = Rectangle();
  plain->SetSerialNumber(2);
  const auto dir = std::filesystem::temp_directory_path() / ("vk_iso_parser_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "cut.iso").string();
  ASSERT_EQ(WriteIsoCutFile({piece.get(), plain.get()}, 20, 150, {1, 2}, nullptr, path.c_str()), 0);
  // The knife goes to the matching point, the hole, cuts the line from its nearer end,
  // then the outline from the beginning nearest to it, the notch splitting the path;
  // the second piece starts where the first ended, at (10, 5).
  const std::vector<cutfilekit::UnitPiece> want = {
      {{{500, 300}, {900, 300}},
       {{1000, 500}, {0, 500}, {0, 0}, {500, 0}, {500, 50}},
       {{500, 0}, {1000, 0}, {1000, 500}}},
      {{{1000, 500}, {0, 500}, {0, 0}, {1000, 0}, {1000, 500}}},
  };
  EXPECT_EQ(cutfilekit::ReadWithGcodeParser(path, want), "ok");
  std::filesystem::remove_all(dir);
}

// The layer's file carries what the user set with the cutting-path tools: each
// piece's reverse-cut elements and cut start, and the layer's fixed cut order, the
// same bytes as the writer given them by hand; without them the file differs.
TEST(IsoFile, TheLayersFileTakesTheUsersCuttingMarks) {
  PlotMarker m(100);
  std::vector<CPlacedPiece*> laid;
  for (const float x0 : {0.0f, 20.0f}) {
    CPlacedPiece* p = m.Place(x0, 0, x0 + 10, 5, 1);
    const int first = p->GetShapeCount();
    AddOutlineLines(*p, {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 5}, {x0, 5}, {x0, 0}});
    CIntArray ids;
    for (int i = 0; i < 4; ++i) {
      p->GetShape(first + i)->m_id = 101 + i;
      ids.Add(first + i + 1);
    }
    p->SetIdList(1, ids);
    laid.push_back(p);
  }
  const auto dir = std::filesystem::temp_directory_path() / ("vk_iso_marks_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string plainPath = (dir / "plain.iso").string();
  ASSERT_EQ(WriteLayerIsoCutFile(*m.layer, plainPath.c_str()), 0);
  const std::string plain = read(plainPath);

  laid[0]->NumberList().Add(102);  // the right edge cut downwards
  laid[0]->SetSpare(-103);         // from the end of the top edge
  laid[1]->SetSpare(104);
  m.layer->GetNumberList().Add(laid[1]->GetSerialNumber());  // the second piece first
  const std::string markedPath = (dir / "marked.iso").string();
  std::string message = "unset";
  ASSERT_EQ(WriteLayerIsoCutFile(*m.layer, markedPath.c_str(), &message), 0);
  EXPECT_EQ(message, "");
  const std::string marked = read(markedPath);

  std::map<const CPlacedPiece*, IsoPieceCut> cuts;
  cuts[laid[0]] = {{102}, -103};
  cuts[laid[1]] = {{}, 104};
  const std::string byHandPath = (dir / "byhand.iso").string();
  ASSERT_EQ(WriteIsoCutFile({laid[0], laid[1]}, m.layer->Beds().GetUsedLength(), m.layer->GetWidth(),
                            {laid[1]->GetSerialNumber()},
                            [&](const CPlacedPiece& p) { return cuts[&p]; }, byHandPath.c_str()),
            0);
  EXPECT_EQ(marked, read(byHandPath));
  EXPECT_NE(marked, plain) << "the marks change the cut";
  // The second piece is cut first, from the start of its left edge at (20, 5).
  EXPECT_EQ(marked.find("N1*\r\nM15*\r\nX2000Y500*\r\nM14*"), marked.find("N1*")) << marked;
  std::filesystem::remove_all(dir);
}
