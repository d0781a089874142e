// Marks of flattened shapes: dimensions, link values, rows of arcs, the middle length
// and the parallel line with its line definition read from the line folder only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "draw/FlattenShape.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/FlattenTestStyles.h"
#include "geometry/GeometryEngine.h"
#include "testkit/TempProgramFolder.h"

namespace {

using namespace flattentest;

std::string Label(float cm) {
  char out[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, out);
  return out;
}

const COutputPrimitive* FirstText(const CPrimitiveArray& list) {
  for (const COutputPrimitive& p : list)
    if (p.kind == 32) return &p;
  return nullptr;
}

float TextHeight(const COutputPrimitive& p) { return RecF32(p.block, TextRec::kHeight); }
float TextAngle(const COutputPrimitive& p) { return RecF32(p.block, TextRec::kAngle); }

// The start-up loads a text size of 1.0 (word 13); the tests rely on it.
TEST(FlattenMarks, StartUpGivesTheTextSize) { ASSERT_EQ(g_sysAttr.GetValue(13), 1.0f); }

TEST(FlattenMarks, HorizontalDimensionOfALine) {
  // The vertical extent is 0: only the horizontal dimension is made.
  auto line = Line(0, 0, 10, 0);
  line->SetFlags(0x4 | 0x8 | 0x10000);
  CShapeFlattener f;
  f.AddShape(line.get(), nullptr);
  const auto kinds = Kinds(f.GetPrimitives());
  // The line; two ticks; a piece, two strokes; a piece, two strokes; the text.
  ASSERT_EQ(kinds, (std::vector<int16_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 32}));
  const auto lines = Lines(f.GetPrimitives());
  // Ticks 2 long across the dimension line at y = -2 (right of P -> Q).
  EXPECT_NEAR(lines[1].x1, 0, 1e-4);
  EXPECT_NEAR(lines[1].y1, -3, 1e-4);
  EXPECT_NEAR(lines[1].y2, -1, 1e-4);
  EXPECT_NEAR(lines[2].x1, 10, 1e-4);
  const COutputPrimitive& text = *FirstText(f.GetPrimitives());
  const std::string label = Label(10);
  EXPECT_EQ(Texts(f.GetPrimitives())[0], label);
  EXPECT_NEAR(text.values[0], 5, 1e-4);
  EXPECT_NEAR(text.values[1], -2, 1e-4);
  EXPECT_EQ(TextAngle(text), 0);
  // The height: twice the text size, shrunk by 0.9 until the free length is left.
  const float n = float(label.size()), h = TextHeight(text);
  EXPECT_GE(10 - n * h, 4 - 1e-4);
  if (h < 2) {
    EXPECT_LT(10 - n * h / 0.9f, 4);
  }
  // The pieces leave the text's room in the middle.
  EXPECT_NEAR(lines[3].x1, 0, 1e-4);
  EXPECT_NEAR(lines[3].x2, (10 - n * h) / 2, 1e-3);
  EXPECT_NEAR(lines[6].x1, 10 - (10 - n * h) / 2, 1e-3);
  EXPECT_NEAR(lines[6].x2, 10, 1e-4);
  // Arrowheads: strokes from each end 0.966 long at 15 degrees to the line.
  for (int i : {4, 5, 7, 8}) {
    SCOPED_TRACE(i);
    const Seg& s = lines[size_t(i)];
    EXPECT_NEAR(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 0.9659f, 1e-3);
    EXPECT_NEAR(std::fabs(s.y2 - s.y1), 0.9659f * std::sin(15 * 3.14159265f / 180), 1e-3);
    EXPECT_NEAR(s.x1, i < 6 ? 0 : 10, 1e-4);
    EXPECT_NEAR(s.x2, i < 6 ? 0.933f : 10 - 0.933f, 1e-3);  // pointing into the dimension
  }
}

