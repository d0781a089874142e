/*
 * Runs CPaFileStore on pairs of an index file and a data file built by the test writer: opening,
 * reading, writing in place, appending, and refusing damaged input. The fixture saves a pair in a
 * temporary folder, opens it and takes a lock; Read then fetches one record at a time into two
 * buffers shared by the whole file. A test must therefore check the contents of these buffers
 * before its next Read. The damage tests patch the bytes between WritePaPair and OpenBytes, so
 * that a single field is wrong.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "convert/PaFileStore.h"
#include "convert/tests/PaTestWriter.h"
#include "testkit/TempProgramFolder.h"

namespace {
std::vector<uint8_t> g_data(kPaDataBufferBytes);
std::vector<uint8_t> g_companion(kPaCompanionBufferBytes);

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

class PaStore : public ::testing::Test {
 protected:
  // Saves `pair` as "p.pa1"/"p.pa2" and opens it into `store`, locked.
  int Open(const CPaTestPair& pair, CPaFileStore& store) {
    EXPECT_TRUE(SavePaPair(pair, m_dir / "p"));
    const int result = store.OpenPair(1, "", (m_dir / "p.pa1").c_str());
    // The lock is taken whatever OpenPair returned, so a test can still query the store after a
    // refusal. The caller gets the result of the open.
    store.SetBufferState(2);
    return result;
  }
  // Takes raw bytes so that a test can damage or cut them first. The pair is saved under another
  // name than the one Open uses, so both can serve in one test.
  int OpenBytes(const std::vector<uint8_t>& index, const std::vector<uint8_t>& data, CPaFileStore& store) {
    EXPECT_TRUE(SaveBytes(m_dir / "q.pa1", index));
    EXPECT_TRUE(SaveBytes(m_dir / "q.pa2", data));
    const int result = store.OpenPair(1, "", (m_dir / "q.pa1").c_str());
    store.SetBufferState(2);
    return result;
  }
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
};

// A record of a loaded store as its entry, data run and everything a read gives.
struct CReadBack {
  int result = 0;
  uint8_t entry[64] = {};
  int16_t Type() const { return PaGetI16(entry); }
  // Looks into the shared buffer, not into a copy, so it gives the values of the latest Read
  // whichever CReadBack it is called on. The entry, in contrast, is kept per object.
  float Data(int i) const { return PaGetF32(g_data.data() + 4 * i); }
};
CReadBack Read(CPaFileStore& store, int n) {
  CReadBack r;
  // Clears what an earlier record left, so bytes that a short record does not fill compare as
  // zero. Past the first 1024 bytes old contents may remain.
  std::fill(g_data.begin(), g_data.begin() + 1024, 0);
  std::fill(g_companion.begin(), g_companion.begin() + 1024, 0);
  r.result = store.ReadRecord(n, r.entry, g_data, g_companion);
  return r;
}
}  // namespace

TEST_F(PaStore, SampleReadsEveryKind) {
  CPaFileStore store;
  ASSERT_EQ(Open(PaSamplePair(), store), 0) << store.Error().Describe();
  EXPECT_EQ(store.GetRecordCount(), 8);
  EXPECT_EQ(store.GetLiveCount(), 8);
  EXPECT_EQ(store.GetBaseSizeNumber(), 3);
  EXPECT_STREQ(store.GetSizeName(2), "M");
  EXPECT_EQ(store.GetSizeNameLength(4), 2);
  EXPECT_EQ(store.GetSizeColor(1), 0x102030u * 2);
  EXPECT_FALSE(store.HeadRecomputed());

  CReadBack line = Read(store, 2);
  ASSERT_EQ(line.result, 0);
  EXPECT_EQ(line.Type(), 2);
  // The data of a line is x0, y0, x1, y1 as floats, so index 2 is the x of its second end. The
  // companion buffer starts with the point count.
  EXPECT_EQ(line.Data(2), 10);
  EXPECT_EQ(PaGetI16(g_companion.data()), 2);

  CReadBack curve = Read(store, 5);
  ASSERT_EQ(curve.result, 0);
  EXPECT_EQ(PaGetI16(g_companion.data()), 4);
  EXPECT_EQ(curve.Data(6), 7);  // the last control point's x
  CBoundBox box;
  // The bounds are worked out from the buffers the Read above filled, so this has to come before
  // the next Read.
  CPaFileStore::GetRecordBounds(7, g_data, g_companion, &box);
  EXPECT_NEAR(box.xmin, 0, 1e-4);
  EXPECT_NEAR(box.xmax, 7, 1e-4);
  EXPECT_GT(box.ymax, 3 - 1e-3);  // the smoothed curve passes its control points

  CReadBack text = Read(store, 6);
  ASSERT_EQ(text.result, 0);
  // The companion part of a text has the length as a 16-bit value at byte 8 and the characters
  // from byte 10.
  EXPECT_EQ(PaGetI16(g_companion.data() + 8), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_companion.data() + 10), 3), "ABC");

  CReadBack attr = Read(store, 8);
  ASSERT_EQ(attr.result, 0);
  EXPECT_EQ(g_data[147], 147);

  // Record numbers start at 1, so 0 and 9 lie just outside the eight records. They give result 1,
  // while an existing record with unusable data gives 2.
  EXPECT_EQ(Read(store, 0).result, 1);
  EXPECT_EQ(Read(store, 9).result, 1);
}

TEST_F(PaStore, HeaderFieldsAndSizes) {
  struct Case {
    int16_t base;
    int16_t expect;
  };
  // Base sizes from 1 to 200 are kept, and both ends are tried here. Values outside, such as 0,
  // 201 and -5, become 43, and the header record held by the store must show the replacement too.
  for (Case c : {Case{0, 43}, Case{201, 43}, Case{200, 200}, Case{-5, 43}, Case{1, 1}}) {
    CPaTestPair pair = PaSamplePair();
    PaPutI16(pair.header + 96, c.base);
    CPaFileStore store;
    ASSERT_EQ(Open(pair, store), 0);
    EXPECT_EQ(store.GetBaseSizeNumber(), c.expect) << c.base;
    EXPECT_EQ(PaGetI16(store.GetHeaderRecord() + 96), c.expect) << c.base;
  }
  {
    // Base size 7: slot 6 is empty, so the store's (empty) names go into the copy.
    CPaTestPair pair = PaSamplePair();
    PaPutI16(pair.header + 96, 7);
    CPaFileStore store;
    ASSERT_EQ(Open(pair, store), 0);
    EXPECT_STREQ(store.GetSizeName(0), "");
    EXPECT_EQ(store.GetHeaderRecord()[246], 0);
  }
  {
    CPaTestPair pair = PaSamplePair();
    std::memset(pair.header + 1024 + 80, 0, 4);
    // Name slots are 10 bytes wide and start at byte 246, so slot 2 is at 266. With the slot full,
    // the length has to stop at 10, and the comparison below passes it explicitly because no zero
    // byte ends the name.
    std::memcpy(pair.header + 246 + 20, "ABCDEFGHIJ", 10);  // fills slot 2, no terminator
    CPaFileStore store;
    ASSERT_EQ(Open(pair, store), 0);
    EXPECT_EQ(store.GetSizeColor(1), 0u);
    EXPECT_EQ(store.GetSizeNameLength(2), 10);
    EXPECT_EQ(std::string(store.GetSizeName(2), 10), "ABCDEFGHIJ");
  }
  uint8_t header[kPaHeaderRecordSize] = {};
  uint8_t buf[160] = {1, 2, 3};
  // Field 99 addresses the record from byte 1024 on, so offset 4 puts the first byte of buf at
  // 1028. The refused call further down would end at 1024 + 3050 + 10 = 4084.
  EXPECT_EQ(PaHeaderField(2, 99, 4, 3, buf, header), 0);
  EXPECT_EQ(header[1028], 1);
  EXPECT_EQ(PaHeaderField(2, 99, 3050, 10, buf, header), 1);  // past the record
  EXPECT_EQ(PaHeaderField(1, 15, 0, 0, buf, header), 1);
}

TEST_F(PaStore, FindsTheCompanionsOfADottedNameAndReadsReadOnlyFiles) {
  // The stem itself contains a dot, so just the last extension may be exchanged to find the other
  // file; cutting at the first dot would look for "a.pa2".
  ASSERT_TRUE(SavePaPair(PaSamplePair(), m_dir / "a.b"));
  ASSERT_EQ(chmod((m_dir / "a.b.pa2").c_str(), 0444), 0);
  ASSERT_EQ(chmod((m_dir / "a.b.pa1").c_str(), 0444), 0);
  CPaFileStore store;
  EXPECT_EQ(store.OpenPair(1, "", (m_dir / "a.b.pa1").c_str()), 0);
  // Either file of the pair may be named, and the folder may be passed apart from the name.
  EXPECT_EQ(store.OpenPair(1, m_dir.Path().c_str(), "a.b.pa2"), 0);
  EXPECT_EQ(store.OpenPair(1, "", (m_dir / "missing.pa1").c_str()), CPaFileStore::kCannotOpen);
  // The first argument chooses the pair of extensions: 1 goes with .pa1 and .pa2, 2 with .mk1 and
  // .mk2. The same existing file is therefore not opened under 2.
  EXPECT_EQ(store.OpenPair(2, "", (m_dir / "a.b.pa1").c_str()), CPaFileStore::kCannotOpen);
  ASSERT_TRUE(SavePaPair(PaSamplePair(), m_dir / "m", ".mk1", ".mk2"));
  EXPECT_EQ(store.OpenPair(2, "", (m_dir / "m.mk1").c_str()), 0);
}

TEST_F(PaStore, EntriesAndDataRunOverBlockEnds) {
  CPaTestPair pair;
  // Entry n lies at byte 64 * n of the index, since the head takes the first slot. Entry 63 is
  // thus the last one in block 0 (byte 4032) and entry 64 the first in block 1 (byte 4096). The
  // colour field carries the record number, which shows which entry was really read.
  for (int i = 1; i <= 70; ++i) {
    CPaTestRecord r = PaPoint(static_cast<float>(i), 0);
    PaSetEntry(r, kPaEntryColour, static_cast<int16_t>(i));
    pair.records.push_back(r);
  }
  CPaTestRecord across = PaLine(1, 2, 3, 4);
  // Six bytes before the block end, so the second float of the line is itself split between two
  // blocks.
  across.at = 2 * kPaBlockSize + 4090;
  pair.records.push_back(across);
  std::vector<uint8_t> index, data;
  WritePaPair(pair, index, data);
  EXPECT_EQ(PaGetI16(index.data() + 4096 + kPaEntryColour), 64);
  EXPECT_EQ(PaGetI16(index.data() + 4032 + kPaEntryColour), 63);
  CPaFileStore store;
  ASSERT_EQ(OpenBytes(index, data, store), 0);
  EXPECT_EQ(Read(store, 64).Data(0), 64);
  EXPECT_EQ(PaGetI16(Read(store, 63).entry + kPaEntryColour), 63);
  CReadBack line = Read(store, 71);
  ASSERT_EQ(line.result, 0);
  EXPECT_EQ(line.Data(3), 4);

  // Writing the same 16 bytes there copies 6 into block 2 and 10 into block 3.
  const int before = store.WriteCount(2);
  int16_t block = 2, offset = 4090, length = 0;
  // g_data still holds the line from the Read above; its last float is changed and the whole
  // record is written back.
  PaPutF32(g_data.data() + 12, 9);
  ASSERT_EQ(store.AccessRecordData(2, &block, &offset, &length, 2, g_data, g_companion), 0);
  EXPECT_EQ(store.WriteCount(2) - before, 2);
  // The last float starts 12 bytes into the record: 4090 + 12 = 4102, which is byte 6 of the next
  // block.
  EXPECT_EQ(PaGetF32(store.DataBlock() + 3 * 4096 + 6), 9);
  EXPECT_EQ(Read(store, 71).Data(3), 9);

  // Appending: the mark goes at the append position, which moves past it.
  int16_t lastBlock = 0, fill = 0;
  // Operation 4 reports the append position without moving it. The line ended at 4090 + 16 = 4106,
  // that is byte 10 of block 3.
  store.AccessRecordData(4, &lastBlock, &fill, &length, 0, g_data, g_companion);
  EXPECT_EQ(lastBlock * 4096 + fill, 3 * 4096 + 10);
  ASSERT_EQ(store.AccessRecordData(3, &block, &offset, &length, 37, g_data, g_companion), 0);
  EXPECT_EQ(block * 4096 + offset, 3 * 4096 + 10);
  EXPECT_EQ(length, 32);
  store.AccessRecordData(4, &lastBlock, &fill, &length, 0, g_data, g_companion);
  // The mark took 32 bytes, so the position goes from 10 to 42.
  EXPECT_EQ(lastBlock * 4096 + fill, 3 * 4096 + 42);
  uint8_t entry[64] = {};
  PaPutI16(entry, 37);
  int n = 0;
  // Set again because the query above was also handed this variable.
  length = 32;
  ASSERT_EQ(store.AccessIndexEntry(3, entry, &n, &block, &offset, &length), 0);
  // The store holds 70 points and the crossing line, so the added entry gets number 72.
  EXPECT_EQ(n, 72);
}

TEST_F(PaStore, GrowsOnWriteButNeverReadsPastTheFiles) {
  CPaFileStore store;
  ASSERT_EQ(Open(PaSamplePair(), store), 0);
  const size_t loaded = store.DataBytes();
  // A block beyond what was loaded. Reading there must fail and leave the buffer size alone, while
  // writing to the same place makes the buffer grow.
  int16_t block = static_cast<int16_t>(loaded / kPaBlockSize + 2), offset = 100;
  uint8_t bytes[20] = {7};
  EXPECT_EQ(store.TransferBytes(1, 2, bytes, 20, &block, &offset), 1);
  EXPECT_EQ(store.DataBytes(), loaded);
  EXPECT_EQ(store.TransferBytes(2, 2, bytes, 20, &block, &offset), 0);
  EXPECT_GT(store.DataBytes(), loaded);
  block = 32767;
  offset = 4090;
  // 4090 + 20 passes the end of the 4096-byte block, and the next block would be 32768, which a
  // 16-bit block number cannot hold.
  EXPECT_EQ(store.TransferBytes(2, 2, bytes, 20, &block, &offset), 1);  // past the last block number
  block = -1;
  EXPECT_EQ(store.TransferBytes(2, 2, bytes, 4, &block, &offset), 1);
}

TEST(PaBounds, ArcsAndTexts) {
  auto arc = [](float start, float end) {
    std::vector<uint8_t> data(20);
    // An arc is stored as centre x, centre y, radius, start angle and end angle, with the angles
    // in degrees.
    const float v[5] = {0, 0, 1, start, end};
    std::memcpy(data.data(), v, 20);
    CBoundBox box;
    CPaFileStore::GetRecordBounds(3, data, {}, &box);
    return box;
  };
  const CBoundBox wrap = arc(350, 10);  // taken as 350 to 370: holds the point at 360
  // The right edge comes from the point at 360 degrees, not from an end of the arc: the ends reach
  // just cos 10 = 0.985. The lowest point is the start, at -sin 10 = -0.174.
  EXPECT_FLOAT_EQ(wrap.xmax, 1);
  EXPECT_NEAR(wrap.ymin, -std::sin(10 * 0.017453292), 1e-5);
  EXPECT_NEAR(wrap.xmin, std::cos(10 * 0.017453292), 1e-5);
  const CBoundBox quarter = arc(0, 90);
  EXPECT_NEAR(quarter.xmin, 0, 1e-6);
  EXPECT_NEAR(quarter.ymin, 0, 1e-6);
  EXPECT_NEAR(quarter.xmax, 1, 1e-6);
  EXPECT_NEAR(quarter.ymax, 1, 1e-6);
  // Stepping through quarter turns up to this end angle would take about 1e28 steps. The box must
  // come out as that of the full circle.
  const CBoundBox whole = arc(0, 1e30f);  // ends, but never loops for long
  EXPECT_NEAR(whole.xmin, -1, 1e-5);

  struct Case {
    int16_t orientation, hAlign, vAlign;
    float x0, y0, x1, y1;
  };
  // The three boxes are 3.4 wide, two advances of 1.2 plus a last character of 1, and 2 high.
  // Alignment 1 starts the box at the anchor (10, 20), 3 ends it there, and 2 centres it, giving
  // 8.3 to 11.7 across.
  for (Case c : {Case{0, 1, 1, 10, 20, 13.4f, 22}, Case{0, 3, 3, 6.6f, 18, 10, 20},
                 Case{0, 2, 2, 8.3f, 19, 11.7f, 21}}) {
    const CPaTestRecord text = PaText({10, 20}, 2, 1, 1.2f, c.orientation, c.hAlign, c.vAlign, "ABC");
    std::span<const uint8_t> bytes(text.bytes);
    CBoundBox box;
    // The first 36 bytes of a text record are its data part and the rest its companion part, the
    // same split that ReadRecord makes between its two buffers.
    CPaFileStore::GetRecordBounds(32, bytes.subspan(0, 36), bytes.subspan(36), &box);
    EXPECT_NEAR(box.xmin, c.x0, 1e-4) << c.hAlign;
    EXPECT_NEAR(box.ymin, c.y0, 1e-4) << c.hAlign;
    EXPECT_NEAR(box.xmax, c.x1, 1e-4) << c.hAlign;
    EXPECT_NEAR(box.ymax, c.y1, 1e-4) << c.hAlign;
  }
}

// The head's fill counters of a data file up to the threshold are taken as stored;
// above it they are worked out from the files.
TEST_F(PaStore, VersionThresholdOfTheHead) {
  struct Case {
    int16_t version;
    int16_t storedFill;
    int expect;
    bool recomputed;
  };
  CPaTestPair base = PaSamplePair();
  std::vector<uint8_t> index, data;
  WritePaPair(base, index, data);
  const int16_t realFill = PaGetI16(index.data() + 60);
  // 112 is the last version whose stored fill is believed, even a wrong 4. From 113 on, the 4 is
  // replaced by the real fill, and 4000 is refused.
  for (Case c : {Case{112, 4, 0, false}, Case{113, 4, 0, true}, Case{113, 4000, 2, false}}) {
    std::vector<uint8_t> i2 = index, d2 = data;
    PaPutI16(d2.data(), c.version);
    PaPutI16(i2.data() + 60, c.storedFill);
    CPaFileStore store;
    ASSERT_EQ(OpenBytes(i2, d2, store), c.expect) << c.version << " " << store.Error().Describe();
    if (c.expect != 0) {
      // The error points at the last data block field at 58, although the patched field is the
      // fill at 60.
      EXPECT_EQ(store.Error().offset, 58u);
      continue;
    }
    EXPECT_EQ(store.HeadRecomputed(), c.recomputed);
    EXPECT_EQ(store.DataFill(), c.recomputed ? realFill : c.storedFill) << c.version;
    EXPECT_EQ(store.GetRecordCount(), 8);
  }
  std::vector<uint8_t> d3 = data;
  PaPutI16(d3.data(), -1);
  CPaFileStore store;
  EXPECT_EQ(OpenBytes(index, d3, store), CPaFileStore::kNegativeVersion);
}

// Every counter of the head corrupted once: refused at its offset with its field, and
// nothing of the pair kept.
TEST_F(PaStore, DamagedHeadsAreRefused) {
  struct Case {
    int at;
    int16_t value;
    const char* field;
  };
  std::vector<uint8_t> index, data;
  WritePaPair(PaSamplePair(), index, data);
  // The values lie outside what the sample allows: with 8 records, 9 deleted ones are too many,
  // and a fill of 4097 is one past a block of 4096 bytes. An index fill of 0 is wrong because the
  // head itself takes the first 64 bytes.
  for (Case c : {Case{18, -1, "record count"}, Case{18, 200, "record count"}, Case{20, -1, "deleted count"},
                 Case{20, 9, "deleted count"}, Case{54, -1, "last index block"}, Case{54, 3, "last index block"},
                 Case{56, -1, "index fill position"}, Case{56, 5000, "index fill position"},
                 Case{56, 0, "index fill position"}, Case{58, 0, "last data block"},
                 Case{58, 40, "last data block"}, Case{60, -3, "data fill position"},
                 Case{60, 4097, "data fill position"}}) {
    std::vector<uint8_t> bad = index;
    PaPutI16(bad.data() + c.at, c.value);
    CPaFileStore store;
    ASSERT_EQ(OpenBytes(bad, data, store), CPaFileStore::kDamaged) << c.at << " " << c.value;
    EXPECT_EQ(store.Error().offset, static_cast<size_t>(c.at)) << store.Error().Describe();
    EXPECT_STREQ(store.Error().field, c.field);
    EXPECT_STREQ(store.Error().context, "index file");
    // The store was new, so a refusal must leave it with no records and no base size.
    EXPECT_EQ(store.GetRecordCount(), 0);
    EXPECT_EQ(store.GetBaseSizeNumber(), 0);
  }
}

// Cut at every byte: either refused where the bytes end, or every record reads as
// from the whole files (the cut fell past what the head says is in use).
TEST_F(PaStore, EveryTruncation) {
  std::vector<uint8_t> index, data;
  WritePaPair(PaSamplePair(), index, data);
  CPaFileStore whole;
  ASSERT_EQ(OpenBytes(index, data, whole), 0);
  std::vector<std::vector<uint8_t>> records;
  for (int n = 1; n <= 8; ++n) {
    Read(whole, n);
    // Keeps the first 160 bytes of each record as the reference. Shorter records can be compared
    // at this length because Read zeroes the buffer first.
    records.emplace_back(g_data.begin(), g_data.begin() + 160);
  }
  for (int file = 0; file < 2; ++file) {
    const std::vector<uint8_t>& full = file == 0 ? index : data;
    // Goes byte by byte below 700, which covers the head and the eight entries (they end at 64 * 9
    // = 576), and again around the end of the first block. Elsewhere it steps by 37 to keep the
    // number of opens down. The first cut leaves an empty file.
    for (size_t cut = 0; cut < full.size(); cut += (cut < 700 || (cut > 4000 && cut < 4600) ? 1 : 37)) {
      std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut));
      CPaFileStore store;
      const int result = file == 0 ? OpenBytes(part, data, store) : OpenBytes(index, part, store);
      if (result != 0) {
        ASSERT_EQ(result, CPaFileStore::kDamaged) << file << " " << cut;
        // The reported place must not lie beyond the bytes that were left.
        EXPECT_LE(store.Error().offset, cut) << store.Error().Describe();
        EXPECT_STRNE(store.Error().field, "");
        EXPECT_EQ(store.GetRecordCount(), 0);
        continue;
      }
      ASSERT_EQ(store.GetRecordCount(), 8) << file << " " << cut;
      for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(Read(store, n).result, 0);
        EXPECT_EQ(std::vector<uint8_t>(g_data.begin(), g_data.begin() + 160), records[static_cast<size_t>(n - 1)]);
      }
    }
  }
}

// Entries whose data cannot be read come back with kind -1 and an error at the field.
TEST_F(PaStore, DamagedEntriesAreMarkedUnreadable) {
  struct Case {
    int record, at;
    int16_t value;
    const char* field;
  };
  // These values pass the open, since the head stays intact, and show up when the record is read.
  // For records 4 and 5 the needed length follows from the point count, so a count that is too
  // large is reported as a data length error.
  for (Case c : {Case{2, kPaEntryLength, -1, "data length"}, Case{2, kPaEntryOffset, 5000, "data offset"},
                 Case{2, kPaEntryOffset, -2, "data offset"}, Case{2, kPaEntryBlock, -1, "data block"},
                 Case{2, kPaEntryBlock, 30000, "data block"}, Case{4, kPaEntryCount, 30000, "data length"},
                 Case{4, kPaEntryCount, -1, "point count"}, Case{5, kPaEntryCount, 32767, "data length"}}) {
    CPaTestPair pair = PaSamplePair();
    CPaFileStore store;
    std::vector<uint8_t> index, data;
    WritePaPair(pair, index, data);
    PaPutI16(index.data() + 64 * c.record + c.at, c.value);
    ASSERT_EQ(OpenBytes(index, data, store), 0);
    CReadBack r = Read(store, c.record);
    EXPECT_EQ(r.result, 2) << c.field;
    EXPECT_EQ(r.Type(), -1) << c.field;
    EXPECT_STREQ(store.RecordError().field, c.field) << store.RecordError().Describe();
    EXPECT_EQ(Read(store, 1).result, 0);  // the others still read
  }
  // A negative text length, and a curve that does not fit the caller's buffer.
  CPaTestPair pair = PaSamplePair();
  // The vector counts from 0, so index 5 is record 6. Its text length lies at byte 8 of the
  // companion part, which starts at byte 36.
  PaPutI16(pair.records[5].bytes.data() + 36 + 8, -5);
  CPaFileStore store;
  ASSERT_EQ(Open(pair, store), 0);
  EXPECT_EQ(Read(store, 6).Type(), -1);
  EXPECT_STREQ(store.RecordError().field, "text");
  uint8_t entry[64];
  // The four control points of the curve alone need 32 bytes, so a buffer of 16 has to be refused
  // rather than overrun.
  std::vector<uint8_t> small(16);
  EXPECT_EQ(store.ReadRecord(5, entry, small, g_companion), 2);
  EXPECT_STREQ(store.RecordError().field, "curve points");
}

// The writer's pair, read into the store and written again from what was read,
// gives the same bytes.
TEST_F(PaStore, WriteReadWrite) {
  CPaTestPair pair = PaSamplePair();
  CPaTestRecord across = PaLine(1, 2, 3, 4);
  // Starts 6 bytes before the end of block 1, so the round trip also covers a record split between
  // blocks.
  across.at = 4096 + 4090;
  pair.records.push_back(across);
  std::vector<uint8_t> index, data;
  WritePaPair(pair, index, data);
  CPaFileStore store;
  ASSERT_EQ(OpenBytes(index, data, store), 0);

  CPaTestPair again;
  again.version = store.GetVersion();
  std::memcpy(again.header, store.GetHeaderRecord(), kPaHeaderRecordSize);
  std::memcpy(again.head, store.GetHead(), kPaHeadSize);
  again.deleted = store.GetDeletedCount();
  for (int n = 1; n <= store.GetRecordCount(); ++n) {
    CPaTestRecord r;
    int16_t block = 0, offset = 0, length = 0;
    ASSERT_EQ(store.AccessIndexEntry(1, r.entry, &n, &block, &offset, &length), 0);
    // Keeps the absolute position, here 4096 + 4090 = 8186 for the split line, so the writer puts
    // the record back in the same place and the files can be compared whole.
    r.at = static_cast<int64_t>(block) * kPaBlockSize + offset;
    // Copied straight from the data buffer, where the blocks lie one after the other, because
    // ReadRecord would spread the record over two buffers.
    r.bytes.assign(store.DataBlock() + r.at, store.DataBlock() + r.at + length);
    again.records.push_back(r);
  }
  std::vector<uint8_t> index2, data2;
  WritePaPair(again, index2, data2);
  EXPECT_EQ(index2, index);
  EXPECT_EQ(data2, data);
}

TEST(PaStoreState, LocksTakeAndGiveBackTheWorkingState) {
  CPaFileStore store;
  store.SetBufferState(2);
  // With no file open, the first lock starts from an empty pair: the index is filled up to the end
  // of the head, and data begins in block 1.
  EXPECT_EQ(store.IndexFill(), 64);
  EXPECT_EQ(store.LastDataBlock(), 1);
  store.SetBufferState(2);
  int16_t block, offset, length = 0;
  // The companion buffer is shared with the other tests and may still hold a count from an earlier
  // record.
  PaPutI16(g_companion.data(), 0);
  store.AccessRecordData(3, &block, &offset, &length, 37, g_data, g_companion);
  store.SetBufferState(-1);  // not the last lock: the head stays
  EXPECT_EQ(PaGetI16(store.IndexBlock() + 60), 0);
  store.SetBufferState(-1);
  // The last unlock copies the working counters into the head, so the data fill at byte 60 now
  // shows the 32 bytes of the appended mark. No index entry was added, so the record count stays
  // 0.
  EXPECT_EQ(PaGetI16(store.IndexBlock() + 60), 32);
  EXPECT_EQ(store.GetRecordCount(), 0);
}

TEST_F(PaStore, ARefusedPairLeavesTheStoreAsItWas) {
  CPaFileStore store;
  ASSERT_EQ(Open(PaSamplePair(), store), 0);
  // Gives back the lock taken by Open; OpenBytes takes a new one after its attempt.
  store.SetBufferState(-1);
  std::vector<uint8_t> index, data;
  WritePaPair(PaSamplePair(), index, data);
  PaPutI16(index.data() + 18, 300);  // a record count beyond the index file
  // Also changes the base size in the header record to 9. If parts of the refused pair were taken
  // over, the check for 3 below would fail.
  PaPutI16(data.data() + 20 + 96, 9);
  EXPECT_EQ(OpenBytes(index, data, store), CPaFileStore::kDamaged);
  EXPECT_EQ(store.GetRecordCount(), 8);
  EXPECT_EQ(store.GetBaseSizeNumber(), 3);
  EXPECT_EQ(Read(store, 2).Type(), 2);
}
