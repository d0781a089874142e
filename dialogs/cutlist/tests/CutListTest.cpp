// The cut list built from a pattern's piece attribute blocks (counts, material
// slots, order), its ".lis" file written, read and written again byte for byte, and
// damaged files refused without a partial list: every cut and some flipped bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/ElementKinds.h"
#include "dialogs/cutlist/tests/CutListKit.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"

using namespace cutlisttest;

namespace {

struct Built {
  std::string piece;
  int material;
  std::string counts;
};

std::vector<Built> Items(const CCutList& list) {
  std::vector<Built> out;
  for (int i = 0; i < list.ItemCount(); ++i) {
    const CCutListItem& it = *list.Item(i);
    out.push_back({it.m_pieceName.GetString(), it.m_material, CutCountText(it.m_plain, it.m_mirrored)});
  }
  return out;
}

bool operator==(const Built& a, const Built& b) {
  return a.piece == b.piece && a.material == b.material && a.counts == b.counts;
}
void PrintTo(const Built& b, std::ostream* os) { *os << b.piece << "/" << b.material << "/" << b.counts; }

}  // namespace

TEST(CutList, QuantitiesBecomePlainAndMirroredCounts) {
  const struct {
    int16_t quantity;
    const char* shown;
  } rows[] = {{3, "3"}, {1, "1"}, {-1, "1"}, {-2, "1+1"}, {-3, "2+1"}, {-4, "2+2"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.quantity);
    int32_t plain = 0, mirrored = 0;
    CutCountsOfQuantity(row.quantity, &plain, &mirrored);
    EXPECT_EQ(CutCountText(plain, mirrored), row.shown);
  }
  EXPECT_EQ(CutCountText(0, 0), "");
  EXPECT_EQ(CutCountText(0, 2), "2");
}

TEST(CutList, BuildingTakesTheMaterialsInUseInOrderAndSortsStably) {
  CutPattern p;
  p.data.GetNamedValues().Add({"Lining", 1});
  p.data.GetNamedValues().Add({"Unused", 2});
  p.Piece(2, "Front", {{"Shell", 2}, {"Lining", -3}});
  p.Piece(3, "Back", {{"Shell", 0}, {"", 4}, {"Lining", 1}});  // quantity 0 and no name: nothing
  p.Piece(4, "Collar", {{"Shell", -4}, {"Shell", 1}});         // the same material twice: two items
  CCutList list;
  ASSERT_TRUE(BuildCutList(p.data, " cut", list));
  EXPECT_EQ(list.m_title, CString("M cut"));
  EXPECT_EQ(list.m_materials[0], CString("Lining"));  // the pattern's names first
  EXPECT_EQ(list.m_materials[1], CString("Shell"));
  EXPECT_EQ(list.m_materials[2], CString(""));
  EXPECT_EQ(Items(list), (std::vector<Built>{{"Front", 0, "2+1"}, {"Back", 0, "1"}, {"Front", 1, "2"},
                                             {"Collar", 1, "2+2"}, {"Collar", 1, "1"}}));
  EXPECT_EQ(list.m_counts[0].items, 2);
  EXPECT_EQ(list.m_counts[0].pieces, 4);
  EXPECT_EQ(list.m_counts[1].pieces, 7);
  EXPECT_EQ(list.Item(0)->m_shapes.GetShapeCount(), 2);  // the layer piece's shapes

  // No size shown: the list stays as it was.
  p.data.GetPieceTable().SetPieceShown(p.size, 0);
  EXPECT_FALSE(BuildCutList(p.data, "", list));
  EXPECT_EQ(list.ItemCount(), 5);
}

// Twelve materials: each keeps its own slot and name, none is put under the tenth's.
TEST(CutList, EveryMaterialKeepsItsOwnSlotPastTheTen) {
  CutPattern p;
  Entries first, second;
  for (int m = 1; m <= 10; ++m) first.push_back({"M" + std::to_string(m), 1});
  for (int m = 11; m <= 12; ++m) second.push_back({"M" + std::to_string(m), 2});
  p.Piece(2, "A", first);
  p.Piece(3, "B", second);
  CCutList list;
  ASSERT_TRUE(BuildCutList(p.data, "", list));
  ASSERT_EQ(list.SlotCount(), 12);
  const CCutListItem& last = *list.Item(list.ItemCount() - 1);
  EXPECT_EQ(list.m_materials[static_cast<size_t>(last.m_material)], CString("M12"));
  EXPECT_EQ(list.m_counts[10].pieces, 2);
  EXPECT_TRUE(list.InUse(11));

  // The file keeps them: the two past the ten follow the ten names.
  const std::string bytes = Bytes(list);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(bytes.data(), bytes.size()));
  CCutList back;
  ASSERT_EQ(back.Read(in), 0);
  EXPECT_EQ(back.SlotCount(), 12);
  EXPECT_EQ(back.m_materials[11], CString("M12"));
  EXPECT_EQ(Bytes(back), bytes);
}

