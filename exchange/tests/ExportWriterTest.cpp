// The AAMA and DXF writers: the files of the two-size pattern (byte for byte, and as
// ezdxf and LibreCAD read them), grade points, block names, the rule file and the
// failures that must answer false.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/GeomKernel.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"
#include "exchange/tests/ExportFixture.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "testkit/OutsideTool.h"

namespace {

// 2026-03-04 05:06 UTC: the clock of the files compared byte for byte.
constexpr time_t kMoment = 1772600760;

struct UtcClock {
  UtcClock() {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};

template <class Writer>
bool Export(Writer& w, const std::string& path, CPatternData* pattern) {
  static UtcClock utc;
  w.SetClock(kMoment);
  w.SetHostName("HOST");
  w.SetCurvePointDensity(3);
  return w.Write(path.c_str(), pattern);
}

// The pattern as aama.dxf, plain.dxf and tiip.dxf in `dir`.
bool ExportAllThree(const TempFolder& dir, CPatternData* pattern) {
  CAamaWriter aama;
  CDxfWriter plain;
  CTiipWriter tiip;
  return Export(aama, dir / "aama.dxf", pattern) && Export(plain, dir / "plain.dxf", pattern) &&
         Export(tiip, dir / "tiip.dxf", pattern);
}

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return in ? s.str() : "<missing>";
}

// Every line ends with CR LF.
bool AllLinesCrLf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return !text.empty() && text.back() == '\n';
}

std::vector<std::string> ValuesAfter(const std::string& text, const std::string& group) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line, previous;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (previous == group) out.push_back(line);
    previous = line;
  }
  return out;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What ezdxf reads of a file (read_export.py); "<skip>" when ezdxf is not installed.
std::string ReadWithEzdxf(const std::string& path) {
  const std::string cmd = "/usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/read_export.py '" + path + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "<skip>";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "<skip>";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<failed> " + out;
  return out;
}

struct EzdxfView {
  std::vector<std::string> blocks;
  std::map<std::string, std::vector<std::string>> entities;  // per block: "TYPE layer [n closed]"
  std::vector<std::string> inserts;                          // names
};

EzdxfView Parse(const std::string& out) {
  EzdxfView v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("BLOCK ", 0) == 0) {
      v.blocks.push_back(line.substr(6));
    } else if (line.rfind("E ", 0) == 0 && !v.blocks.empty()) {
      v.entities[v.blocks.back()].push_back(line.substr(2));
    } else if (line.rfind("INSERT ", 0) == 0) {
      std::istringstream w(line.substr(7));
      std::string name;
      w >> name;
      v.inserts.push_back(name);
    }
  }
  return v;
}

size_t Count(const std::vector<std::string>& list, const std::string& entry) {
  return size_t(std::count(list.begin(), list.end(), entry));
}

}  // namespace

TEST(AamaWriter, TwoSizePatternMatchesItsGoldenFiles) {
  TempFolder dir;
  ExportFixture f;
  CAamaWriter w;
  const std::string path = dir / "twosize.dxf";
  ASSERT_TRUE(Export(w, path, &f.pattern));
  const std::string dxf = dir.Read("twosize.dxf"), rul = dir.Read("twosize.rul");
  EXPECT_TRUE(AllLinesCrLf(dxf));
  EXPECT_TRUE(AllLinesCrLf(rul));
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/two_size_aama.dxf", std::ios::binary) << dxf;
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/two_size_aama.rul", std::ios::binary) << rul;
  }
  EXPECT_TRUE(dxf == Golden("two_size_aama.dxf"));
  EXPECT_TRUE(rul == Golden("two_size_aama.rul"));
}

