#include <gtest/gtest.h>

#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/tests/RecordStream.h"

TEST(RecordVersion, WrittenAsCurrentReadIntoTheVersionInForce) {
  struct Row {
    const char* name;
    int16_t (*transfer)(int, CFileStream&);
    int (*inForce)();
    int current;
  };
  static const Row rows[] = {
      {"element instance", WritePieceElementVersion, GetPieceElementVersion, 200},
      {"layer piece", WriteLayerPieceVersion, GetLayerPieceVersion, 210},
      {"element", WriteElementVersion, GetElementVersion, 200},
      {"layer", WriteLayerVersion, GetLayerVersion, 200},
  };
  TempFolder dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return r.transfer(1, f); }), I32(r.current));
    long left = -1;
    EXPECT_EQ(ReadRecord(dir, I32(123) + I32(9), [&](CFileStream& f) { return r.transfer(0, f); }, &left), 0);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(r.inForce(), 123);
    EXPECT_EQ(ReadRecord(dir, I16(7), [&](CFileStream& f) { return r.transfer(2, f); }), 1);
    EXPECT_EQ(r.inForce(), 123) << "a version cut short changes nothing";
    ASSERT_EQ(ReadRecord(dir, I32(r.current), [&](CFileStream& f) { return r.transfer(0, f); }), 0);
  }
}