TEST(CutList, AFileReadsBackToTheSameBytes) {
  CutPattern p;
  p.Piece(2, "Front", {{"Shell", -3}}, "on fold");
  p.Piece(3, "Back", {{"Lining", 2}});
  CCutList list;
  ASSERT_TRUE(BuildCutList(p.data, " M", list));
  list.Item(1)->m_remark = "edited";
  const std::string bytes = Bytes(list);
  ASSERT_NE(bytes, "<failed>");
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(bytes.data(), bytes.size()));
  CCutList back;
  ASSERT_EQ(back.Read(in), 0);
  back.CountMaterials();
  EXPECT_EQ(Items(back), Items(list));
  EXPECT_EQ(back.Item(1)->m_remark, CString("edited"));
  EXPECT_EQ(back.Item(0)->m_shapes.GetShapeCount(), 2);
  EXPECT_EQ(back.m_counts[0].pieces, list.m_counts[0].pieces);
  EXPECT_EQ(Bytes(back), bytes);

  // An empty list: the three leading numbers, the title, a count of 0, ten names.
  CCutList empty;
  empty.m_title = "T";
  empty.m_materials[9] = "Ten";
  const std::string e = Bytes(empty);
  EXPECT_EQ(e.size(), 12u + 5 + 4 + 9 * 4 + 4 + 3);
  CFileStream ein;
  ASSERT_TRUE(ein.OpenBytes(e.data(), e.size()));
  ASSERT_EQ(back.Read(ein), 0);
  EXPECT_EQ(back.ItemCount(), 0);
  EXPECT_EQ(back.m_title, CString("T"));
  EXPECT_EQ(back.m_materials[9], CString("Ten"));
}

TEST(CutList, ADamagedItemLeavesAnEmptyList) {
  CutPattern p;
  p.Piece(2, "Front", {{"Shell", 1}});
  p.Piece(3, "Back", {{"Shell", 1}});
  CCutList list;
  ASSERT_TRUE(BuildCutList(p.data, "", list));
  const std::string bytes = Bytes(list);
  // Cut inside the second item, and a count larger than the file can hold.
  std::string cut = bytes.substr(0, bytes.size() - 60);
  std::string huge = bytes;
  const size_t countAt = 12 + 4 + static_cast<size_t>(list.m_title.GetLength());
  huge[countAt + 3] = 0x7f;
  // Cut counts that no quantity gives: negative, or so many that a material's sum of
  // pieces would overflow.
  list.Item(0)->m_plain = -1;
  std::string negative = Bytes(list);
  list.Item(0)->m_plain = 0x60000000;
  std::string many = Bytes(list);
  for (const std::string* damaged : {&cut, &huge, &negative, &many}) {
    CFileStream in;
    ASSERT_TRUE(in.OpenBytes(damaged->data(), damaged->size()));
    CCutList back;
    EXPECT_EQ(back.Read(in), 1);
    EXPECT_EQ(back.ItemCount(), 0);
  }
}

