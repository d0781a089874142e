// Piece information: grain-line arrows, the annotation column and its texts under
// their filter bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/PieceLabel.h"
#include "draw/tests/PainterKit.h"

namespace {

std::string Caption(int32_t n) {
  char text[128] = {};
  g_textTable.Query(1, n, text);
  return text;
}

struct PieceInfo {
  std::vector<uint8_t> block = std::vector<uint8_t>(PieceRec::kSize, 0);
  PieceInfo() {
    const int16_t marker = 3;
    std::memcpy(block.data(), &marker, 2);
    SetFloat(PieceRec::kLength2, 1.0f);  // text height
  }
  void SetWord(size_t at, int16_t v) { std::memcpy(block.data() + at, &v, 2); }
  void SetFloat(size_t at, float v) { std::memcpy(block.data() + at, &v, 4); }
  void SetText(size_t at, const char* t) { std::memcpy(block.data() + at, t, std::strlen(t)); }
  void AddSize(const char* name, int16_t q) {
    int16_t n = 0;
    std::memcpy(&n, block.data() + PieceRec::kItemCount, 2);
    SetText(PieceRec::kItemNames + n * PieceRec::kNameRoom, name);
    SetWord(PieceRec::kItemNumbers + n * 2, q);
    SetWord(PieceRec::kItemCount, static_cast<int16_t>(n + 1));
  }
  // A vertical grain line from (2, 2) to (2, 8).
  std::unique_ptr<CShape> Shape() const {
    const float points[6] = {2, 2, 2, 8, 2, 8};
    auto shape = std::make_unique<CShape>();
    shape->SetGeometry(kGeomPieceInfo, points, block.data());
    shape->m_colour = 1;
    return shape;
  }
};

TEST(PieceInfo, GrainLineArrows) {
  struct Row {
    int16_t style;
    size_t segments;
  };
  const Row rows[] = {{0, 1}, {1, 3}, {-1, 3}, {2, 4}, {-2, 4}, {3, 5}, {4, 7}, {5, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    PainterFixture f;
    f.painter.m_lineHook = 1;
    g_elementFilter.SetMask(0x20);
    PieceInfo info;
    info.SetWord(PieceRec::kGrainType, row.style);
    auto shape = info.Shape();
    f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
    EXPECT_EQ(f.painter.lines.size(), row.segments);
    EXPECT_TRUE(f.painter.texts.empty());
  }
}

TEST(PieceInfo, ArrowLengthOutOfRangeIsTwo) {
  const float saved = g_sysAttr.GetValue(17);
  for (float length : {12.0f, 0.0f, 1.5f}) {
    SCOPED_TRACE(length);
    g_sysAttr.SetValue(&length, 17);
    PainterFixture f;
    f.painter.m_lineHook = 1;
    g_elementFilter.SetMask(0x20);
    PieceInfo info;
    info.SetWord(PieceRec::kGrainType, 1);  // E-, E+, E, S
    auto shape = info.Shape();
    f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
    ASSERT_EQ(f.painter.lines.size(), 3u);
    const auto& barb = f.painter.lines[1];  // E+ to E
    const float expected = length > 0 && length < 10 ? length : 2.0f;
    EXPECT_NEAR(std::hypot(barb[2] - barb[0], barb[3] - barb[1]), expected, 1e-4);
  }
  g_sysAttr.SetValue(&saved, 17);
}

TEST(PieceInfo, LabelPartsFollowTheirBits) {
  struct Row {
    const char* name;
    uint32_t mask;
    std::string label;
  };
  const Row rows[] = {
      {"only the code", 0x100, "A1"},
      {"code and the block's name without a pattern", 0x180, "A1:M"},
      {"nothing of the label", 0x20, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PainterFixture f;
    f.painter.m_lineHook = 1;
    g_elementFilter.SetMask(row.mask);
    PieceInfo info;
    info.SetText(PieceRec::kPieceName, "A1");
    info.SetText(PieceRec::kSizeName, "M");
    auto shape = info.Shape();
    f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
    if (row.label.empty()) {
      EXPECT_TRUE(f.painter.texts.empty());
      continue;
    }
    ASSERT_EQ(f.painter.texts.size(), 1u);
    EXPECT_EQ(f.painter.texts[0].text, row.label);
    // Half a text height to the left of the upward grain line, at its middle.
    EXPECT_NEAR(f.painter.texts[0].x, 1.5f, 1e-5);
    EXPECT_NEAR(f.painter.texts[0].y, 5.0f, 1e-5);
  }
}

TEST(PieceInfo, ColumnOfLinesWithoutAPattern) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  g_elementFilter.SetMask(0x100 | 0x200 | 0x400 | 0x2000000 | 0x4000000);
  PieceInfo info;
  info.SetText(PieceRec::kPieceName, "A1");
  info.AddSize("S", 2);
  info.AddSize("M", -3);
  info.SetText(PieceRec::kText, "Cotton");
  info.SetFloat(PieceRec::kValue534, 1.05f);
  auto shape = info.Shape();
  f.painter.DrawShape(shape.get(), kDrawNormal, nullptr);
  // Nothing is measured without a pattern: 0, and no empty second value.
  const std::string lines[] = {
      "A1",
      "S*2 (M:" + Caption(543) + "2," + Caption(544) + "1)",
      "Cotton:" + Caption(807) + ": 5.00",
      Caption(547) + "(0)",
      Caption(546) + "(0)",
  };
  ASSERT_EQ(f.painter.texts.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.painter.texts[i].text, lines[i]);
    EXPECT_NEAR(f.painter.texts[i].x, 2.0f - (0.5f - static_cast<float>(i)), 1e-5);  // one height a line
  }
}

TEST(PieceInfo, SizeAndMaterialTexts) {
  EXPECT_EQ(Caption(543), "L");  // the captions come from the program folder's text table
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, int16_t>> sizes;
    const char* material;
    float f1, f2;
    std::string sizeText, materialText;
  };
  const Row rows[] = {
      {"size list with a split quantity", {{"S", 2}, {"M", -3}}, "", 0, 0,
       "S*2 (M:" + Caption(543) + "2," + Caption(544) + "1)", ""},
      {"quantity 0 adds nothing", {{"S", 0}, {"L", 1}}, "", 0, 0, "L*1", ""},
      {"only a first shrinkage: no colon in front", {}, "", 1.05f, 0, "", Caption(807) + ": 5.00"},
      {"both shrinkages after a material", {}, "Wool", 0.98f, 1.1f, "",
       "Wool:" + Caption(807) + ":-2.00:" + Caption(808) + ":10.00"},
      {"no material and no shrinkage: no line", {}, "", 0.005f, 0, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PieceInfo info;
    for (const auto& [name, q] : row.sizes) info.AddSize(name, q);
    info.SetText(PieceRec::kText, row.material);
    info.SetFloat(PieceRec::kValue534, row.f1);
    info.SetFloat(PieceRec::kValue538, row.f2);
    const PieceLabelFields f = ReadPieceLabelFields(info.block.data(), info.block.size());
    EXPECT_EQ(ComposeSizeList(f), row.sizeText);
    EXPECT_EQ(ComposeMaterialLine(f), row.materialText);
  }
}

// The area and perimeter lines: a piece of one outline showed "Area(1023.147,)".
TEST(PieceInfo, MeasureLinesShowTheValuesThereAre) {
  auto text = [](float v) {
    char out[kLengthTextSize] = {};
    g_unitSetting.FormatDisplayLength(&v, out);
    return std::string(out);
  };
  struct Row {
    const char* name;
    float a, b;
    std::string expected;
  };
  const Row rows[] = {
      {"two outlines", 120.5f, 98.25f, "(" + text(120.5f) + "," + text(98.25f) + ")"},
      {"one outline", 120.5f, 0, "(" + text(120.5f) + ")"},
      {"only the second", 0, 98.25f, "(0," + text(98.25f) + ")"},
      {"nothing measured", 0, 0, "(0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ComposeMeasureLine(546, row.a, row.b, false), Caption(546) + row.expected);
    const std::string area = ComposeMeasureLine(547, row.a, row.b, true);
    EXPECT_EQ(area.find(",)"), std::string::npos) << area;
    EXPECT_EQ(area.find("(,"), std::string::npos) << area;
  }
}

// Texts of the block end at their field's room even without a terminator, and a
// size count beyond the room is held to it.
TEST(PieceInfo, BlockTextsAreBounded) {
  PieceInfo info;
  std::memset(info.block.data() + PieceRec::kPieceName, 'N', PieceRec::kNameRoom);
  std::memset(info.block.data() + PieceRec::kText, 'T', PieceRec::kTextRoom);
  info.SetWord(PieceRec::kItemCount, 500);
  const PieceLabelFields f = ReadPieceLabelFields(info.block.data(), info.block.size());
  EXPECT_EQ(f.code.size(), PieceRec::kNameRoom);
  EXPECT_EQ(f.material.size(), PieceRec::kTextRoom);
  EXPECT_EQ(f.sizeCount, static_cast<int16_t>(PieceRec::kMaxItems));
}

}  // namespace