TEST(FlattenMarks, DimensionsByFlagsAndMeasures) {
  struct Row {
    const char* name;
    float line[4];
    uint32_t flags;
    int texts;           // dimensions made
    float textX, textY;  // where the first text stands
  };
  const Row rows[] = {
      // With 0x10000 clear the base runs from (10, 5) to (0, 5): the dimension is
      // 2 to its right, above.
      {"order from the end", {0, 0, 10, 5}, 0x4, 1, 5, 7},
      {"order from the start", {0, 0, 10, 5}, 0x4 | 0x10000, 1, 5, -2},
      {"vertical extent", {0, 0, 10, 5}, 0x8 | 0x10000, 1, -2, 2.5f},
      {"chord below its measure", {0, 0, 1.5f, 0}, 0x10, 0, 0, 0},
      // The chord runs from the first end and goes 2 to its left with 0x10000, to its
      // right without: to the left of the line's own run either way.
      {"chord from the start", {0, 0, 6, 8}, 0x10 | 0x10000, 1, 3 - 1.6f, 4 + 1.2f},
      {"chord from the end", {0, 0, 6, 8}, 0x10, 1, 3 - 1.6f, 4 + 1.2f},
      {"0x40000 leaves the dimension alone", {0, 0, 6, 8}, 0x10 | 0x40000, 1, 3 - 1.6f, 4 + 1.2f},
      {"all four on a slanted line", {0, 0, 6, 8}, 0x4 | 0x8 | 0x10 | 0x1 | 0x10000, 4, 3, -2},
      // A measure of 2 leaves no free length for any height: the fitting is bounded.
      {"measure of two", {0, 0, 2, 0}, 0x10 | 0x10000, 1, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto line = Line(row.line[0], row.line[1], row.line[2], row.line[3]);
    line->SetFlags(row.flags);
    CShapeFlattener f;
    f.AddShape(line.get(), nullptr);
    ASSERT_EQ(int(Texts(f.GetPrimitives()).size()), row.texts);
    if (row.texts == 0) continue;
    const COutputPrimitive& text = *FirstText(f.GetPrimitives());
    EXPECT_NEAR(text.values[0], row.textX, 1e-3);
    EXPECT_NEAR(text.values[1], row.textY, 1e-3);
    EXPECT_GT(TextHeight(text), 0.09f);
  }
}

// The plot shows a dimension where the screen shows it: for every dimension kind and
// every setting of the two end bits, the flattened value text stands where the
// screen's marks put theirs, at the same angle.
TEST(FlattenMarks, DimensionsLieWhereTheScreenShowsThem) {
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
  };
  const int16_t one = 1;
  const Row rows[] = {
      {"slanted line", kGeomLine, {0, 0, 6, 8}},
      {"line running left and down", kGeomLine, {12, 9, 1, 2}},
      {"quarter arc", kGeomArc, {0, 0, 10, 0, 90}},
  };
  for (const Row& row : rows) {
    for (uint32_t kind : {0x4u, 0x8u, 0x10u, 0x1u}) {
      if (row.type == kGeomArc && kind != 0x1u) continue;
      for (uint32_t ends : {0u, 0x10000u, 0x40000u, 0x50000u}) {
        SCOPED_TRACE(std::string(row.name) + ", kind " + std::to_string(kind) + ", end bits " + std::to_string(ends));
        auto shape = row.type == kGeomLine ? Line(row.points[0], row.points[1], row.points[2], row.points[3])
                                           : MakeShape(kGeomArc, row.points, &one);
        shape->SetFlags(kind | ends);
        CShapeFlattener f;
        f.AddShape(shape.get(), nullptr);
        const COutputPrimitive* plotted = FirstText(f.GetPrimitives());
        ASSERT_NE(plotted, nullptr);
        g_geometry.PoolMark(kMarkPush);
        CGeoRef io;
        ASSERT_EQ(g_geometry.DrawShapeMarks(nullptr, 0, shape.get(), &io, 0), 0);
        bool found = false;
        for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(io) && !found; ++i) {
          CExpansion x;
          g_geometry.Expand(g_geometry.GetComponents(io, i, i), x);
          if (!x.HasArrays() || x.kind != kGeomText) continue;
          found = true;
          EXPECT_NEAR(plotted->values[0], x.points[0], 1e-3) << "the text's x";
          EXPECT_NEAR(plotted->values[1], x.points[1], 1e-3) << "the text's y";
          EXPECT_NEAR(TextAngle(*plotted), RecF32(static_cast<const uint8_t*>(x.counts), TextRec::kAngle), 1e-2);
        }
        g_geometry.PoolMark(kMarkPop);
        EXPECT_TRUE(found) << "the screen's value text";
      }
    }
  }
  g_elementFilter.SetMask(savedMask);
}

