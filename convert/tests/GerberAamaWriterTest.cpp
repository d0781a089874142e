// The Gerber-flavoured AAMA writer over coats converted from AAMA text of our own:
// block and insert order, labels in every block, point numbers, delta rules, the
// files byte for byte, and the files as our DXF reader and ezdxf read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/DxfPieceConverter.h"
#include "convert/GerberAamaWriter.h"
#include "convert/tests/DxfReaderTestKit.h"
#include "exchange/GradeRuleFile.h"
#include "exchange/tests/ExportFixture.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "base/ElementKinds.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/sys/MessageBox.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// 2026-03-04 05:06 UTC, the clock of the golden files.
constexpr time_t kMoment = 1772600760;

// Three pieces in the sample size M of an AAMA file, graded into `sizes` by two rules
// of 1 cm a size step (rule 2 also 1.5 cm up); the sleeve has no rule and stays put.
struct Coat {
  std::vector<std::string> sizes;
  CPatternData doc;
  bool converted = false;

  Coat(std::vector<std::string> names, const std::string& folder) : sizes(std::move(names)) {
    int sample = 0;
    std::string list;
    for (size_t i = 0; i < sizes.size(); ++i) {
      list += " " + sizes[i];
      if (sizes[i] == "M") sample = int(i);
    }
    std::string rule1, rule2;
    for (int i = 0; i < int(sizes.size()); ++i) {
      rule1 += std::to_string(i - sample) + ",0\n";
      rule2 += std::to_string(i - sample) + "," + Num(1.5f * float(i - sample)) + "\n";
    }
    const std::string rules = "UNITS: METRIC\nNUMBER OF SIZES: " + std::to_string(sizes.size()) + "\nSIZE LIST:" + list +
                              "\nSAMPLE SIZE: M\nRULE: DELTA 1\n" + rule1 + "RULE: DELTA 2\n" + rule2 + "END\n";
    DxfText t;
    t.Section("ENTITIES").Insert("F", 0, 0, 0).Insert("B", 30, 0, 0).Insert("V", 60, 0, 0).EndSection();
    t.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
    t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd();
    t.Line(7, 10, 5, 10, 25).Line(8, 4, 12, 16, 12).Point(4, 10, 0, {});
    t.Text("#1", 20, 0, 0.5f, 0).Text("#2", 20, 30, 0.5f, 0).EndBlock();
    t.Block("B").Text("PIECE: Back", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
    t.Polyline(1, "1").Vertex(0, 0).Vertex(25, 0).Vertex(25, 30).Vertex(12, 34).Vertex(0, 30).Vertex(0, 0).SeqEnd();
    t.Line(7, 12, 5, 12, 25).Text("#2", 25, 30, 0.5f, 0).EndBlock();
    t.Block("V").Text("PIECE: Sleeve", 3, 16, 1.5f, 0).Text("SIZE: M", 3, 14, 1, 0);
    t.Polyline(1, "1").Vertex(0, 0).Vertex(15, 0).Vertex(15, 20).Vertex(0, 20).Vertex(0, 0).SeqEnd();
    t.Line(7, 7, 4, 7, 16).EndBlock().EndSection();
    CDxfFileReader r;
    r.m_importType = kDxfImportAama;
    r.m_unit = kDxfUnitCm;
    r.m_fileName = (folder + "/coat.dxf").c_str();
    ReadDxf(r, t.Eof(), rules);
    r.FinishPieces();
    CDxfPieceConverter c;
    converted = c.Convert(r, doc) == 0;
  }
};

// A rectangle as the studio grades one: one line element per edge with an instance
// in every size of `ids`, so a point maps from size to size; the cut outline of the
// layer. Size step d (the sample 0) widens it by d cm and heightens it by 1.5 d cm,
// its lower left corner staying at (30 (layer - 1), 0).
void AddGradedRectangle(CPatternData& doc, const std::vector<int32_t>& ids, int sample, int layer) {
  for (size_t i = 0; i < ids.size(); ++i) {
    const float d = float(int(i) - sample), x0 = 30.0f * float(layer - 1);
    const float x1 = x0 + 20 + d, y1 = 30 + 1.5f * d;
    const int32_t first = 100 * layer + 1;
    const float corners[5][2] = {{x0, 0}, {x1, 0}, {x1, y1}, {x0, y1}, {x0, 0}};
    CIntArray outline;
    for (int k = 0; k < 4; ++k) {
      const float p[4] = {corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]};
      const int16_t two = 2;
      CShape line;
      line.SetGeometry(kGeomLine, p, &two);
      doc.AddElement(ids[i], layer, first + k, line);
      outline.Add(first + k);
    }
    doc.SetLayerPieceList(ids[i], layer, 2, outline);
  }
}