TEST(DxfWriter, TwoSizePatternMatchesItsGoldenFile) {
  TempFolder dir;
  ExportFixture f;
  CDxfWriter w;
  ASSERT_TRUE(Export(w, dir / "twosize.dxf", &f.pattern));
  const std::string dxf = dir.Read("twosize.dxf");
  EXPECT_TRUE(AllLinesCrLf(dxf));
  EXPECT_FALSE(dir.Has("twosize.rul"));
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr)
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/two_size_plain.dxf", std::ios::binary) << dxf;
  EXPECT_TRUE(dxf == Golden("two_size_plain.dxf"));
}

TEST(TiipWriter, TwoSizePatternMatchesItsGoldenFile) {
  TempFolder dir;
  ExportFixture f;
  CTiipWriter w;
  ASSERT_TRUE(Export(w, dir / "twosize.dxf", &f.pattern));
  const std::string dxf = dir.Read("twosize.dxf");
  EXPECT_TRUE(AllLinesCrLf(dxf));
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr)
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/two_size_tiip.dxf", std::ios::binary) << dxf;
  EXPECT_TRUE(dxf == Golden("two_size_tiip.dxf"));
}

TEST(TiipWriter, PointNumbersRunThroughTheFile) {
  TempFolder dir;
  ExportFixture f;
  CTiipWriter w;
  ASSERT_TRUE(Export(w, dir / "numbers.dxf", &f.pattern));
  const std::string dxf = dir.Read("numbers.dxf");
  // Blocks are named by their position, size by size.
  const std::vector<std::string> names = ValuesAfter(dxf, "  2");
  EXPECT_EQ(names, (std::vector<std::string>{"HEADER", "TABLES", "STYLE", "STANDARD", "BLOCKS", "1", "2", "3", "4",
                                             "ENTITIES", "1", "2", "3", "4"}));
  // Every numbered comment takes the next number; a LINE shows one and uses two.
  int expected = 1;
  std::istringstream in(dxf);
  std::string line, previous, entity;
  while (std::getline(in, line)) {
    line.pop_back();  // CR
    if (previous == "  0") entity = line;
    if (previous == "999") {
      const size_t comma = line.rfind(',');
      const bool numbered = line.find(",1,") != std::string::npos;
      if (numbered) {
        SCOPED_TRACE(entity + " " + line);
        EXPECT_EQ(std::stoi(line.substr(comma + 1)), expected);
        expected += entity == "LINE" ? 2 : 1;
      }
    }
    previous = line;
  }
  // FRONT: cut line 5, sew line 6 (ends and the notch), grain line 2, internal line
  // 2, arc ends 2, point 1; BACK: sew line 5, grain line 2; both in two sizes.
  EXPECT_EQ(expected, 1 + 2 * (18 + 7));
  // The notch of the sew line: numbered, its depth and angle after it.
  EXPECT_NE(dxf.find("999\r\n2,1,1,"), std::string::npos);
  EXPECT_NE(dxf.find(" 38\r\n6.0000\r\n 50\r\n90.0000\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("  1\r\nQUANTITY: 2\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("  1\r\nMASTER SIZE: M\r\n"), std::string::npos);
}

TEST(TiipWriter, ArcControlPoints) {
  struct Row {
    const char* name;
    float arc[5];
    std::vector<float> angles;
  } rows[] = {
      {"short: three points", {0, 0, 1, 10, 30}, {10, 20, 30}},
      {"end 0 is 360", {0, 0, 1, 300, 0}, {300, 315, 330, 345, 360}},
      {"every 15 degrees, the last within 5 of the end left out", {0, 0, 1, 0, 50}, {0, 15, 30, 50}},
      // Through 0 degrees: the middle lies on the arc, not across the circle.
      {"through 0, short", {0, 0, 1, 350, 10}, {350, 360, 370}},
      {"through 0, long", {0, 0, 1, 300, 40}, {300, 315, 330, 345, 360, 375, 390, 400}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<FPoint> p = TiipArcControlPoints(r.arc);
    ASSERT_EQ(p.size(), r.angles.size());
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].x, std::cos(r.angles[i] * 0.017453292f), 1e-4);
      EXPECT_NEAR(p[i].y, std::sin(r.angles[i] * 0.017453292f), 1e-4);
    }
  }
  // A full circle from any start has no store to overflow.
  const float circle[5] = {0, 0, 1, -720, 360};
  EXPECT_EQ(TiipArcControlPoints(circle).size(), 73u);
}

