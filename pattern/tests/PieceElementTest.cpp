/*
 * Checks how a CPieceElement is stored in a stream, how its two links are reported, and when its
 * box is recalculated. The record tests write an instance to bytes, compare, cut or rebuild those
 * bytes by hand, and read them into a fresh instance. The owner's values, such as the piece id,
 * are set on that instance before Read, since they are not in the record. The link and bounds
 * tests work in memory and start from values that differ from the expected ones, so a call that
 * does nothing would fail.
 */
#include <gtest/gtest.h>

#include "base/ElementId.h"
#include "pattern/PieceElement.h"
#include "testkit/BoxChecks.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"

namespace {

// A line instance of layer 4 with point links 7 and 9.
void MakeSampleInstance(CPieceElement& e) {
  MakeLine(e, 1, 2, 4, -1);
  e.m_id = 11;
  e.m_colour = 3;
  e.m_penWidth = 2;
  e.m_layerNumber = 4;
  const int32_t links[2] = {7, 9};
  e.SetLinks(2, links);
}

// The qualified call runs CShape's own Write even when s is a CPieceElement, so the result lacks
// the layer and links that come first in an instance record.
std::string ShapeBytes(const TempFolder& dir, const CShape& s) {
  return WriteRecord(dir, [&](CFileStream& f) { return s.CShape::Write(f); });
}

}  // namespace

TEST(PieceElement, RecordIsLayerLinksThenShapeAndRoundTrips) {
  TempFolder dir;
  CPieceElement e;
  MakeSampleInstance(e);
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return e.Write(f); });
  EXPECT_EQ(bytes, I32(4) + I32(7) + I32(9) + ShapeBytes(dir, e));

  CPieceElement back;
  back.m_elementNumber = 11;
  back.m_pieceId = 3;
  long left = -1;
  // The count left over must be 0: a reader that stopped early would put whatever follows in a
  // stream out of step.
  EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(back.m_layerNumber, 4);
  int32_t l1, l2;
  EXPECT_EQ(back.GetLinks(&l1, &l2), 2);
  EXPECT_EQ(l1, 7);
  EXPECT_EQ(l2, 9);
  EXPECT_EQ(back.m_colour, 3);
  EXPECT_EQ(back.m_elementNumber, 11) << "set by the owner, not stored";
  EXPECT_EQ(PointsOf(back), (std::vector<float>{1, 2, 4, -1}));
  ExpectBox(back.GetBox(), 1, -1, 4, 2);
  // Writing the read instance again also catches a stored field that has no check of its own
  // above.
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), bytes);
}

TEST(PieceElement, ReadsShapeRecordOfTheStreamsShapeVersion) {
  // An instance written when shape records had no presence word and no name (210):
  // the current record without both.
  TempFolder dir;
  CPieceElement e;
  MakeSampleInstance(e);
  e.SetFlags(0x400000);
  const std::string shape = ShapeBytes(dir, e);
  ASSERT_EQ(shape.substr(26, 2), I16(0)) << "empty name";
  // Bytes 0-1 of the shape record are the presence word and 26-27 the empty name, so this keeps
  // bytes 2 to 25 and everything from 28 on. The cut fits only while the name is empty, hence the
  // assertion before it.
  const std::string old = I32(4) + I32(7) + I32(9) + shape.substr(2, 24) + shape.substr(28);

  CStreamVersions versions = CurrentStreamVersions();
  // Only the shape version is lowered; the layer and links in front are still read in their
  // current form.
  versions.shape = 210;
  CPieceElement back;
  EXPECT_EQ(ReadRecord(dir, old, [&](CFileStream& f) { return back.Read(f); }, nullptr, versions), 0);
  EXPECT_EQ(back.m_layerNumber, 4);
  EXPECT_EQ(back.GetFlags(), 0x200000u) << "the old writers' flag is mended";
  EXPECT_EQ(PointsOf(back), (std::vector<float>{1, 2, 4, -1}));
  ExpectBox(back.GetBox(), 1, -1, 4, 2);
}

TEST(PieceElement, MalformedRecordsAreRefused) {
  TempFolder dir;
  CPieceElement e;
  MakeSampleInstance(e);
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return e.Write(f); });
  // The loop stops one byte short of the full record, so it covers the empty stream and every
  // proper prefix.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
    CPieceElement back;
    EXPECT_EQ(ReadRecord(dir, bytes.substr(0, n), [&](CFileStream& f) { return back.Read(f); }), 1);
  }

  struct Row {
    const char* name;
    std::string shape;
    int result;
  };
  // Result 2 means the instance is dropped, while 1 is the same failure that a cut record gives.
  const Row rows[] = {
      {"presence word 5", I16(5), 2},
      {"unknown type code", I16(1) + I32(11) + I16(99) + std::string(20, '\0'), 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPieceElement back;
    // Starting with a box that is not empty shows that Read itself clears it when the result is 2.
    back.SetBox(CBoundBox(0, 0, 1, 1));
    EXPECT_EQ(ReadRecord(dir, I32(4) + I32(0) + I32(0) + r.shape, [&](CFileStream& f) { return back.Read(f); }),
              r.result);
    if (r.result == 2) {
      EXPECT_TRUE(back.GetBox().IsEmpty()) << "a dropped instance has no bounds";
    }
  }
}

