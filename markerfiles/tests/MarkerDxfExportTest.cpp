// The DXF export of marker pieces: block names and label texts, the arc rules, the
// option words, and the file read back by ezdxf and by our own DXF reader.
#include "markerfiles/MarkerDxfExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/tests/PieceShapes.h"
#include "devices/tests/PlotMarker.h"
#include "exchange/DxfImport.h"
#include "exchange/DxfOutput.h"
#include "exchange/tests/DxfImportTestKit.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"

using namespace markerfiles;

namespace {

// Runs the export in memory only; the text is copied into a string because the output object ends
// with this function.
std::string Export(const CMarkerFile& file, const PlotContentOptions& o) {
  CMarkerDxfExporter exporter;
  CDxfOutput out;
  exporter.WriteMarker(file, o, out);
  return std::string(out.Text());
}

// The patterns passed in end with the line end after the layer, which keeps layer 1 from also
// matching layers 11 and 100.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Builds a two-arm mark record by byte offset: the kinds at 2 and 4, two points at 8 and 16, two
// direction vectors at 24 and 32. The points are fixed at (20, 11) and (30, 11) and do not follow
// the piece's x0.
std::vector<uint8_t> Notch(int16_t kindA, int16_t kindB) {
  std::vector<uint8_t> r(Mark37Rec::kSize, 0);
  RecSetI16(r.data(), 2, kindA);
  RecSetI16(r.data(), 4, kindB);
  RecSetF32(r.data(), 8, 20), RecSetF32(r.data(), 12, 11);
  RecSetF32(r.data(), 16, 30), RecSetF32(r.data(), 20, 11);
  RecSetF32(r.data(), 24, 0), RecSetF32(r.data(), 28, 1);
  RecSetF32(r.data(), 32, 0), RecSetF32(r.data(), 36, 1.5f);
  return r;
}

// A piece of style ST01 size M, set 2, side 1, with seam-line shapes, one notch, an
// internal cut line, a drawing arc and a hole.
CPlacedPiece* AddPiece(PlotMarker& m, float x0, int16_t kindA = 0, int16_t kindB = 3) {
  // The shapes are picked so that each lands on a layer of its own and can be counted separately:
  // seam lines on 1, the notch on 4, the flagged line on 11, the quarter arc on 8 and the small
  // circle as a point on 13.
  CPlacedPiece* p = m.Place(x0, 10, x0 + 40, 30, 1);
  p->SetSetNumber(2);
  AddSeamShapes(*p, {{x0 + 1, 11}, {x0 + 39, 11}, {x0 + 39, 29}, {x0 + 1, 29}});
  auto notch = std::make_unique<CShape>();
  const std::vector<uint8_t> r = Notch(kindA, kindB);
  const float at[2] = {x0 + 20, 11};
  EXPECT_EQ(notch->SetGeometry(kGeomTwoArmMark, at, r.data()), 0);
  p->AddShape(std::move(notch));
  auto cut = LinkedLine(x0 + 5, 15, x0 + 15, 15);
  // This flag makes the line an internal cut; it is exported on layer 11 instead of with the
  // drawing lines on layer 8.
  cut->SetFlag(0x8000);
  p->AddShape(std::move(cut));
  const float arc[5] = {x0 + 25, 20, 3, 0, 90};
  auto drawing = std::make_unique<CShape>();
  EXPECT_EQ(drawing->SetGeometry(kGeomArc, arc, nullptr), 0);
  p->AddShape(std::move(drawing));
  const float hole[5] = {x0 + 10, 25, 0.5f, 0, 360};
  auto drill = std::make_unique<CShape>();
  EXPECT_EQ(drill->SetGeometry(kGeomArc, hole, nullptr), 0);
  p->AddShape(std::move(drill));
  return p;
}

// Treats the options as a row of 16-bit words and sets the listed ones to 1; the others keep their
// default. The numbers are word indexes from 0 and are not checked against the size of the
// structure.
PlotContentOptions Words(std::initializer_list<int> on) {
  PlotContentOptions o;
  auto* w = reinterpret_cast<int16_t*>(&o);
  for (int k : on) w[k] = 1;
  return o;
}

// Error output is merged into the result, so a script that fails shows its message in the
// comparison. The path stands in single quotes and must not contain one itself. If the pipe cannot
// be opened the result is empty.
std::string RunPython(const std::string& script, const std::string& path) {
  const std::string command = "timeout 120 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/" + script +
                              " '" + path + "' 2>&1";
  std::string result;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result += buffer;
    ::pclose(pipe);
  }
  return result;
}

