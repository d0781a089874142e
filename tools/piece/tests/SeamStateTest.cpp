/*
 * Saves and loads the seam state, first through byte buffers and then through the per-size files
 * of CPieceTool. Sample builds a small filled state and Bytes turns a state into its saved form,
 * which the tests also use to compare two states. A load must either succeed completely or leave
 * the target as it was, so the failure tests take the target's bytes before the call and compare
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "tools/piece/PieceTool.h"

namespace {

// Slots that are not saved do not show in this result, so a test that cares about them has to look
// at the arrays directly.
std::vector<uint8_t> Bytes(const CSeamState& s) {
  CByteWriter out;
  EXPECT_TRUE(WriteSeamState(s, out));
  return out.TakeBytes();
}

// Width and corner slots follow their own lists, not the outline: m_edgeWidths[0] belongs to edge
// 12, the first entry of m_widthEdges, although 12 is second in the outline.
std::unique_ptr<CSeamState> Sample() {
  auto s = std::make_unique<CSeamState>();
  for (int32_t id : {11, 12, 13}) s->m_outlineEdges.Add(id);
  s->m_edgeDirections[0] = 1;
  s->m_edgeDirections[1] = -1;
  s->m_edgeDirections[2] = 1;
  s->m_noSeamEdges.Add(13);
  s->m_widthEdges.Add(12);
  s->m_edgeWidths[0][0] = 1.0f;
  s->m_edgeWidths[0][1] = 2.0f;
  s->m_cornerEdges[0].Add(11);
  s->m_cornerEdges[1].Add(12);
  s->m_cornerTypes[0][0] = 8;
  s->m_cornerTypes[1][0] = -12;
  s->m_cornerRefElements[1][0] = -40;
  s->m_cornerParams[0][0][0] = 0.5f;
  s->m_cornerParams[0][0][1] = 30.0f;
  // Slot 2 lies beyond the single entry of its corner list but within the three outline edges, and
  // it must still survive a save.
  s->m_cornerShapes[1][2].kind = 3;
  s->m_cornerShapes[1][2].poolIndex = 99;
  return s;
}

TEST(SeamState, EmptyStateIsFiveZeroWords) {
  CSeamState empty;
  // Five 2-byte counts, one for each list, make the 10 bytes.
  EXPECT_EQ(Bytes(empty), std::vector<uint8_t>(10, 0));
}

TEST(SeamState, WrittenStateReadsBackTheSame) {
  const auto s = Sample();
  const std::vector<uint8_t> bytes = Bytes(*s);
  // Three outline edges take 4 + 72 + 20 bytes each, 288 in all; with their count, four more
  // counts and the four ids of the other lists this gives 314.
  EXPECT_EQ(bytes.size(), 2 + 3 * 4 + 3 * 72 + 15 * 4 + 4 * 2 + 4 * 4u);
  auto back = std::make_unique<CSeamState>();
  CByteReader in(bytes);
  ASSERT_TRUE(ReadSeamState(in, *back)) << in.Error().Describe();
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Bytes(*back), bytes);
  EXPECT_EQ(back->m_cornerTypes[1][0], -12);
  EXPECT_EQ(back->m_cornerRefElements[1][0], -40);
  EXPECT_FLOAT_EQ(back->m_cornerParams[0][0][1], 30.0f);
  EXPECT_EQ(back->m_cornerShapes[1][2].poolIndex, 99);
  EXPECT_EQ(back->m_edgeDirections[1], -1);
}

// A value repeated in a list is kept once; slots beyond the file's edges stay.
TEST(SeamState, RepeatedIdsLoadOnceAndLaterSlotsStay) {
  auto s = Sample();
  s->m_outlineEdges.Add(11);
  s->m_cornerEdges[0].Add(11);
  const std::vector<uint8_t> bytes = Bytes(*s);
  auto back = std::make_unique<CSeamState>();
  // Slot 50 is past the edges in the file and must stay, while the 500 in the list must go: a load
  // replaces lists but overwrites just the slots it has data for.
  back->m_cornerTypes[0][50] = 7;
  back->m_noSeamEdges.Add(500);
  CByteReader in(bytes);
  ASSERT_TRUE(ReadSeamState(in, *back)) << in.Error().Describe();
  EXPECT_EQ(back->m_outlineEdges.GetSize(), 3);
  EXPECT_EQ(back->m_cornerEdges[0].GetSize(), 1);
  EXPECT_EQ(back->m_cornerTypes[0][50], 7);
  EXPECT_EQ(back->m_noSeamEdges.GetSize(), 1);
  EXPECT_EQ(back->m_noSeamEdges.GetAt(0), 13);
}

// Every count is bounded by the arrays it fills, on save and on load, and a
// damaged file changes nothing.
TEST(SeamState, CountsAreBoundedAndDamageChangesNothing) {
  for (int list = 0; list < 5; ++list) {
    SCOPED_TRACE(testing::Message() << "list " << list);
    auto s = std::make_unique<CSeamState>();
    CIntArray* lists[] = {&s->m_outlineEdges, &s->m_noSeamEdges, &s->m_widthEdges, &s->m_cornerEdges[0],
                          &s->m_cornerEdges[1]};
    for (int i = 0; i < CSeamState::kRoom; ++i) lists[list]->Add(i + 1);
    CByteWriter full;
    ASSERT_TRUE(WriteSeamState(*s, full)) << "100 values fit";
    // The 101st value differs from the 1 to 100 already there, so it cannot pass as a repeat.
    lists[list]->Add(1000);
    CByteWriter over;
    EXPECT_FALSE(WriteSeamState(*s, over)) << "101 do not";
  }
  struct Row {
    const char* what;
    // Counts are little-endian words: 101, 0 reads as 101 and 0xff, 0xff as -1. The last row has
    // two zero counts in front, so 101 lands on the third list.
    std::vector<uint8_t> bytes;
  } rows[] = {
      {"101 outline edges", {101, 0}},
      {"a negative count", {0xff, 0xff}},
      {"101 width edges", {0, 0, 0, 0, 101, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto target = Sample();
    const std::vector<uint8_t> before = Bytes(*target);
    std::vector<uint8_t> bytes = row.bytes;
    // Zero padding follows the bad count so that the refusal comes from the range check and not
    // from the data running out right behind it.
    bytes.resize(bytes.size() + 101 * (72 + 20), 0);
    CByteReader in(bytes);
    EXPECT_FALSE(ReadSeamState(in, *target));
    EXPECT_EQ(in.Error().kind, ReadErrorKind::kOutOfRange);
    EXPECT_EQ(Bytes(*target), before);
  }
  // Every prefix of a good file is refused and leaves the state as it was.
  const std::vector<uint8_t> good = Bytes(*Sample());
  auto target = std::make_unique<CSeamState>();
  // Edge 5 does not occur in the sample, so a partly loaded outline would show in the comparison.
  target->m_outlineEdges.Add(5);
  const std::vector<uint8_t> before = Bytes(*target);
  for (size_t n = 0; n < good.size(); ++n) {
    CByteReader in(good.data(), n);
    ASSERT_FALSE(ReadSeamState(in, *target)) << n << " bytes";
    ASSERT_EQ(Bytes(*target), before) << n << " bytes";
  }
}

// The per-size files: size index 0 is "100.par", 1 is "101.par"; a missing file
// leaves the state as it was.
TEST(SeamState, FilesPerSize) {
  EXPECT_EQ(std::filesystem::path(CPieceTool::SeamStatePath(0)).filename(), "100.par");
  EXPECT_EQ(std::filesystem::path(CPieceTool::SeamStatePath(1)).filename(), "101.par");
  auto tool = std::make_unique<CPieceTool>();
  tool->ResetSeamState(nullptr);
  // A file left from an earlier run would hide a save that writes nothing.
  std::remove(CPieceTool::SeamStatePath(7).c_str());
  ASSERT_TRUE(tool->SaveSeamState(7));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(CPieceTool::SeamStatePath(7).c_str(), bytes, false));
  EXPECT_EQ(bytes, std::vector<uint8_t>(10, 0));

  const auto sample = Sample();
  // The cast assigns just the seam state part of the tool.
  static_cast<CSeamState&>(*tool) = *sample;
  ASSERT_TRUE(tool->SaveSeamState(8));
  // Emptied first, so the values compared below must come from the file.
  tool->ResetSeamState(nullptr);
  ASSERT_TRUE(tool->LoadSeamState(8));
  EXPECT_EQ(Bytes(*tool), Bytes(*sample));
  std::remove(CPieceTool::SeamStatePath(8).c_str());
  EXPECT_FALSE(tool->LoadSeamState(8));
  // The three edges loaded before are still there after the failed load.
  EXPECT_EQ(tool->m_outlineEdges.GetSize(), 3);
  std::remove(CPieceTool::SeamStatePath(7).c_str());
}

}  // namespace
