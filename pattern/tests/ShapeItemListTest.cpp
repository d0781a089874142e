// The drawing cache: item making by code, categories, copying and the replay.
#include <gtest/gtest.h>

#include <cstring>

#include "base/SysAttr.h"
#include "pattern/ShapeItemList.h"
#include "testkit/RecordingPainter.h"

namespace {

// The element filter is global, so a mask left behind would hide items in later tests that draw.
// The destructor also puts it back when an ASSERT leaves the test early.
struct FilterGuard {
  FilterGuard() { g_elementFilter.SaveMask(); }
  ~FilterGuard() { g_elementFilter.RestoreMask(); }
};

// Each value is its index plus one, so a coordinate tells where its item began: an item made from
// kPts + 8 starts with 9.
const float kPts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// The type is the last two digits of the code without its sign: -302 makes a line and 132 a text.
// A curve stores one more cell than its count, the trim cell, so 63 points fill the same 64 cells
// as a polyline of 64.
TEST(ShapeItemList, AddMakesTheItemOfTheCodesType) {
  unsigned char text[CShapeItemList::kTextRecordSize] = {};
  std::memcpy(text + 20, "abc", 3);
  struct Row {
    const char* name;
    int16_t code;
    int16_t count;  // aux word for curves and polylines
    bool added;
    int16_t drawnType;
  };
  static const Row kRows[] = {
      {"point", 1, 0, true, 1},
      {"line in a category", -302, 0, true, 2},
      {"arc", 403, 0, true, 3},
      {"curve", 7, 3, true, 7},
      {"curve at its room", 7, 63, true, 7},
      {"curve beyond its room", 7, 64, false, 0},
      {"polyline at its room", 8, 64, true, 8},
      {"polyline beyond its room", 8, 65, false, 0},
      {"negative count", 8, -1, false, 0},
      {"text by hundreds", 132, 0, true, 32},
      {"type 5", 5, 0, false, 0},
      {"type 0", 100, 0, false, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Room for 70 points, so that even the refused counts of 64 and 65 have real data behind them.
    std::vector<float> many(2 * 70, 0.5f);
    const float* data = (row.count > 0) ? many.data() : kPts;
    const void* aux = (row.code % 100 == 32) ? static_cast<const void*>(text) : &row.count;
    CShapeItemList list;
    EXPECT_EQ(list.Add(row.code, data, aux), row.added ? 0 : 1);
    ASSERT_EQ(list.GetCount(), row.added ? 1 : 0);
    if (!row.added) continue;
    EXPECT_EQ(list.GetItemCode(0), row.code);
    CRecordingPainter painter;
    list.Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].type, row.drawnType);
    if (row.drawnType == 32) {
      EXPECT_EQ(std::memcmp(list.GetItemAux(0), text, sizeof text), 0);
    }
  }
  CShapeItemList list;
  EXPECT_EQ(list.Add(2, nullptr, nullptr), 1);
  EXPECT_EQ(list.Add(8, kPts, nullptr), 1);
  EXPECT_EQ(list.GetItemData(0), nullptr);  // out of range answers nothing
}

TEST(ShapeItemList, SetCategoryRecodesOnlyPlainCodes) {
  struct Row {
    int16_t base, code, expected;
  };
  // Only codes from 1 to 99 are changed. A positive base is added, 400 and 2 giving 402, while a
  // base of 0 or less has the code subtracted, so 0 and 3 give -3.
  static const Row kRows[] = {
      {-300, 2, -302}, {-300, -2, -2}, {-300, 102, 102}, {-300, 8, -308}, {-300, 32, -332},
      {400, 2, 402},   {1, 8, 9},      {0, 3, -3},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << row.base << " " << row.code);
    // Also serves as the count word of the polyline rows: its leading zeros read as a count of 0,
    // which is accepted.
    unsigned char text[CShapeItemList::kTextRecordSize] = {};
    CShapeItemList list;
    ASSERT_EQ(list.Add(row.code, kPts, text), 0);
    list.SetCategory(row.base);
    EXPECT_EQ(list.GetItemCode(0), row.expected);
  }
}

TEST(ShapeItemList, CategoryBitsByHundreds) {
  struct Row {
    int16_t code;
    int32_t bit;
  };
  // A band ends on the full hundred: -100 still belongs to the first and -101 opens the next.
  // Codes of 0 and above have no bit. The last row matters because 32768 does not fit in 16 bits,
  // so the sign has to be dropped in a wider type.
  static const Row kRows[] = {{5, 0},         {0, 0},          {-1, 0x800},    {-100, 0x800},
                              {-101, 0x1000}, {-250, 0x2},     {-301, 0x4},    {-500, 0x8},
                              {-501, 0x1},    {-700, 0x2000},  {-701, 0x10},   {-800, 0x10},
                              {-801, 0x1000000}, {-32768, 0x1000000}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(CShapeItemList::GetCategoryBit(row.code), row.bit);
  }
}

