// Composite shapes flattened: the piece information's grain line and label, notches,
// symbols, fills (type 41) and drawing blocks (type 43).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/FlattenShape.h"
#include "draw/tests/FlattenTestKit.h"
#include "testkit/PatternSamples.h"

namespace {

using namespace flattentest;

std::string TableText(int number) {
  char out[128] = {};
  g_textTable.Query(1, number, out);
  return out;
}

std::string Label(float cm) {
  char out[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, out);
  return out;
}

// A piece information shape: grain line (0, 0)-(10, 0), the name "Front", height 1.
std::unique_ptr<CShape> PieceInfo(const std::vector<uint8_t>& rec, FPoint p0 = {0, 0}, FPoint p1 = {10, 0}) {
  return MakeShape(kGeomPieceInfo, {p0.x, p0.y, p1.x, p1.y, 5, 5}, rec.data());
}

std::vector<uint8_t> PieceRecord(int16_t arrows) {
  std::vector<uint8_t> r(PieceRec::kSize, 0);
  RecSetI16(r.data(), PieceRec::kGrainType, arrows);
  std::memcpy(r.data() + PieceRec::kPieceName, "Front", 5);
  RecSetF32(r.data(), PieceRec::kLength2, 1.0f);
  return r;
}

void PutEntry(std::vector<uint8_t>& r, int i, const std::string& name, int16_t quantity) {
  std::memcpy(r.data() + PieceRec::kItemNames + PieceRec::kNameRoom * size_t(i), name.data(), name.size());
  RecSetI16(r.data(), PieceRec::kItemNumbers + 2 * size_t(i), quantity);
}

// Restores the arrow length word after a test changed it.
struct ArrowLength {
  float saved = g_sysAttr.GetValue(17);
  explicit ArrowLength(float v) { g_sysAttr.SetValue(&v, 17); }
  ~ArrowLength() { g_sysAttr.SetValue(&saved, 17); }
};

TEST(FlattenPieceInfo, GrainLineArrowKinds) {
  struct Row {
    int16_t kind;
    std::vector<std::pair<FPoint, FPoint>> lines;  // in order
  };
  // Barbs 2 long at 30 degrees: at p0 towards p1, at p1 towards p0.
  const float bx = 2 * std::cos(0.5235988f), by = 2 * std::sin(0.5235988f);
  const FPoint p0{0, 0}, p1{10, 0}, b0p{bx, by}, b0m{bx, -by}, b1p{10 - bx, -by}, b1m{10 - bx, by};
  const Row rows[] = {
      {0, {{p0, p1}}},
      {1, {{b1m, b1p}, {b1p, p1}, {p1, p0}}},
      {-1, {{b0m, b0p}, {b0p, p0}, {p0, p1}}},
      {2, {{p1, b1m}, {b1m, b1p}, {b1p, p1}, {p1, p0}}},
      {-2, {{p0, b0m}, {b0m, b0p}, {b0p, p0}, {p0, p1}}},
      {3, {{b0m, b0p}, {b0p, p0}, {p0, p1}, {p1, b1p}, {b1p, b1m}}},
      {4, {{p0, b0m}, {b0m, b0p}, {b0p, p0}, {p0, p1}, {p1, b1p}, {b1p, b1m}, {b1m, p1}}},
      {5, {}},
      {-3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    auto shape = PieceInfo(PieceRecord(row.kind));
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    const auto lines = Lines(f.GetPrimitives());
    ASSERT_EQ(lines.size(), row.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& [a, b] = row.lines[i];
      ExpectSeg(lines[i], {a.x, a.y, b.x, b.y});
    }
    EXPECT_EQ(Texts(f.GetPrimitives()).size(), 4u);  // the label comes whatever the arrows
  }
  // The arrow length word: unusable values give 2.0, others are taken.
  for (const auto& [word, barb] : {std::pair<float, float>{0, 2}, {12, 2}, {-1, 2}, {1.5f, 1.5f}}) {
    SCOPED_TRACE(word);
    ArrowLength length(word);
    auto shape = PieceInfo(PieceRecord(-2));
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    const Seg first = Lines(f.GetPrimitives())[0];
    EXPECT_NEAR(std::hypot(first.x2 - first.x1, first.y2 - first.y1), barb, 1e-4);
  }
}

TEST(FlattenPieceInfo, LabelLines) {
  const std::string l = TableText(543), r = TableText(544);
  ASSERT_FALSE(l.empty());
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, int16_t>> entries;
    int16_t storedCount;  // -1: the number of entries
    float shrink[2];
    std::string line2, line3;
  };
  const Row rows[] = {
      {"quantities", {{"S", 2}, {"M", -3}}, -1, {0, 0}, "S*2 (M:" + l + "2," + r + "1)", ""},
      {"zero quantity left out", {{"S", 0}, {"L", 1}}, -1, {0, 0}, "L*1", ""},
      {"odd split", {{"XL", -1}}, -1, {0, 0}, "(XL:" + l + "1," + r + "0)", ""},
      {"count beyond its room", {{"S", 1}}, 300, {0, 0}, "S*1", ""},
      // |f| > 0.01 is shown, even 1.0 (as 0.00); 0 is not.
      {"shrinkage", {}, -1, {1.0f, 1.05f}, "", TableText(807) + ": 0.00:" + TableText(808) + ": 5.00"},
      {"no shrinkage", {}, -1, {0, 0.005f}, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto rec = PieceRecord(0);
    for (size_t i = 0; i < row.entries.size(); ++i) PutEntry(rec, int(i), row.entries[i].first, row.entries[i].second);
    RecSetI16(rec.data(), PieceRec::kItemCount, row.storedCount < 0 ? int16_t(row.entries.size()) : row.storedCount);
    RecSetF32(rec.data(), PieceRec::kValue534, row.shrink[0]);
    RecSetF32(rec.data(), PieceRec::kValue538, row.shrink[1]);
    auto shape = PieceInfo(rec);
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    const auto texts = Texts(f.GetPrimitives());
    std::vector<std::string> want = {"Front"};
    if (!row.line2.empty()) want.push_back(row.line2);
    want.push_back(row.line3);
    // Nothing is measured without a pattern: 0, and no empty second value.
    want.push_back(TableText(547) + "(0)");
    want.push_back(TableText(546) + "(0)");
    EXPECT_EQ(texts, want);
  }
}

TEST(FlattenPieceInfo, LabelsStandBesideTheGrainLine) {
  struct Row {
    int16_t direction;
    bool line2;
    std::vector<FPoint> at;
    float rotation;
    int16_t hAlign;
  };
  const Row rows[] = {
      // Along the grain line, on its right (-y), half a height off it (the first
      // line's middle a height off), a height and a quarter apart.
      {0, true, {{5, -1}, {5, -2.25f}, {5, -3.5f}, {5, -4.75f}, {5, -6}}, 0, 2},
      {0, false, {{5, -1}, {5, -2.25f}, {5, -3.5f}, {5, -4.75f}}, 0, 2},  // lines 3 to 5 move up
      // Turned -90 degrees: across it, starting half a height off it, the column
      // centred on its middle.
      {1, false, {{6.875f, -0.5f}, {5.625f, -0.5f}, {4.375f, -0.5f}, {3.125f, -0.5f}}, -90, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.direction);
    auto rec = PieceRecord(0);
    RecSetI16(rec.data(), PieceRec::kOption, row.direction);
    if (row.line2) {
      PutEntry(rec, 0, "S", 1);
      RecSetI16(rec.data(), PieceRec::kItemCount, 1);
    }
    auto shape = PieceInfo(rec);
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    std::vector<FPoint> at;
    for (const COutputPrimitive& p : f.GetPrimitives())
      if (p.kind == kGeomText) {
        at.push_back(p.Point(0));
        EXPECT_EQ(RecF32(p.block, TextRec::kAngle), row.rotation);
        EXPECT_EQ(RecF32(p.block, TextRec::kHeight), 1.0f);
        EXPECT_EQ(RecI16(p.block, TextRec::kHAlign), row.hAlign);
      }
    ASSERT_EQ(at.size(), row.at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_NEAR(at[i].x, row.at[i].x, 1e-4) << i;
      EXPECT_NEAR(at[i].y, row.at[i].y, 1e-4) << i;
    }
  }
}

TEST(FlattenPieceInfo, LongLabelsAreCutToTheTextField) {
  auto rec = PieceRecord(0);
  for (int i = 0; i < 10; ++i) PutEntry(rec, i, std::string(31, char('A' + i)), -32768);
  RecSetI16(rec.data(), PieceRec::kItemCount, 10);
  auto shape = PieceInfo(rec);
  CShapeFlattener f;
  f.AddShape(shape.get(), nullptr);
  const COutputPrimitive& line2 = f.GetPrimitives()[2];
  ASSERT_EQ(line2.kind, kGeomText);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(line2.block + TextRec::kText)), 255u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line2.block + TextRec::kText), 33),
            "(" + std::string(31, 'A') + ":");
}