// A pattern of graded rectangles on layers 1, 2 ..., M the sample size.
struct GradedPattern {
  CPatternData doc;
  std::vector<int32_t> ids;

  GradedPattern(const std::vector<std::string>& sizes, int pieces) {
    CPieceTable& table = doc.GetPieceTable();
    table.SetSizeRange(int(sizes.size()), 1);
    table.AddPiece(sizes[0].c_str());
    int sample = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      ids.push_back(table.GetPieceIdAt(int(i) + 1));
      table.SetPieceName(ids[i], sizes[i].c_str());
      if (sizes[i] == "M") sample = int(i);
    }
    table.SetCurrentPiece(ids[size_t(sample)]);
    doc.SetMasterPiece(ids[size_t(sample)]);
    table.RebuildShownList();
    for (const int32_t id : ids) table.SetPieceChecked(id, 1);
    for (int layer = 1; layer <= pieces; ++layer) AddGradedRectangle(doc, ids, sample, layer);
  }
};

struct Written {
  bool ok = false;
  std::string dxf, rul;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return in ? s.str() : "<missing>";
}

Written WriteGerber(CPatternData& doc, const std::string& path) {
  setenv("TZ", "UTC0", 1);
  tzset();
  CGerberAamaWriter w;
  w.SetClock(kMoment);
  w.SetCurvePointDensity(3);
  Written out;
  out.ok = w.WriteFile(path.c_str(), &doc);
  out.dxf = ReadAll(path);
  out.rul = ReadAll(path.substr(0, path.rfind('.')) + ".rul");
  return out;
}

// The file as (code, value) groups, CR LF taken off.
std::vector<std::pair<int, std::string>> Groups(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    out.emplace_back(std::stoi(code), value);
  }
  return out;
}

// Per block in file order: its name and the values of its TEXTs.
struct BlockView {
  std::string name;
  std::vector<std::string> texts;
};
std::vector<BlockView> Blocks(const std::string& dxf) {
  std::vector<BlockView> out;
  const auto g = Groups(dxf);
  bool inBlock = false, inText = false;
  for (size_t i = 0; i < g.size(); ++i) {
    const auto& [code, value] = g[i];
    if (code == 0) {
      inText = value == "TEXT";
      if (value == "BLOCK") {
        out.push_back({});
        inBlock = true;
      }
      if (value == "ENDBLK") inBlock = false;
    } else if (inBlock && code == 2 && out.back().name.empty()) {
      out.back().name = value;
    } else if (inBlock && inText && code == 1) {
      out.back().texts.push_back(value);
    }
  }
  return out;
}

std::vector<std::string> InsertNames(const std::string& dxf) {
  std::vector<std::string> out;
  const auto g = Groups(dxf);
  for (size_t i = 0; i + 2 < g.size(); ++i)
    if (g[i] == std::pair<int, std::string>{0, "INSERT"}) out.push_back(g[i + 2].second);
  return out;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& t : texts)
    if (t.rfind(prefix, 0) == 0) out.push_back(t);
  return out;
}

std::vector<std::string> RuleLines(const std::string& rul) {
  std::vector<std::string> out;
  std::istringstream in(rul);
  std::string line;
  bool value = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (value) out.push_back(line);
    value = line.rfind("RULE: DELTA ", 0) == 0;
  }
  return out;
}

class GerberAamaWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  ScopedProgramFolder dir{TempProgramFolder::kEmpty};
};

}  // namespace

TEST_F(GerberAamaWriterTest, BlocksBySizeEachWithItsFiveLabels) {
  Coat coat({"S", "M"}, dir.Path());
  ASSERT_TRUE(coat.converted);
  const Written w = WriteGerber(coat.doc, dir / "coat.dxf");
  ASSERT_TRUE(w.ok);
  const std::vector<BlockView> blocks = Blocks(w.dxf);
  std::vector<std::string> names;
  for (const BlockView& b : blocks) names.push_back(b.name);
  // Size S's three pieces, then size M's: the shared writer would group by piece.
  const std::vector<std::string> order = {"Front_S", "Back_S", "Sleeve_S", "Front_M", "Back_M", "Sleeve_M"};
  EXPECT_EQ(names, order);
  EXPECT_EQ(InsertNames(w.dxf), order) << "inserts in block order, not by layer";
  for (const BlockView& b : blocks) {
    SCOPED_TRACE(b.name);
    for (const char* label : {"PIECE NAME: ", "ANNOTATION: ", "CATEGORY: ", "QUANTITY: ", "SIZE: "})
      EXPECT_EQ(WithPrefix(b.texts, label).size(), 1u) << label;
    // Every block numbers its points, not only the sample size's.
    EXPECT_FALSE(WithPrefix(b.texts, "# ").empty());
  }
  EXPECT_NE(w.dxf.find("GRADE RULE TABLE: coat"), std::string::npos);
  EXPECT_NE(w.dxf.find("AUTHOR: VANDRO TECHNOLOGY, GERBER"), std::string::npos);
  EXPECT_NE(w.rul.find("AUTHOR: VANDRO TECHNOLOGY, GERBER"), std::string::npos);
}

// The numbers every block's turn points carry, by block, in file order.
TEST_F(GerberAamaWriterTest, PointsShareNumbersByPlace) {
  Coat coat({"S", "M"}, dir.Path());
  ASSERT_TRUE(coat.converted);
  const Written w = WriteGerber(coat.doc, dir / "coat.dxf");
  ASSERT_TRUE(w.ok);
  std::map<std::string, std::vector<std::string>> numbers;
  for (const BlockView& b : Blocks(w.dxf)) numbers[b.name] = WithPrefix(b.texts, "# ");
  // The sleeve is not graded: the same places in both sizes, the same numbers.
  EXPECT_EQ(numbers["Sleeve_S"], numbers["Sleeve_M"]);
  // The front's graded corners move: size S numbers places of its own.
  EXPECT_NE(numbers["Front_S"], numbers["Front_M"]);

  // Two vertices less than 0.005 apart take one number, 0.01 apart two.
  CGerberAamaWriter probe;
  const int16_t a = probe.AddRulePoint(3, 4);
  EXPECT_EQ(probe.AddRulePoint(3.004f, 4), a);
  EXPECT_NE(probe.AddRulePoint(3.01f, 4), a);
}

