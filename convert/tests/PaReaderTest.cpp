/*
 * Builds small style pairs record by record, saves them to a temporary folder, reads them back
 * through CPaReader and checks the pattern that results. A read sorts records by size into the
 * piece table and by touching boxes into layers, then an outline pass links closed loops and
 * attaches notch marks. The checks look at the element lists, the raw record blocks and the
 * pattern's stream bytes. A few tests call the piece builder and the outline helpers directly,
 * without files. Element numbers follow the order in which records are pushed, so many expected
 * values depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "base/ElementId.h"
#include "base/TextTable.h"
#include "convert/PaOutline.h"
#include "convert/PaPieceBuild.h"
#include "convert/PaReader.h"
#include "convert/PaText.h"
#include "convert/tests/PaReaderFixture.h"
#include "formula/PatternModel.h"
#include "testkit/TempProgramFolder.h"

namespace {

// One reader and one pattern serve a whole test, so a test that calls Read in a loop relies on
// each read replacing what the previous one left in the pattern.
class PaRead : public ::testing::Test {
 protected:
  // Writes the pair as <name>.pa1/.pa2 and reads it back through `chosen`.
  bool Read(const CPaTestPair& pair, uint32_t background = kPaWhite, const char* chosen = ".pa1") {
    // The stem has no extension: the pair is saved under it, and `chosen` only decides which of
    // the two names the reader is given.
    const std::string stem = m_dir / "style";
    if (!SavePaPair(pair, stem)) return false;
    return reader.Read((stem + chosen).c_str(), background, &data);
  }
  // Declared first, so it is destroyed last, after the reader and the pattern. A ScopedFileOptions
  // inside a test body also ends before it.
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
  CPaReader reader;
  CPatternData data;
};

// Sides are 10.2, 10.4 and 10.6 for the first square and 8.2, 8.4 and 8.6 for the second. The
// second starts at x = 30, so at least 19.4 lies between them and they cannot join into one piece.
// Base size is 2, the middle one.
CPaTestPair TwoPiecesInThreeSizes() {
  CPaTestPair pair = PairOfSizes(3, 2);
  for (int16_t size = 1; size <= 3; ++size) {
    const float grow = 0.2f * static_cast<float>(size);
    Square(pair.records, size, 0, 0, 10 + grow);
    Square(pair.records, size, 30, 0, 8 + grow);
  }
  return pair;
}

TEST_F(PaRead, TwoPiecesInThreeSizesGiveTwoLayersInEverySize) {
  ASSERT_TRUE(Read(TwoPiecesInThreeSizes()));
  // The piece table holds one entry for each size, while the reader's own count is the number of
  // garment pieces found. Those pieces become layers 2 and 3 under each size.
  ASSERT_EQ(data.GetPieceTable().GetPieceCount(), 3);
  EXPECT_EQ(reader.GetPieceCount(), 2);
  const int32_t base = PieceIdAt(data, 2);
  EXPECT_EQ(data.GetPieceTable().GetCurrentPiece(), base);
  EXPECT_EQ(data.GetMasterPiece(), base);
  for (int position = 1; position <= 3; ++position) {
    const int32_t piece = PieceIdAt(data, position);
    SCOPED_TRACE(position);
    EXPECT_NE(data.FindLayerPiece(piece, 1), nullptr) << "layer 1 is made before any element";
    EXPECT_TRUE(Shapes(data, piece, 1).empty());
    const auto first = Shapes(data, piece, 2, kGeomLine), second = Shapes(data, piece, 3, kGeomLine);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    // Each size keeps its own geometry: the first piece's right edge moves with the size.
    float box[4];
    // Element 0 is the bottom edge, the first line Square pushes. Its box ends at x = 10.2 for
    // position 1 and 10.6 for position 3, so a copy of the base size would fail here.
    first[0]->GetBoundingBox(box);
    EXPECT_NEAR(box[2], 10 + 0.2f * static_cast<float>(position), 1e-4);
    first[0]->GetBoundingBox(box);
    second[0]->GetBoundingBox(box);
    EXPECT_GE(box[0], 30 - 1e-4);
    // The outline pass: one closed loop per layer piece as list 1, no list 2.
    EXPECT_EQ(IdList(data, piece, 2, 1).size(), 4u);
    EXPECT_TRUE(IdList(data, piece, 2, 2).empty());
  }
  int rows = 0, columns = 0;
  data.GetSizeTable().GetSize(&rows, &columns);
  EXPECT_EQ(rows, 3);
}

TEST_F(PaRead, EitherFileOfThePairReadsBoth) {
  // Read leaves both files on disk, so the second reader below opens the same pair through the
  // other name.
  ASSERT_TRUE(Read(TwoPiecesInThreeSizes(), kPaWhite, ".pa2"));
  const auto fromData = StreamBytes(data);
  CPaReader again;
  CPatternData other;
  ASSERT_TRUE(again.Read((m_dir / "style.pa1").c_str(), kPaWhite, &other));
  EXPECT_EQ(StreamBytes(other), fromData);
  // StreamBytes answers an empty vector when writing fails, and two empty vectors would compare
  // equal.
  EXPECT_FALSE(fromData.empty());
}

TEST_F(PaRead, RefusedOrMissingPairAnswersFalseAndLeavesNothing) {
  CPaTestPair pair = TwoPiecesInThreeSizes();
  pair.version = -3;  // a negative version is refused
  // A piece is put in beforehand so that the count of 0 below shows the failed read emptied the
  // pattern, not merely that it added nothing.
  data.AddPiece("old");
  EXPECT_FALSE(Read(pair));
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 0);
  CPaReader missing;
  EXPECT_FALSE(missing.Read((m_dir / "none.pa1").c_str(), kPaWhite, &data));
  EXPECT_EQ(missing.PairResult(), CPaFileStore::kCannotOpen);
  EXPECT_FALSE(missing.Read((m_dir / "none.pa1").c_str(), kPaWhite, nullptr));
}

TEST_F(PaRead, InformationBlockFromTheHeader) {
  // The header counts from 0 and the pattern's season from 1, so 0 becomes 1 and 4 becomes 5.
  struct Case {
    int16_t number;
    int16_t expected;
  } cases[] = {{0, 1}, {4, 5}};
  for (const Case& c : cases) {
    CPaTestPair pair = PairOfSizes(1);
    std::memset(pair.header + 640, 'A', 40);          // field 14, 48 bytes
    std::memcpy(pair.header + 70, "Author", 6);       // field 5
    std::memcpy(pair.header + 94, &c.number, 2);      // field 7
    std::memcpy(pair.header + 512, "A note", 6);      // field 13
    ASSERT_TRUE(Read(pair));
    const PatternDesignInfo& info = data.GetDesignInfo();
    // Forty letters go into the header field and 31 come out: the style name is cut, and the read
    // still succeeds.
    EXPECT_EQ(std::string(info.m_styleName), std::string(31, 'A'));
    EXPECT_STREQ(info.m_author, "Author");
    EXPECT_STREQ(info.m_note, "A note");
    EXPECT_STREQ(info.m_sort, "");
    EXPECT_EQ(info.m_season, c.expected);
  }
}

TEST_F(PaRead, BoxesCloserThanOneMakeOnePiece) {
  struct Case {
    const char* what;
    float gap;
    bool bridge;
    int pieces;
  } cases[] = {
      {"0.9 apart", 0.9f, false, 1},
      {"1.1 apart", 1.1f, false, 2},
      {"1.1 apart with a third between", 1.1f, true, 1},
  };
  for (const Case& c : cases) {
    CPaTestPair pair = PairOfSizes(1);
    pair.records.push_back(Line(1, 0, 0, 5, 0));
    pair.records.push_back(Line(1, 5 + c.gap, 0, 10, 0));
    // The bridge is pushed after the two lines it joins. Its box, 4.5 to 6.5, overlaps both 0 to 5
    // and 6.1 to 10, so grouping has to merge two pieces that were apart when their own records
    // were seen.
    if (c.bridge) pair.records.push_back(Line(1, 4.5f, 0, 6.5f, 0));
    ASSERT_TRUE(Read(pair)) << c.what;
    EXPECT_EQ(reader.GetPieceCount(), c.pieces) << c.what;
  }
}

TEST_F(PaRead, SizeColoursAreKeptApartFromTheBackground) {
  // A slot colour equal to the background would be invisible, so white on white turns to black and
  // black on black to white. Any difference, as with 0x123456 on white, keeps the colour as it is.
  struct Case {
    uint32_t background;
    uint32_t slotColour;
    int32_t expected;
  } cases[] = {{0xFFFFFF, 0xFFFFFF, 0}, {0, 0, 0xFFFFFF}, {0xFFFFFF, 0x123456, 0x123456}};
  for (const Case& c : cases) {
    CPaTestPair pair = PairOfSizes(1);
    std::memcpy(pair.header + 1024 + 80, &c.slotColour, 4);
    ASSERT_TRUE(Read(pair, c.background));
    // A value that no case expects, so a call that leaves the colour unwritten fails the
    // comparison.
    int32_t colour = -7;
    data.GetPieceTable().GetPieceColor(PieceIdAt(data, 1), &colour);
    EXPECT_EQ(colour, c.expected) << std::hex << c.slotColour << " on " << c.background;
  }
}

TEST(PaBuild, ColourCodes) {
  CPatternData data;
  CPatternModel model;
  model.SetPatternData(&data);
  // Codes 1 and 2 give the same answer, which depends on the background alone: 1 on white, 2 on
  // black. Code 15 passes through unchanged, while 42 and 45 on white and 20 on black give -1.
  struct Case {
    uint32_t background;
    int16_t code;
    int32_t expected;
  } cases[] = {{0xFFFFFF, 2, 1}, {0xFFFFFF, 1, 1}, {0, 2, 2}, {0, 1, 2}, {0xFFFFFF, 45, -1},
               {0xFFFFFF, 42, -1}, {0xFFFFFF, 15, 15}, {0, 20, -1}};
  for (const Case& c : cases) {
    CPaPieceBuild build(model, c.background);
    EXPECT_EQ(build.ColourOf(c.code), c.expected) << c.code << " on " << c.background;
  }
}

TEST(PaBuild, TextsAreCutAtACharacterBoundary) {
  // With a limit of 5, "ab" and the first double-byte character take 4 bytes and the second would
  // need 6, so 4 are kept. With a limit of 6 both fit. The last row holds a zero byte in its
  // middle, and the text ends there.
  struct Case {
    std::string text;
    size_t most;
    std::string expected;
  } cases[] = {
      {"Front", 31, "Front"},
      {std::string(300, 'a'), 255, std::string(255, 'a')},
      // A double-byte character across the limit is left out whole.
      {"ab\xC7\xB0\xC6\xAC", 5, "ab\xC7\xB0"},
      {"ab\xC7\xB0\xC6\xAC", 6, "ab\xC7\xB0\xC6\xAC"},
      {std::string("ab\0cd", 5), 31, "ab"},
  };
  // The length is passed from the string object, not found by a search for the end, so the bytes
  // behind an embedded zero do reach the function.
  for (const Case& c : cases) EXPECT_EQ(PaCutText(c.text.data(), c.text.size(), c.most), c.expected) << c.text;
}

TEST(PaBuild, GrainChoiceAmongCandidates) {
  // With two candidates the shorter wins at 2.0 but not at 0.5 or 1.0. With more, the box around
  // all of them decides: three lines span (0, 0) to (10, 4), centre (5, 2), which the second
  // passes through. In the row of twelve the last line at y = 20 puts the centre at y = 10, hence
  // index 10; without it the centre would lie at y = 5.
  struct Case {
    const char* what;
    std::vector<std::array<float, 4>> lines;
    size_t chosen;
  } cases[] = {
      {"2.0 and 3.0 take the shorter", {{0, 0, 2, 0}, {0, 1, 3, 1}}, 0},
      {"0.5 and 3.0 take the longer", {{0, 0, 0.5f, 0}, {0, 1, 3, 1}}, 1},
      {"1.0 and 4.0 take the longer", {{0, 0, 1, 0}, {0, 1, 4, 1}}, 1},
      {"equal lengths take the second", {{0, 0, 2, 0}, {0, 1, 2, 1}}, 1},
      {"of three the one through the centre", {{0, 0, 2, 0}, {4, 2, 6, 2}, {8, 4, 10, 4}}, 1},
      {"twelve are all weighed", {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3}, {0, 4, 1, 4},
                                  {0, 5, 1, 5}, {0, 6, 1, 6}, {0, 7, 1, 7}, {0, 8, 1, 8}, {0, 9, 1, 9},
                                  {0, 10, 1, 10}, {0, 20, 1, 20}}, 10},
  };
  for (const Case& c : cases) {
    CPaCollector collector;
    collector.candidates = c.lines;
    const auto& last = c.lines.back();
    // The grain starts out as the last candidate, so the rows that expect an earlier one show that
    // ChooseGrain overwrites it.
    std::copy(last.begin(), last.end(), collector.grain);
    CPaPieceBuild::ChooseGrain(collector);
    const auto& want = c.lines[c.chosen];
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(collector.grain[i], want[static_cast<size_t>(i)]) << c.what;
    // The test never sets the length itself, so it must be stored with the chosen line even when
    // that line was already the grain.
    EXPECT_FLOAT_EQ(collector.grainLength, std::hypot(want[2] - want[0], want[3] - want[1])) << c.what;
  }
}

TEST(PaBuild, MaterialEntriesFromTheFlags) {
  CPatternData data;
  CPatternModel model;
  model.SetPatternData(&data);
  // With 0x400 set, each low bit k names material k + 1: 0x405 has bits 0 and 2, giving 1 and 3,
  // and no low bit gives 1. Without it the low value is one number: 3 gives material 4, 0 gives 1,
  // and 12 gives 1 as well, not 13. The entry is the quantity, but quantity 2 with pairs 1 gives
  // -3.
  struct Case {
    uint16_t flags;
    int16_t quantity, pairs;
    std::vector<int16_t> materials;
    int16_t entry;
  } cases[] = {{0x405, 1, 0, {1, 3}, 1}, {0x400, 1, 0, {1}, 1}, {3, 1, 0, {4}, 1},
               {0, 2, 0, {1}, 2},        {12, 1, 0, {1}, 1},  {0x405, 2, 1, {1, 3}, -3}};
  for (const Case& c : cases) {
    // A new builder for each case, so the tally read below comes from this one call. It equals the
    // highest material number, which is the last in the list.
    CPaPieceBuild build(model, kPaWhite);
    CPaCollector collector;
    build.MakeMaterials(collector, c.flags, c.quantity, c.pairs);
    EXPECT_EQ(collector.materials, c.materials) << std::hex << c.flags;
    for (int16_t q : collector.quantities) EXPECT_EQ(q, c.entry) << std::hex << c.flags;
    EXPECT_EQ(build.MaterialTally(), c.materials.back());
  }
}

TEST_F(PaRead, AttributeRecordWithoutGrainLine) {
  CPaTestPair pair = PairOfSizes(1);
  Square(pair.records, 1, 0, 0, 30);
  // The point lies inside the square, so the record joins the square's piece instead of making one
  // of its own. Flag 0x40 beside 0x400 names material 7.
  pair.records.push_back(Attributes(1, 10, 20, 90, 0x400 | 0x40, 1));
  ASSERT_TRUE(Read(pair));
  const auto infos = Shapes(data, PieceIdAt(data, 1), 2, kGeomPieceInfo);
  ASSERT_EQ(infos.size(), 1u);
  const std::vector<float> p = Points(*infos[0], 6);
  // The label angle of 90 degrees draws a segment 5.0 long straight up from (10, 20) to (10, 25).
  // The third point is the middle, (10, 22.5), moved 1.0 to the left of that direction.
  const float want[6] = {10, 20, 10, 25, 9, 22.5f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[static_cast<size_t>(i)], want[i], 1e-4) << i;
  const std::vector<uint8_t> block = Record(*infos[0]);
  ASSERT_EQ(block.size(), PieceRec::kSize);
  // With no grain line this length is 1.0, although the segment drawn is 5.0 long. The second
  // length is the height of 1.5 that the attribute record carries.
  EXPECT_FLOAT_EQ(RecF32(block.data(), PieceRec::kLength), 1.0f);
  EXPECT_FLOAT_EQ(RecF32(block.data(), PieceRec::kLength2), 1.5f);
  EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + PieceRec::kPieceName), "Front");
  EXPECT_EQ(RecI16(block.data(), PieceRec::kItemCount), 1);
  EXPECT_EQ(infos[0]->m_colour, -1);
}

TEST_F(PaRead, GrainLineAloneGivesOneMaterial) {
  CPaTestPair pair = PairOfSizes(1);
  pair.records.push_back(GrainLine(1, 0, 0, 0, 6));
  ASSERT_TRUE(Read(pair));
  const auto infos = Shapes(data, PieceIdAt(data, 1), 2, kGeomPieceInfo);
  ASSERT_EQ(infos.size(), 1u);
  const std::vector<uint8_t> block = Record(*infos[0]);
  char label[128] = {};
  // The material name starts with a label from the text table, so the expected name is built from
  // the same entry and not spelled out here.
  g_textTable.Query(1, 822, label);
  EXPECT_EQ(RecI16(block.data(), PieceRec::kItemCount), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + PieceRec::kItemNames), (std::string(label) + "1").c_str());
  EXPECT_EQ(RecI16(block.data(), PieceRec::kItemNumbers), 1);
  // No attribute record supplies a height, so the second length is 1.0, while the first is the
  // real length of the grain line.
  EXPECT_FLOAT_EQ(RecF32(block.data(), PieceRec::kLength2), 1.0f);
  EXPECT_FLOAT_EQ(RecF32(block.data(), PieceRec::kLength), 6.0f);
  EXPECT_TRUE(Shapes(data, PieceIdAt(data, 1), 2, kGeomLine).empty()) << "a grain line makes no line element";
}

TEST_F(PaRead, MaterialListByTheMaterialsUsed) {
  struct Case {
    const char* what;
    bool attributes;
    uint16_t flags;
    int named;
  } cases[] = {
      {"material 7 used", true, 0x440, 10},
      {"material 1 alone", true, 0, 10},
      {"no collector at all", false, 0, 1},
  };
  for (const Case& c : cases) {
    CPaTestPair pair = PairOfSizes(1);
    Square(pair.records, 1, 0, 0, 5);
    if (c.attributes) pair.records.push_back(Attributes(1, 2, 2, 0, c.flags));
    ASSERT_TRUE(Read(pair)) << c.what;
    const CNamedValueList& list = data.GetNamedValues();
    ASSERT_EQ(list.GetCount(), kPaMaterialListSize) << c.what;
    // Indexes count from 0, so `named - 1` is the last named entry and `named` the first empty
    // one. Ten entries carry numbered names even if material 1 alone is used; without any
    // collector there is one entry, with the bare label and no number.
    ExpectMaterialEntry(list, c.named - 1, c.named == 1 ? "" : "10", kPaMaterialValue);
    ExpectMaterialEntry(list, c.named, nullptr, kPaNoMaterialValue);
    ExpectMaterialEntry(list, kPaMaterialListSize - 1, nullptr, kPaNoMaterialValue);
  }
}

TEST_F(PaRead, TooShortGrainGetsTheDefaultSegment) {
  CPaTestPair pair = PairOfSizes(1);
  Square(pair.records, 1, 0, 0, 10);
  // The segment is only 0.001 long. It starts at (3, 3), away from the centre of the square, so
  // the expected points show that its start is dropped too.
  pair.records.push_back(GrainLine(1, 3, 3, 3.001f, 3));
  ASSERT_TRUE(Read(pair));
  const auto infos = Shapes(data, PieceIdAt(data, 1), 2, kGeomPieceInfo);
  ASSERT_EQ(infos.size(), 1u);
  const std::vector<float> p = Points(*infos[0], 4);
  // From the centre of the piece's box, 5.0 along x.
  EXPECT_NEAR(p[0], 5, 1e-4);
  EXPECT_NEAR(p[1], 5, 1e-4);
  EXPECT_NEAR(p[2], 10, 1e-4);
  EXPECT_NEAR(p[3], 5, 1e-4);
}

TEST_F(PaRead, OptionWordsOfTheFileOptionsBlock) {
  // The guard writes the current version first and then the words of the row, so a row that lists
  // kVersion replaces it. That is how the version 1 row is made.
  const OptionCase cases[] = {
      {"no option", {}, true, 1, true},
      {"base size only", {{FileOptionsBlock::kPaBaseSizeOnly, 1}}, false, 1, true},
      {"no intersections", {{FileOptionsBlock::kPaNoIntersections, 1}}, true, 0, true},
      {"DXF words change nothing", {{FileOptionsBlock::kDxfBaseSizeOnly, 1}, {FileOptionsBlock::kDxfNoIntersections, 1}},
       true, 1, true},
      {"no outlines", {{FileOptionsBlock::kPaNoOutlines, 1}}, true, 1, false},
      {"a version 1 block has no word 8", {{FileOptionsBlock::kVersion, 1}, {FileOptionsBlock::kPaNoOutlines, 1}}, true,
       1, true},
      {"the PA3 words change nothing", {{FileOptionsBlock::kPa3BaseSizeOnly, 1}, {FileOptionsBlock::kPa3NoOutlines, 1}},
       true, 1, true},
  };
  for (const OptionCase& c : cases) {
    // Destroyed at the end of each round, which puts zeros back, so no row inherits the words of
    // the one before.
    ScopedFileOptions options(c.words);
    ASSERT_TRUE(Read(TwoPiecesInThreeSizes())) << c.what;
    // Position 1 is not the base size, so it shows whether the other sizes were filled from their
    // own records.
    const int32_t other = PieceIdAt(data, 1);
    int own = 0;
    for (CPieceElement* e : Shapes(data, other, 2, kGeomLine)) {
      float box[4];
      e->GetBoundingBox(box);
      // Only a right edge at 10.2, the width of size 1, counts. Elements taken over from base size
      // 2 would end at 10.4 and leave the count at 0.
      own += std::fabs(box[2] - 10.2f) < 1e-4 ? 1 : 0;
    }
    EXPECT_EQ(own > 0, c.otherSizesOwnElements) << c.what;
    EXPECT_EQ(data.GetAutoAttach(), c.autoAttach) << c.what;
    EXPECT_EQ(!IdList(data, PieceIdAt(data, 2), 2, 1).empty(), c.outlines) << c.what;
  }
}

TEST_F(PaRead, ReadPatternWritesAndReadsBackTheSameBytes) {
  CPaTestPair pair = TwoPiecesInThreeSizes();
  pair.records.push_back(Attributes(2, 5, 5, 0, 2, 2, 1));
  // The notch starts at x = 10.4, on the right edge of size 2, so the stream also holds a mark
  // lying on an outline.
  pair.records.push_back(Notch(2, {10.4f, 5}, {11.4f, 5}));
  pair.records.push_back(InSize(PaText({4, 4}, 1, 1, 1, 0, 0, 0, "Front"), 2, 4, 4, 5, 5));
  ASSERT_TRUE(SavePaPair(pair, m_dir / "style"));
  // The pair is saved by hand because ReadPattern is static and needs no reader object, unlike the
  // fixture's Read.
  ASSERT_TRUE(CPaReader::ReadPattern((m_dir / "style.pa1").c_str(), kPaWhite, &data));
  ExpectRoundTrip(data, m_dir / "style.pac");
  EXPECT_EQ(Shapes(data, PieceIdAt(data, 2), 2, kGeomText).size(), 1u);
}

// ---- damaged pairs

// Every cut of either file, and counters that point past what the files hold: the
// read fails with an empty pattern, or (a cut in the padding after the last record)
// gives the whole pattern; never a part of it.
TEST_F(PaRead, DamagedPairsFailWholly) {
  CPaTestPair pair = TwoPiecesInThreeSizes();
  pair.records.push_back(Attributes(2, 5, 5, 0, 2, 2, 1));
  pair.records.push_back(Notch(2, {10.4f, 5}, {11.4f, 5}));
  pair.records.push_back(InSize(PaText({4, 4}, 1, 1, 1, 0, 0, 0, "Front"), 2, 4, 4, 5, 5));
  // The polyline is pushed last on purpose: the corruption table below finds its point count
  // through the last index entry.
  pair.records.push_back(InSize(PaPolyline({{0, 0}, {3, 1}, {4, 4}}), 2, 0, 0, 4, 4));
  std::vector<uint8_t> index, bytes;
  WritePaPair(pair, index, bytes);
  ASSERT_TRUE(Read(pair));
  const std::vector<uint8_t> whole = StreamBytes(data);
  // The index is a 64-byte head followed by 64 bytes for each record. The 24 lines and 4 extra
  // records end at 29 * 64 = 1856.
  const size_t entriesEnd = (pair.records.size() + 1) * 64;
  // Record data begins after the 4096-byte header of the data file, and the sizes of the records
  // add up to its end.
  size_t dataEnd = 4096;
  for (const CPaTestRecord& r : pair.records) dataEnd += r.bytes.size();
  const std::string stem = m_dir / "cut";
  // Both files are rewritten from the start and read with a new reader and pattern, so nothing of
  // a former cut can make a later one pass.
  auto check = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const std::string& what) {
    std::ofstream(stem + ".pa1", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
    std::ofstream(stem + ".pa2", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    CPaReader damaged;
    CPatternData out;
    if (damaged.Read((stem + ".pa1").c_str(), kPaWhite, &out)) {
      EXPECT_EQ(StreamBytes(out), whole) << what << ": a read that succeeds holds everything";
    } else {
      // A failure has to be reported by one of the two: the pair would not open, or an error came
      // up while its records were read.
      EXPECT_TRUE(damaged.PairResult() != CPaFileStore::kOk || !damaged.ReadError().Ok()) << what;
      EXPECT_EQ(out.GetPieceTable().GetPieceCount(), 0) << what;
      EXPECT_EQ(out.GetElementCount(), 0) << what;
    }
  };
  // Cutting starts at 0, so an empty index is tried too. The data file stays whole here, and in
  // the next loop the index does, so each failure has a single cause.
  for (size_t cut = 0; cut < entriesEnd; cut += 2)
    check(std::vector<uint8_t>(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(cut)), bytes,
          "index cut at " + std::to_string(cut));
  for (size_t cut = 0; cut < dataEnd; cut += 2)
    check(index, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
          "data cut at " + std::to_string(cut));
  // Offsets below 64 lie in the index head, 64 + n is field n of the first record's entry, and
  // entriesEnd - 64 + n is field n of the polyline's entry.
  struct Corruption {
    const char* what;
    bool inIndex;
    size_t at;
    int16_t value;
  } corruptions[] = {
      {"record count past the entries", true, 18, 500},
      {"negative record count", true, 18, -2},
      {"last index block past the file", true, 54, 40},
      {"data fill past the file", true, 58, 40},
      {"a record's data length negative", true, 64 + 28, -8},
      {"a record's data block past the file", true, 64 + 30, 90},
      {"a polyline's point count past its data", true, entriesEnd - 64 + 26, 30000},
      {"a negative point count", true, entriesEnd - 64 + 26, -5},
      {"a negative version", false, 0, -1},
  };
  for (const Corruption& c : corruptions) {
    std::vector<uint8_t> a = index, b = bytes;
    std::vector<uint8_t>& target = c.inIndex ? a : b;
    // The low byte goes first, as the files store 16-bit numbers: 500 is 0x01F4 and is written as
    // F4 01, and -2 as FE FF.
    target[c.at] = static_cast<uint8_t>(c.value);
    target[c.at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(c.value) >> 8);
    // Both files begin with the version. Copying the changed one into the index keeps the pair in
    // agreement, so the reader meets a negative version and not a mismatch.
    if (c.at == 0 && !c.inIndex) a[0] = b[0], a[1] = b[1];
    CPaReader damaged;
    CPatternData out;
    std::ofstream(stem + ".pa1", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
    std::ofstream(stem + ".pa2", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    EXPECT_FALSE(damaged.Read((stem + ".pa1").c_str(), kPaWhite, &out)) << c.what;
    EXPECT_EQ(out.GetElementCount(), 0) << c.what;
  }
}

// ---- outline pass

TEST(PaOutline, ClassifiesAgainstAClosedOutline) {
  // The square repeats its first point to close itself; the triangle has three points and does
  // not.
  const FPoint square[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const FPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  struct Case {
    FPoint p;
    const FPoint* outline;
    int n;
    int16_t expected;
  } cases[] = {{{5, 5}, square, 5, 1},   {{15, 5}, square, 5, 0},    {{5, 0}, square, 5, 2},
               {{10.005f, 10}, square, 5, 2}, {{1, 1}, triangle, 3, 0}, {{20, 20}, triangle, 3, 0}};
  // The answers are 1 inside, 0 outside and 2 on the line. A point 0.005 beyond the corner still
  // counts as on it, and the three-point outline gives 0 even for (1, 1), which lies between its
  // corners.
  for (const Case& c : cases) EXPECT_EQ(ClassifyClosedOutline(c.p, c.outline, c.n), c.expected) << c.p;
}

TEST_F(PaRead, OuterAndInnerLoopsGiveCutAndNetLines) {
  CPaTestPair pair = PairOfSizes(1);
  Square(pair.records, 1, 0, 0, 20);  // elements 1 to 4: the cut line
  Square(pair.records, 1, 1, 1, 18);  // 5 to 8: the net line
  pair.records.push_back(Line(1, 10, 5, 10, 15));  // a line inside both: neither
  ASSERT_TRUE(Read(pair));
  const int32_t piece = PieceIdAt(data, 1);
  // With two nested loops, list 1 is the inner one and list 2 the outer. A piece with a single
  // loop has it in list 1 and leaves list 2 empty.
  std::vector<int32_t> net = IdList(data, piece, 2, 1), cut = IdList(data, piece, 2, 2);
  ASSERT_EQ(net.size(), 4u);
  ASSERT_EQ(cut.size(), 4u);
  std::vector<int32_t> netNumbers, cutNumbers;
  // The sign of a listed number tells which way the chain runs through the element, so it is
  // removed before numbers are compared.
  for (int32_t id : net) netNumbers.push_back(std::abs(id));
  for (int32_t id : cut) cutNumbers.push_back(std::abs(id));
  std::sort(netNumbers.begin(), netNumbers.end());
  std::sort(cutNumbers.begin(), cutNumbers.end());
  EXPECT_EQ(netNumbers, (std::vector<int32_t>{5, 6, 7, 8}));
  EXPECT_EQ(cutNumbers, (std::vector<int32_t>{1, 2, 3, 4}));
  for (CPieceElement* e : Shapes(data, piece, 2, kGeomLine)) {
    int16_t kind = 0;
    const std::vector<uint8_t> link = Link(*e, &kind);
    const int32_t n = e->m_elementNumber;
    if (n <= 4) EXPECT_EQ(kind, kLinkOutline) << n;
    if (n >= 5 && n <= 8) {
      ASSERT_EQ(kind, kLinkAttach) << n;
      // Its neighbours in the chain touch its ends.
      const size_t at = static_cast<size_t>(std::find_if(net.begin(), net.end(), [&](int32_t id) {
                                                return std::abs(id) == n;
                                              }) - net.begin());
      const int16_t direction = RecI16(link.data(), 0);
      EXPECT_EQ(direction, net[at] > 0 ? 1 : -1);
      // The list is a ring of four, so the index wraps: for the first element, (0 + 3) % 4 gives
      // the last one as its predecessor.
      const int32_t before = std::abs(net[(at + 3) % 4]), after = std::abs(net[(at + 1) % 4]);
      // These two fields follow the element's own start and end, not the chain. When the chain
      // runs through it backwards, the next element touches its start, so the two neighbours
      // change places.
      EXPECT_EQ(RecI32(link.data(), 14), direction > 0 ? before : after);
      EXPECT_EQ(RecI32(link.data(), 18), direction > 0 ? after : before);
      EXPECT_EQ(RecI32(link.data(), 10), n);
      EXPECT_EQ(RecI16(link.data(), 30), 1);
    }
    if (n == 9) EXPECT_TRUE(kind != kLinkAttach && kind != kLinkOutline) << "the inner line is in neither outline";
  }
}

TEST_F(PaRead, LineOutsideTheCutLineLeavesThePieceAlone) {
  CPaTestPair pair = PairOfSizes(1);
  Square(pair.records, 1, 0, 0, 10);
  // The line crosses the right edge at x = 10 and ends 0.6 outside the only closed loop, so no
  // outline is stored at all.
  pair.records.push_back(Line(1, 5, 5, 10.6f, 5));
  // The mark is only 0.02 from the edge, near enough to attach in other tests, which shows that
  // the attaching is skipped with the outlines.
  pair.records.push_back(Notch(1, {10.02f, 2}, {11, 2}));
  ASSERT_TRUE(Read(pair));
  const int32_t piece = PieceIdAt(data, 1);
  EXPECT_TRUE(IdList(data, piece, 2, 1).empty());
  EXPECT_TRUE(IdList(data, piece, 2, 2).empty());
  const auto marks = Shapes(data, piece, 2, kGeomTwoArmMark);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(RecI16(Record(*marks[0]).data(), Mark37Rec::kEnd), 0) << "the mark is not attached";
}

// ---- marks

TEST_F(PaRead, MarksGoToTheNearestLineWithinReach) {
  struct Case {
    const char* what;
    FPoint at;
    float secondLine;  // its height; the first lies at 0
    int32_t host;      // 0: not attached
  } cases[] = {
      {"0.03 from one and 0.04 from the other", {5, 0.03f}, 0.07f, 1},
      {"0.04 from one and 0.03 from the other", {5, 0.04f}, 0.07f, 2},
      {"0.06 from both", {5, -0.06f}, 0.1f, 0},
      {"equally far: the first", {5, 0.03f}, 0, 1},
  };
  for (const Case& c : cases) {
    // With outlines off a mark is attached but keeps its point. The anchor check below depends on
    // this, because a normal read moves the point to its foot on the line.
    ScopedFileOptions options({{FileOptionsBlock::kPaNoOutlines, 1}});
    CPaTestPair pair = PairOfSizes(1);
    pair.records.push_back(Line(1, 0, 0, 10, 0));
    pair.records.push_back(Line(1, 0, c.secondLine, 10, c.secondLine));
    pair.records.push_back(Notch(1, c.at, {c.at.x, c.at.y + 1}));
    ASSERT_TRUE(Read(pair)) << c.what;
    const auto marks = Shapes(data, PieceIdAt(data, 1), 2, kGeomTwoArmMark);
    ASSERT_EQ(marks.size(), 1u);
    const std::vector<uint8_t> rec = Record(*marks[0]);
    // The record stores a full element id, from which the element number is taken. It is 0 for a
    // mark without a host.
    EXPECT_EQ(GetElementIdNumber(RecI32(rec.data(), Mark37Rec::kId1)), c.host) << c.what;
    EXPECT_EQ(RecI16(rec.data(), Mark37Rec::kEnd), c.host != 0 ? 1 : 0) << c.what;
    // The attaching pass never moves the mark's point.
    EXPECT_FLOAT_EQ(RecF32(rec.data(), Mark37Rec::kAnchor + 4), c.at.y) << c.what;
    if (c.host != 0) EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kDistance), 5, 1e-3) << c.what;
  }
}

TEST_F(PaRead, PositionAlongTheLineFromItsStart) {
  // Close to an end the end itself is taken: 0.005 from the start gives 0 and 9.996 gives 10, both
  // beyond the tolerance of the check if left as they were. Elsewhere the foot counts, so x = 4
  // gives 4.
  struct Case {
    FPoint at;
    float position;
  } cases[] = {{{0.005f, 0.02f}, 0}, {{9.996f, -0.02f}, 10}, {{4, 0.03f}, 4}};
  for (const Case& c : cases) {
    CPaTestPair pair = PairOfSizes(1);
    pair.records.push_back(Line(1, 0, 0, 10, 0));  // no closed outline: one of the other lines
    pair.records.push_back(Notch(1, c.at, {c.at.x, c.at.y + 1}));
    ASSERT_TRUE(Read(pair));
    const auto marks = Shapes(data, PieceIdAt(data, 1), 2, kGeomTwoArmMark);
    ASSERT_EQ(marks.size(), 1u);
    const std::vector<uint8_t> rec = Record(*marks[0]);
    EXPECT_EQ(RecI16(rec.data(), Mark37Rec::kEnd), 1) << c.at;
    EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kDistance), c.position, 1e-4) << c.at;
    EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kAnchor + 4), 0, 1e-6) << "moved to its foot: " << c.at;
  }
}

TEST(PaOutline, PointListsOfTheCandidates) {
  // Arc data is centre, radius, start and end angle in degrees. From 350 to 10 runs 20 degrees
  // through zero, about 10.5 long, and gives 10 points; a quarter of radius 10, about 15.7 long,
  // gives 15. Equal angles give none, and neither does a chord of 0.028 * 1.414 = 0.04.
  struct Case {
    const char* what;
    int16_t type;
    std::vector<float> data;
    int points;
  } cases[] = {
      {"90 degrees of radius 10", kGeomArc, {0, 0, 10, 0, 90}, 15},
      {"90 degrees of radius 100", kGeomArc, {0, 0, 100, 0, 90}, 45},
      {"a chord of 0.04", kGeomArc, {0, 0, 0.028f, 0, 90}, 0},
      {"350 to 10 degrees of radius 30", kGeomArc, {0, 0, 30, 350, 10}, 10},
      {"a full circle", kGeomArc, {0, 0, 10, 30, 30}, 0},
      {"a line", kGeomLine, {0, 0, 3, 4}, 2},
  };
  for (const Case& c : cases) {
    CShape shape;
    const int16_t count = c.type == kGeomLine ? 2 : 1;
    ASSERT_EQ(shape.SetGeometry(c.type, c.data.data(), &count), 0) << c.what;
    CPointArray points;
    // A shape that is refused counts as 0 points, whatever the array holds.
    EXPECT_EQ(PaOutlinePoints(shape, &points) ? points.GetSize() : 0, c.points) << c.what;
  }
}

TEST_F(PaRead, NotchOnTheCutLineIsCarriedToTheNetLine) {
  CPaTestPair pair = PairOfSizes(1);
  Square(pair.records, 1, 0, 0, 20);  // the cut line, elements 1 to 4
  // The net line: a circle of radius 5 in two arcs, so that a line may miss it.
  pair.records.push_back(InSize(PaArc(10, 10, 5, 0, 180), 1, 5, 10, 15, 15));
  pair.records.push_back(InSize(PaArc(10, 10, 5, 180, 360), 1, 5, 5, 15, 10));
  // Carried along its own direction, the line x = 8 meets the circle where y = 10 - sqrt(25 - 4),
  // about 5.417. That is on the lower arc, element 6.
  pair.records.push_back(Notch(1, {8, 0.02f}, {8, 1.02f}));  // up from the bottom edge
  // The circle reaches down only to y = 5, so the line y = 2 never meets it and this mark has to
  // stay on the cut line.
  pair.records.push_back(Notch(1, {0.02f, 2}, {1.02f, 2}));  // along y = 2: misses the circle
  ASSERT_TRUE(Read(pair));
  const int32_t piece = PieceIdAt(data, 1);
  ASSERT_EQ(IdList(data, piece, 2, 1).size(), 2u);
  ASSERT_EQ(IdList(data, piece, 2, 2).size(), 4u);
  const auto marks = Shapes(data, piece, 2, kGeomTwoArmMark);
  ASSERT_EQ(marks.size(), 2u);
  const std::vector<uint8_t> carried = Record(*marks[0]);
  EXPECT_NEAR(RecF32(carried.data(), Mark37Rec::kAnchor), 8, 1e-3);
  EXPECT_NEAR(RecF32(carried.data(), Mark37Rec::kAnchor + 4), 10 - std::sqrt(21.0f), 1e-3);
  // The second point keeps the place on the cut line, at the foot (8, 0), while the anchor has
  // moved to the net line.
  EXPECT_NEAR(RecF32(carried.data(), Mark37Rec::kP2), 8, 1e-3);
  EXPECT_NEAR(RecF32(carried.data(), Mark37Rec::kP2 + 4), 0, 1e-4);
  EXPECT_EQ(RecI16(carried.data(), Mark37Rec::kArm2), 3);
  EXPECT_FLOAT_EQ(RecF32(carried.data(), Mark37Rec::kV2 + 4), RecF32(carried.data(), Mark37Rec::kV1 + 4));
  const int32_t netId = RecI32(carried.data(), Mark37Rec::kId1);
  EXPECT_EQ(GetElementIdNumber(netId), 6) << "the lower arc";
  CShape net, cut;
  // A nonzero answer means the element was found and its shape filled in.
  ASSERT_NE(data.GetElementShape(netId, net), 0);
  int16_t kind = 0;
  const std::vector<uint8_t> netLink = Link(net, &kind);
  ASSERT_EQ(kind, kLinkAttach);
  const int32_t cutId = RecI32(netLink.data(), LinkRec::kId1);
  EXPECT_EQ(GetElementIdNumber(cutId), 1) << "the bottom edge of the cut line";
  ASSERT_NE(data.GetElementShape(cutId, cut), 0);
  const std::vector<uint8_t> cutLink = Link(cut, &kind);
  ASSERT_EQ(kind, kLinkOutline);
  // The two lines now name each other: the net arc's link holds the cut edge's id, and the cut
  // edge's link holds the arc's.
  EXPECT_EQ(RecI32(cutLink.data(), 0), netId);

  const std::vector<uint8_t> kept = Record(*marks[1]);
  // A second arm of -1 marks a notch that was not carried. It is still attached, to element 4, the
  // left edge of the cut line.
  EXPECT_EQ(RecI16(kept.data(), Mark37Rec::kArm2), -1);
  EXPECT_NEAR(RecF32(kept.data(), Mark37Rec::kAnchor), 0, 1e-4) << "moved to its foot on the cut line";
  EXPECT_EQ(RecI16(kept.data(), Mark37Rec::kEnd), 1);
  EXPECT_EQ(GetElementIdNumber(RecI32(kept.data(), Mark37Rec::kId1)), 4);
}

}  // namespace