TEST(FlattenMarks, LengthDimensionOfAnArcFollowsIt) {
  const int16_t one = 1;
  auto arc = MakeShape(kGeomArc, {0, 0, 10, 0, 90}, &one);
  // Bit 0x10000 puts the dimension 2 to the left of the arc's run (inside it), clear
  // 2 to the right (outside); trimmed at the normals of the arc's ends, its pieces are
  // arcs of the offset radius and its text stands half way along it.
  for (const auto& [flags, radius] : {std::pair<uint32_t, float>{0x1 | 0x40000 | 0x10000, 8},
                                      std::pair<uint32_t, float>{0x1 | 0x40000, 12}}) {
    SCOPED_TRACE(radius);
    arc->SetFlags(flags);
    CShapeFlattener f;
    f.AddShape(arc.get(), nullptr);
    ASSERT_EQ(Texts(f.GetPrimitives()).size(), 1u);
    int arcs = 0;
    for (const COutputPrimitive& p : f.GetPrimitives())
      if (p.kind == kGeomArc) {
        ++arcs;
        EXPECT_NEAR(p.values[2], radius, 1e-3);
      }
    EXPECT_EQ(arcs, 2);
    const COutputPrimitive& text = *FirstText(f.GetPrimitives());
    EXPECT_NEAR(text.values[0], radius * 0.7071f, 1e-2);
    EXPECT_NEAR(text.values[1], radius * 0.7071f, 1e-2);
    // Along the gap, which runs counter-clockwise (135 degrees), turned upright.
    EXPECT_NEAR(TextAngle(text), 315, 0.5);
    EXPECT_EQ(Texts(f.GetPrimitives())[0], Label(10 * 3.14159265f / 2));
  }
}

TEST(FlattenMarks, RowsOfArcsAlongTheElement) {
  // Three arcs on a line of 9: chords of 3, apexes 0.75 from their middles, so each
  // is an arc of radius (1.5^2 + 0.75^2) / 1.5 / 2 = 1.875.
  auto line = Line(0, 0, 9, 0);
  line->SetFlags(0x40);
  CShapeFlattener f;
  f.AddShape(line.get(), nullptr);
  const auto kinds = Kinds(f.GetPrimitives());
  ASSERT_EQ(kinds, (std::vector<int16_t>{2, 3, 3, 3}));
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const COutputPrimitive& a = f.GetPrimitives()[i];
    EXPECT_NEAR(a.values[2], 1.875f, 1e-3);
    EXPECT_NEAR(std::fabs(a.values[1]), 1.875f - 0.75f, 1e-3);  // the centre below or above the chord
  }
  // The first set bit decides: 0x20 before 0x100 gives two.
  line->SetFlags(0x20 | 0x100);
  EXPECT_EQ(f.AddShape(line.get(), nullptr), 3);
}

TEST(FlattenMarks, LinkValuesAlongALine) {
  struct Row {
    const char* name;
    float first, second;
    std::vector<int16_t> hAligns;
    std::vector<float> xs;
  };
  const Row rows[] = {
      {"equal values", 1.0f, 1.0f, {2}, {5}},
      {"two values", 1.0f, 1.5f, {1, 3}, {0.5f, 9.5f}},
      {"nothing to show", 0.0f, 0.0f, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto line = Line(0, 0, 10, 0);
    uint8_t link[LinkRec::kSize38] = {};
    RecSetF32(link, LinkRec::kStartLength, row.first);
    RecSetF32(link, LinkRec::kEndLength, row.second);
    RecSetI16(link, LinkRec::kSide, 1);  // turned by 180 degrees
    line->SetLink(kLinkAttach, link);
    line->SetFlags(0x200);
    CShapeFlattener f;
    f.AddShape(line.get(), nullptr);
    std::vector<int16_t> aligns;
    std::vector<float> xs;
    for (const COutputPrimitive& p : f.GetPrimitives())
      if (p.kind == 32) {
        aligns.push_back(RecI16(p.block, TextRec::kHAlign));
        xs.push_back(p.values[0]);
        EXPECT_EQ(RecI16(p.block, TextRec::kVAlign), 3);
        EXPECT_NEAR(TextAngle(p), 180, 1e-3);
        EXPECT_LE(TextHeight(p), 1.0f);  // at most the text size
      }
    EXPECT_EQ(aligns, row.hAligns);
    ASSERT_EQ(xs.size(), row.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], row.xs[i], 1e-4);
  }
}

