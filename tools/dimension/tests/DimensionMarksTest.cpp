// Dimension marks: the mark dialog's record turned into flags, marks set on picked
// elements in every size, cleared on picks or on a whole piece, and the dimension
// between two points drawn without storing its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ParamBranches.h"
#include "pattern/Shape.h"
#include "testkit/RecordingPainter.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

// A mark record: words at offsets, the value and the text.
struct Field {
  size_t offset;
  int16_t value;
};
std::vector<uint8_t> MarkRecord(const std::vector<Field>& words, float value = 0, const char* text = "") {
  std::vector<uint8_t> r(MarkRec::kSize, 0);
  for (const Field& f : words) RecSetI16(r.data(), f.offset, f.value);
  RecSetF32(r.data(), MarkRec::kValue, value);
  std::memcpy(r.data() + MarkRec::kText, text, std::strlen(text));
  RecSetI16(r.data(), MarkRec::kExit, 7);
  return r;
}

void WriteMarkFile(int32_t file, const std::vector<uint8_t>& record) {
  CParRecord par(MarkRec::kSize);
  par.Bytes() = record;
  ASSERT_TRUE(par.Write(file, static_cast<int32_t>(MarkRec::kSize)));
}

TEST(MarkRecordTest, FieldsGiveTheirFlags) {
  struct Row {
    const char* name;
    std::vector<Field> words;
    MarkFields fields;
    uint32_t before;
    uint32_t after;
  };
  const uint32_t sides = 0x10000 | 0x40000;
  const Row rows[] = {
      {"boxes 2 and 4, style 3 on", {{MarkRec::kWidth, 1}, {MarkRec::kChord, 1}, {MarkRec::kDivision, 31}},
       MarkFields::kElement, 0, 4 | 16 | 64 | sides},
      {"both side choices on", {{MarkRec::kFirstSide, 2}, {MarkRec::kSecondSide, 1}}, MarkFields::kElement, 0,
       0x20000 | 0x80000},
      {"boxes 1, 5, 7 and 3", {{MarkRec::kLength, 1}, {MarkRec::kLinkValues, 1}, {MarkRec::kLengthText, 1},
       {MarkRec::kHeight, 1}}, MarkFields::kElement, 0, 1 | 0x200 | 2 | 8 | sides},
      {"boxes 1, 5, 7 are not the free dimension's", {{MarkRec::kLength, 1}, {MarkRec::kLinkValues, 1},
       {MarkRec::kLengthText, 1}, {MarkRec::kHeight, 1}}, MarkFields::kPointDistance, 0, 8 | sides},
      {"a style with the box off", {{MarkRec::kDivision, 30}}, MarkFields::kElement, 0, sides},
      {"style 6 gives no division", {{MarkRec::kDivision, 61}}, MarkFields::kElement, 0, sides},
      {"style 5", {{MarkRec::kDivision, 51}}, MarkFields::kElement, 0, 0x100 | sides},
      {"a check box of 2 is not on", {{MarkRec::kWidth, 2}}, MarkFields::kElement, 0, sides},
      {"flags it does not name stay", {{MarkRec::kWidth, 1}}, MarkFields::kElement, 8 | 0x100000, 8 | 4 | 0x100000 | sides},
      {"the unit name set", {{MarkRec::kUnitName, 1}}, MarkFields::kPointDistance, 0, 0x1000000 | sides},
      {"the unit name cleared", {}, MarkFields::kElement, 0x1000000, sides},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShape shape;
    shape.SetFlags(row.before);
    ApplyMarkRecord(MarkRecord(row.words).data(), row.fields, shape);
    EXPECT_EQ(shape.GetFlags(), row.after) << std::hex << shape.GetFlags();
  }
}

TEST(MarkRecordTest, TheTextSwitchCopiesValueAndTextForElementsOnly) {
  const std::vector<uint8_t> r = MarkRecord({{MarkRec::kTextSwitch, 1}}, 1.5f, "Zigzag");
  CShape element;
  ApplyMarkRecord(r.data(), MarkFields::kElement, element);
  EXPECT_TRUE(element.TestFlag(0x200000));
  EXPECT_FLOAT_EQ(element.m_markSize, 1.5f);
  EXPECT_STREQ(element.m_name.c_str(), "Zigzag");
  CShape free;
  ApplyMarkRecord(r.data(), MarkFields::kPointDistance, free);
  EXPECT_FALSE(free.TestFlag(0x200000));
  EXPECT_TRUE(free.m_name.empty());
  // A text filling its whole field stays inside it.
  std::vector<uint8_t> full = MarkRecord({{MarkRec::kTextSwitch, 1}});
  std::memset(full.data() + MarkRec::kText, 'x', MarkRec::kTextRoom);
  CShape capped;
  ApplyMarkRecord(full.data(), MarkFields::kElement, capped);
  EXPECT_EQ(std::strlen(capped.m_name.c_str()), 255u);
}