TEST_F(GerberAamaWriterTest, RulesHoldEachSizesOffsetInMillimetres) {
  GradedPattern graded({"S", "M", "L"}, 1);
  const Written w = WriteGerber(graded.doc, dir / "front.dxf");
  ASSERT_TRUE(w.ok);
  const std::vector<std::string> lines = RuleLines(w.rul);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(line.size(), 3u * 23u) << "three \"    %9.4f,%9.4f\" groups";
  }
  // The rules in the order the places were numbered: size S's block first. Its
  // corner (0, 0) is the sample's and graded by none; its other corners have no sample
  // point at their place and get zeros; then the sample's own three corners, then L's as S's.
  const std::vector<std::string> want = {
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // (0, 0)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // S (19, 0)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // S (19, 28.5)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // S (0, 28.5)
      "     -10.0000,   0.0000       0.0000,   0.0000      10.0000,   0.0000",  // (20, 0)
      "     -10.0000, -15.0000       0.0000,   0.0000      10.0000,  15.0000",  // (20, 30)
      "       0.0000, -15.0000       0.0000,   0.0000       0.0000,  15.0000",  // (0, 30)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // L (21, 0)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // L (21, 31.5)
      "       0.0000,   0.0000       0.0000,   0.0000       0.0000,   0.0000",  // L (0, 31.5)
  };
  EXPECT_EQ(lines, want) << w.rul;
  // Our rule reader takes the file back: the sizes, the sample and every rule with
  // one pair a size.
  CDxfRuleReader back;
  back.ReadBytes(reinterpret_cast<const uint8_t*>(w.rul.data()), w.rul.size());
  EXPECT_EQ(back.m_sizeNames.size(), 3u);
  EXPECT_EQ(std::string(back.m_sampleSize), "M");
  ASSERT_EQ(back.m_rules.size(), lines.size());
  for (const auto& rule : back.m_rules) EXPECT_EQ(rule->values.size(), 3u);
}

namespace {

// The export test's two-size pattern (a front with curves, a notch, texts, a point and
// its piece information; a back) with a graded rectangle on layer 3.
struct GoldenPattern {
  ExportFixture f;
  GoldenPattern() { AddGradedRectangle(f.pattern, {f.s, f.m}, 1, 3); }
};

std::string Golden(const std::string& name) { return ReadAll(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/" + name); }

// ezdxf's reading of a file (ezdxf_gerber.py) as JSON text; "<skip>" without ezdxf.
std::string ReadWithEzdxf(const std::string& path) {
  const std::string cmd =
      "/usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/ezdxf_gerber.py '" + path + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "<failed> popen";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "<skip>";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<failed> " + out;
  return out;
}

// Each block's closed outline on `layer` (1 the cut line, 14 the sew line) as its
// vertex groups, by block.
std::map<std::string, std::vector<std::string>> Outlines(const std::string& dxf, const std::string& layer) {
  std::map<std::string, std::vector<std::string>> out;
  const auto g = Groups(dxf);
  std::string block;
  bool inCut = false;
  for (size_t i = 0; i < g.size(); ++i) {
    const auto& [code, value] = g[i];
    if (code == 0 && value == "BLOCK" && i + 2 < g.size()) block = g[i + 2].second;
    if (code == 0 && value == "POLYLINE") inCut = i + 1 < g.size() && g[i + 1] == std::pair<int, std::string>{8, layer};
    if (code == 0 && value == "SEQEND") inCut = false;
    if (inCut && (code == 10 || code == 20)) out[block].push_back(value);
  }
  return out;
}

// The INSERTs as "name x y" in file order.
std::vector<std::string> Inserts(const std::string& dxf) {
  std::vector<std::string> out;
  const auto g = Groups(dxf);
  for (size_t i = 0; i + 6 < g.size(); ++i)
    if (g[i] == std::pair<int, std::string>{0, "INSERT"})
      out.push_back(g[i + 2].second + " " + g[i + 3].second + " " + g[i + 4].second);
  return out;
}

// The TEXT values after the last ENDBLK: the header.
std::vector<std::string> HeaderTexts(const std::string& dxf) {
  std::vector<std::string> out;
  const auto g = Groups(dxf);
  size_t from = 0;
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i] == std::pair<int, std::string>{0, "ENDBLK"}) from = i;
  for (size_t i = from; i < g.size(); ++i)
    if (g[i].first == 1) out.push_back(g[i].second);
  return out;
}

size_t CountLabels(const std::string& dxf, const std::string& text) {
  size_t n = 0;
  for (const auto& [code, value] : Groups(dxf))
    if (code == 1 && value == text) ++n;
  return n;
}

// One block's part of ezdxf's JSON: from its name to the next block's.
std::string BlockJson(const std::string& out, const std::string& name) {
  const size_t at = out.find("\"name\": \"" + name + "\"");
  if (at == std::string::npos) return "<no block " + name + ">";
  return out.substr(at, out.find("\"name\": ", at + 1) - at);
}

}  // namespace