TEST(AamaWriter, BlocksSizesAndGradePoints) {
  TempFolder dir;
  ExportFixture f;
  CAamaWriter w;
  ASSERT_TRUE(Export(w, dir / "style.dxf", &f.pattern));
  const std::string dxf = dir.Read("style.dxf");
  // Layer by layer, sizes in piece-table order; BACK has no piece information.
  EXPECT_EQ(ValuesAfter(dxf, "  2"), (std::vector<std::string>{"HEADER", "BLOCKS", "FRONT_S", "FRONT_M", "style-2_S",
                                                               "style-2_M", "ENTITIES", "FRONT_S", "FRONT_M",
                                                               "style-2_S", "style-2_M"}));
  // Only the sample size carries numbers, "NM" labels and its extra texts.
  const size_t graded = dxf.find("FRONT_M");
  const std::string sBlock = dxf.substr(0, graded);
  EXPECT_EQ(CountOf(sBlock, "# "), 0u);
  EXPECT_EQ(CountOf(sBlock, "NM\r\n"), 0u);
  EXPECT_EQ(CountOf(sBlock, "QUANTITY"), 0u);
  EXPECT_NE(dxf.find("QUANTITY: 2\r\n"), std::string::npos);  // the absolute value
  EXPECT_NE(dxf.find("SIZE: M\r\n"), std::string::npos);
  // A text keeps its full turn: both angles of its record (10 + 5 degrees).
  EXPECT_NE(dxf.find(" 50\r\n15.00\r\n  1\r\nLOGO\r\n"), std::string::npos);
  // Grade points: numbered once per place; the cut line's first, the sew line's
  // turn points take the nearest cut-line number.
  const std::vector<RulePoint>& points = w.GetRulePoints();
  ASSERT_GE(points.size(), 4u);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].number, int16_t(i + 1));
    for (size_t k = 0; k < i; ++k)
      EXPECT_FALSE(std::fabs(points[i].x - points[k].x) < 0.005f && std::fabs(points[i].y - points[k].y) < 0.005f);
  }
  EXPECT_FLOAT_EQ(points[0].x, -1);
  EXPECT_FLOAT_EQ(points[0].y, -1);
  EXPECT_EQ(CountOf(dxf, "# -1"), 0u);
  EXPECT_EQ(dir.Read("style.rul"),
            "ANSI/AAMA VERSION: 1.0.0\r\nAUTHOR: VANDRO TECHNOLOGY, CHINA\r\nPRODUCT: VANDRO\r\nVERSION: 3.0.1\r\n"
            "CREATOIN DATE: 04-03-2026\r\nCREATOIN TIME: 05:06\r\nUNITS: METRIC\r\nGRADE RULE TABLE: style\r\n"
            "NUMBER OF SIZES: 2\r\nSIZE LIST: S M\r\nSAMPLE SIZE: M\r\n\r\nEND\r\n");
}

