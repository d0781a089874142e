// Piece information: grain-line arrows, the annotation column and its texts under
// their filter bits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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
    // Beside the upward grain line at its middle, half a height off it: the text
    // centred across its line never touches the grain line (x = 2).
    EXPECT_NEAR(f.painter.texts[0].x, 3.0f, 1e-5);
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
    // On one side of the grain line (x = 2), a line and a quarter of a height apart.
    EXPECT_NEAR(f.painter.texts[i].x, 3.0f + 1.25f * static_cast<float>(i), 1e-5);
    EXPECT_NEAR(f.painter.texts[i].y, 5.0f, 1e-5);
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

// The column stands beside the grain line whatever the text direction and grain
// line: no line's text box reaches across the grain line, nor into what lies within
// the reach on the column's side (the other sizes' grain lines of a nest).
TEST(PieceInfo, ColumnStandsBesideTheGrainLineClearOfTheReach) {
  struct Row {
    const char* name;
    FPoint s, e;
    int16_t direction;
    float reach;
  };
  const Row rows[] = {
      {"upward, along", {2, 2}, {2, 8}, 0, 0},       {"downward, along, a nest beside", {5, 9}, {5, 1}, 0, 1.5f},
      {"slanted, along", {0, 0}, {6, 4}, 0, 0.4f},   {"upward, across", {2, 2}, {2, 8}, 1, 0},
      {"level, turned back", {1, 3}, {9, 3}, 2, 0.8f}, {"level, across the other way", {1, 3}, {9, 3}, 3, 1.0f},
  };
  const float h = 1.0f;
  const std::string texts[] = {"Back:36", "Cut 2 on fold", "Area(1763.672)"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const LabelColumn c = PlaceLabelColumn(row.s, row.e, row.direction, h, 3, row.reach);
    const float gx = row.e.x - row.s.x, gy = row.e.y - row.s.y, gl = std::hypot(gx, gy);
    // The text's run and up directions, as the painter turns the record.
    const float a = std::atan2(gy, gx) - static_cast<float>(row.direction) * static_cast<float>(M_PI) / 2;
    const FPoint run{std::cos(a), std::sin(a)}, up{-run.y, run.x};
    for (int i = 0; i < 3; ++i) {
      const FPoint at{c.first.x + static_cast<float>(i) * c.step.x, c.first.y + static_cast<float>(i) * c.step.y};
      const float w = static_cast<float>(texts[i].size()) * h / 2;
      const float from = c.hAlign == 1 ? 0 : -w / 2;
      float nearest = 1e30f;
      for (float t : {from, from + w})
        for (float v : {-h / 2, h / 2}) {
          const FPoint corner{at.x + t * run.x + v * up.x, at.y + t * run.y + v * up.y};
          // Distance from the grain line's infinite line, towards the column's side.
          const float side = ((corner.x - row.s.x) * gy - (corner.y - row.s.y) * gx) / gl;
          const float sign = (c.side.x * gy - c.side.y * gx) / gl > 0 ? 1.0f : -1.0f;
          nearest = std::min(nearest, side * sign);
        }
      EXPECT_GT(nearest, row.reach + 0.25f * h) << "line " << i;
    }
  }
}

// Letters stand in even cells half a height wide: "Perimeter" drawn level at 40 pixels
// a height showed "Peri met er", the narrow letters at the left of their cells and an
// "m" running over its neighbours. Each letter's ink is centred in its cell and stays
// inside it.
TEST(PieceInfo, LettersStandEvenlyInTheirCells) {
  const int width = 480, height = 80;
  auto device = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.m_currentColour = 1;
  const DeviceRect d{0, 0, width, height};
  const WorldRect w{0, 0, 48, 8};  // 0.1 cm a pixel
  painter.SetMapping(0, &d, &w);
  const char* text = "Perimeter";
  const float h = 4.0f;  // 40 pixels; cells of 20
  const std::vector<uint8_t> record = TextRecord(text, h, 1, 2);
  const float at[2] = {2, 4};
  painter.DrawText(at, record.data());
  std::filesystem::create_directories("pictures");
  device->WritePng((std::filesystem::current_path() / "pictures" / "piece_label_letters.png").string());
  std::vector<int> ink(width, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (device->PixelAt(x, y) != RGB(255, 255, 255)) ++ink[static_cast<size_t>(x)];
  const int cell = 20, left = 20;
  for (int k = 0; k < static_cast<int>(std::strlen(text)); ++k) {
    SCOPED_TRACE(std::string(1, text[k]));
    int first = -1, last = -1;
    for (int x = left + k * cell; x < left + (k + 1) * cell; ++x)
      if (ink[static_cast<size_t>(x)] > 0) {
        if (first < 0) first = x;
        last = x;
      }
    ASSERT_GE(first, 0) << "no ink in the cell";
    const float centre = (first + last) / 2.0f, cellCentre = left + (k + 0.5f) * cell;
    EXPECT_NEAR(centre, cellCentre, 3.0f);
    // No ink of a letter runs into the gap at its cell's edges.
    EXPECT_GT(first, left + k * cell) << "touches the cell before";
    EXPECT_LT(last, left + (k + 1) * cell - 1) << "touches the cell after";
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
