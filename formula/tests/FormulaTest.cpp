// The formula object's set-up: size values of a piece from the pattern's size table,
// and the context block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "testkit/PatternSamples.h"

namespace {

// Loads the size values of a piece into a formula and reads them back as list 0, here copied into
// a vector that is empty when there is no list. The row of the size table is chosen by the piece's
// position in the piece table, and its columns become the values in order. Loads without a usable
// row, column or model are tried as well, and a last test covers the context record.
std::vector<float> SizeValues(const CFormula& formula) {
  int16_t count = 0;
  const float* values = formula.GetValueArray(0, &count);
  return values ? std::vector<float>(values, values + count) : std::vector<float>();
}

// Three pieces (rows) and four measurement columns; cell (r, c) = 10 r + c.
struct SizedPattern {
  // The rows and columns are appended before the cells are set, since SetCell addresses them by
  // number from 1. The model is given the address of `data`, so both must live equally long.
  SizedPattern() {
    for (const char* name : {"Front", "Back", "Sleeve"}) data.GetPieceTable().AddPiece(name);
    for (int r = 0; r < 3; ++r) data.SizeTable().AppendRow(0, nullptr);
    for (int c = 0; c < 4; ++c) data.SizeTable().AppendColumn(0, nullptr);
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) data.SizeTable().SetCell(r, c, 10.0f * r + c);
    model.SetPatternData(&data);
  }
  TestPattern data;
  CPatternModel model;
};

TEST(Formula, SizeValuesOfAPiece) {
  SizedPattern t;
  CFormula formula;
  EXPECT_EQ(formula.GetMode(), 1);
  EXPECT_TRUE(SizeValues(formula).empty());
  struct Row {
    const char* name;
    int32_t piece;
    std::vector<float> expected;
  };
  // Position 2 selects row 2, hence 10 * 2 + 1 = 21 up to 24. An unknown piece still gets one
  // value per column, all zero, so nothing of the row loaded before remains.
  const Row rows[] = {
      {"the piece at position 2", t.data.GetPieceTable().GetPieceIdAt(2), {21, 22, 23, 24}},
      {"the first piece", t.data.GetPieceTable().GetPieceIdAt(1), {11, 12, 13, 14}},
      {"a piece not in the table", 99, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    formula.LoadSizeValues(&t.model, row.piece);
    EXPECT_EQ(SizeValues(formula), row.expected);
  }
  // A piece beyond the table's rows reads zeros too.
  t.data.SizeTable().DeleteRow(3);
  // The last row goes first, so the numbers of the others do not shift. The second piece keeps its
  // place in the piece table but no longer has a row.
  t.data.SizeTable().DeleteRow(2);
  formula.LoadSizeValues(&t.model, t.data.GetPieceTable().GetPieceIdAt(2));
  EXPECT_EQ(SizeValues(formula), (std::vector<float>{0, 0, 0, 0}));
}

TEST(Formula, TableWithoutColumnsKeepsTheBlockWithCountZero) {
  SizedPattern t;
  CFormula formula;
  formula.LoadSizeValues(&t.model, t.data.GetPieceTable().GetPieceIdAt(1));
  int16_t count = 0;
  const float* before = formula.GetValueArray(0, &count);
  for (int c = 4; c >= 1; --c) t.data.SizeTable().DeleteColumn(c);
  formula.LoadSizeValues(&t.model, t.data.GetPieceTable().GetPieceIdAt(1));
  // The same address shows that the block was kept and not allocated again; only its count fell to
  // 0.
  EXPECT_EQ(formula.GetValueArray(0, &count), before);
  EXPECT_EQ(count, 0);

  CPatternModel empty;  // no pattern data: nothing changes
  formula.LoadSizeValues(&empty, 1);
  formula.LoadSizeValues(nullptr, 1);
  EXPECT_EQ(formula.GetValueArray(0, &count), before);
  // A list that was not set has no block, so the answer is null and not an empty array.
  EXPECT_EQ(formula.GetValueArray(4, &count), nullptr);
  EXPECT_EQ(formula.GetValueArray(1, &count), nullptr);
}

TEST(Formula, ContextBlockTakesTheRecordAfterTheCallersBytes) {
  CFormula formula;
  uint8_t* block = formula.GetContextBlock();
  // Marks the caller's eight bytes, so that a record written too far forward would show in the
  // first or the last of them.
  std::memset(block, 0x11, CFormula::kCallerContextSize);
  const int32_t context[6] = {1, -2, 3, -4, 5, 0x7FFFFFFF};
  EXPECT_EQ(formula.SetContext(context), 0);
  EXPECT_EQ(block[0], 0x11);
  EXPECT_EQ(block[7], 0x11);
  int32_t got[6];
  std::memcpy(got, block + 8, sizeof got);
  // The 24 bytes are compared as they are, so a conversion of the numbers on the way would be
  // noticed.
  EXPECT_EQ(std::memcmp(got, context, sizeof got), 0);
}

}  // namespace