// A grade point takes the number of the first earlier point within the tolerance, as a
// search of every earlier point finds it: points crowd the cell edges (multiples of
// 0.01) at about the tolerance from each other, on both sides of zero and far out, so
// that a cell the lookup skips, or a table that loses a cell as it grows, gives
// another number.
TEST(AamaWriter, GradePointsAreNumberedAsASearchOfEveryPointFindsThem) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> edge(-40, 40), pick(0, 9);
  std::uniform_real_distribution<float> near(-0.0075f, 0.0075f), far(-1.0e7f, 1.0e7f);
  CAamaWriter w;
  std::vector<RulePoint> seen;
  auto value = [&] {
    switch (pick(random)) {
      case 0: return far(random);
      case 1: return near(random) * 1e-3f;
      default: return float(edge(random)) * 0.01f + near(random);
    }
  };
  for (int i = 0; i < 6000; ++i) {
    float x = value(), y = value();
    if (i % 500 == 7) x = std::numeric_limits<float>::quiet_NaN();
    int16_t expected = int16_t(seen.size() + 1);
    for (const RulePoint& r : seen)
      if (PointsCoincide(r.x, r.y, x, y, 0.005f)) {
        expected = r.number;
        break;
      }
    const int16_t got = w.AddRulePoint(x, y);
    ASSERT_EQ(got, expected) << "point " << i << " at (" << x << ", " << y << ")";
    if (got == int16_t(seen.size() + 1)) seen.push_back({got, x, y});
  }
  EXPECT_EQ(w.GetRulePoints().size(), seen.size());
  EXPECT_GT(seen.size(), 1000u);  // the cells' table grew past its first size
}

TEST(AamaWriter, SewLineWithoutCutLineNumbersItsOwnPoints) {
  TempFolder dir;
  ExportFixture f;
  CAamaWriter w;
  ASSERT_TRUE(Export(w, dir / "style.dxf", &f.pattern));
  // BACK has a sew line only: its corners get numbers of their own, never -1.
  const std::string dxf = dir.Read("style.dxf");
  const std::string back = dxf.substr(dxf.find("  2\r\nstyle-2_M"));
  EXPECT_GE(CountOf(back.substr(0, back.find("ENDBLK")), "  1\r\n# "), 5u);
  EXPECT_EQ(CountOf(dxf, "# -1"), 0u);
}

