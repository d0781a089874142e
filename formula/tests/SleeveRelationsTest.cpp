// The sleeve relations kept with the parametric pattern: saved and read back with
// the pattern file, a file without them, the bounds on what is read, the eleventh
// element of a side refused and the removal of every relation naming an element.
#include <gtest/gtest.h>

#include <string>

#include "base/FileStream.h"
#include "formula/ParametricPattern.h"
#include "testkit/HistoryBytes.h"

namespace {

CSleeveRelation Relation(std::initializer_list<int32_t> armhole, std::initializer_list<int32_t> cap) {
  CSleeveRelation r;
  int16_t flag = 0;
  for (int32_t n : armhole) EXPECT_TRUE(CSleeveRelation::Append(r.armhole, n, flag ^= 1));
  for (int32_t n : cap) EXPECT_TRUE(CSleeveRelation::Append(r.cap, n, flag ^= 1));
  return r;
}

// A pattern of one piece, which the container needs to be written.
void OnePiece(CParametricPattern& data) {
  data.GetPieceTable().SetSizeRange(2, 1);
  data.GetPieceTable().AddPiece("Sleeve");
  data.GetPieceTable().SetCurrentPiece(data.GetPieceTable().GetPieceIdAt(1));
}

std::string Saved(CParametricPattern& data) {
  return WrittenToMemory([&](CFileStream& s) { return data.Write(s); });
}

TEST(SleeveRelations, SurviveSaveAndReloadWithThePattern) {
  CParametricPattern data;
  OnePiece(data);
  CSleeveRelation first = Relation({4, 7}, {9});
  first.armholeGroup = 1;
  first.capGroup = 1;
  first.capOption = 1;
  ASSERT_TRUE(data.GetSleeveRelations().Add(first));
  ASSERT_TRUE(data.GetSleeveRelations().Add(Relation({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {})));
  const std::string bytes = Saved(data);
  CParametricPattern back;
  ASSERT_EQ(ReadFromMemory(bytes, [&](CFileStream& s) { return back.Read(s); }), 0);
  EXPECT_FALSE(back.HasDamagedHistory());
  ASSERT_EQ(back.GetSleeveRelations().GetCount(), 2);
  EXPECT_EQ(back.GetSleeveRelations().GetAt(0)->armhole.count, 2);
  EXPECT_EQ(back.GetSleeveRelations().GetAt(0)->cap.count, 1);
  EXPECT_TRUE(*back.GetSleeveRelations().GetAt(0) == first);
  EXPECT_EQ(back.GetSleeveRelations().GetAt(1)->armhole.count, 10);
  EXPECT_EQ(Saved(back), bytes);

  // A file written before the relations were kept ends after the links: no
  // relations, nothing damaged.
  CParametricPattern none;
  OnePiece(none);
  const std::string old = Saved(none);
  const std::string withoutSection = old.substr(0, old.size() - 6);
  ASSERT_EQ(ReadFromMemory(withoutSection, [&](CFileStream& s) { return back.Read(s); }), 0);
  EXPECT_FALSE(back.HasDamagedHistory());
  EXPECT_EQ(back.GetSleeveRelations().GetCount(), 0);

  // The single-piece form carries none.
  const std::string variant = WrittenToMemory(
      [&](CFileStream& s) { return data.WriteVariant(s, data.GetPieceTable().GetPieceIdAt(1)); });
  ASSERT_EQ(ReadFromMemory(variant, [&](CFileStream& s) { return back.Read(s); }), 0);
  EXPECT_EQ(back.GetSleeveRelations().GetCount(), 0);
}

TEST(SleeveRelations, AnEleventhElementOfASideIsRefused) {
  CSleeveRelation r = Relation({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {20});
  EXPECT_FALSE(CSleeveRelation::Append(r.armhole, 11, 1));
  EXPECT_EQ(r.armhole.count, 10);
  EXPECT_EQ(r.armhole.elements[9], 10);
  // The cap side and the choices beside the full side are untouched.
  EXPECT_EQ(r.cap.count, 1);
  EXPECT_EQ(r.cap.elements[0], 20);
  EXPECT_EQ(r.capGroup, 0);
  CSleeveRelationList list;
  r.cap.count = 11;
  EXPECT_FALSE(list.Add(r));
  r.cap.count = -1;
  EXPECT_FALSE(list.Add(r));
  EXPECT_EQ(list.GetCount(), 0);
}

// Damaged relation sections: each read is refused (1) with the fault named, and the
// relations read before the fault are kept.
TEST(SleeveRelations, DamagedCountsAreRefused) {
  CSleeveRelationList good;
  ASSERT_TRUE(good.Add(Relation({4}, {5})));
  const std::string one = WrittenToMemory([&](CFileStream& s) { return good.Write(s); });
  const std::string version = one.substr(0, 4);
  const auto relation = [](int16_t armholeCount, int16_t capCount) {
    HistoryBytes b;
    b.I16(0).I16(0).I16(0).I16(0).I16(armholeCount);
    for (int i = 0; i < armholeCount && i < 3; ++i) b.I32(i + 1).I16(0);
    b.I16(capCount);
    return b.Bytes();
  };
  struct Row {
    const char* what;
    std::string bytes;
    int kept;
  };
  const Row rows[] = {
      {"negative relation count", version + HistoryBytes().I16(-1).Bytes(), 0},
      {"count beyond the bytes", version + HistoryBytes().I16(30000).Bytes(), 0},
      {"eleven armhole elements", version + HistoryBytes().I16(1).Bytes() + relation(11, 0), 0},
      {"negative cap count", version + HistoryBytes().I16(1).Bytes() + relation(1, -2), 0},
      {"second relation cut short", version + HistoryBytes().I16(2).Bytes() + one.substr(6) + relation(5, 0), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CSleeveRelationList list;
    CReadError error;
    EXPECT_EQ(ReadFromMemory(row.bytes, [&](CFileStream& s) { return list.Read(s); }, &error), 1);
    EXPECT_FALSE(error.Ok());
    EXPECT_EQ(list.GetCount(), row.kept);
  }
  // Through the pattern: a damaged relation section marks the history damaged and
  // the save that would drop it is refused.
  CParametricPattern data;
  OnePiece(data);
  ASSERT_TRUE(data.GetSleeveRelations().Add(Relation({4}, {5})));
  std::string bytes = Saved(data);
  bytes.replace(bytes.size() - one.size() + 4, 2, std::string("\x30\x75", 2));
  CParametricPattern back;
  ASSERT_EQ(ReadFromMemory(bytes, [&](CFileStream& s) { return back.Read(s); }), 0);
  EXPECT_TRUE(back.HasDamagedHistory());
  EXPECT_EQ(Saved(back), "<failed>");
}

TEST(SleeveRelations, RemovingAnElementDropsEveryRelationNamingIt) {
  CSleeveRelationList list;
  ASSERT_TRUE(list.Add(Relation({1, 2}, {3})));
  ASSERT_TRUE(list.Add(Relation({5}, {6})));
  ASSERT_TRUE(list.Add(Relation({7}, {2})));
  EXPECT_EQ(list.RemoveNaming(2), 2);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0)->armhole.elements[0], 5);
  EXPECT_EQ(list.RemoveNaming(99), 0);
  EXPECT_EQ(list.GetAt(1), nullptr);
}

}  // namespace