TEST(PieceElement, ReadingMakesIdsInRecordsNameThisPiece) {
  TempFolder dir;
  CPieceElement info;
  MakePieceInfo(info, "BACK", 0, 0,
                {{PackElementId(11, 2, 0), PackElementId(12, 2, 1)}, {}, {PackElementId(13, 7, 0)}});
  CPieceElement mark;
  MakeMark37(mark, 0, 0, PackElementId(21, 2, 0), PackElementId(22, 2, 0));

  CPieceElement infoBack, markBack;
  for (const auto& pair : {std::pair{&info, &infoBack}, std::pair{&mark, &markBack}}) {
    CPieceElement* from = pair.first;
    CPieceElement* to = pair.second;
    const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return from->Write(f); });
    // Read takes the new piece from here, so it must be set first: element 11 of piece 2 comes
    // back as element 11 of piece 5, and so does an id that named piece 7.
    to->m_pieceId = 5;
    ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return to->Read(f); }), 0);
  }
  const auto* rec = static_cast<const uint8_t*>(infoBack.GetGeomDataPtr());
  // Entries have a fixed room of kMaxEntryIds ids, 4 bytes apiece, so entry 2 starts at index 2 *
  // kMaxEntryIds even though entry 1 is empty.
  const auto id = [&](size_t entry, size_t i) {
    return RecI32(rec, PieceRec::kEntryIds + (entry * PieceRec::kMaxEntryIds + i) * 4);
  };
  EXPECT_EQ(id(0, 0), PackElementId(11, 5, 0));
  EXPECT_EQ(id(0, 1), PackElementId(12, 5, 0)) << "the tag is dropped";
  EXPECT_EQ(id(2, 0), PackElementId(13, 5, 0));
  EXPECT_EQ(id(1, 0), 0) << "an entry without ids";
  const auto* m = static_cast<const uint8_t*>(markBack.GetGeomDataPtr());
  EXPECT_EQ(RecI32(m, Mark37Rec::kId1), PackElementId(21, 5, 0));
  EXPECT_EQ(RecI32(m, Mark37Rec::kId2), PackElementId(22, 5, 0));

  // A mark on one host: its second id names no element and stays 0 (it read back as
  // element 0 of the piece, so an opened pattern saved other bytes than it held).
  CPieceElement single, singleBack;
  MakeMark37(single, 0, 0, PackElementId(21, 2, 0), 0);
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return single.Write(f); });
  singleBack.m_pieceId = 5;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return singleBack.Read(f); }), 0);
  const auto* s = static_cast<const uint8_t*>(singleBack.GetGeomDataPtr());
  EXPECT_EQ(RecI32(s, Mark37Rec::kId1), PackElementId(21, 5, 0));
  EXPECT_EQ(RecI32(s, Mark37Rec::kId2), 0);
}

TEST(PieceElement, LinksAreReportedInOrder) {
  struct Row {
    const char* name;
    int count;
    int32_t values[3];
    int result;
    int32_t link1, link2;
  };
  // Only 0 stands for no link, and it ends the list: {0, 7} reports nothing, while -1 counts as a
  // link.
  static const Row rows[] = {
      {"second without a first is not reported", 2, {0, 7, 0}, 0, 0, 0},
      {"first only", 1, {3, 8, 0}, 1, 3, 0},
      {"both", 2, {3, 4, 0}, 2, 3, 4},
      {"no point made at the end", 2, {3, -1, 0}, 2, 3, -1},
      {"count 0 clears", 0, {3, 4, 0}, 0, 0, 0},
      {"count below 0 clears", -1, {3, 4, 0}, 0, 0, 0},
      {"only two links exist", 3, {5, 6, 7}, 2, 5, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPieceElement e;
    // Old links of 9 would show through if SetLinks left a slot unwritten.
    const int32_t before[2] = {9, 9};
    e.SetLinks(2, before);
    e.SetLinks(r.count, r.values);
    // The -5 values prove that GetLinks fills both outputs, with 0 where there is no link.
    int32_t l1 = -5, l2 = -5;
    EXPECT_EQ(e.GetLinks(&l1, &l2), r.result);
    EXPECT_EQ(l1, r.link1);
    EXPECT_EQ(l2, r.link2);
  }
}

TEST(PieceElement, UpdateBoundsTakesThePrimitivesBox) {
  CPieceElement e;
  e.SetBox(CBoundBox(0, 0, 1, 1));
  e.UpdateBounds();
  EXPECT_TRUE(e.GetBox().IsEmpty()) << "no primitive, no bounds";
  MakeArc(e, 10, 20, 2);
  e.UpdateBounds();
  ExpectBox(e.GetBox(), 10, 20, 12, 22);
  // Bounds worked out on first use are still those of the geometry UpdateBounds saw
  // (a box worked out after the move would be the moved one).
  const FPoint from{0, 0}, to{5, 0}, centre{10, 20};
  e.UpdateBounds();
  e.Move(from, to);
  ExpectBox(e.GetBox(), 10, 20, 12, 22);
  e.UpdateBounds();
  // Moved by 5, the box spans x 15 to 17. Scaling by 2 about (10, 20) takes 15 to 10 + 5 * 2 = 20
  // and 17 to 24, but GetBox shows that only after the next UpdateBounds.
  e.Scale(2, centre);
  ExpectBox(e.GetBox(), 15, 20, 17, 22);
  e.UpdateBounds();
  ExpectBox(e.GetBox(), 20, 20, 24, 24);

  CPieceElement mark;  // a mark without arms reports bounds but adds none
  const std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
  const float anchor[2] = {3, 3};
  ASSERT_EQ(mark.SetGeometry(kGeomTwoArmMark, anchor, rec.data()), 0);
  mark.SetBox(CBoundBox(0, 0, 1, 1));
  mark.UpdateBounds();
  EXPECT_TRUE(mark.GetBox().IsEmpty()) << mark.GetBox();
}