TEST(ExportWriters, EmptyPatternGivesTheMinimalFile) {
  TempFolder dir;
  TestPattern empty;
  CAamaWriter aama;
  ASSERT_TRUE(Export(aama, dir / "empty.dxf", &empty));
  std::string texts;
  const char* lines[] = {"STYLE NAME: empty", "CREATION DATE: 2026-03-04", "CREATION TIME: 05:06",
                         "AUTHOR: VANDRO TECHNOLOGY, CHINA", "PRODUCT: VANDRO", "VERSION: 3.0.1", "SAMPLE SIZE: ",
                         "UNITS: METRIC", "TOLERANCE: 0.01"};
  for (int i = 0; i < 9; ++i) {
    char y[32];
    std::snprintf(y, sizeof y, "%.4f", 5.5 * (i + 1));
    texts += std::string("  0\r\nTEXT\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n") + y +
             "\r\n 40\r\n5.00\r\n 50\r\n0.00\r\n  1\r\n" + lines[i] + "\r\n  7\r\nSTANDARD\r\n";
  }
  EXPECT_EQ(dir.Read("empty.dxf"), "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n"
                                   "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
                                       texts + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  EXPECT_NE(dir.Read("empty.rul").find("NUMBER OF SIZES: 0\r\nSIZE LIST:\r\n"), std::string::npos);

  CDxfWriter plain;
  ASSERT_TRUE(Export(plain, dir / "plain.dxf", &empty));
  const std::string p = dir.Read("plain.dxf");
  EXPECT_EQ(p.rfind("  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n", 0), 0u);
  EXPECT_NE(p.find("PRODUCT: HOST\r\n"), std::string::npos);
  EXPECT_NE(p.find("TOLERANCE: 0.0001\r\n"), std::string::npos);
}

TEST(ExportWriters, FailuresAnswerFalse) {
  TempFolder dir;
  ExportFixture f;
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CAamaWriter aama;
  EXPECT_FALSE(aama.Write((dir / "style.dxf").c_str(), nullptr));
  EXPECT_FALSE(dir.Has("style.dxf"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_FALSE(Export(aama, dir / "missing/style.dxf", &f.pattern));
  EXPECT_EQ(MessageBoxHook::LastText(), "Can't open the file to write");
  EXPECT_FALSE(dir.Has("missing/style.rul"));
  // The rule file cannot replace its previous one: neither file is replaced, the
  // export answers false.
  dir.Write("ruled.dxf", "previous piece file");
  dir.MakeFolder("ruled.rul");
  CAamaWriter second;
  EXPECT_FALSE(Export(second, dir / "ruled.dxf", &f.pattern));
  EXPECT_EQ(MessageBoxHook::LastText(), "Can't write rule file");
  EXPECT_EQ(dir.Read("ruled.dxf"), "previous piece file");
  // The piece file cannot replace its previous one after the rule file did: the
  // previous rule file is put back.
  dir.MakeFolder("held.dxf");
  dir.Write("held.rul", "previous rules");
  CAamaWriter third;
  EXPECT_FALSE(Export(third, dir / "held.dxf", &f.pattern));
  EXPECT_EQ(MessageBoxHook::LastText(), "Can't open the file to write");
  EXPECT_EQ(dir.Read("held.rul"), "previous rules");
  EXPECT_EQ(ListFolder(dir.Path().c_str(), "*.~*").size(), 0u);  // no temporary left
  CDxfWriter plain;
  EXPECT_FALSE(Export(plain, dir / "missing/plain.dxf", &f.pattern));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 4);
  MessageBoxHook::Reset();
}

TEST(ExportWriters, BlockNamesAreUniqueInTheFile) {
  TempFolder dir;
  ExportFixture f;
  // BACK named FRONT too: the second pair of blocks must not take the same names.
  std::vector<uint8_t> info(PieceRec::kSize, 0);
  std::memcpy(info.data() + PieceRec::kPieceName, "FRONT", 5);
  for (int32_t id : {f.s, f.m}) {
    const float grain[6] = {35, 5, 45, 5, 40, 5};
    f.pattern.Place(25, id, 2, kGeomPieceInfo, grain, info.data());
  }
  CDxfWriter w;
  ASSERT_TRUE(Export(w, dir / "names.dxf", &f.pattern));
  const std::vector<std::string> names = ValuesAfter(dir.Read("names.dxf"), "  2");
  // Size by size in the plain DXF: S of both layers, then M.
  EXPECT_EQ(names, (std::vector<std::string>{"BLOCKS", "FRONT_S", "FRONT_S_2", "FRONT_M", "FRONT_M_2", "ENTITIES",
                                             "FRONT_S", "FRONT_S_2", "FRONT_M", "FRONT_M_2"}));
}

// Internal arcs of the plain DXF: only equal angles (mod 360) make a CIRCLE.
TEST(DxfWriter, ArcsAndCircles) {
  TempFolder dir;
  TestPattern pattern;
  pattern.GetPieceTable().AddPiece("M");
  const int32_t id = pattern.GetPieceTable().GetPieceIdAt(1);
  pattern.GetPieceTable().SetCurrentPiece(id);
  const float arcs[][5] = {{5, 5, 2, 0, 360}, {5, 5, 2, 90, 180}, {5, 5, 2, 350, 10}, {5, 5, 2, 10, 10.5f},
                           {5, 5, 2, 30, 30}};
  const int16_t one = 1;
  for (int i = 0; i < 5; ++i) pattern.Place(i + 1, id, 1, kGeomArc, arcs[i], &one);
  CDxfWriter w;
  ASSERT_TRUE(Export(w, dir / "arcs.dxf", &pattern));
  std::vector<std::string> kinds;
  for (const std::string& e : ValuesAfter(dir.Read("arcs.dxf"), "  0"))
    if (e == "ARC" || e == "CIRCLE") kinds.push_back(e);
  EXPECT_EQ(kinds, (std::vector<std::string>{"CIRCLE", "ARC", "ARC", "ARC", "CIRCLE"}));
  EXPECT_NE(dir.Read("arcs.dxf").find(" 50\r\n350.00\r\n 51\r\n10.00\r\n"), std::string::npos);
}

// A piece without piece information whose box has no width: its grain line has no
// length, and its texts stand on the line's middle instead of at no number at all.
TEST(TiipWriter, GrainLineOfNoLength) {
  TempFolder dir;
  TestPattern pattern;
  pattern.GetPieceTable().AddPiece("M");
  const int32_t id = pattern.GetPieceTable().GetPieceIdAt(1);
  pattern.GetPieceTable().SetCurrentPiece(id);
  const float line[4] = {5, 0, 5, 10};
  const int16_t two = 2;
  pattern.Place(1, id, 1, kGeomLine, line, &two);
  CTiipWriter w;
  ASSERT_TRUE(Export(w, dir / "thin.dxf", &pattern));
  const std::string dxf = dir.Read("thin.dxf");
  EXPECT_EQ(dxf.find("nan"), std::string::npos);
  EXPECT_NE(dxf.find(" 10\r\n0.0000\r\n 20\r\n50.0000\r\n 40\r\n8.00\r\n 50\r\n90.00\r\n  1\r\nPIECE: thin-1\r\n"),
            std::string::npos);
}

// Both exports as ezdxf reads them: every block, insert, layer and vertex count.
TEST(ExportWriters, EzdxfReadsBothExports) {
  TempFolder dir;
  ExportFixture f;
  ASSERT_TRUE(ExportAllThree(dir, &f.pattern));
  for (const char* name : {"aama.dxf", "plain.dxf", "tiip.dxf"}) {
    SCOPED_TRACE(name);
    const std::string out = ReadWithEzdxf(dir / name);
    if (out == "<skip>") GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(out.rfind("<failed>", 0), std::string::npos) << out;
    const EzdxfView v = Parse(out);
    ASSERT_EQ(v.blocks.size(), 4u);
    EXPECT_EQ(std::set<std::string>(v.inserts.begin(), v.inserts.end()),
              std::set<std::string>(v.blocks.begin(), v.blocks.end()));
    if (std::string(name) == "tiip.dxf") {
      // Outlines on layer 1 as open polylines ending on their first point.
      for (const std::string& block : v.blocks) {
        SCOPED_TRACE(block);
        const std::vector<std::string>& e = v.entities.at(block);
        const bool front = block == "1" || block == "3";
        EXPECT_EQ(Count(e, "POLYLINE 1 5 0"), 1u);
        EXPECT_EQ(Count(e, "POLYLINE 1 21 0"), front ? 1u : 0u);
        EXPECT_EQ(Count(e, "TEXT 1"), 5u);
      }
      continue;
    }
    for (const std::string& block : v.blocks) {
      SCOPED_TRACE(block);
      const std::vector<std::string>& e = v.entities.at(block);
      if (block.rfind("FRONT", 0) == 0) {
        // Cut line: four lines, the first point repeated at the end; sew line: three
        // lines, the curve's 17 points and the notch, in every size.
        EXPECT_EQ(Count(e, "POLYLINE 1 5 1"), 1u);
        EXPECT_EQ(Count(e, "POLYLINE 14 21 1"), 1u);
        EXPECT_EQ(Count(e, "LINE 7"), 1u);
        EXPECT_EQ(Count(e, "LINE 5"), 1u);
        // The notch's marker: in every size of the plain DXF, on the sample size of
        // the AAMA file, whose graded sizes carry geometry only.
        const bool markers = std::string(name) == "plain.dxf" || block == "FRONT_M";
        EXPECT_EQ(Count(e, "POINT 4"), markers ? 1u : 0u);
      } else {
        EXPECT_EQ(Count(e, "POLYLINE 1 5 1"), 0u);
        EXPECT_EQ(Count(e, "POLYLINE 14 5 1"), 1u);
      }
    }
    // The plain DXF writes internal arcs as ARC, the AAMA file as points.
    if (std::string(name) == "plain.dxf") {
      EXPECT_EQ(Count(v.entities.at("FRONT_M"), "ARC 8"), 1u);
      EXPECT_EQ(Count(v.entities.at("FRONT_S"), "ARC 8"), 1u);
    } else {
      // The arc of 9.42 cm has 9 points; the graded one (8.48 cm) keeps them.
      EXPECT_EQ(Count(v.entities.at("FRONT_M"), "POLYLINE 8 9 0"), 1u);
      EXPECT_EQ(Count(v.entities.at("FRONT_S"), "POLYLINE 8 9 0"), 1u);
    }
  }
}

// What LibreCAD draws of an export: its page rendered by dxf2pdf (fitted, with 10 mm
// margins as a printout has) and turned into a PNG at 100 dpi by pdftoppm.
struct Rendered {
  SDecodedImage image;
  std::string failure;
};

constexpr int kRenderDpi = 100;
constexpr double kMarginMm = 10;

Rendered RenderWithLibreCad(const TempFolder& dir, const std::string& dxf, const std::string& picture) {
  Rendered r;
  const std::string pdf = dxf.substr(0, dxf.rfind('.')) + ".pdf";
  const std::string render = "cd '" + dir.Path() + "' && QT_QPA_PLATFORM=offscreen timeout 60 librecad dxf2pdf -a -f " +
                             "10,10,10,10 -o '" + pdf + "' '" + dxf + "' >/dev/null 2>&1";
  if (std::system(render.c_str()) != 0) {
    r.failure = "dxf2pdf failed on " + dxf;
    return r;
  }
  const std::string png = "pdftoppm -png -r " + std::to_string(kRenderDpi) + " -singlefile '" + pdf + "' '" +
                          picture + "' 2>/dev/null";
  if (std::system(png.c_str()) != 0) {
    r.failure = "pdftoppm failed on " + pdf;
    return r;
  }
  std::ifstream in(picture + ".png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (DecodeImage(bytes.data(), bytes.size(), r.image) != EImageError::None) r.failure = "the PNG does not decode";
  return r;
}

bool Inked(const SDecodedImage& image, int x, int y) {
  const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
  const int grey = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
  return (p >> 24) != 0 && grey < 128;
}

struct InkBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
};

InkBox InkOf(const SDecodedImage& image) {
  InkBox box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Inked(image, x, y)) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
      }
  return box;
}