TEST_F(GerberAamaWriterTest, TwoSizePatternMatchesItsGoldenFiles) {
  GoldenPattern g;
  const Written w = WriteGerber(g.f.pattern, dir / "twosize.dxf");
  ASSERT_TRUE(w.ok);
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/gerber_two_size.dxf", std::ios::binary) << w.dxf;
    std::ofstream(std::string(VK_TEST_SOURCE_DIR) + "/tests/data/gerber_two_size.rul", std::ios::binary) << w.rul;
  }
  EXPECT_TRUE(w.dxf == Golden("gerber_two_size.dxf"));
  EXPECT_TRUE(w.rul == Golden("gerber_two_size.rul"));
}

TEST_F(GerberAamaWriterTest, FilesReadBackByOurReaderAndEzdxf) {
  GoldenPattern g;
  const std::string path = dir / "twosize.dxf";
  const Written w = WriteGerber(g.f.pattern, path);
  ASSERT_TRUE(w.ok);
  // The back and the rectangle have no piece information: named after the file and layer.
  const std::vector<std::string> order = {"FRONT_S", "twosize-2_S", "twosize-3_S", "FRONT_M", "twosize-2_M", "twosize-3_M"};

  // Our import reader: every block a piece in file order with its names, and the
  // ".rul" found beside the file with both sizes and the sample.
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  r.m_unit = kDxfUnitMm;
  ASSERT_EQ(r.Read(path.c_str()), 0);
  ASSERT_EQ(r.GetPieceCount(), 6);
  EXPECT_EQ(r.m_ruleCompanion, 1);
  EXPECT_EQ(r.RuleReader().m_sizeNames.size(), 2u);
  EXPECT_EQ(std::string(r.RuleReader().m_sampleSize), "M");
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(order[size_t(i)]);
    const CDxfBlockPiece& piece = *r.GetPiece(i);
    EXPECT_EQ(std::string(piece.m_blockName), order[size_t(i)]);
    EXPECT_EQ(std::string(piece.m_sizeName), i < 3 ? "S" : "M");
  }

  const std::string out = ReadWithEzdxf(path);
  if (out == "<skip>") GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_EQ(out.rfind("<failed>", 0), std::string::npos) << out;
  // Compared as text: the block names, counts and texts ezdxf saw, in its JSON.
  auto has = [&](const std::string& part) { return out.find(part) != std::string::npos; };
  std::string names;
  for (const std::string& n : order) names += std::string(names.empty() ? "" : ".*") + "\"name\": \"" + n + "\"";
  EXPECT_TRUE(std::regex_search(out, std::regex(names))) << out;
  // Inserts in block order at each block's corner in millimetres: the front's cut line
  // starts at (-1, -1) cm in M and at 0.9 of it in S; the rectangle at (60, 0).
  EXPECT_TRUE(has("\"inserts\": [[\"FRONT_S\", -9.0, -9.0], [\"twosize-2_S\", 270.0, 0.0], [\"twosize-3_S\", 600.0, 0.0], "
                  "[\"FRONT_M\", -10.0, -10.0], [\"twosize-2_M\", 300.0, 0.0], [\"twosize-3_M\", 600.0, 0.0]]"))
      << out;
  EXPECT_TRUE(has("\"GRADE RULE TABLE: twosize\", \"UNITS: METRIC\", \"TOLERANCE: 0.01\"]")) << out;
  EXPECT_TRUE(has("\"AUTHOR: VANDRO TECHNOLOGY, GERBER\"")) << out;
  // Each size's front carries the notch, its number texts and all five labels, not
  // only the sample's; the rectangle's fixed corner has one number in both sizes.
  for (const char* size : {"S", "M"}) {
    SCOPED_TRACE(size);
    const std::string front = BlockJson(out, std::string("FRONT_") + size);
    EXPECT_NE(front.find("\"POINT 4\": 1"), std::string::npos) << front;
    EXPECT_NE(front.find("\"TEXT 4\": 1"), std::string::npos) << front;
    EXPECT_NE(front.find(std::string("\"SIZE: ") + size + "\""), std::string::npos) << front;
    EXPECT_NE(front.find("\"ANNOTATION: CUT ON FOLD\", \"CATEGORY: SHELL\", \"QUANTITY: 2\""), std::string::npos);
    EXPECT_NE(BlockJson(out, std::string("twosize-3_") + size).find("\"# 19\", \""), std::string::npos);
  }
}

