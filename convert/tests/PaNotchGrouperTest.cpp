/*
 * Checks how the notch grouper replaces lines and arcs that together draw a notch by one mark
 * record of type 37. Part stamps a record with its line kind, drawing number and piece number, by
 * which parts are gathered. Run saves the records behind an outline line, opens the pair and
 * groups them; Marks and Type then read the outcome from the store. Used parts stay in place with
 * a negative type and the mark is appended, so record numbers remain valid and the first part is
 * record 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/PaFileStore.h"
#include "convert/PaNotchGrouper.h"
#include "convert/tests/PaTestWriter.h"
#include "testkit/TempProgramFolder.h"

namespace {
CPaTestRecord Part(CPaTestRecord r, int16_t lineKind, int16_t drawing, int16_t piece = 1) {
  PaSetEntry(r, kPaEntryLineKind, lineKind);
  PaSetEntry(r, kPaEntryNotch, drawing);
  PaSetEntry(r, kPaEntryPiece, piece);
  return r;
}

struct CMark {
  FPoint p, q;
  int16_t kind, widthCode;
  float depth, width;
};

class PaNotches : public ::testing::Test {
 protected:
  // Loads the records (an outline line first), runs the grouping.
  void Run(std::vector<CPaTestRecord> records) {
    CPaTestPair pair;
    pair.records.push_back(PaLine(0, 0, 50, 0));
    for (CPaTestRecord& r : records) pair.records.push_back(r);
    ASSERT_TRUE(SavePaPair(pair, m_dir / "n"));
    // A new store for each run, over files that were just rewritten, so the cases of a loop do not
    // see the marks or deletions of the one before.
    m_store = std::make_unique<CPaFileStore>();
    ASSERT_EQ(m_store->OpenPair(1, "", (m_dir / "n.pa1").c_str()), 0);
    m_store->SetBufferState(2);
    m_store->GetNotchGrouper()->Run(0);
  }
  // Looks at the index entry alone, so the negative type of a used part can be seen without
  // reading its data.
  int16_t Type(int n) {
    uint8_t entry[64];
    int16_t b, o, l;
    m_store->AccessIndexEntry(1, entry, &n, &b, &o, &l);
    return PaGetI16(entry);
  }
  std::vector<CMark> Marks() {
    std::vector<CMark> marks;
    std::vector<uint8_t> data(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
    for (int n = 1; n <= m_store->GetRecordCount(); ++n) {
      uint8_t entry[64];
      if (m_store->ReadRecord(n, entry, data, companion) != 0 || PaGetI16(entry) != 37) continue;
      const uint8_t* d = data.data();
      // The mark's data holds P at byte 0, Q at 8, the kind at 20, the width code at 22, the depth
      // at 24 and the width at 28. The four bytes at 16 are not looked at.
      marks.push_back({{PaGetF32(d), PaGetF32(d + 4)}, {PaGetF32(d + 8), PaGetF32(d + 12)}, PaGetI16(d + 20),
                       PaGetI16(d + 22), PaGetF32(d + 24), PaGetF32(d + 28)});
    }
    return marks;
  }
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
  std::unique_ptr<CPaFileStore> m_store;
};
}  // namespace

TEST_F(PaNotches, LineAndArcGiveTheWidthCodeOfTheRadius) {
  struct Case {
    float radius;
    int16_t code;
  };
  // The code does not simply rise with the radius: 0.35 gives 3, but 0.5 gives 2, the same as
  // 0.25.
  for (Case c : {Case{0.25f, 2}, Case{0.35f, 3}, Case{0.5f, 2}, Case{0.1f, 1}}) {
    Run({Part(PaLine(10, 0, 10, 0.6f), 10, 1), Part(PaArc(10, 0.1f, c.radius, 0, 180), 10, 1)});
    const std::vector<CMark> marks = Marks();
    ASSERT_EQ(marks.size(), 1u) << c.radius;
    EXPECT_EQ(marks[0].widthCode, c.code) << c.radius;
    EXPECT_EQ(marks[0].kind, 10);
    // Q is the end nearer the arc's centre.
    EXPECT_FLOAT_EQ(marks[0].q.y, 0);
    EXPECT_FLOAT_EQ(marks[0].p.y, 0.6f);
    // Expected for each of the radii, so the depth must not depend on the size of the arc.
    EXPECT_NEAR(marks[0].depth, 0.4f, 1e-5);
    EXPECT_LT(Type(2), 0);
    EXPECT_LT(Type(3), 0);
    EXPECT_EQ(Type(1), 2);  // the outline stays
    EXPECT_EQ(m_store->GetRecordCount(), 4);
  }
}

TEST_F(PaNotches, MarksOfTwoAndThreeLines) {
  // A corner whose lines meet within 0.005.
  Run({Part(PaLine(0, 1, 1, 0), 12, 4), Part(PaLine(2, 1, 1.004f, 0.003f), 12, 4)});
  std::vector<CMark> marks = Marks();
  ASSERT_EQ(marks.size(), 1u);
  // P is the middle of the free ends (0, 1) and (2, 1), and the width is their distance, 2. Q is
  // the meeting end of the first line at x = 1; an average of both meeting ends would give 1.002.
  EXPECT_NEAR(marks[0].p.x, 1, 1e-6);
  EXPECT_NEAR(marks[0].p.y, 1, 1e-6);
  EXPECT_NEAR(marks[0].q.x, 1, 1e-6);
  EXPECT_NEAR(marks[0].width, 2, 1e-6);
  EXPECT_NEAR(marks[0].depth, 1, 1e-6);
  EXPECT_LT(Type(2), 0);
  EXPECT_LT(Type(3), 0);

  // A stem on the middle of a bar.
  Run({Part(PaLine(-1, 0, 1, 0), 11, 2), Part(PaLine(0, 0.5f, 0, 0.005f), 11, 2)});
  marks = Marks();
  ASSERT_EQ(marks.size(), 1u);
  // P is the far end of the stem and Q its end at the bar. The depth runs between these two, 0.5 -
  // 0.005 = 0.495, and not down to the bar itself. The width is the length of the bar.
  EXPECT_NEAR(marks[0].p.y, 0.5f, 1e-6);
  EXPECT_NEAR(marks[0].q.y, 0.005f, 1e-6);
  EXPECT_NEAR(marks[0].width, 2, 1e-6);
  EXPECT_NEAR(marks[0].depth, 0.495f, 1e-5);

  // Three lines: two free ends and two corners.
  Run({Part(PaLine(0, 0, 0, 1), 13, 3), Part(PaLine(0, 1, 2, 1), 13, 3), Part(PaLine(2, 1, 2, 0), 13, 3)});
  marks = Marks();
  ASSERT_EQ(marks.size(), 1u);
  // P lies midway between the free ends (0, 0) and (2, 0), and Q midway between the corners (0, 1)
  // and (2, 1).
  EXPECT_NEAR(marks[0].p.x, 1, 1e-6);
  EXPECT_NEAR(marks[0].p.y, 0, 1e-6);
  EXPECT_NEAR(marks[0].q.y, 1, 1e-6);
  EXPECT_NEAR(marks[0].width, 2, 1e-6);
  EXPECT_EQ(m_store->GetDeletedCount(), 3);
}

// Drawings that give no mark keep their records.
TEST_F(PaNotches, IncompleteDrawingsKeepTheirLines) {
  struct Case {
    const char* what;
    std::vector<CPaTestRecord> records;
  };
  // Each case fails for one reason. The closed triangle, for example, has no free ends to take P
  // from, and the stem stops 0.2 short of its bar, where 0.005 was still accepted above.
  const std::vector<Case> cases = {
      {"kind 13 with two lines", {Part(PaLine(0, 0, 0, 1), 13, 1), Part(PaLine(0, 1, 2, 1), 13, 1)}},
      {"kind 13 closed triangle",
       {Part(PaLine(0, 0, 1, 0), 13, 1), Part(PaLine(1, 0, 0, 1), 13, 1), Part(PaLine(0, 1, 0, 0), 13, 1)}},
      {"kind 11 not touching", {Part(PaLine(-1, 0, 1, 0), 11, 1), Part(PaLine(0, 0.5f, 0, 0.2f), 11, 1)}},
      {"kind 12 not meeting", {Part(PaLine(0, 0, 1, 0), 12, 1), Part(PaLine(3, 3, 4, 4), 12, 1)}},
      {"parts of other drawings", {Part(PaLine(0, 0, 1, 0), 12, 1), Part(PaLine(1, 0, 1, 1), 12, 2)}},
      {"parts of other pieces", {Part(PaLine(0, 0, 1, 0), 12, 1, 1), Part(PaLine(1, 0, 1, 1), 12, 1, 2)}},
      {"a mark without extent", {Part(PaLine(1, 1, 1, 1), 12, 1), Part(PaLine(1, 1, 1, 1), 12, 1)}},
  };
  for (const Case& c : cases) {
    Run(c.records);
    EXPECT_TRUE(Marks().empty()) << c.what;
    // The parts are records 2 to size + 1. Deleting some of them without adding a mark would lose
    // lines of the drawing.
    for (int n = 2; n <= static_cast<int>(c.records.size()) + 1; ++n) EXPECT_EQ(Type(n), 2) << c.what;
    EXPECT_EQ(m_store->GetDeletedCount(), 0) << c.what;
    EXPECT_EQ(m_store->GetLiveCount(), m_store->GetRecordCount()) << c.what;
  }
}

TEST_F(PaNotches, DrawingsAreKeyedAndExtraPartsDropped) {
  // The parts of drawings 4 and 5 are interleaved, so they must be gathered by number and not by
  // being neighbours. The first two parts of drawing 4 complete it, which leaves record 6 over.
  Run({Part(PaLine(0, 1, 1, 0), 12, 4), Part(PaLine(5, 1, 6, 0), 12, 5), Part(PaLine(2, 1, 1, 0), 12, 4),
       Part(PaLine(7, 1, 6, 0), 12, 5), Part(PaLine(9, 9, 1, 0), 12, 4)});
  const std::vector<CMark> marks = Marks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(m_store->GetNotchGrouper()->GetEntryCount(), 2);
  EXPECT_EQ(Type(6), 2);  // a third line of a two-line drawing is no part of it
  // The corners are at x = 1 and x = 6. Their sum holds in whichever order the marks were added.
  EXPECT_NEAR(marks[0].q.x + marks[1].q.x, 7, 1e-6);
}