// The runs of inked columns (`columns`) or rows: one run per label row when the rows
// stand apart. A line with a few dots only (a glyph's tail reaching into the gap, as
// the Q of "QUANTITY" does) counts as a gap.
constexpr int kTailDots = 2;

int InkRuns(const SDecodedImage& image, bool columns) {
  const int n = columns ? image.width : image.height, m = columns ? image.height : image.width;
  std::vector<int> dots(size_t(n), 0);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < m; ++k) dots[size_t(i)] += columns ? Inked(image, i, k) : Inked(image, k, i);
  int runs = 0;
  bool inRun = false;
  for (int i = 0; i < n; ++i) {
    const bool inked = dots[size_t(i)] > kTailDots;
    if (inked && !inRun) ++runs;
    inRun = inked;
  }
  return runs;
}

// The file with only its piece labels at `angle` degrees: every other entity of the
// blocks and the header texts left out, the inserts kept. *labels: how many it kept.
std::string LabelsOnly(const std::string& dxf, double angle, int* labels) {
  static const char* const kPrefixes[] = {"PIECE", "SIZE:", "ANNOTATION:", "CATEGORY:", "QUANTITY:", "FABRIC:",
                                          "COMMENT:"};
  std::vector<std::pair<std::string, std::string>> groups;
  std::istringstream in(dxf);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.emplace_back(code, value);
  }
  std::string out;
  *labels = 0;
  for (size_t i = 0; i < groups.size();) {
    size_t end = i + 1;
    while (end < groups.size() && groups[end].first != "  0") ++end;
    bool keep = true;
    if (groups[i].first == "  0" && (groups[i].second == "TEXT" || groups[i].second == "POINT" ||
                                      groups[i].second == "LINE" || groups[i].second == "POLYLINE" ||
                                      groups[i].second == "VERTEX" || groups[i].second == "SEQEND" ||
                                      groups[i].second == "ARC" || groups[i].second == "CIRCLE")) {
      keep = false;
      if (groups[i].second == "TEXT") {
        std::string text;
        double a = 0;
        for (size_t k = i + 1; k < end; ++k) {
          if (groups[k].first == "  1") text = groups[k].second;
          if (groups[k].first == " 50") a = std::atof(groups[k].second.c_str());
        }
        for (const char* p : kPrefixes) keep = keep || text.rfind(p, 0) == 0;
        keep = keep && std::fabs(a - angle) < 0.01;
        if (keep) ++*labels;
      }
    }
    for (size_t k = i; keep && k < end; ++k) out += groups[k].first + "\r\n" + groups[k].second + "\r\n";
    i = end;
  }
  return out;
}