// What LibreCAD draws of the file: its page by dxf2pdf, turned into a PNG by pdftoppm
// (pictures/convert_gerber_dxf.png under the build folder), with ink on it.
TEST_F(GerberAamaWriterTest, LibreCadDrawsTheFile) {
  VK_SKIP_WITHOUT_TOOL("librecad");
  VK_SKIP_WITHOUT_TOOL("pdftoppm");
  GoldenPattern g;
  const std::string path = dir / "twosize.dxf";
  ASSERT_TRUE(WriteGerber(g.f.pattern, path).ok);
  const std::string pictures = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures";
  std::filesystem::create_directories(pictures);
  const std::string pdf = dir / "twosize.pdf", png = pictures + "/convert_gerber_dxf";
  const std::string run = "cd '" + dir.Path() + "' && QT_QPA_PLATFORM=offscreen timeout 60 librecad dxf2pdf -a -f " +
                          "10,10,10,10 -o '" + pdf + "' '" + path + "' >/dev/null 2>&1 && pdftoppm -png -r 100 " +
                          "-singlefile '" + pdf + "' '" + png + "' 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;
  const std::string bytes = ReadAll(png + ".png");
  SDecodedImage image;
  ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), image), EImageError::None);
  size_t dark = 0;
  for (const uint32_t p : image.pixels)
    if ((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3 < 128) ++dark;
  EXPECT_GT(dark, size_t(image.width) * 2) << "the pieces' outlines and labels";
}

// Exported, read back through the import reader and converter, and exported again.
// What the import cannot give back is named; the rest must come back as written.
TEST_F(GerberAamaWriterTest, ExportReadConvertExportAgain) {
  GradedPattern graded({"S", "M", "L"}, 2);
  const Written first = WriteGerber(graded.doc, dir / "round.dxf");
  ASSERT_TRUE(first.ok);
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  r.m_unit = kDxfUnitMm;
  r.LoadOptions();
  ASSERT_EQ(r.Read((dir / "round.dxf").c_str()), 0);
  r.FinishPieces();
  CPatternData back;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(r, back), 0);
  std::filesystem::create_directories(dir / "again");
  const Written second = WriteGerber(back, dir / "again/round.dxf");
  ASSERT_TRUE(second.ok);
  // Given back: the blocks in order with their five labels, the cut outline of every
  // block, the inserts with their places, the header texts and the rule file's head.
  const std::vector<BlockView> a = Blocks(first.dxf), b = Blocks(second.dxf);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].name);
    EXPECT_EQ(b[i].name, a[i].name);
    for (const char* label : {"PIECE NAME: ", "ANNOTATION: ", "CATEGORY: ", "QUANTITY: ", "SIZE: "})
      EXPECT_EQ(WithPrefix(b[i].texts, label), WithPrefix(a[i].texts, label)) << label;
  }
  // The outline comes back as each piece's only outline, and is written again as the
  // cut line: the same vertices on layer 1, no sew line.
  EXPECT_FALSE(Outlines(first.dxf, "1").empty());
  EXPECT_EQ(Outlines(second.dxf, "1"), Outlines(first.dxf, "1"));
  EXPECT_TRUE(Outlines(second.dxf, "14").empty());
  EXPECT_EQ(Inserts(second.dxf), Inserts(first.dxf));
  EXPECT_EQ(HeaderTexts(second.dxf), HeaderTexts(first.dxf));
  EXPECT_EQ(second.rul.substr(0, second.rul.find("RULE:")), first.rul.substr(0, first.rul.find("RULE:")));
  // Not given back. The delta rules: the converter builds every size from elements of
  // its own, so no point of one size corresponds to another's and every rule of the
  // second file is zero (and the point numbers and rule count follow the extra line
  // below). The grain line: read back as the piece's grain and as an internal line,
  // which the second file writes on layer 8 with its "NM" and numbered ends.
  EXPECT_NE(first.rul.find("  -10.0000,"), std::string::npos);
  EXPECT_EQ(second.rul.find("  -10.0000,"), std::string::npos) << "the rules came back: the test should say so";
  EXPECT_GT(CountLabels(second.dxf, "NM"), CountLabels(first.dxf, "NM"));
}