// A piece whose net outline (id list 1) is a square of four lines, the bottom one
// carrying a press line 0.5 inside; `brokenList` names a seam line in the list instead.
void AddPressLinePiece(PlotMarker& m, bool brokenList) {
  CPlacedPiece* p = m.Place(10, 10, 50, 30, 1);
  AddSeamShapes(*p, {{10, 10}, {50, 10}, {50, 30}, {10, 30}});  // shapes 1 to 4
  const float net[4][4] = {{11, 11, 49, 11}, {49, 11, 49, 29}, {49, 29, 11, 29}, {11, 29, 11, 11}};
  // Holds shape numbers counted from 1, not the packed ids set below: the seam lines are 1 to 4,
  // so the net lines become 5 to 8.
  CIntArray list;
  for (int i = 0; i < 4; ++i) {
    auto line = LinkedLine(net[i][0], net[i][1], net[i][2], net[i][3], kLinkAttach);
    line->m_id = PackElementId(10 + i, 1, 0);  // elements of a pattern have their own numbers
    if (i == 0) {
      // The flag together with the mark size asks for a press line at distance 0.5; only the
      // bottom net line gets them.
      line->SetFlag(0x200000);
      line->m_markSize = 0.5f;
    }
    p->AddShape(std::move(line));
    // With brokenList the list becomes 5, 6, 1, 8: the top net line is replaced by the bottom seam
    // line, so the list no longer runs round the net square.
    list.Add(brokenList && i == 2 ? 1 : 5 + i);
  }
  p->SetIdList(1, list);
}

std::unique_ptr<CShape> FillOfTwoLines() {
  std::vector<uint8_t> rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kItemCount, 2);
  const float items[2][4] = {{12, 12, 20, 12}, {12, 14, 20, 14}};
  // An item is four floats, x and y of both ends, so it takes 16 bytes: the second item's first y
  // is at kItems + 16 + 4. The count stored above has to agree with the items written here.
  for (size_t i = 0; i < 2; ++i)
    for (size_t k = 0; k < 4; ++k) RecSetF32(rec.data(), FillRec::kItems + 16 * i + 4 * k, items[i][k]);
  auto shape = std::make_unique<CShape>();
  const float at[2] = {12, 12};
  EXPECT_EQ(shape->SetGeometry(kGeomFill, at, rec.data()), 0);
  return shape;
}

}  // namespace