TEST(FlattenPieceInfo, PatternGivesHeaderSizeNameAndOutlineMeasures) {
  TestPattern pattern;
  ASSERT_EQ(pattern.AddPiece(""), 1);  // size 1, the current size, without a name yet
  // A 10 x 10 square piece with its information shape, in size 1 (the current size).
  const float sides[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
  const int16_t two = 2;
  for (int i = 0; i < 4; ++i) pattern.Place(i + 1, 1, 1, kGeomLine, sides[i], &two);
  auto rec = PieceRecord(0);
  const float grain[6] = {5, 2, 5, 8, 5, 5};
  CPieceElement* info = pattern.Place(5, 1, 1, kGeomPieceInfo, grain, rec.data());
  CShapeFlattener f;
  f.AddShape(info, &pattern);
  auto texts = Texts(f.GetPrimitives());
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Front:");  // no header; the size's empty name and its ':', one ':' removed
  EXPECT_NE(texts[2].find(Label(100)), std::string::npos) << texts[2];
  EXPECT_NE(texts[3].find(Label(40)), std::string::npos) << texts[3];

  std::strcpy(pattern.GetDesignInfo().m_styleName, "Coat");
  pattern.GetPieceTable().SetPieceName(1, "M");
  f.AddShape(info, &pattern);
  EXPECT_EQ(Texts(f.GetPrimitives())[0], "Coat:Front:M");
  // All parts empty: ':' (the name's and the size name's, one trailing one removed).
  pattern.GetDesignInfo().m_styleName[0] = 0;
  pattern.GetPieceTable().SetPieceName(1, "");
  RecSetI16(rec.data(), PieceRec::kPieceName, 0);
  auto unnamed = PieceInfo(rec);
  f.AddShape(unnamed.get(), &pattern);
  EXPECT_EQ(Texts(f.GetPrimitives())[0], ":");
}

// ---------------------------------------------------------------------------
// Notches.

std::unique_ptr<CShape> Notch(const std::vector<uint8_t>& rec) { return MakeShape(kGeomTwoArmMark, {5, 0}, rec.data()); }

TEST(FlattenNotch, KindsWithoutPatternData) {
  struct Row {
    const char* name;
    int16_t kind0, kind1;
    float width;
    std::vector<int16_t> kinds;
  };
  const Row rows[] = {
      {"no kinds", 0, 0, 1, {}},
      {"circle and line", 1, 0, 1, {3, 2}},
      {"no circle without width", 1, 0, 0, {2}},
      {"bar", 2, 0, 1, {2, 2}},
      {"no bar for a width of 0.005", 2, 0, 0.005f, {2}},
      {"vee", 3, 0, 1, {2, 2}},
      {"slot", 4, 0, 1, {2, 2, 2}},
      {"unknown kind", 9, 0, 1, {}},
      {"seam end drawn from its own point", 0, 2, 1, {2, 2}},
      {"both ends", 3, 4, 1, {2, 2, 2, 2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shape = Notch(NotchRecord(row.kind0, row.kind1, 1, row.width));
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    EXPECT_EQ(Kinds(f.GetPrimitives()), row.kinds);
  }
  // Geometry of the net-line end at (5, 0): depth 1 into +y, width 1 across.
  auto circle = Notch(NotchRecord(1, 0, 1, 1));
  CShapeFlattener f;
  f.AddShape(circle.get(), nullptr);
  const COutputPrimitive& c = f.GetPrimitives()[0];
  EXPECT_EQ((std::vector<float>{c.values[0], c.values[1], c.values[2], c.values[3], c.values[4]}),
            (std::vector<float>{5, 1.5f, 0.5f, 0, 0}));
  auto vee = Notch(NotchRecord(3, 0, 1, 1));
  f.AddShape(vee.get(), nullptr);
  const auto lines = Lines(f.GetPrimitives());
  EXPECT_NEAR(lines[0].x1, 5, 1e-5);
  EXPECT_NEAR(lines[0].y1, 1, 1e-5);
  EXPECT_NEAR(lines[0].x2, 5.5f, 1e-5);  // X to P - (w/2) n, n = u turned +90 = (-1, 0)
  EXPECT_NEAR(lines[1].x2, 4.5f, 1e-5);
  auto seam = Notch(NotchRecord(0, 2, 1, 0));
  f.AddShape(seam.get(), nullptr);
  EXPECT_NEAR(Lines(f.GetPrimitives())[0].x1, 20, 1e-5);
  // A direction shorter than 0.001 places no end.
  auto flat = NotchRecord(3, 0, 1, 1);
  RecSetF32(flat.data(), 28, 0.0005f);
  auto none = Notch(flat);
  EXPECT_EQ(f.AddShape(none.get(), nullptr), 0);
}

TEST(FlattenNotch, EdgeElementTrimsMouthsAndDecidesTheEnds) {
  TestPattern pattern;
  const int16_t two = 2;
  const float edgeLine[4] = {0, 0.2f, 10, 0.2f};
  CPieceElement* edge = pattern.Place(1, 1, 1, kGeomLine, edgeLine, &two);
  struct Row {
    const char* name;
    int16_t kind0, kind1, linkMode;
    std::vector<int16_t> kinds;
    float mouthX;  // of the first line's mouth end; 0 when not checked
  };
  const Row rows[] = {
      // Mode 1 cuts the vee's mouths where they cross the edge at y = 0.2.
      {"vee trimmed", 3, 0, 1, {2, 2}, 4.6f + 1},
      {"vee untrimmed", 3, 0, 0, {2, 2}, 5.5f},
      // The edge has no link: the seam end is not drawn, and mode 4 hands its kind
      // to the net end.
      {"seam end needs a linked edge", 0, 3, 0, {}, 0},
      {"net end borrows the seam kind", 0, 3, 4, {2, 2}, 5.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto rec = NotchRecord(row.kind0, row.kind1, 1, 1, row.linkMode);
    RecSetI32(rec.data(), 56, PackElementId(edge->m_elementNumber, 1, 0));
    auto shape = Notch(rec);
    CShapeFlattener f;
    f.AddShape(shape.get(), &pattern);
    ASSERT_EQ(Kinds(f.GetPrimitives()), row.kinds);
    if (row.mouthX == 0) continue;
    const Seg first = Lines(f.GetPrimitives())[0];
    // Inner point X = (5, 1); the mouth from X towards (5.5, 0) meets y = 0.2 at 5.4.
    const float want = row.mouthX > 5.5f ? 5.4f : row.mouthX;
    EXPECT_NEAR(first.x2, want, 1e-4);
  }
}

// ---------------------------------------------------------------------------
// Symbols.

std::unique_ptr<CShape> Symbol(const std::vector<uint8_t>& rec, FPoint at = {10, 20}) {
  return MakeShape(kGeomSymbol, {at.x, at.y}, rec.data());
}

bool Closed(const std::vector<Seg>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Seg& a = lines[i];
    const Seg& b = lines[(i + 1) % lines.size()];
    if (std::fabs(a.x2 - b.x1) > 1e-5 || std::fabs(a.y2 - b.y1) > 1e-5) return false;
  }
  return true;
}

TEST(FlattenSymbol, StrokeItems) {
  struct Row {
    const char* name;
    Item item;
    std::vector<int16_t> kinds;
    float radius;  // of a circle item
  };
  const Row rows[] = {
      {"circle scaled", {9, false, 2, 0, 0}, {3}, 3},
      {"circle of fixed size", {9, true, 2, 0, 0}, {3}, 1},
      {"rectangle", {7, false, 0, 2, 1}, {2, 2, 2, 2}, 0},
      {"triangle", {8, false, 0, 2, 1}, {2, 2, 2}, 0},
      {"half circle", {10, false, 2, 0, 0}, {3}, 3},
      {"pointed arch", {12, false, 1, 2, 1}, {3, 3}, 0},
      {"tee", {5, false, 0, 1, 2}, {2, 2}, 0},
      {"unknown item", {30, false, 1, 1, 1}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shape = Symbol(StrokeSymbol({row.item}, 3));
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    ASSERT_EQ(Kinds(f.GetPrimitives()), row.kinds);
    if (row.radius > 0) {
      EXPECT_FLOAT_EQ(f.GetPrimitives()[0].values[2], row.radius);
    }
    if (row.item.kind == 9) {
      EXPECT_EQ(f.GetPrimitives()[0].values[0], 10);
      EXPECT_EQ(f.GetPrimitives()[0].values[3], f.GetPrimitives()[0].values[4]);  // a full circle
    }
    if (row.item.kind == 7 || row.item.kind == 8) {
      EXPECT_TRUE(Closed(Lines(f.GetPrimitives())));
    }
  }
  // The two arcs of the pointed arch meet at the apex (x, y + a + t c).
  auto arch = Symbol(StrokeSymbol({{12, false, 1, 2, 1}}, 3), {0, 0});
  CShapeFlattener f;
  f.AddShape(arch.get(), nullptr);
  for (int i = 0; i < 2; ++i) {
    const COutputPrimitive& a = f.GetPrimitives()[i];
    const float end = (i == 0 ? a.values[4] : a.values[3]) * 0.017453292f;
    EXPECT_NEAR(a.values[0] + a.values[2] * std::cos(end), 0, 1e-4);
    EXPECT_NEAR(a.values[1] + a.values[2] * std::sin(end), 4, 1e-4);
  }
}

TEST(FlattenSymbol, ItemCountAndOrientation) {
  // Only five items fit the record: a larger count stops at them.
  std::vector<Item> five(5, Item{1, false, 2, 0, 0});
  auto many = Symbol(StrokeSymbol(five, 1, 40));
  CShapeFlattener f;
  EXPECT_EQ(f.AddShape(many.get(), nullptr), 5);
  auto negative = Symbol(StrokeSymbol(five, 1, -7));
  EXPECT_EQ(f.AddShape(negative.get(), nullptr), 5);  // -1 means "all", a stored -7 none
  RecSetI16(const_cast<uint8_t*>(static_cast<const uint8_t*>(negative->GetGeomDataPtr())), SymbolRec::kCount, -7);
  EXPECT_EQ(f.AddShape(negative.get(), nullptr), 0);
  // Turned by the direction of d minus 90: d along +y leaves a horizontal item as it
  // is, d along +x turns it upright.
  for (const auto& [d, vertical] : {std::pair<FPoint, bool>{{0, 1}, false}, {{1, 0}, true}}) {
    auto turned = Symbol(StrokeSymbol({{1, false, 2, 0, 0}}, 1, -1, 1, d), {0, 0});
    f.AddShape(turned.get(), nullptr);
    const Seg s = Lines(f.GetPrimitives())[0];
    EXPECT_NEAR(std::fabs(s.x2 - s.x1), vertical ? 0 : 2, 1e-5);
    EXPECT_NEAR(std::fabs(s.y2 - s.y1), vertical ? 2 : 0, 1e-5);
  }
}

std::vector<uint8_t> StoredSymbol(uint8_t form, const std::vector<COutputPrimitive>& prims, uint8_t h, uint8_t v,
                                  uint8_t orient, FPoint d, int16_t count = -1) {
  std::vector<uint8_t> r(SymbolRec::kSize, 0);
  RecSetI16(r.data(), 0, 1);
  RecSetF32(r.data(), SymbolRec::kVector, d.x);
  RecSetF32(r.data(), SymbolRec::kVector + 4, d.y);
  r[SymbolRec::kStyle] = form;
  r[SymbolRec::kOption15] = h;
  r[SymbolRec::kOption16] = v;
  r[SymbolRec::kOption17] = orient;
  RecSetI16(r.data(), SymbolRec::kCount, count < 0 ? int16_t(prims.size()) : count);
  for (size_t i = 0; i < prims.size(); ++i) prims[i].ToBytes(r.data() + SymbolRec::kElements + 560 * i);
  return r;
}

COutputPrimitive LinePrimitive(float x1, float y1, float x2, float y2) {
  COutputPrimitive p;
  p.kind = kGeomLine;
  p.values[0] = x1, p.values[1] = y1, p.values[2] = x2, p.values[3] = y2;
  return p;
}

TEST(FlattenSymbol, StoredPrimitivesPlacedAndStretched) {
  const std::vector<COutputPrimitive> box = {LinePrimitive(2, 3, 6, 3), LinePrimitive(6, 3, 6, 5)};
  struct Row {
    const char* name;
    uint8_t form, h, v, orient;
    FPoint d;
    Seg first;
  };
  const Row rows[] = {
      // h = v = 0: never turned, the box's lower left corner goes to the anchor.
      {"lower left on the anchor", 2, 0, 0, 3, {0, 1}, {10, 20, 14, 20}},
      {"centred", 2, 1, 1, 0, {0, 1}, {8, 19, 12, 19}},
      // Centre reference turned by dir(d) - 90 = 90 degrees about it, then moved.
      {"centred and turned", 2, 1, 1, 1, {-1, 0}, {11, 18, 11, 22}},
      // Stretched over d = (0, 5) from the anchor: the box's 4 wide run becomes 5 up.
      {"stretched along d", 3, 0, 0, 0, {0, 5}, {11, 20, 11, 25}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shape = Symbol(StoredSymbol(row.form, box, row.h, row.v, row.orient, row.d));
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(shape.get(), nullptr), 2);
    ExpectSeg(Lines(f.GetPrimitives())[0], row.first);
  }
  // With pattern data the stretched primitive is cut between the elements through
  // the anchor and the tip, or lines across them where none runs.
  TestPattern pattern;
  pattern.AddPiece("S");
  const int16_t two = 2;
  const float across[4] = {10, 10, 10, 30};
  pattern.Place(1, 1, 1, kGeomLine, across, &two);
  for (bool withElement : {true, false}) {
    SCOPED_TRACE(withElement);
    auto shape = Symbol(StoredSymbol(3, {LinePrimitive(0, 0, 6, 0)}, 0, 0, 0, {5, 0}));
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(shape.get(), withElement ? &pattern : nullptr), 1);
    ExpectSeg(Lines(f.GetPrimitives())[0], {10, 20, 15, 20});
  }

  // A stored count beyond the 64 primitives the record holds stops at them; a form
  // other than 1 to 3 gives nothing.
  std::vector<COutputPrimitive> full(64, LinePrimitive(0, 0, 1, 1));
  auto over = Symbol(StoredSymbol(2, full, 0, 0, 0, {1, 0}, 1000));
  CShapeFlattener f;
  EXPECT_EQ(f.AddShape(over.get(), nullptr), 64);
  auto other = Symbol(StoredSymbol(7, full, 0, 0, 0, {1, 0}));
  EXPECT_EQ(f.AddShape(other.get(), nullptr), 0);
}

// ---------------------------------------------------------------------------
// Fills and drawing blocks.

TEST(FlattenComposite, FillEntriesByMode) {
  struct Row {
    int16_t mode;
    std::vector<int16_t> kinds;
  };
  const Row rows[] = {{0, {2, 2}}, {10, {2, 2}}, {1, {3, 3}}, {2, {3, 3}}, {5, {}}, {-1, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    std::vector<uint8_t> rec(FillRec::kSize, 0);
    RecSetI16(rec.data(), FillRec::kItemCount, 2);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 4; ++k)
        RecSetF32(rec.data(), FillRec::kItems + 16 * size_t(i) + 4 * size_t(k), float(i * 10 + k));
    RecSetI16(rec.data(), FillRec::kStyle, row.mode);
    const auto symbol = StrokeSymbol({{9, false, 2, 0, 0}}, 1);
    std::memcpy(rec.data() + FillRec::kSymbol, symbol.data(), symbol.size());
    auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
    CShapeFlattener f;
    f.AddShape(shape.get(), nullptr);
    EXPECT_EQ(Kinds(f.GetPrimitives()), row.kinds);
    if (!row.kinds.empty()) {
      EXPECT_EQ(f.GetPrimitives()[1].values[0], 10);  // the second entry's first value
      EXPECT_EQ(f.GetPrimitives()[1].values[1], 11);
    }
  }
}

// A drawing block in the box (0, 0)-(10, 10) with the given sub-records (type, geometry).
std::vector<uint8_t> DrawBlockOf(const std::vector<std::pair<int16_t, std::vector<float>>>& subs, float angle,
                                 int16_t mirror) {
  using namespace DrawBlock;
  std::vector<uint8_t> b(kHeaderSize + subs.size() * kSubSize, 0);
  RecSetI32(b.data(), kCount, int32_t(subs.size()));
  RecSetI16(b.data(), kMirror, mirror);
  RecSetF32(b.data(), kAngle, angle);
  for (size_t i = 0; i < subs.size(); ++i) {
    uint8_t* s = b.data() + kHeaderSize + i * kSubSize;
    RecSetI16(s, kSubType, subs[i].first);
    if (subs[i].first == kGeomPolyline) RecSetI16(s, kSubData, int16_t(subs[i].second.size() / 2));
    for (size_t k = 0; k < subs[i].second.size(); ++k) RecSetF32(s, kSubGeometry + 4 * k, subs[i].second[k]);
    RecSetI16(s, kSubMarkKind, 3);
  }
  return b;
}

TEST(FlattenComposite, DrawingBlockPartsAreCentredTurnedAndMirrored) {
  struct Row {
    const char* name;
    std::vector<float> line;
    float angle;
    int16_t mirror;
    Seg want;
  };
  const Row rows[] = {
      {"already centred", {3, 5, 7, 5}, 0, 0, {3, 5, 7, 5}},
      {"moved to the box centre", {0, 0, 4, 0}, 0, 0, {3, 5, 7, 5}},
      {"turned about the centre", {3, 5, 7, 5}, 90, 0, {5, 3, 5, 7}},
      {"mirrored across the centre's horizontal", {3, 4, 7, 6}, 0, 1, {3, 6, 7, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto block = DrawBlockOf({{kGeomLine, row.line}}, row.angle, row.mirror);
    auto shape = MakeShape(kGeomDrawBlock, {0, 0, 10, 10}, block.data());
    CShapeFlattener f;
    ASSERT_EQ(f.AddShape(shape.get(), nullptr), 1);
    ExpectSeg(Lines(f.GetPrimitives())[0], row.want);
  }
  // The parts move together: the centre of all their extent goes to the box centre.
  const auto pair = DrawBlockOf({{kGeomLine, {0, 0, 2, 0}}, {kGeomLine, {2, 0, 4, 0}}}, 0, 0);
  auto two = MakeShape(kGeomDrawBlock, {0, 0, 10, 10}, pair.data());
  CShapeFlattener moved;
  ASSERT_EQ(moved.AddShape(two.get(), nullptr), 2);
  EXPECT_NEAR(Lines(moved.GetPrimitives())[0].x1, 3, 1e-4);
  EXPECT_NEAR(Lines(moved.GetPrimitives())[1].x2, 7, 1e-4);
  EXPECT_NEAR(Lines(moved.GetPrimitives())[1].y2, 5, 1e-4);

  // Every drawable part by its type, without marks; other parts add nothing.
  const auto block = DrawBlockOf({{kGeomPoint, {5, 5}},
                                  {kGeomArc, {5, 5, 0.1f, 0, 90}},
                                  {kGeomPolyline, {4, 4, 5, 5, 6, 4}},
                                  {kGeomSymbol, {5, 5}}},
                                 0, 0);
  auto shape = MakeShape(kGeomDrawBlock, {0, 0, 10, 10}, block.data());
  CShapeFlattener f;
  f.AddShape(shape.get(), nullptr);
  EXPECT_EQ(f.GetCount(), 1 + 40 + 2);
  EXPECT_EQ(f.GetPrimitives()[0].kind, kGeomPoint);
  // Another type is refused by the type-43 conversion.
  auto line = Line(0, 0, 1, 1);
  EXPECT_EQ(f.AddType43(line.get(), nullptr), 0);
}

}  // namespace