// An AAMA piece through the import reader and converter, the export, and the same
// again: the file's boundary is the cut line (layer 1) both times, and a sew line
// (layer 14) stays one. A lone boundary is the piece's only outline, in outline list 1.
TEST_F(GerberAamaWriterTest, BoundaryStaysTheCutLineThroughImportAndExport) {
  struct Case {
    const char* name;
    bool sew;
  };
  for (const Case& c : {Case{"boundary only", false}, Case{"boundary and sew line", true}}) {
    SCOPED_TRACE(c.name);
    DxfText t;
    t.Section("ENTITIES").Insert("F", 0, 0, 0).EndSection();
    t.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
    t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd();
    if (c.sew) t.Polyline(14, "1").Vertex(1, 1).Vertex(19, 1).Vertex(19, 29).Vertex(1, 29).Vertex(1, 1).SeqEnd();
    t.Line(7, 10, 5, 10, 25).EndBlock().EndSection();
    CDxfFileReader source;
    source.m_importType = kDxfImportAama;
    source.m_unit = kDxfUnitCm;
    source.m_fileName = (dir / "front.dxf").c_str();
    ReadDxf(source, t.Eof());
    source.FinishPieces();
    CPatternData doc;
    ASSERT_EQ(CDxfPieceConverter().Convert(source, doc), 0);
    const CLayerPiece* piece = doc.FindLayerPiece(doc.GetPieceTable().GetPieceIdAt(1), 2);
    ASSERT_NE(piece, nullptr);
    CIntArray ids;
    EXPECT_EQ(piece->GetIdList(1, ids), 4);
    EXPECT_EQ(piece->GetIdList(2, ids), c.sew ? 4 : 0);

    const std::string folder = dir / (c.sew ? "sew" : "lone");
    std::filesystem::create_directories(folder);
    const std::string once = folder + "/once.dxf", twice = folder + "/twice.dxf";
    const Written first = WriteGerber(doc, once);
    ASSERT_TRUE(first.ok);
    CDxfFileReader back;
    back.m_importType = kDxfImportAama;
    back.m_unit = kDxfUnitMm;
    back.LoadOptions();
    ASSERT_EQ(back.Read(once.c_str()), 0);
    back.FinishPieces();
    ASSERT_EQ(back.GetPieceCount(), 1);
    const std::string read = DumpPolylines(*back.GetPiece(0));
    EXPECT_NE(read.find("L1 closed"), std::string::npos) << read;
    EXPECT_EQ(read.find("L14 closed") != std::string::npos, c.sew) << read;

    CPatternData again;
    ASSERT_EQ(CDxfPieceConverter().Convert(back, again), 0);
    const Written next = WriteGerber(again, twice);
    ASSERT_TRUE(next.ok);
    EXPECT_FALSE(Outlines(first.dxf, "1").empty());
    EXPECT_EQ(Outlines(next.dxf, "1"), Outlines(first.dxf, "1"));
    EXPECT_EQ(Outlines(first.dxf, "14").empty(), !c.sew);
    EXPECT_EQ(Outlines(next.dxf, "14"), Outlines(first.dxf, "14"));
  }
}
