// The digitizer set-up's computations without windows: where x, y and the key stand
// in a tablet record, the key rows and their function codes, the settings block's
// fields, and the plotter calibration factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "devices/DigitizerSetup.h"
#include "devices/PlotterPages.h"

namespace {

using namespace DigitizerFields;

TabletRecordLayout Analyse(const std::string& bytes) {
  return AnalyseTabletRecord(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(DigitizerSetupTest, RecordAnalysisFindsTheThreeFields) {
  struct Row {
    const char* name;
    std::string record;
    // shown positions: start + 1 and end of x, y and key
    int x0, x1, y0, y1, k0, k1;
    const char *x, *y, *key;
  };
  const Row kRows[] = {
      {"signed, comma separated", "+01234,+05678,1\r", 0, 5, 7, 12, 14, 14, "+01234", "+05678", "1"},
      {"space separated, hex key", " 1234 5678 0A\r", 1, 4, 6, 9, 11, 12, "1234", "5678", "0A"},
      {"rest after the key ignored", "1,2,3,ABC,DEF\r", 0, 0, 2, 2, 4, 4, "1", "2", "3"},
      {"two separators: the field starts after the second", ",,12,34,5\n", 2, 3, 5, 6, 8, 8, "12", "34", "5"},
      {"terminator not scanned (a digit)", "12,34,56", 0, 1, 3, 4, 6, 6, "12", "34", "5"},
      {"no fields: each separator restarts x", "xyz\r", 3, 2, 0, -1, 0, -1, "", "", ""},
      {"one byte", "\r", 0, -1, 0, -1, 0, -1, "", "", ""},
      {"zero bytes are separators", std::string("\0" "12\0" "34\0" "7\r", 9), 1, 2, 4, 5, 7, 7, "12", "34", "7"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const TabletRecordLayout r = Analyse(row.record);
    EXPECT_EQ(r.length, static_cast<int>(row.record.size()));
    EXPECT_EQ(r.xStart + 1, row.x0);
    EXPECT_EQ(r.xEnd, row.x1);
    EXPECT_EQ(r.yStart + 1, row.y0);
    EXPECT_EQ(r.yEnd, row.y1);
    EXPECT_EQ(r.keyStart + 1, row.k0);
    EXPECT_EQ(r.keyEnd, row.k1);
    EXPECT_EQ(r.x, row.x);
    EXPECT_EQ(r.y, row.y);
    EXPECT_EQ(r.key, row.key);
  }
}

TEST(DigitizerSetupTest, LongFieldsAndRecordsStayBounded) {
  // A field keeps 31 characters as text while its end follows every character.
  const TabletRecordLayout r = Analyse(std::string(60, '7') + ",1,2\r");
  EXPECT_EQ(r.x.GetLength(), TabletRecordLayout::kFieldRoom);
  EXPECT_EQ(r.xEnd, 59);
  // A length above the record's 128 bytes counts as 128 (no read past the record).
  uint8_t record[kMaxTabletRecord];
  std::fill(record, record + kMaxTabletRecord, uint8_t('5'));
  EXPECT_EQ(AnalyseTabletRecord(record, 5000).length, kMaxTabletRecord);
  EXPECT_EQ(ShowTabletRecord(record, 5000).GetLength(), kMaxTabletRecord);
  EXPECT_EQ(AnalyseTabletRecord(record, -3).length, 0);
}

TEST(DigitizerSetupTest, ShownRecordMarksTheTerminator) {
  struct Row {
    const char* name;
    std::string record, shown;
  };
  const Row kRows[] = {
      {"carriage return", "+01234,+05678,1\r", "+01234,+05678,1#"},
      {"zero inside becomes a space", std::string("1\0" "2\n", 4), "1 2#"},
      {"space as terminator", "12 ", "12#"},
      {"DEL as terminator", "12\x7f", "12#"},
      {"printable terminator kept", "12!", "12!"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShowTabletRecord(reinterpret_cast<const uint8_t*>(row.record.data()), static_cast<int>(row.record.size())),
              row.shown.c_str());
  }
}

TEST(DigitizerSetupTest, RowAssignmentsStoreAndShowByFunctionCode) {
  CDigitizer d;
  SetDefaultAssignment(d);
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(KeyFunction(d, k), kRowFunction[k]);
  int rows[kKeyCount];
  ShowRowAssignment(d, rows);
  for (int r = 0; r < kKeyCount; ++r) EXPECT_EQ(rows[r], r);
  // Row 0 (code 13) moved to key 5, row 5 (code 8) to key 0.
  rows[0] = 5;
  rows[5] = 0;
  StoreRowAssignment(d, rows);
  EXPECT_EQ(KeyFunction(d, 5), 13);
  EXPECT_EQ(KeyFunction(d, 0), 8);
  int shown[kKeyCount];
  ShowRowAssignment(d, shown);
  EXPECT_EQ(shown[0], 5);
  EXPECT_EQ(shown[5], 0);
  // A row whose code no key carries shows its own row number; a key without a row is -1.
  rows[3] = -1;
  StoreRowAssignment(d, rows);
  EXPECT_EQ(KeyFunction(d, 3), -1);
  ShowRowAssignment(d, shown);
  EXPECT_EQ(shown[3], 3);
  // The first (lowest) key that carries a code wins.
  SetKeyFunction(d, 9, 13);
  SetKeyFunction(d, 2, 13);
  ShowRowAssignment(d, shown);
  EXPECT_EQ(shown[0], 2);
  EXPECT_FALSE(RowsShareAKey(rows));
  rows[1] = 3;
  rows[2] = 3;
  EXPECT_TRUE(RowsShareAKey(rows));
}

TEST(DigitizerSetupTest, SettingsFieldsKeepTheirWidthsAndRates) {
  CDigitizer d;
  SetPort(d, std::string(100, 'P').c_str());
  EXPECT_EQ(Port(d).GetLength(), 63);  // cut to the field, its zero kept
  SetKeyCode(d, 4, "ABCD");
  EXPECT_EQ(KeyCode(d, 4), "ABC");
  EXPECT_EQ(KeyCode(d, 5), "");
  SetKeyCode(d, 16, "X");  // outside: nothing written
  EXPECT_EQ(KeyCode(d, 16), "");
  struct Row {
    int rate;
    bool kept;
  };
  static const Row kRates[] = {{9600, true}, {38400, true}, {56000, true}, {57600, true},
                               {65535, true}, {115200, false}, {0, false}, {-9600, false}};
  for (const Row& row : kRates) {
    SCOPED_TRACE(row.rate);
    CDigitizer r;
    SetBaudRate(r, 1200);
    EXPECT_EQ(SetBaudRate(r, row.rate), row.kept);
    EXPECT_EQ(BaudRate(r), row.kept ? row.rate : 1200);
  }
  // A record that stored 57600 as a negative 16-bit number reads back as 57600.
  Set16(d, CDigitizer::kBaudRate, static_cast<int16_t>(57600 - 65536));
  EXPECT_EQ(BaudRate(d), 57600);
  EXPECT_EQ(StopBitsCode("1"), 0);
  EXPECT_EQ(StopBitsCode("1.5"), 1);
  EXPECT_EQ(StopBitsCode("2"), 2);
  EXPECT_EQ(StopBitsCode("anything"), 2);
  EXPECT_STREQ(StopBitsText(1), "1.5");
  EXPECT_STREQ(StopBitsText(7), "2");
}

TEST(DigitizerSetupTest, CalibrationFactorsAreSinglePrecisionAndRefuseZeroDesigns) {
  float l = 1, w = 1;
  ASSERT_TRUE(CalibrationFactors(100.0f, 100.0f, 99.80f, 100.30f, &l, &w));
  EXPECT_FLOAT_EQ(l, (99.80f - 100.0f) / 100.0f);
  EXPECT_FLOAT_EQ(w, (100.30f - 100.0f) / 100.0f);
  EXPECT_NEAR(l, -0.002f, 1e-6);
  EXPECT_NEAR(w, 0.003f, 1e-6);
  struct Row {
    const char* name;
    float ld, wd, lm, wm;
  };
  static const Row kRefused[] = {{"zero design length", 0, 100, 99, 100},
                                 {"zero design width", 100, 0, 99, 100},
                                 {"negative measure", 100, 100, -1, 100},
                                 {"not a number", NAN, 100, 99, 100},
                                 {"infinite", INFINITY, 100, 99, 100}};
  for (const Row& row : kRefused) {
    SCOPED_TRACE(row.name);
    float a = 7, b = 7;
    EXPECT_FALSE(CalibrationFactors(row.ld, row.wd, row.lm, row.wm, &a, &b));
    EXPECT_EQ(a, 7);  // untouched
  }
}

}  // namespace