TEST(MarkerDxfExport, BlockNameAndLabel) {
  PlotMarker m(100);
  AddPiece(m, 10);
  EXPECT_EQ(CMarkerDxfExporter::PieceLabel(*m.layer->GetPieces().GetAt(0), m.file), "Front-2-L-X");
  const std::string dxf = Export(m.file, Words({}));
  // The block name is the piece label with the size, M, added after an underscore.
  EXPECT_NE(dxf.find("  2\r\nFront-2-L-X_M\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("  1\r\nPIECE NAME: Front-2-L-X\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("  1\r\nSIZE: M\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("  1\r\nSTYLE NAME: ST01\r\n"), std::string::npos);
  // Lines end in CR LF, so even an empty line gives "\n\r\n"; two line feeds in a row would mean
  // that a line was ended without its CR.
  EXPECT_EQ(dxf.find("\n\n"), std::string::npos);
  EXPECT_EQ(WithDxfExtension("m"), "m.dxf");
  EXPECT_EQ(WithDxfExtension("m.DXF"), "m.DXF");
  // Only a complete ".dxf" counts as the extension, in either letter case; ".dx" is kept as part
  // of the name and the extension is added behind it.
  EXPECT_EQ(WithDxfExtension("m.dx"), "m.dx.dxf");
}

TEST(MarkerDxfExport, EmptyMarker) {
  PlotMarker m(100);
  // Notch and internal-line words are switched on to show that they add nothing when there are no
  // pieces.
  const std::string dxf = Export(m.file, Words({1, 4, 5}));
  // The comparison covers the whole file: the empty BLOCKS section is still written, the two texts
  // appear with the style name left blank, and no INSERT follows. Coordinates carry four decimals,
  // height and rotation two.
  EXPECT_EQ(dxf,
            "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n"
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
            "  0\r\nTEXT\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n0.0000\r\n 40\r\n5.00\r\n 50\r\n0.00\r\n  1\r\nSTYLE "
            "NAME: \r\n  7\r\nSTANDARD\r\n"
            "  0\r\nTEXT\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n0.0000\r\n 40\r\n5.00\r\n 50\r\n0.00\r\n  1\r\nUNITS: "
            "METRIC\r\n  7\r\nSTANDARD\r\n"
            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(MarkerDxfExport, ArcRules) {
  struct Case {
    bool internal;
    float radius, start, end;
    size_t points;
  };
  // An outline arc gets trunc(radius * angle in radians) points, held between 3 and 45. An
  // internal arc gets a number of steps, at most 48, and one point more for its end: 48 gives 49
  // points, 12 gives 13.
  const Case cases[] = {
      {false, 1, 0, 90, 3},     // trunc(1.57) is below 3
      {false, 20, 0, 180, 45},  // trunc(62.8) is above 45
      {false, 2, 30, 30, 12},   // one angle: the full circle, trunc(12.57)
      {true, 10, 0, 90, 49},    // 105 steps cut to 48, then the end point
      {true, 1, 0, 90, 13},     // ceil(1.5708 / 0.1415) = 12 steps, then the end
  };
  for (const Case& c : cases) {
    const std::vector<FPoint> p = c.internal ? FlattenInternalArc(5, 5, c.radius, c.start, c.end)
                                             : FlattenOutlineArc(5, 5, c.radius, c.start, c.end);
    ASSERT_EQ(p.size(), c.points) << c.radius << " " << c.internal;
    const float e = c.end * 0.017453292f;
    // The factor turns degrees into radians. In the case with one angle the first and the last
    // point both have to lie at 30 degrees, so the circle is closed.
    EXPECT_NEAR(p.front().x, 5 + c.radius * std::cos(c.start * 0.017453292f), 1e-4);
    EXPECT_NEAR(p.back().x, 5 + c.radius * std::cos(e), 1e-3);
    EXPECT_NEAR(p.back().y, 5 + c.radius * std::sin(e), 1e-3);
  }
}

TEST(MarkerDxfExport, OptionWordsChooseTheLines) {
  struct Case {
    const char* name;
    std::initializer_list<int> words;
    int16_t kindA, kindB;
    size_t notchLines, internalCut, drawing, points;
  };
  // Word 1 brings in variant B and words 2 and 3 together both variants, while word 2 alone draws
  // no notch line. Word 5 switches the internal cut, the drawing arc and the hole point at once.
  // Kinds 0 and 5 draw nothing whichever notch words are set.
  const Case cases[] = {
      {"variant B kind 3 with word 1 alone", {1}, 3, 3, 1, 0, 0, 0},
      {"words 2 and 3 add variant A", {2, 3}, 3, 3, 2, 0, 0, 0},
      {"no notch word", {2, 5}, 3, 3, 0, 1, 1, 1},
      {"invalid kinds", {1, 2, 3}, 0, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotMarker m(100);
    AddPiece(m, 10, c.kindA, c.kindB);
    const std::string dxf = Export(m.file, Words(c.words));
    // "LINE" is also the tail of "POLYLINE", so this count is right only as long as no polyline is
    // written on layer 4.
    EXPECT_EQ(Count(dxf, "LINE\r\n  8\r\n4\r\n"), c.notchLines);
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n11\r\n"), c.internalCut);
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n8\r\n"), c.drawing);
    EXPECT_EQ(Count(dxf, "POINT\r\n  8\r\n13\r\n"), c.points);
    // The seam lines and the single polyline on layer 100 do not depend on the words; they are
    // expected in each case.
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n1\r\n"), 4u) << "the four seam lines";
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n100\r\n"), 1u);
  }
  // Variant B's line runs along its whole direction vector.
  PlotMarker m(100);
  // The default kinds are 0 for A and 3 for B, so variant B is the only one that can draw here.
  AddPiece(m, 10);
  const std::string dxf = Export(m.file, Words({1}));
  // The file is in tenths of the marker's unit: the line starts at (30, 11), written 300 and 110,
  // and B's vector (0, 1.5) takes it to y 12.5, written 125.
  EXPECT_NE(dxf.find("LINE\r\n  8\r\n4\r\n 10\r\n300.0000\r\n 20\r\n110.0000\r\n 11\r\n300.0000\r\n 21\r\n125.0000\r\n"),
            std::string::npos);
}

TEST(MarkerDxfExport, PressLinesFollowTheNetOutline) {
  struct Case {
    const char* name;
    std::initializer_list<int> words;
    bool brokenList;
    size_t drawing;
  };
  // Words 23 and 30 are both needed. The marked net line is then written twice, once among the
  // four on layer 14 and once on layer 8 beside its press line. A foreign line in the list
  // suppresses both layer 8 lines but leaves layer 14 as it was.
  const Case cases[] = {
      {"dimension group and press lines on", {23, 30}, false, 2},  // the net line and its press line
      {"press lines without their group", {30}, false, 0},
      {"group on, press lines off", {23}, false, 0},
      {"a seam line in the net list", {23, 30}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotMarker m(100);
    AddPressLinePiece(m, c.brokenList);
    const std::string dxf = Export(m.file, Words(c.words));
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n8\r\n"), c.drawing);
    EXPECT_EQ(Count(dxf, "POLYLINE\r\n  8\r\n14\r\n"), 4u) << "the net lines themselves";
  }
  // The press line lies 0.5 from the bottom net line (y 11), on one side, and
  // between its ends; x 10 in the file.
  PlotMarker m(100);
  AddPressLinePiece(m, false);
  // DXF text alternates a group code line with a value line. The loop keeps the previous line in
  // last, so that a value can be recognised by the code before it.
  std::istringstream lines(Export(m.file, Words({23, 30})));
  std::string line, last;
  bool inDrawing = false;
  std::set<std::string> ys;
  float xmin = 1e9f, xmax = -1e9f;
  int polyline = 0;
  while (std::getline(lines, line)) {
    // getline splits at the line feed and leaves the CR, which has to go before the exact
    // comparisons below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Two steps: the code 8 straight after POLYLINE announces the layer, and the following line is
    // its value, which decides whether the coordinates up to SEQEND are collected.
    if (last == "POLYLINE" && line == "  8") polyline = 1;
    else if (polyline == 1) inDrawing = line == "8", polyline = 0;
    if (line == "SEQEND") inDrawing = false;
    if (inDrawing && last == " 20") ys.insert(line);
    if (inDrawing && last == " 10") xmin = std::min(xmin, std::stof(line)), xmax = std::max(xmax, std::stof(line));
    last = line;
  }
  ys.erase("110.0000");  // the net line itself
  // One value left means that both ends of the press line have the same y, so it runs parallel to
  // the net line. It also proves that coordinates were read at all, which the two x limits below
  // rely on.
  ASSERT_EQ(ys.size(), 1u);
  // 11 plus or minus 0.5 is 11.5 or 10.5, in file units 115 or 105; the test leaves open on which
  // side the press line lies.
  EXPECT_TRUE(*ys.begin() == "115.0000" || *ys.begin() == "105.0000") << *ys.begin();
  EXPECT_GE(xmin, 110.0f);
  EXPECT_LE(xmax, 490.0f);
}

TEST(MarkerDxfExport, FillsAndPointMarksBecomeDrawingLines) {
  PlotMarker m(100);
  CPlacedPiece* p = m.Place(10, 10, 50, 30, 1);
  AddSeamShapes(*p, {{10, 10}, {50, 10}, {50, 30}, {10, 30}});
  p->AddShape(FillOfTwoLines());
  auto point = std::make_unique<CShape>();
  const float at[2] = {30, 20};
  const int16_t one = 1;
  ASSERT_EQ(point->SetGeometry(kGeomPoint, at, &one), 0);
  point->m_markKind = 11;  // a cross
  point->m_markSize = 2;
  p->AddShape(std::move(point));

  // Without word 5 neither the fill nor the point mark leaves a trace on layer 8.
  EXPECT_EQ(Count(Export(m.file, Words({})), "POLYLINE\r\n  8\r\n8\r\n"), 0u) << "internal lines off";
  const std::string dxf = Export(m.file, Words({5}));
  // The fill's two items as two-point lines.
  EXPECT_NE(dxf.find("VERTEX\r\n  8\r\n8\r\n 10\r\n120.0000\r\n 20\r\n120.0000\r\n  0\r\nVERTEX\r\n  8\r\n8\r\n"
                     " 10\r\n200.0000\r\n 20\r\n120.0000\r\n  0\r\nSEQEND"),
            std::string::npos);
  EXPECT_NE(dxf.find(" 20\r\n140.0000\r\n  0\r\nVERTEX\r\n  8\r\n8\r\n 10\r\n200.0000\r\n 20\r\n140.0000\r\n"),
            std::string::npos);
  // The cross's strokes: more drawing lines than the fill's, all within the mark round (300, 200).
  const size_t drawing = Count(dxf, "POLYLINE\r\n  8\r\n8\r\n");
  // The fill accounts for two polylines, so anything above that comes from the point mark.
  EXPECT_GT(drawing, 2u);
  std::istringstream lines(dxf);
  std::string line, code, last;
  int near = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (last == " 10" && code == "VERTEX8") {
      const float x = std::stof(line);
      // The mark stands at x 30, which is 300 in the file, while the fill's ends are at 120 and
      // 200; the window from 250 to 350 therefore leaves the fill out.
      if (x > 250 && x < 350) ++near;
    }
    // A vertex counts only after its layer has been read: the name sets the state to VERTEX, and
    // the value after code 8 turns it into VERTEX8 or clears it.
    if (line == "VERTEX") code = "VERTEX";
    else if (code == "VERTEX" && last == "  8") code = line == "8" ? "VERTEX8" : "";
    last = line;
  }
  // Two strokes with two ends each make at least four vertices.
  EXPECT_GE(near, 4) << "the cross's vertices round the point";

  // With a press-line piece beside it, the file reads in ezdxf.
  AddPressLinePiece(m, false);
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vk_marker_dxf_marks_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "marks.dxf").string();
  CMarkerDxfExporter exporter;
  ASSERT_TRUE(exporter.Export(path.c_str(), m.file, Words({5, 23, 30})));
  // The first block: the fill's two lines and the cross's two strokes on layer 8; the
  // second: its net lines on 14, the bottom one and its press line on 8.
  EXPECT_EQ(RunPython("dxf_export_check.py", path),
            "AUDIT 0\nBLOCK Front-1-L-X_M LINE 7=1 POLYLINE 1=4 POLYLINE 100=1 POLYLINE 8=4 TEXT 1=3\n"
            "BLOCK Front-1-L-X_M#2 LINE 7=1 POLYLINE 1=4 POLYLINE 100=1 POLYLINE 14=4 POLYLINE 8=2 TEXT 1=3\n"
            "TEXT STYLE NAME: ST01\nTEXT UNITS: METRIC\nINSERT Front-1-L-X_M\nINSERT Front-1-L-X_M#2\n");
  std::filesystem::remove_all(dir);
}

TEST(MarkerDxfExport, ReadByEzdxfAndByOurReader) {
  PlotMarker m(100);
  AddPiece(m, 10);
  AddPiece(m, 60);  // the same piece, set, side and size: a second block name
  // Set 3 changes the label to Front-3-L-X, so this block needs no "#2" as the second piece does.
  AddPiece(m, 110)->SetSetNumber(3);
  const auto dir = std::filesystem::temp_directory_path() / ("vk_marker_dxf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "m.dxf").string();
  CMarkerDxfExporter exporter;
  std::string error;
  ASSERT_TRUE(exporter.Export(path.c_str(), m.file, Words({1, 2, 3, 4, 5}), &error)) << error;
  // Builds the same marker a second time in memory; comparing it with the file covers both the
  // saving and the repeatability of the export.
  const std::string before = Export(m.file, Words({1, 2, 3, 4, 5}));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), before) << "the same marker gives the same bytes";

  const std::string read = RunPython("dxf_export_check.py", path);
  // Layer 4 has one line although all notch words are on, because variant A has kind 0 in these
  // pieces.
  const std::string counts =
      " LINE 4=1 LINE 7=1 POINT 13=1 POLYLINE 1=4 POLYLINE 100=1 POLYLINE 11=1 POLYLINE 8=1 TEXT 1=3\n";
  EXPECT_EQ(read, "AUDIT 0\nBLOCK Front-2-L-X_M" + counts + "BLOCK Front-2-L-X_M#2" + counts + "BLOCK Front-3-L-X_M" + counts +
                      "TEXT STYLE NAME: ST01\nTEXT UNITS: METRIC\nINSERT Front-2-L-X_M\nINSERT Front-2-L-X_M#2\nINSERT Front-3-L-X_M\n");

  MessageBoxHook::Reset();
  // The hook's setting is not tied to this test, so the echo is switched on again once the import
  // has been checked.
  MessageBoxHook::SetEcho(false);
  CPatternData pattern;
  CDxfImporter importer;
  EXPECT_TRUE(importer.ImportFile(path.c_str(), pattern));
  // Every block is a piece to the reader, one layer of the pattern each, of the one
  // size M: as many as the marker has.
  EXPECT_EQ(pattern.GetPieceTable().GetPieceCount(), 1);
  // A set keeps each layer once, so several elements on one layer count as one and the size is the
  // number of layers in use.
  std::set<int32_t> layers;
  for (const ElementRow& row : PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece()))
    layers.insert(row.layer);
  EXPECT_EQ(layers.size(), size_t(m.layer->GetPieces().GetCount()));
  MessageBoxHook::SetEcho(true);

  // A save that cannot be made keeps what was there.
  const std::string taken = (dir / "taken.dxf").string();
  // A directory under the target name makes the save fail, and its still being there afterwards
  // shows that the export did not remove it.
  std::filesystem::create_directories(taken);
  EXPECT_FALSE(exporter.Export(taken.c_str(), m.file, Words({}), &error));
  EXPECT_EQ(error, "Can't open the file");
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  // Here the parent folder does not exist; the export has to report failure too.
  EXPECT_FALSE(exporter.Export((dir / "missing" / "m.dxf").string().c_str(), m.file, Words({}), &error));
  std::filesystem::remove_all(dir);
}