class DimensionMarks : public ModifyFixture {
 protected:
  ~DimensionMarks() override {
    for (int32_t file : {12401, 12416}) std::remove(CParRecord::PathOf(file).c_str());
  }
  uint32_t Flags(int32_t number) {
    CShape shape;
    C().GetElement(Id(number), shape);
    return shape.GetFlags();
  }
  void SetFlags(int32_t number, uint32_t flags) {
    CShape shape;
    ASSERT_NE(C().GetElement(Id(number), shape), 0);
    shape.SetFlags(flags);
    C().UpdateElement(16, Id(number), shape);
  }
};

// Boxes 2 and 4 with word 10 = 31 mark the picked line; marking again with another
// record keeps what the first gave; the unpicked line is left alone.
TEST_F(DimensionMarks, MarksFollowTheRecordAndAddUp) {
  Line(1, 0, 0, 10, 0);
  Line(2, 0, 5, 10, 5);
  std::remove(CParRecord::PathOf(12401).c_str());
  CGeoRef refs[20];
  refs[0] = Many({Pick(1, 5, 0)});
  EXPECT_EQ(g_dimensionTool.MarkDimensions(C(), refs), 1) << "without its file the command fails";
  EXPECT_EQ(Flags(1), 0u);
  WriteMarkFile(12401, MarkRecord({{MarkRec::kWidth, 1}, {MarkRec::kChord, 1}, {MarkRec::kDivision, 31}}));
  EXPECT_EQ(g_dimensionTool.MarkDimensions(C(), refs), 0);
  EXPECT_EQ(Flags(1), 4u + 16 + 64 + 0x10000 + 0x40000);
  WriteMarkFile(12401, MarkRecord({{MarkRec::kHeight, 1}, {MarkRec::kFirstSide, 1}}));
  EXPECT_EQ(g_dimensionTool.MarkDimensions(C(), refs), 0);
  EXPECT_EQ(Flags(1), 4u + 8 + 16 + 64 + 0x10000 + 0x20000 + 0x40000);
  EXPECT_EQ(Flags(2), 0u);
}

// Clearing removes 0x6F03FF: on the picks (variant 1) or on every element of the
// piece (variant 0); the unit-name bit and bit 20 stay.
TEST_F(DimensionMarks, ClearingRemovesTheMarkFlagsOnly) {
  Line(1, 0, 0, 10, 0);
  Line(2, 0, 5, 10, 5);
  Line(3, 0, 9, 10, 9);
  const uint32_t all = 0xFFFFFFFF;
  for (int32_t n : {1, 2, 3}) SetFlags(n, all);
  CGeoRef refs[20];
  refs[0] = Many({Pick(2, 5, 5)});
  EXPECT_EQ(g_dimensionTool.ClearDimensionMarks(C(), 1, refs), 0);
  EXPECT_EQ(Flags(2), all & ~kDimensionMarkFlags);
  EXPECT_EQ(Flags(1), all);
  EXPECT_EQ(g_dimensionTool.ClearDimensionMarks(C(), 0, nullptr), 0);
  for (int32_t n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Flags(n), all & ~0x6F03FFu);
    EXPECT_TRUE((Flags(n) & 0x1000000) != 0 && (Flags(n) & 0x100000) != 0);
  }
}

// The free dimension's line is drawn with its marks and never stored; the placement
// point goes in; without "$$12416" nothing happens and the answer is 1.
TEST_F(DimensionMarks, TheDimensionBetweenTwoPointsDrawsItsLineAndStoresOnlyThePlacement) {
  CRecordingPainter painter;
  C().SetPainter(&painter);
  const uint32_t mask = g_elementFilter.GetMask();
  g_elementFilter.SetBits(kFilterLineMarksAny, 1);
  CGeoRef refs[20];
  const CGeoRef ends[2] = {Pt(0, 0), Pt(8, 0)};
  refs[0] = g_geometry.MakeCompositeFromArray(ends, 2);
  refs[2] = Pt(4, 3);
  std::remove(CParRecord::PathOf(12416).c_str());
  EXPECT_EQ(g_dimensionTool.MarkPointDistance(C(), refs), 1);
  EXPECT_TRUE(Numbers(kGeomPoint).empty());
  // Box 1 (length) is the element marks' only: the width (box 2) is drawn.
  WriteMarkFile(12416, MarkRecord({{MarkRec::kWidth, 1}, {MarkRec::kLength, 1}}));
  EXPECT_EQ(g_dimensionTool.MarkPointDistance(C(), refs), 0);
  C().SetPainter(nullptr);
  g_elementFilter.SetMask(mask);
  EXPECT_TRUE(Numbers(kGeomLine).empty()) << "the measured line is not stored";
  ASSERT_EQ(Numbers(kGeomPoint).size(), 1u);
  float p[2] = {};
  CShape placed;
  C().GetElement(Id(Numbers(kGeomPoint)[0]), placed);
  placed.GetPoints(p);
  EXPECT_FLOAT_EQ(p[0], 4);
  EXPECT_FLOAT_EQ(p[1], 3);
  bool width = false;
  for (const auto& call : painter.calls)
    if (call.type == kGeomText && call.text.find("8") != std::string::npos) width = true;
  EXPECT_TRUE(width) << "the width of 8 is written";
}

}  // namespace
