/*
 * Checks the version word that precedes records of four kinds, using one table of transfer
 * functions and matching getters. Mode 1 writes the current number as four bytes; modes 0 and 2
 * read a number and put it in force on that stream alone. A read that fails must leave the version
 * in force as it was and record a truncation error.
 */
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
    int (*inForce)(const CFileStream&);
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
    int inForce = 0;
    // Builds the reader for one mode. Its answer is that of the first transfer; the second one
    // only proves that the stream is used up, and must not disturb the version just read.
    auto read = [&](int mode) {
      return [&, mode](CFileStream& f) {
        EXPECT_EQ(r.inForce(f), r.current) << "a fresh stream reads the current form";
        const int16_t result = r.transfer(mode, f);
        if (result == 0) {
          EXPECT_EQ(r.transfer(mode, f), 1) << "nothing more to read";
        }
        inForce = r.inForce(f);
        if (result != 0) {
          EXPECT_EQ(f.LastReadError().kind, ReadErrorKind::kTruncated);
          EXPECT_NE(std::string(f.LastReadError().field).find("version"), std::string::npos);
        }
        return result;
      };
    };
    EXPECT_EQ(ReadRecord(dir, I32(123), read(0), &left, CStreamVersions()), 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(inForce, 123);
    // Two bytes cannot fill the four-byte word, so the transfer answers 1.
    EXPECT_EQ(ReadRecord(dir, I16(7), read(2), nullptr, CStreamVersions()), 1);
    EXPECT_EQ(inForce, r.current) << "a version cut short changes nothing";
  }
}