// Every cut of a real list file and a few flipped bytes are refused with the field
// where the read stopped, and leave no partial list. A list of more than ten
// materials ends after its ten names when it has no further ones, so that one cut
// of it reads as a list of ten.
TEST(CutList, EveryCutAndFlippedByteIsRefused) {
  for (int materials : {2, 12}) {
    SCOPED_TRACE(materials);
    CutPattern p;
    Entries entries;
    for (int m = 1; m <= materials; ++m) {
      p.Piece(1 + m, ("P" + std::to_string(m)).c_str(), {{"M" + std::to_string(m), static_cast<int16_t>(-m)}},
              "fold");
    }
    CCutList list;
    ASSERT_TRUE(BuildCutList(p.data, " cut", list));
    const std::string bytes = Bytes(list);
    ASSERT_NE(bytes, "<failed>");
    std::vector<size_t> readAsWhole;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      CFileStream in;
      ASSERT_TRUE(in.OpenBytes(bytes.data(), cut));
      CCutList back;
      if (back.Read(in) == 0) {
        readAsWhole.push_back(cut);
        continue;
      }
      SCOPED_TRACE(cut);
      EXPECT_EQ(back.ItemCount(), 0);
      EXPECT_EQ(back.m_title, CString());
      EXPECT_FALSE(in.LastReadError().Ok());
      EXPECT_LE(in.LastReadError().offset, cut);
    }
    if (materials <= CCutList::kSlots) {
      EXPECT_TRUE(readAsWhole.empty());
    } else {
      // Right after the ten names: the count of further names and their texts follow.
      ASSERT_EQ(readAsWhole.size(), 1u);
      EXPECT_EQ(bytes.size() - readAsWhole[0], 4u + 2 * (4 + 3));
    }
  }

  CutPattern p;
  p.Piece(2, "Front", {{"Shell", -3}}, "on fold");
  CCutList list;
  ASSERT_TRUE(BuildCutList(p.data, " cut", list));
  const std::string bytes = Bytes(list);
  const size_t countAt = 12 + 4 + static_cast<size_t>(list.m_title.GetLength());
  struct Flip {
    const char* name;
    size_t at;
    std::string with;
    const char* field;
  };
  const Flip flips[] = {
      {"file mark 2", 0, std::string("\2", 1), "file mark"},
      {"item count 2", countAt, std::string("\2", 1), ""},
      {"title length past the file", 12 + 3, std::string("\x7f", 1), "text length"},
      {"piece name length -2", countAt + 4, std::string("\xfe\xff\xff\xff", 4), ""},
      {"a byte after the names", bytes.size(), std::string("\0", 1), ""},
  };
  for (const Flip& flip : flips) {
    SCOPED_TRACE(flip.name);
    std::string damaged = bytes;
    damaged.replace(flip.at, std::min(flip.with.size(), damaged.size() - std::min(flip.at, damaged.size())),
                    flip.with);
    CFileStream in;
    ASSERT_TRUE(in.OpenBytes(damaged.data(), damaged.size()));
    CCutList back;
    EXPECT_EQ(back.Read(in), 1);
    EXPECT_EQ(back.ItemCount(), 0);
    EXPECT_FALSE(in.LastReadError().Ok());
    if (*flip.field != 0) EXPECT_STREQ(in.LastReadError().field, flip.field);
  }
}

// A piece attribute block whose item count is below the names it still holds (a
// material dropped in the attribute dialog) gives the list the pattern file keeps:
// the list of the block written and read back.
TEST(CutList, OnlyTheCountedMaterialsAreListedAsAReadBlockHasThem) {
  CutPattern p;
  p.Piece(2, "Front", {{"Shell", -3}, {"Lining", 2}});
  CLayerPiece* piece = p.data.FindLayerPiece(p.size, 2);
  ASSERT_NE(piece, nullptr);
  uint8_t* block = nullptr;
  for (int s = 0; s < piece->GetShapeCount(); ++s)
    if (piece->GetShapeAt(s)->GetType() == kGeomPieceInfo)
      block = static_cast<uint8_t*>(piece->GetShapeAt(s)->GetGeomDataPtr());
  ASSERT_NE(block, nullptr);
  RecSetI16(block, PieceRec::kItemCount, 1);
  CCutList shown;
  ASSERT_TRUE(BuildCutList(p.data, "", shown));

  CFileStream out;
  ASSERT_TRUE(out.OpenMemory());
  CRecordWriter w(out);
  ASSERT_TRUE(WritePieceRecord(w, block));
  const auto& bytes = out.Writer()->Bytes();
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(bytes.data(), bytes.size()));
  CRecordReader r(in);
  std::vector<uint8_t> back(PieceRec::kSize, 0);
  ASSERT_TRUE(ReadPieceRecord(r, back.data(), GeomReadVersion{}));
  std::memcpy(block, back.data(), PieceRec::kSize);
  CCutList reread;
  ASSERT_TRUE(BuildCutList(p.data, "", reread));

  EXPECT_EQ(Items(shown), (std::vector<Built>{{"Front", 0, "2+1"}}));
  EXPECT_EQ(Items(reread), Items(shown));
  EXPECT_EQ(shown.m_materials[1], CString(""));
}