TEST(ShapeItemList, CopyFromCopiesEveryItemWithItsPoints) {
  CShapeItemList source;
  int16_t n = 10;
  ASSERT_EQ(source.Add(-507, kPts, &n), 0);  // 10 control points and the trim cell
  ASSERT_EQ(source.Add(1, kPts + 4, nullptr), 0);
  CShapeItemList copy;
  // This item must be replaced, not kept in front: the count after copying is 2.
  copy.Add(2, kPts, nullptr);
  EXPECT_EQ(copy.CopyFrom(source), 2);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetItemCode(0), -507);
  EXPECT_EQ(*static_cast<const int16_t*>(copy.GetItemAux(0)), 10);
  // Ten points and the trim cell make 11 pairs, 22 floats.
  EXPECT_EQ(std::memcmp(copy.GetItemData(0), kPts, 22 * sizeof(float)), 0);
  EXPECT_EQ(static_cast<const float*>(copy.GetItemData(1))[0], 5.0f);
  source.Clear();  // the copy is independent
  EXPECT_EQ(static_cast<const float*>(copy.GetItemData(0))[21], 22.0f);
}

TEST(ShapeItemList, ReplayDrawsSolidWithMarkKindOneAndRestoresTheStyle) {
  CShapeItemList list;
  int16_t n = 3;
  list.Add(2, kPts, nullptr);
  list.Add(8, kPts, &n);
  CRecordingPainter painter;
  // Values the replay does not use itself, so the checks at the end can tell restored settings
  // from leftover ones.
  painter.SetLineStyleCode(99);
  painter.SetMarkKind(12);
  EXPECT_EQ(list.Draw(painter), 0);
  ASSERT_EQ(painter.calls.size(), 2u);
  for (const auto& call : painter.calls) {
    EXPECT_EQ(call.lineStyle, 0);
    EXPECT_EQ(call.markKind, 1);
  }
  EXPECT_EQ(painter.calls[0].points, std::vector<float>(kPts, kPts + 4));
  EXPECT_EQ(painter.calls[1].count, 3);
  EXPECT_EQ(painter.calls[1].points, std::vector<float>(kPts, kPts + 6));
  EXPECT_EQ(painter.GetLineStyleCode(), 99);
  EXPECT_EQ(painter.GetMarkKind(), 12);
}

TEST(ShapeItemList, ReplayHonoursTheFilterAndTheStopModes) {
  FilterGuard guard;
  struct Row {
    const char* name;
    uint32_t mask;
    int16_t stopMode;
    // Hidden items use up no answer, so the masked rows list fewer than four.
    std::vector<int16_t> answers;  // per drawn item
    size_t drawn;
    int16_t result;
  };
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  // Items: codes 2, -2 (bit 0x800), -202 (bit 0x2), 2.
  static const Row kRows[] = {
      {"all shown, all inside", kAll, 0, {0, 0, 0, 0}, 4, 0},
      {"category 0x800 hidden", ~0x800u, 0, {0, 0, 0}, 3, 0},
      {"every category hidden", 0, 0, {0, 0}, 2, 0},
      {"one partly wins", kAll, 0, {0, 2, 1, 0}, 4, 1},
      {"all outside", kAll, 0, {2, 2, 2, 2}, 4, 2},
      {"not counted answers", kAll, 0, {-1, 2, -1, 2}, 4, 2},
      {"stop 1 at the first not inside", kAll, 1, {0, 2, 0, 0}, 2, 0},
      {"stop 1 at partly", kAll, 1, {0, 0, 1, 0}, 3, 1},
      {"stop 2 at the first not outside", kAll, 2, {2, 2, 0, 2}, 3, 0},
      {"stop 2 at a not counted answer", kAll, 2, {-1, 2, 2, 2}, 1, 2},
      {"stop 3 never early", kAll, 3, {1, 0, 2, 0}, 4, 1},
  };
  CShapeItemList list;
  list.Add(2, kPts, nullptr);
  list.Add(-2, kPts + 4, nullptr);
  list.Add(-202, kPts + 8, nullptr);
  list.Add(2, kPts + 12, nullptr);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    g_elementFilter.SetMask(row.mask);
    CRecordingPainter painter;
    painter.hitTestMode = row.stopMode;
    painter.answers.assign(row.answers.begin(), row.answers.end());
    EXPECT_EQ(list.Draw(painter), row.result);
    EXPECT_EQ(painter.calls.size(), row.drawn);
  }
  g_elementFilter.SetMask(~0x800u);
  CRecordingPainter painter;
  list.Draw(painter);
  ASSERT_EQ(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls[1].points[0], 9.0f);  // the -2 item was skipped

  CShapeItemList empty;
  // With nothing to draw the result is the same as when everything lies outside.
  EXPECT_EQ(empty.Draw(painter), 2);
}

}  // namespace
