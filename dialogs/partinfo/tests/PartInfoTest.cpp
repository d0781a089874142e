// Part information data: the sheet record written, read and written again, the totals
// a read rebuilds, merging groups, and files that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/ByteSpan.h"
#include "dialogs/partinfo/PartInfo.h"
#include "dialogs/partinfo/tests/PartInfoSamples.h"
#include "platform/tests/TempFolder.h"

namespace {

using namespace partinfotest;

// Two groups: one of two strip pieces (one region empty, one of two points), one
// with no pieces at all; every text of the sheet but the name left empty.
void FillSheet(CPartInfoSheet& sheet) {
  sheet.m_name = "Spring";
  sheet.m_factor = 2;
  auto group = StripGroup("Front", 2, 3, 0.25f, 40);
  group->m_remark = "checked";
  group->Piece(1)->m_regions.push_back({});                       // stored with a count of 0
  group->Piece(1)->m_regions.push_back({{0, 0}, {5, 5}});         // too few points for an area
  group->m_factors.resize(5, 0.25f);
  sheet.m_groups.push_back(std::move(group));
  auto empty = std::make_unique<CPartInfoGroup>();
  empty->m_factors = {1.5f};
  empty->m_factor = 3;
  empty->m_totalLength = 7;
  sheet.m_groups.push_back(std::move(empty));
}

TEST(PartInfoTest, ASheetWrittenReadAndWrittenAgainIsTheSameBytes) {
  CPartInfoSheet sheet;
  FillSheet(sheet);
  const std::vector<uint8_t> first = PartInfoBytes(sheet);
  ASSERT_FALSE(first.empty());
  // Version 1, then the shape-group and shape versions.
  int32_t head[3];
  std::memcpy(head, first.data(), sizeof head);
  EXPECT_EQ(head[0], 1);
  EXPECT_EQ(head[1], 200);
  EXPECT_EQ(head[2], 280);

  CPartInfoSheet back;
  ASSERT_EQ(ReadPartInfoBytes(first.data(), first.size(), back), 0);
  EXPECT_EQ(PartInfoBytes(back), first);
  ASSERT_EQ(back.GroupCount(), 2);
  EXPECT_EQ(back.m_name, CString("Spring"));
  EXPECT_TRUE(back.m_secondText.IsEmpty());
  EXPECT_TRUE(back.m_remark.IsEmpty());
  const CPartInfoGroup& front = *back.Group(0);
  EXPECT_EQ(front.FactorCount(), 5);
  EXPECT_EQ(front.m_remark, CString("checked"));
  EXPECT_EQ(front.DisplayName(), CString("Front"));
  ASSERT_EQ(front.PieceCount(), 2);
  const CPartInfoPiece& second = *front.Piece(1);
  ASSERT_EQ(second.RegionCount(), 5);
  EXPECT_TRUE(second.m_regions[3].empty());  // the empty region keeps its number
  EXPECT_FLOAT_EQ(second.m_areas[3].first, 0);
  EXPECT_FLOAT_EQ(second.m_areas[4].first, 0);
  // Regions measured from their points: three strips of 21 x 30 / 3, weighted 0.25.
  EXPECT_FLOAT_EQ(second.m_areas[0].first, 210);
  EXPECT_FLOAT_EQ(second.m_regionAreaTotal, 630);
  EXPECT_FLOAT_EQ(second.m_weightedAreaTotal, 157.5f);
  EXPECT_EQ(second.m_shapes.GetShapeCount(), 6);
  // Totals: the outlines summed and weighted by the group factor, then the sheet's.
  EXPECT_FLOAT_EQ(front.m_mainTotal, 20 * 30 + 21 * 30);
  EXPECT_FLOAT_EQ(front.m_weightedMainTotal, front.m_mainTotal);
  EXPECT_FLOAT_EQ(front.m_totalLength, 40);
  const CPartInfoGroup& empty = *back.Group(1);
  EXPECT_EQ(empty.PieceCount(), 0);
  EXPECT_FLOAT_EQ(empty.m_mainTotal, 0);
  EXPECT_FLOAT_EQ(empty.m_weightedSecondTotal, 0);
  EXPECT_FLOAT_EQ(empty.m_factor, 3);
  EXPECT_EQ(back.m_pieceCount, 2);
  EXPECT_FLOAT_EQ(back.m_totalLength, 47);
  EXPECT_FLOAT_EQ(back.m_weightedMainTotal, 2 * front.m_mainTotal);

  // Through a file, saved over an older one.
  TempFolder folder;
  const std::string path = folder.Path() + "/sheet.pin";
  { std::ofstream(path) << "old"; }
  ASSERT_EQ(WritePartInfoFile(path.c_str(), back), 0);
  CPartInfoSheet fromFile;
  ASSERT_EQ(ReadPartInfoFile(path.c_str(), fromFile), 0);
  EXPECT_EQ(PartInfoBytes(fromFile), first);
}

TEST(PartInfoTest, AReadAddsThePiecesLengthsToTheStoredTotalLength) {
  CPartInfoSheet sheet;
  auto group = StripGroup("Back", 2, 1, 1, 10);
  group->Piece(0)->m_length = 2.5f;
  sheet.m_groups.push_back(std::move(group));
  const std::vector<uint8_t> bytes = PartInfoBytes(sheet);
  CPartInfoSheet back;
  ASSERT_EQ(ReadPartInfoBytes(bytes.data(), bytes.size(), back), 0);
  EXPECT_FLOAT_EQ(back.Group(0)->m_totalLength, 12.5f);
  // Saved and read again, the length is not added a second time.
  const std::vector<uint8_t> saved = PartInfoBytes(back);
  CPartInfoSheet again;
  ASSERT_EQ(ReadPartInfoBytes(saved.data(), saved.size(), again), 0);
  EXPECT_FLOAT_EQ(again.Group(0)->m_totalLength, 12.5f);
  EXPECT_EQ(PartInfoBytes(again), saved);
}

TEST(PartInfoTest, RegionsPastTheFactorsWeighNothing) {
  // A file whose group has one factor and a piece of three regions.
  CPartInfoSheet sheet;
  auto group = StripGroup("Odd", 1, 3, 2);
  group->m_factors.resize(1);
  sheet.m_groups.push_back(std::move(group));
  const std::vector<uint8_t> bytes = PartInfoBytes(sheet);
  CPartInfoSheet back;
  ASSERT_EQ(ReadPartInfoBytes(bytes.data(), bytes.size(), back), 0);
  const CPartInfoPiece& piece = *back.Group(0)->Piece(0);
  ASSERT_EQ(piece.m_areas.size(), 3u);
  EXPECT_FLOAT_EQ(piece.m_areas[0].second, 2 * 200);
  EXPECT_FLOAT_EQ(piece.m_areas[1].second, 0);
  EXPECT_FLOAT_EQ(piece.m_areas[2].second, 0);
  EXPECT_FLOAT_EQ(piece.m_weightedAreaTotal, 400);
}

TEST(PartInfoTest, MergingGrowsTheFactorsAndSumsTheTotals) {
  struct Row {
    const char* name;
    int into, from;
    std::vector<float> factors;
    float weighted;  // of the first merged piece: 600 in `from` strips
  };
  const Row rows[] = {
      {"3 factors into 5", 5, 3, {1, 1, 1, 1, 1}, 600},
      {"5 factors into 3", 3, 5, {1, 1, 1, 2, 2}, 3 * 120 + 2 * 240},
      {"equal counts", 2, 2, {1, 1}, 600},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto into = StripGroup("A", 1, r.into, 1, 30);
    auto from = StripGroup("B", 2, r.from, 2, 12);
    into->Merge(*from);
    EXPECT_EQ(into->m_factors, r.factors);
    ASSERT_EQ(into->PieceCount(), 3);
    EXPECT_EQ(into->Piece(2)->m_name, CString("B-2"));
    // The total length is the two groups' totals, not the pieces' (0) lengths.
    EXPECT_FLOAT_EQ(into->m_totalLength, 42);
    EXPECT_FLOAT_EQ(into->m_mainTotal, 20 * 30 + 20 * 30 + 21 * 30);
    // The merged pieces weighed by the receiving group's factors.
    EXPECT_FLOAT_EQ(into->Piece(1)->m_weightedAreaTotal, r.weighted);
  }
}

TEST(PartInfoTest, BadFilesAreRefusedAndLeaveAnEmptySheet) {
  CPartInfoSheet good;
  FillSheet(good);
  const std::vector<uint8_t> bytes = PartInfoBytes(good);
  auto negativeAt = [&](size_t at) {
    std::vector<uint8_t> b = bytes;
    const int32_t minus = -1;
    std::memcpy(b.data() + at, &minus, 4);
    return b;
  };
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  std::vector<uint8_t> manyGroups = bytes;
  const int32_t many = 1000000;
  std::memcpy(manyGroups.data() + 12, &many, 4);
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    const char* field;  // where the error says the read stopped; null: not looked at
  };
  const Row rows[] = {
      {"empty", {}, nullptr},
      {"cut off in the first group", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), nullptr},
      {"cut off in the last text", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), nullptr},
      {"a negative group count", negativeAt(12), "group count"},
      {"a group count past the limit", manyGroups, "group count"},
      {"a negative factor count", negativeAt(16), "factor count"},
      {"a byte after the sheet", longer, "bytes after the sheet"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPartInfoSheet sheet;
    FillSheet(sheet);
    CReadError error;
    EXPECT_EQ(ReadPartInfoBytes(r.file.data(), r.file.size(), sheet, &error), -1);
    EXPECT_EQ(sheet.GroupCount(), 0);
    EXPECT_TRUE(sheet.m_name.IsEmpty());
    EXPECT_FALSE(error.Ok());
    if (r.field != nullptr) EXPECT_STREQ(error.field, r.field);
  }
}

// Every cut of a sheet file is refused with the offset where the read stopped.
TEST(PartInfoTest, EveryCutIsRefusedWithWhereItStopped) {
  CPartInfoSheet good;
  FillSheet(good);
  const std::vector<uint8_t> bytes = PartInfoBytes(good);
  ASSERT_FALSE(bytes.empty());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    CPartInfoSheet sheet;
    CReadError error;
    ASSERT_EQ(ReadPartInfoBytes(bytes.data(), cut, sheet, &error), -1);
    EXPECT_EQ(sheet.GroupCount(), 0);
    EXPECT_FALSE(error.Ok());
    EXPECT_LE(error.offset, cut);
  }
}

}  // namespace