// LibreCAD renders each export: the whole drawing on the page inside its margins, and
// the piece labels of the two nested sizes apart. The pictures go under the build folder.
TEST(ExportWriters, LibreCadRendersEachExport) {
  VK_SKIP_WITHOUT_TOOL("librecad");
  VK_SKIP_WITHOUT_TOOL("pdftoppm");
  TempFolder dir;
  ExportFixture f;
  const std::string pictures = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures";
  std::filesystem::create_directories(pictures);
  ASSERT_TRUE(ExportAllThree(dir, &f.pattern));
  const double dotsPerMm = kRenderDpi / 25.4;
  for (const char* name : {"plain", "aama", "tiip"}) {
    SCOPED_TRACE(name);
    const std::string dxf = dir.Read(std::string(name) + ".dxf");
    const Rendered page = RenderWithLibreCad(dir, dir / (std::string(name) + ".dxf"),
                                             pictures + "/exchange_" + name + "_dxf");
    ASSERT_EQ(page.failure, "");
    const SDecodedImage& image = page.image;
    // The whole drawing within the margins: nothing cut at an edge (a fit without
    // margins puts ink on the page's edge; a drawing off the page loses it there).
    const InkBox ink = InkOf(image);
    ASSERT_FALSE(ink.Empty());
    const double inner = (kMarginMm - 2) * dotsPerMm;
    EXPECT_GE(ink.x0, inner);
    EXPECT_GE(ink.y0, inner);
    EXPECT_LE(ink.x1, image.width - 1 - inner);
    EXPECT_LE(ink.y1, image.height - 1 - inner);
    // Fitted: the drawing spans the printable width or height, so what was drawn is
    // the whole of it at one scale.
    const double printableW = image.width - 2 * kMarginMm * dotsPerMm;
    const double printableH = image.height - 2 * kMarginMm * dotsPerMm;
    EXPECT_GT(std::max((ink.x1 - ink.x0 + 1) / printableW, (ink.y1 - ink.y0 + 1) / printableH), 0.97);
    // The labels of each grain direction alone: one band of ink per label row. FRONT's
    // grain runs up (its rows stand side by side across x), BACK's along x (rows one
    // above the other).
    for (const double angle : {90.0, 0.0}) {
      SCOPED_TRACE(angle);
      int labels = 0;
      const std::string only = LabelsOnly(dxf, angle, &labels);
      const std::string path = dir / (std::string(name) + "_labels.dxf");
      std::ofstream(path, std::ios::binary) << only;
      const Rendered rows = RenderWithLibreCad(dir, path, dir / (std::string(name) + "_labels"));
      ASSERT_EQ(rows.failure, "");
      // Two sizes: five rows each, or two on the AAMA file's graded size.
      EXPECT_EQ(labels, std::string(name) == "aama" ? 7 : 10);
      EXPECT_EQ(InkRuns(rows.image, angle == 90.0), labels);
    }
  }
}