TEST(FlattenMarks, MiddleLengthAndNoMarksWithoutTheirBits) {
  auto line = Line(0, 0, 8, 0);
  line->SetFlags(0x2);
  CShapeFlattener f;
  f.AddShape(line.get(), nullptr);
  ASSERT_EQ(Texts(f.GetPrimitives()), std::vector<std::string>{Label(8)});
  EXPECT_NEAR(FirstText(f.GetPrimitives())->values[0], 4, 1e-4);
  EXPECT_EQ(TextHeight(*FirstText(f.GetPrimitives())), 2.0f);
  // Flags that ask for no mark, and shapes of other types, add nothing.
  line->SetFlags(0x40000 | 0x10000 | 0x100000);
  EXPECT_EQ(f.AddShape(line.get(), nullptr), 1);
  EXPECT_EQ(f.AddMarks(line.get(), nullptr), 0);
  const int16_t one = 1;
  auto point = MakeShape(kGeomPoint, {1, 1}, &one);
  point->SetFlags(0x4);
  EXPECT_EQ(f.AddMarks(point.get(), nullptr), 0);
}

// The Line folder's line definitions, with a 352-byte dash table whose first byte marks it.
struct LineDefinitions {
  std::string folder = std::string(g_folders.Path(CDataFolders::kLine));
  void Put(const std::string& relative, size_t bytes, int16_t dashes, uint8_t mark) const {
    std::string data(bytes, '\0');
    if (bytes > 5) {
      data[4] = char(dashes & 0xFF);
      data[5] = char((dashes >> 8) & 0xFF);
    }
    if (bytes > 0) data[0] = char(mark);
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + relative).parent_path());
    FILE* f = std::fopen((folder + "/" + relative).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
};

TEST(FlattenMarks, LineDefinitionsAreReadFromTheLineFolderOnly) {
  LineDefinitions defs;
  defs.Put("SysDef/Wave.ldf", 352, 2, 7);
  defs.Put("SysDef/Short.ldf", 100, 2, 7);
  defs.Put("SysDef/Overfull.ldf", 352, 30, 7);
  defs.Put("Outside.ldf", 352, 2, 9);  // beside SysDef, where a stored path might point
  struct Row {
    const char* name;
    bool read;
  };
  const Row rows[] = {
      {"Wave.ldf", true},
      {"C:\\Vekora\\Line\\SysDef\\Wave.ldf", true},  // a stored path: its file part counts
      {"/elsewhere/Wave.ldf", true},
      {"../Outside.ldf", false},
      {"..\\Outside.ldf", false},
      {"Missing.ldf", false},
      {"Short.ldf", false},     // shorter than a line definition
      {"Overfull.ldf", false},  // more dashes than the table holds
      {"", false},
      {"SysDef/..", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    uint8_t data[352];
    std::memset(data, 0xAB, sizeof data);
    EXPECT_EQ(ReadLineDefinition(row.name, data), row.read);
    EXPECT_EQ(data[0], row.read ? 7 : 0);
  }
}

TEST(FlattenMarks, ParallelLineTakesItsStyleFromTheName) {
  LineDefinitions defs;
  defs.Put("SysDef/Wave.ldf", 352, 2, 7);
  struct Row {
    const char* name;
    uint32_t flags;
    const char* renderer;  // "" for the dash style run here
    float y;               // of the parallel line
  };
  const Row rows[] = {
      {"Wave.ldf", 0, "dash pattern", 3},
      {"WAVE.LDF", 0x80000, "dash pattern", -3},  // the letters in capitals read the same
      {"Missing.ldf", 0, "", 3},                  // unreadable: the plain dash style
      {"NoSuchType", 0, "", 3},                   // no user line type of that name
      {"", 0x80000, "", -3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InstalledStyles installed;
    auto line = Line(0, 0, 10, 0);
    line->m_name.Set(row.name);
    line->m_markSize = 3;
    line->SetFlags(0x200000 | row.flags);
    CShapeFlattener f;
    f.AddShape(line.get(), nullptr);
    if (row.renderer[0] != 0) {
      ASSERT_EQ(installed.styles.calls.size(), 1u);
      EXPECT_EQ(installed.styles.calls[0].renderer, row.renderer);
      EXPECT_NEAR(installed.styles.calls[0].values[1], row.y, 1e-4);
      EXPECT_EQ(installed.styles.lastPattern[0], 7);
      continue;
    }
    EXPECT_TRUE(installed.styles.calls.empty());
    // The line itself, then dashes of 1 with gaps of 0.5 beside it.
    const auto lines = Lines(f.GetPrimitives());
    ASSERT_EQ(lines.size(), 1u + 7u);
    EXPECT_NEAR(lines[1].y1, row.y, 1e-4);
    EXPECT_NEAR(lines[1].x2 - lines[1].x1, 1, 1e-4);
    EXPECT_NEAR(lines[2].x1, 1.5f, 1e-4);
  }
}

}  // namespace
