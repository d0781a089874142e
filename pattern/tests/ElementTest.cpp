/*
 * Checks an element that owns at most one instance per piece, each instance being a shape that
 * also carries piece, layer and element numbers. Tests add, detach, attach and restyle instances
 * through the element, then look at the instance itself to see what changed. Most calls return 0
 * for success and 1 for refusal, while a few return an id, a count or a truth value. Setters that
 * change an instance are also expected to reset its m_cacheCurrent mark.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "pattern/Element.h"
#include "testkit/BoxChecks.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"

namespace {

// An element with a line instance in piece 1.
class ElementOfALine : public ::testing::Test {
 protected:
  // AddInstance stores a copy, so the local line may go out of scope when SetUp ends.
  void SetUp() override {
    CShape line;
    MakeLine(line, 0, 0, 4, 0);
    ASSERT_EQ(e.AddInstance(1, 1, line), 0);
    i = e.FindInstance(1);
  }
  CElement e;
  // Points into e, which owns the instance; it must not be deleted here and is valid only while
  // piece 1 keeps its instance.
  CPieceElement* i = nullptr;
};

}  // namespace

TEST(Element, RecordRoundTripsAndRefusesTruncation) {
  TempFolder dir;
  CElement e;
  e.SetNumber(12);
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return e.Write(f); });
  EXPECT_EQ(bytes, I32(12));
  CElement back;
  EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  EXPECT_EQ(back.GetNumber(), 12);
  // The same object is reused on purpose: it holds 12 from the good read, and a failed read must
  // leave that number alone.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
    EXPECT_EQ(ReadRecord(dir, bytes.substr(0, n), [&](CFileStream& f) { return back.Read(f); }), 1);
    EXPECT_EQ(back.GetNumber(), 12) << "unchanged";
  }
}

TEST(Element, AddInstanceMakesAPlacedCopy) {
  CShape line;
  MakeLine(line, 0, 0, 3, 4);
  // Both fields get values that must not survive the copy: the id becomes the element number 12
  // and the cache mark goes back to 0.
  line.m_id = 777;
  line.m_cacheCurrent = 1;
  CElement e;
  // SetNumber accepts a packed id as well as a plain number and keeps just the element part, so
  // packing 12, 3 and 0 gives 12.
  e.SetNumber(PackElementId(12, 3, 0));
  EXPECT_EQ(e.GetNumber(), 12);
  EXPECT_EQ(e.AddInstance(2, 6, line), 0);
  // Piece 2 already has an instance, so this add is refused, and the layer checked below is still
  // 6 rather than 9.
  EXPECT_EQ(e.AddInstance(2, 9, line), 1);

  CPieceElement* i = e.FindInstance(2);
  ASSERT_NE(i, nullptr);
  EXPECT_NE(static_cast<CShape*>(i), &line);
  EXPECT_EQ(i->m_pieceId, 2);
  EXPECT_EQ(i->m_layerNumber, 6);
  EXPECT_EQ(i->m_elementNumber, 12);
  EXPECT_EQ(i->m_id, 12);
  EXPECT_EQ(i->m_cacheCurrent, 0);
  ExpectBox(i->GetBox(), 0, 0, 3, 4);
  EXPECT_EQ(e.FindInstance(3), nullptr);

  // Renumbering the element also reaches the instances it already holds: i was added under 12 and
  // now reports 40.
  e.SetNumber(PackElementId(40, 1, 1));
  EXPECT_EQ(i->m_elementNumber, 40);

  CShape out;
  // The result packs the element number, the piece and a 0; the 1 packed as last part in SetNumber
  // does not come back. A piece without an instance gives 0, which callers can test for.
  EXPECT_EQ(e.GetInstance(2, out), PackElementId(40, 2, 0));
  EXPECT_EQ(PointsOf(out), (std::vector<float>{0, 0, 3, 4}));
  EXPECT_EQ(e.GetInstance(5, out), 0);
}

TEST(Element, EmptyInstanceTakesTheFirstInstancesStyle) {
  CElement e;
  e.SetNumber(5);
  EXPECT_EQ(e.AddEmptyInstance(1, 2), 1) << "no instance to take the style from";

  CShape line;
  MakeLine(line, 0, 0, 1, 0);
  line.m_colour = 7;
  // One nonzero byte in the style data is enough to show later that the block was carried over and
  // not left zeroed.
  uint8_t dashes[CShape::kStyleDataSize] = {};
  dashes[4] = 1;
  line.SetLineStyle(99, dashes);
  line.m_markKind = 12;
  line.m_penWidth = 3;
  line.m_markSize = 0.25f;
  line.SetFlags(0x40000);
  line.m_name.Set("seam");
  ASSERT_EQ(e.AddInstance(1, 2, line), 0);
  EXPECT_EQ(e.AddEmptyInstance(1, 2), 1) << "the piece has one";
  // Piece 4 gets an instance without geometry that copies colour, line style, marks, pen width and
  // flags from the instance on piece 1, but takes its own piece and layer.
  EXPECT_EQ(e.AddEmptyInstance(4, 3), 0);

  const CPieceElement* i = e.FindInstance(4);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->GetType(), kGeomEmpty);
  EXPECT_EQ(i->m_colour, 7);
  EXPECT_EQ(i->m_lineStyle, 99);
  EXPECT_EQ(i->m_markKind, 12);
  EXPECT_EQ(i->m_penWidth, 3);
  EXPECT_FLOAT_EQ(i->m_markSize, 0.25f);
  EXPECT_EQ(i->m_styleData.Get()[4], 1);
  EXPECT_EQ(i->GetFlags(), 0x40000u);
  // The name is not part of what is copied: "seam" stays with the first instance.
  EXPECT_STREQ(i->m_name.c_str(), "");
  EXPECT_EQ(i->m_pieceId, 4);
  EXPECT_EQ(i->m_layerNumber, 3);
  EXPECT_EQ(i->m_elementNumber, 5);
  EXPECT_EQ(i->m_id, 5);
}

TEST(Element, TypeCodePassesOverEmptyInstances) {
  CElement e;
  EXPECT_EQ(e.GetTypeCode(), 0);
  CShape empty;
  empty.MakeEmpty();
  // Two empty instances come first, so the arc is found only if the search goes on past them; with
  // nothing but empty ones the type code is 0 and the typed instance is null.
  e.AddInstance(1, 1, empty);
  e.AddInstance(2, 1, empty);
  EXPECT_EQ(e.GetTypeCode(), 0);
  EXPECT_EQ(e.GetTypedInstance(), nullptr);
  CShape arc;
  MakeArc(arc, 0, 0, 1);
  e.AddInstance(3, 1, arc);
  EXPECT_EQ(e.GetTypeCode(), kGeomArc);
  EXPECT_EQ(e.GetTypedInstance(), e.FindInstance(3));
}

TEST(Element, DetachedInstancesBelongToTheCaller) {
  CElement e;
  CShape line;
  MakeLine(line, 0, 0, 1, 0);
  e.AddInstance(1, 1, line);
  e.AddInstance(2, 1, line);

  std::unique_ptr<CPieceElement> taken = e.DetachInstance(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(e.FindInstance(1), nullptr);
  EXPECT_EQ(e.DetachInstance(1), nullptr);

  // Detaching piece 2 and then adding a new instance there sets up a conflict: the detached one
  // still names piece 2, which is occupied again.
  std::unique_ptr<CPieceElement> clash = e.DetachInstance(2);
  e.AddInstance(2, 1, line);
  EXPECT_EQ(e.AttachInstance(clash), 1);
  EXPECT_NE(clash, nullptr) << "a refused instance stays with the caller";
  std::unique_ptr<CPieceElement> none;
  EXPECT_EQ(e.AttachInstance(none), 1);

  // Kept to show that attaching moves this very object into the element instead of copying it. On
  // success the caller's pointer becomes null.
  CPieceElement* raw = taken.get();
  EXPECT_EQ(e.AttachInstance(taken), 0);
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(e.FindInstance(1), raw);
  e.Clear();  // deletes both; the sanitizers would report a leak or a double free
  EXPECT_EQ(e.FindInstance(1), nullptr);
  EXPECT_EQ(e.GetNumber(), 0);
}

TEST(Element, SetInstanceGeometry) {
  CElement e;
  CShape arc;
  MakeArc(arc, 0, 0, 1);
  e.AddInstance(1, 1, arc);
  CPieceElement* i = e.FindInstance(1);
  const int32_t link[8] = {};
  // Link, flags and cache mark are set before the geometry is replaced. The first two must survive
  // the change from arc to line, while the mark must drop to 0.
  ASSERT_EQ(i->SetLink(kLinkOutline, link), 0);
  i->SetFlags(0x100);
  i->m_cacheCurrent = 1;

  CShape line;
  MakeLine(line, 2, 2, 5, 6);
  EXPECT_EQ(e.SetInstanceGeometry(1, line), 0);
  EXPECT_EQ(i->GetType(), kGeomLine);
  EXPECT_EQ(PointsOf(*i), (std::vector<float>{2, 2, 5, 6}));
  ExpectBox(i->GetBox(), 2, 2, 5, 6);
  EXPECT_EQ(i->m_cacheCurrent, 0);
  EXPECT_EQ(i->GetLinkKind(), kLinkOutline) << "a changed type keeps the link";
  EXPECT_EQ(i->GetFlags(), 0x100u);

  // A newly constructed shape has no geometry to give, so the call is refused and the instance
  // keeps its earlier points.
  CShape none;
  EXPECT_EQ(e.SetInstanceGeometry(1, none), 1);
  EXPECT_EQ(PointsOf(*i), (std::vector<float>{2, 2, 5, 6})) << "kept";
  EXPECT_EQ(e.SetInstanceGeometry(9, line), 1);
}

TEST_F(ElementOfALine, InstanceAttributesPassThrough) {
  const ShapeStyle style{-1, 99, 13, 4, 0.5f};
  uint8_t data[CShape::kStyleDataSize] = {};
  data[0] = 7;
  char name[CShape::kNameSize] = "hem";
  // Set to 1 again before each setter, so that a 0 afterwards can only come from that call.
  i->m_cacheCurrent = 1;
  EXPECT_EQ(e.SetInstanceStyle(1, style, data, name), 0);
  EXPECT_EQ(i->m_cacheCurrent, 0);
  ShapeStyle got;
  uint8_t gotData[CShape::kStyleDataSize] = {};
  char gotName[CShape::kNameSize] = {};
  EXPECT_EQ(e.GetInstanceStyle(1, &got, gotData, gotName), 0);
  EXPECT_EQ(got.colour, -1);
  EXPECT_EQ(got.lineStyle, 99);
  EXPECT_EQ(got.markKind, 13);
  EXPECT_EQ(got.penWidth, 4);
  EXPECT_FLOAT_EQ(got.markSize, 0.5f);
  EXPECT_EQ(gotData[0], 7);
  EXPECT_STREQ(gotName, "hem");

  i->m_cacheCurrent = 1;
  EXPECT_EQ(e.SetInstanceFlags(1, 0x80000), 0);
  EXPECT_EQ(i->m_cacheCurrent, 0);
  uint32_t flags = 0;
  EXPECT_EQ(e.GetInstanceFlags(1, &flags), 0);
  EXPECT_EQ(flags, 0x80000u);

  const int32_t links[2] = {3, 8};
  EXPECT_EQ(e.SetInstanceLinks(1, 2, links), 0);
  int32_t l1 = 0, l2 = 0;
  // The return value is the number of links, not a status, so 2 means success here and 0 means
  // there are none.
  EXPECT_EQ(e.GetInstanceLinks(1, &l1, &l2), 2);
  EXPECT_EQ(l2, 8);

  // The line runs from (0, 0) to (4, 0). The first point lies on it; the second is 1 away, far
  // beyond the tolerance of 0.01.
  EXPECT_TRUE(e.HitTestInstance(1, FPoint{2, 0}, 0.01f));
  EXPECT_FALSE(e.HitTestInstance(1, FPoint{2, 1}, 0.01f));

  int16_t type = 0;
  HeapBlock<void> block;
  // The type is filled in even though the call returns 1, so a caller can still learn what the
  // shape is.
  EXPECT_EQ(e.GetInstanceGeomData(1, &type, block.out()), 1) << "a line has no data record";
  EXPECT_EQ(type, kGeomLine);
}

TEST_F(ElementOfALine, InstanceLinkRecord) {
  uint8_t rec[LinkRec::kSize38] = {};
  RecSetI32(rec, LinkRec::kId1, 55);
  i->m_cacheCurrent = 1;
  EXPECT_EQ(e.SetInstanceLink(1, kLinkAttach, rec), 0);
  EXPECT_EQ(i->m_cacheCurrent, 0);
  int16_t kind = 0;
  HeapBlock<void> got;
  EXPECT_EQ(e.GetInstanceLink(1, &kind, got.out()), 0);
  EXPECT_EQ(kind, kLinkAttach);
  ASSERT_NE(got.get(), nullptr);
  EXPECT_EQ(RecI32(static_cast<uint8_t*>(got.get()), LinkRec::kId1), 55);

  // Clearing the link and then setting only its kind leaves a kind with no record behind it. The
  // getter then fails and also resets kind, which still held the value from the call above.
  i->ClearLink();
  ASSERT_EQ(i->SetLinkKind(kLinkAttach), 0);
  EXPECT_EQ(e.GetInstanceLink(1, &kind, got.out()), 1) << "a link kind without a record";
  EXPECT_EQ(kind, 0);
}

TEST_F(ElementOfALine, AbsentPieceAnswers) {
  // The fixture fills piece 1 only, so each call below has no instance to work on.
  const int32_t absent = 2;

  ShapeStyle style;
  uint8_t data[CShape::kStyleDataSize] = {};
  char name[CShape::kNameSize] = {};
  uint32_t flags = 0;
  int16_t type = 0, kind = 0;
  void* block = nullptr;
  // Starting from 5 shows that the getter itself writes 0 to both links when the piece is absent.
  int32_t l1 = 5, l2 = 5;
  EXPECT_EQ(e.GetInstanceGeomData(absent, &type, &block), 1);
  EXPECT_EQ(e.SetInstanceGeomData(absent, kGeomLine, data), 1);
  EXPECT_EQ(e.GetInstanceStyle(absent, &style, data, name), 1);
  EXPECT_EQ(e.SetInstanceStyle(absent, style, data, name), 1);
  EXPECT_EQ(e.GetInstanceFlags(absent, &flags), 1);
  EXPECT_EQ(e.SetInstanceFlags(absent, 1), 1);
  EXPECT_EQ(e.GetInstanceLink(absent, &kind, &block), 1);
  EXPECT_EQ(e.SetInstanceLink(absent, kLinkAttach, data), 1);
  EXPECT_EQ(e.GetInstanceLinks(absent, &l1, &l2), 0);
  EXPECT_EQ(l1, 0);
  EXPECT_EQ(l2, 0);
  EXPECT_EQ(e.SetInstanceLinks(absent, 0, nullptr), 1);
  EXPECT_FALSE(e.HitTestInstance(absent, FPoint{2, 0}, 0.01f));
  // Neither failed getter left a block behind, so there is nothing for the caller to free.
  EXPECT_EQ(block, nullptr);
}
