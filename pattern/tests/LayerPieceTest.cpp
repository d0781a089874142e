/*
 * Covers a layer piece: a list of instances it points to but does not own, two outlines of signed
 * element numbers, a box over the instances and an index that answers which of them lie near a
 * point. Only the outlines are streamed; the instances come from a small owner in the test.
 * Several tests compare a stored or indexed answer with one worked out afresh from the instances,
 * since both have to follow additions, removals and changed shapes. Conversion to a shape group
 * turns element numbers into positions counted from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "testkit/BoxChecks.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"
#include "testkit/RecordingPainter.h"

namespace {

std::vector<int32_t> Values(const CIntArray& list) {
  return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
}

// An empty vector may have a null data pointer, so the list is then left as it was made.
CIntArray List(const std::vector<int32_t>& v) {
  CIntArray a;
  if (!v.empty()) a.SetData(static_cast<int>(v.size()), v.data());
  return a;
}

// Gives outline 1 or 2 as a plain vector, so a mismatch prints its numbers.
std::vector<int32_t> IdList(const CLayerPiece& p, int which) {
  CIntArray out;
  p.GetIdList(which, out);
  return Values(out);
}

// Instances owned by the test, as elements own them in a pattern.
struct Instances {
  // The element number and the id are both set to the same number, so a copied id tells which
  // instance it came from. The pointer stays good as more are added, because the vector moves only
  // its owning pointers.
  CPieceElement* Add(int32_t number) {
    items.push_back(std::make_unique<CPieceElement>());
    items.back()->m_elementNumber = number;
    items.back()->m_id = number;
    return items.back().get();
  }
  // Tests that use a layer piece declare this owner first, so the piece, which holds bare
  // pointers, is destroyed before the instances.
  std::vector<std::unique_ptr<CPieceElement>> items;
};

}  // namespace

// The record is the two outlines one after the other, each a count followed by its numbers, signs
// included. An empty outline still writes its count of 0.
TEST(LayerPiece, RecordRoundTrips) {
  TempFolder dir;
  struct Row {
    const char* name;
    std::vector<int32_t> ids1, ids2;
  };
  const Row rows[] = {
      {"two outlines", {3, -5, 7}, {-2}},
      {"empty outlines", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CLayerPiece p;
    p.SetIdList(1, List(r.ids1));
    p.SetIdList(2, List(r.ids2));
    const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return p.Write(f); });
    std::string expected = I32(static_cast<int32_t>(r.ids1.size()));
    for (int32_t v : r.ids1) expected += I32(v);
    expected += I32(static_cast<int32_t>(r.ids2.size()));
    for (int32_t v : r.ids2) expected += I32(v);
    EXPECT_EQ(bytes, expected);

    CLayerPiece back;
    long left = -1;
    EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(IdList(back, 1), r.ids1);
    EXPECT_EQ(IdList(back, 2), r.ids2);
  }
}

TEST(LayerPiece, ReadTakesRepeatedNumbersOnce) {
  TempFolder dir;
  CLayerPiece p;
  // The first outline announces four numbers, 4, 4, -4 and 6. The repeated 4 is dropped, but -4
  // stays, as the sign makes it a different entry.
  const std::string bytes = I32(4) + I32(4) + I32(4) + I32(-4) + I32(6) + I32(2) + I32(8) + I32(8);
  EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return p.Read(f); }), 0);
  EXPECT_EQ(IdList(p, 1), (std::vector<int32_t>{4, -4, 6}));
  EXPECT_EQ(IdList(p, 2), (std::vector<int32_t>{8}));
}

TEST(LayerPiece, MalformedRecordsAreRefused) {
  TempFolder dir;
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<int32_t> kept1;  // what outline 1 keeps
  };
  // A refused read is not undone: outline 1 keeps what was read before the fault, such as 5 ahead
  // of a 0. The row beyond the limit brings all the bytes its count asks for, each non-zero, so
  // the limit alone can refuse it.
  const Row rows[] = {
      {"element number 0", I32(2) + I32(5) + I32(0) + I32(0), {5}},
      {"element number 0 in outline 2", I32(1) + I32(5) + I32(1) + I32(0), {5}},
      {"negative count", I32(-1) + I32(0), {}},
      {"count beyond the bytes", I32(0x7FFFFFFF) + I32(1), {}},
      {"count beyond the limit", I32(kMaxLayerPieceIds + 1) + std::string(4 * (kMaxLayerPieceIds + 1), '\1'), {}},
      {"no second outline", I32(1) + I32(5), {5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CLayerPiece p;
    EXPECT_EQ(ReadRecord(dir, r.bytes, [&](CFileStream& f) { return p.Read(f); }), 1);
    EXPECT_EQ(IdList(p, 1), r.kept1);
  }

  // The record has 20 bytes. A cut at 12 leaves the first outline whole and is still refused,
  // because the count of the second must be there.
  const std::string whole = I32(2) + I32(3) + I32(-5) + I32(1) + I32(-2);
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
    CLayerPiece p;
    EXPECT_EQ(ReadRecord(dir, whole.substr(0, n), [&](CFileStream& f) { return p.Read(f); }), 1);
  }
}

TEST(LayerPiece, WriteRefusesOutlinesTheReaderWouldRefuse) {
  TempFolder dir;
  CLayerPiece p;
  // SetIdList takes the 0 without complaint, and the check comes with the write. Otherwise a
  // record could be saved that Read then refuses.
  p.SetIdList(2, List({4, 0}));
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return p.Write(f); }), "<failed>");
}

TEST(LayerPiece, IdListSelectors) {
  CLayerPiece p;
  p.SetIdList(1, List({1, 2}));
  // A selector other than 1 or 2 gives 0 and changes nothing, so 0 from GetIdList can mean an
  // empty outline or a wrong selector. The 7 put in beforehand shows the output list is left
  // alone.
  EXPECT_EQ(p.SetIdList(3, List({9})), 0);
  CIntArray out = List({7});
  EXPECT_EQ(p.GetIdList(3, out), 0);
  EXPECT_EQ(Values(out), (std::vector<int32_t>{7})) << "untouched";
  EXPECT_EQ(p.GetIdList(1, out), 2);
  EXPECT_EQ(Values(out), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(IdList(p, 2).empty());
}

TEST(LayerPiece, ElementsAndTheirBox) {
  Instances in;
  CPieceElement* a = in.Add(1);
  MakeLine(*a, 0, 0, 2, 1);
  a->UpdateBounds();
  CPieceElement* b = in.Add(2);
  MakeLine(*b, 5, -3, 6, 0);
  b->UpdateBounds();

  // Adding and removing return 1 when the list changed and 0 when it did not, as for a null, a
  // second add of the same instance or a second removal. Positions in the list count from 0.
  CLayerPiece p;
  EXPECT_EQ(p.AddElement(a), 1);
  EXPECT_EQ(p.AddElement(b), 1);
  EXPECT_EQ(p.AddElement(a), 0);
  EXPECT_EQ(p.AddElement(nullptr), 0);
  EXPECT_EQ(p.GetShapeCount(), 2);
  ExpectBox(p.GetBox(), 0, -3, 6, 1);
  EXPECT_EQ(p.GetShapeAt(1), b);
  EXPECT_EQ(p.GetShapeAt(2), nullptr);
  EXPECT_EQ(p.GetShapeAt(-1), nullptr);

  EXPECT_EQ(p.RemoveElement(b), 1);
  EXPECT_EQ(p.RemoveElement(b), 0);
  // The removed line alone reached down to -3 and out to 6, so the box has to shrink and can't
  // just be kept as the widest so far.
  ExpectBox(p.GetBox(), 0, 0, 2, 1);
}

TEST(LayerPiece, BoxFollowsRemovalsAndPutBacks) {
  // Taken out and put back in another order, as undo and redo do: the box is the
  // one a fresh union of the stored boxes gives, whichever element was on its edge.
  Instances in;
  CLayerPiece p;
  const float lines[][4] = {{0, 0, 2, 1}, {5, -3, 6, 0}, {1, 1, 1.5f, 8}, {-4, 2, -3, 2.5f}};
  for (int i = 0; i < 4; ++i) {
    CPieceElement* e = in.Add(i + 1);
    MakeLine(*e, lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
    e->UpdateBounds();
    ASSERT_EQ(p.AddElement(e), 1);
  }
  ExpectBox(p.GetBox(), -4, -3, 6, 8);
  int position = -1;
  // The position handed back is what a later AddElement needs to restore the drawing order.
  ASSERT_EQ(p.RemoveElement(in.items[1].get(), &position), 1);
  EXPECT_EQ(position, 1);
  ExpectBox(p.GetBox(), -4, 0, 2, 8);
  // This instance was added fourth, but with the second one gone it stands at index 2. The
  // put-backs below therefore run in the reverse order of the removals: first index 2, then index
  // 1.
  ASSERT_EQ(p.RemoveElement(in.items[3].get(), &position), 1);
  EXPECT_EQ(position, 2);
  ExpectBox(p.GetBox(), 0, 0, 2, 8);
  EXPECT_EQ(p.AddElement(in.items[3].get(), 2), 1);
  EXPECT_EQ(p.AddElement(in.items[3].get(), 0), 0) << "already in";
  ExpectBox(p.GetBox(), -4, 0, 2, 8);
  EXPECT_EQ(p.AddElement(in.items[1].get(), 1), 1);
  ExpectBox(p.GetBox(), -4, -3, 6, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetShapeAt(i), in.items[static_cast<size_t>(i)].get());
  // A stored box that is not a number is taken in list order, as a fresh union
  // would take it.
  CPieceElement* odd = in.Add(5);
  MakeLine(*odd, 0, 0, 1, 1);
  // Comparisons with a NaN are false, so the result of a union depends on the order in which boxes
  // are joined. Placed at index 0, this box must count first, just as in the loop below.
  odd->SetBox(CBoundBox(std::nanf(""), 0, 1, 1));
  ASSERT_EQ(p.AddElement(odd, 0), 1);
  CBoundBox fresh;
  for (int i = 0; i < p.GetShapeCount(); ++i) fresh.Union(p.GetShapeAt(i)->GetBox());
  const CBoundBox& box = p.GetBox();
  // Two NaN values never compare equal, so only their being NaN is compared.
  EXPECT_EQ(std::isnan(box.xmin), std::isnan(fresh.xmin));
  EXPECT_EQ(box.ymax, fresh.ymax);
}

// The piece passes each instance and the colour code to the painter in list order. It has no
// pattern to pass along, so the painter has to cope with a null one.
TEST(LayerPiece, DrawsEveryInstanceWithoutPatternData) {
  Instances in;
  CLayerPiece p;
  p.AddElement(in.Add(1));
  p.AddElement(in.Add(2));
  CRecordingPainter painter;
  p.Draw(painter, -4);
  ASSERT_EQ(painter.elementCalls.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(painter.elementCalls[i].shape, in.items[i].get());
    EXPECT_EQ(painter.elementCalls[i].colourCode, -4);
    EXPECT_EQ(painter.elementCalls[i].pattern, nullptr);
  }
}

TEST(LayerPiece, BoxLeavesOutSymbolsAndEmptyShapes) {
  // Every instance carries a big stored box; only the kind keeps it out.
  Instances in;
  CLayerPiece p;
  CPieceElement* line = in.Add(1);
  MakeLine(*line, 0, 0, 1, 1);
  line->UpdateBounds();
  p.AddElement(line);
  CPieceElement* symbol = in.Add(2);
  MakeSymbol(*symbol, 0, 0);
  CPieceElement* empty = in.Add(3);
  empty->MakeEmpty();
  CPieceElement* none = in.Add(4);  // no primitive at all
  // If one of these were counted, the box would reach from -50 to 50 instead of staying at 0, 0,
  // 1, 1.
  for (CPieceElement* e : {symbol, empty, none}) {
    e->SetBox(CBoundBox(-50, -50, 50, 50));
    p.AddElement(e);
  }
  ExpectBox(p.GetBox(), 0, 0, 1, 1);

  CPieceElement* stale = in.Add(5);  // its box is the stored one, not recomputed
  MakeLine(*stale, 0, 0, 9, 9);
  stale->SetBox(CBoundBox(0, 0, 3, 2));
  p.AddElement(stale);
  ExpectBox(p.GetBox(), 0, 0, 3, 2);
}

TEST(LayerPiece, PieceInfoOfTheFirstPieceInformation) {
  Instances in;
  CLayerPiece p;
  uint8_t info[CLayerPiece::kPieceInfoSize];
  // The block is filled with a non-zero byte first, so the zeros found afterwards must have been
  // written by GetPieceInfo, over the whole block.
  std::memset(info, 0xAB, sizeof info);
  p.GetPieceInfo(info);
  EXPECT_EQ(std::count(info, info + sizeof info, 0), static_cast<long>(sizeof info));

  CPieceElement* line = in.Add(1);
  MakeLine(*line, 0, 0, 1, 1);
  CPieceElement* first = in.Add(2);
  MakePieceInfo(*first, "FRONT", 0, 0);
  CPieceElement* second = in.Add(3);
  MakePieceInfo(*second, "BACK", 0, 0);
  // The list order decides: the plain line is passed over, and "FRONT" wins because it stands
  // before "BACK".
  for (CPieceElement* e : {line, first, second}) p.AddElement(e);
  p.GetPieceInfo(info);
  EXPECT_EQ(std::memcmp(info, first->GetGeomDataPtr(), sizeof info), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kPieceName), "FRONT");
}

TEST(LayerPiece, ToShapeGroupCopiesShapesAndNumbersByPosition) {
  Instances in;
  CPieceElement* l11 = in.Add(11);
  MakeLine(*l11, 0, 0, 10, 0);
  CPieceElement* l12 = in.Add(12);
  MakeLine(*l12, 10, 0, 10, 5);
  CPieceElement* mark = in.Add(13);
  // One number that is on the layer and one that is not, so the test shows which of the mark's two
  // ids is translated.
  MakeMark37(*mark, 5, 1, PackElementId(12, 4, 0), PackElementId(99, 4, 0));
  CPieceElement* fill = in.Add(14);
  MakeFill(*fill, 5, 2, {PackElementId(11, 4, 0), PackElementId(12, 4, 0), PackElementId(77, 4, 0)});
  CPieceElement* info = in.Add(15);
  MakePieceInfo(*info, "FRONT", 2, 2);

  CLayerPiece p;
  for (CPieceElement* e : {l11, l12, mark, fill, info}) {
    // The group's box is checked below and the piece's box goes by stored boxes, so each instance
    // has to be brought up to date before it is added.
    e->UpdateBounds();
    p.AddElement(e);
  }
  // Positions count from 1 and keep the sign: 11 is the first shape and 12 the second, so {11,
  // -12} becomes {1, -2}. Element 15 is the fifth, which makes {-15, 12} into {-5, 2}.
  p.SetIdList(1, List({11, -12}));
  p.SetIdList(2, List({-15, 12}));

  CShapeGroup group;
  // Set to something other than 0, so the 0 below shows that the conversion resets it.
  group.m_id = 8;
  EXPECT_EQ(p.ToShapeGroup(group), 0);
  EXPECT_EQ(group.m_id, 0);
  ASSERT_EQ(group.GetShapeCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CShape* s = group.GetShape(i);
    EXPECT_NE(s, p.GetShapeAt(i)) << "a copy, owned by the group";
    EXPECT_EQ(s->GetType(), p.GetShapeAt(i)->GetType());
    EXPECT_EQ(s->m_id, p.GetShapeAt(i)->m_id);
  }
  EXPECT_EQ(PointsOf(*group.GetShape(1)), (std::vector<float>{10, 0, 10, 5}));

  const auto* m = static_cast<const uint8_t*>(group.GetShape(2)->GetGeomDataPtr());
  EXPECT_EQ(RecI32(m, Mark37Rec::kId1), 2) << "element 12 is the second shape";
  EXPECT_EQ(RecI32(m, Mark37Rec::kId2), PackElementId(99, 4, 0)) << "the second id keeps its packed value";
  const auto* f = static_cast<const uint8_t*>(group.GetShape(3)->GetGeomDataPtr());
  EXPECT_EQ(RecI32(f, FillRec::kIds), 1);
  EXPECT_EQ(RecI32(f, FillRec::kIds + 4), 2);
  EXPECT_EQ(RecI32(f, FillRec::kIds + 8), 0) << "element 77 is not on the layer";
  // The numbers must be rewritten in the copies only. Changing the instance's own data would leave
  // the pattern with positions where it expects packed ids.
  const auto* src = static_cast<const uint8_t*>(mark->GetGeomDataPtr());
  EXPECT_EQ(RecI32(src, Mark37Rec::kId1), PackElementId(12, 4, 0)) << "the instance is left alone";

  EXPECT_EQ(group.m_secondName, "FRONT");
  EXPECT_EQ(group.m_autoUpdate, 1);
  ExpectBox(group.m_box, 0, 0, 10, 5);
  CIntArray ids;
  group.GetIdList(1, ids);
  EXPECT_EQ(Values(ids), (std::vector<int32_t>{1, -2}));
  group.GetIdList(2, ids);
  EXPECT_EQ(Values(ids), (std::vector<int32_t>{-5, 2}));
}

TEST(LayerPiece, ToShapeGroupKeepsOutlinesThatNameMissingElements) {
  Instances in;
  CPieceElement* l11 = in.Add(11);
  MakeLine(*l11, 0, 0, 4, 3);
  l11->UpdateBounds();
  CLayerPiece p;
  p.AddElement(l11);
  // Element 99 is not among the instances. One missing number drops the whole outline, so the
  // group does not get a shortened {1}.
  p.SetIdList(1, List({11, 99}));

  CShapeGroup group;
  p.ToShapeGroup(group);
  EXPECT_EQ(group.GetShapeCount(), 1);
  ExpectBox(group.m_box, 0, 0, 4, 3);
  CIntArray ids;
  EXPECT_EQ(group.GetIdList(1, ids), 0);
  EXPECT_EQ(group.GetIdList(2, ids), 0);

  // A group refilled keeps the outlines it had when the new ones do not match.
  group.SetIdList(1, List({3}));
  p.ToShapeGroup(group);
  EXPECT_EQ(group.GetShapeCount(), 1) << "the old shapes were deleted";
  group.GetIdList(1, ids);
  EXPECT_EQ(Values(ids), (std::vector<int32_t>{3}));
}

namespace {

// Every instance HitTest accepts at p is among those GetShapesNear gives, which come
// in drawing order.
void ExpectNearHolds(const CLayerPiece& p, const std::vector<FPoint>& probes) {
  for (const FPoint& at : probes) {
    SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
    std::vector<const CPieceElement*> near;
    p.GetShapesNear(at, near);
    std::vector<const CPieceElement*> hit, nearHit;
    // Testing every instance gives the reference answer. GetShapesNear may name extra instances,
    // which the second loop filters out, but a missed, doubled or misordered one makes the two
    // lists differ.
    for (int i = 0; i < p.GetShapeCount(); ++i)
      if (p.GetShapeAt(i)->HitTest(at, 0)) hit.push_back(p.GetShapeAt(i));
    for (const CPieceElement* e : near)
      if (e->HitTest(at, 0)) nearHit.push_back(e);
    EXPECT_EQ(nearHit, hit);
  }
}

}  // namespace

// The hit index answers as testing every instance would, after instances are added,
// changed, taken out, put back and destroyed; shapes of every size, on cell borders
// and without a hit box.
TEST(LayerPiece, ShapesNearFollowEveryChange) {
  Instances in;
  CLayerPiece p;
  // The lengths run from a fraction of a unit to a diagonal across 200000, so both many instances
  // in one cell and one instance over very many cells are covered.
  const float lines[][4] = {{0, 0, 2, 0},     {2, 0, 2, 2},          {0.25f, -1, 0.25f, 1}, {-50, 3, 5000, 3},
                            {1, 1, 1.1f, 1.1f}, {-1e5f, -1e5f, 1e5f, 1e5f}, {4, 4, 4.05f, 4.05f}};
  for (int i = 0; i < 7; ++i) {
    CPieceElement* e = in.Add(i + 1);
    MakeLine(*e, lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
    ASSERT_EQ(p.AddElement(e), 1);
  }
  CPieceElement* arc = in.Add(8);
  MakeArc(*arc, 1, 1, 1);
  CPieceElement* info = in.Add(9);
  MakePieceInfo(*info, "P", 1, 0);
  CPieceElement* mark = in.Add(11);
  MakeMark37(*mark, 1, 0, 1, 0);  // hit nowhere: never among the shapes near
  // Put in at the front, so the drawing order differs from the order of adding and the index can't
  // rely on the latter.
  ASSERT_EQ(p.AddElement(arc, 0), 1);
  ASSERT_EQ(p.AddElement(info), 1);
  ASSERT_EQ(p.AddElement(mark), 1);
  std::vector<FPoint> probes = {{1, 0}, {2, 1}, {0.25f, 0}, {0.25f, 0.5f}, {100, 3}, {3, 3}, {1.05f, 1.05f},
                                {50, 50}, {4, 4}, {1, 2}, {0, 1}, {2, 0}, {7, 7}, {1, 0.001f}};
  ExpectNearHolds(p, probes);
  std::vector<const CPieceElement*> atMark;
  p.GetShapesNear({1, 0}, atMark);
  EXPECT_EQ(std::count(atMark.begin(), atMark.end(), mark), 0);
  EXPECT_EQ(std::count(atMark.begin(), atMark.end(), info), 1);
  // Found before the first question and after it alike.
  CPieceElement* late = in.Add(10);
  MakeLine(*late, 7, 6, 7, 8);
  // The index has answered questions by now, so this insertion at index 1 has to enter a structure
  // already in use and shift the order of those behind it.
  ASSERT_EQ(p.AddElement(late, 1), 1);
  ExpectNearHolds(p, probes);
  // A changed instance is found where it is now, not where it was.
  MakeLine(*in.items[0], 10, 10, 12, 10);
  // This line leaves the probe at 7, 7 and now lies under the one at 1, 0. No UpdateBounds
  // follows, so the change of geometry by itself has to reach the index.
  MakeLine(*late, 0, 0, 2, 0);
  probes.push_back({11, 10});
  ExpectNearHolds(p, probes);
  // Taken out, put back elsewhere in the order, destroyed.
  ASSERT_EQ(p.RemoveElement(in.items[1].get()), 1);
  ExpectNearHolds(p, probes);
  ASSERT_EQ(p.AddElement(in.items[1].get(), 0), 1);
  ExpectNearHolds(p, probes);
  ASSERT_EQ(p.RemoveElement(in.items[2].get()), 1);
  // The new line runs through 1, 3, the point asked about next. An instance that is out of the
  // piece must not find its way back into the index by being changed.
  MakeLine(*in.items[2], 1, 0, 1, 5);  // changed while out: not found
  std::vector<const CPieceElement*> near;
  p.GetShapesNear({1, 3}, near);
  EXPECT_EQ(std::count(near.begin(), near.end(), in.items[2].get()), 0);
  ExpectNearHolds(p, probes);
}

// The index outlives neither party: instances changed after their layer piece is
// gone, or destroyed before it, leave nothing behind.
TEST(LayerPiece, ShapesNearWithInstancesAndPiecesGoingFirst) {
  Instances in;
  auto p = std::make_unique<CLayerPiece>();
  CPieceElement* a = in.Add(1);
  MakeLine(*a, 0, 0, 2, 0);
  CPieceElement* b = in.Add(2);
  MakeLine(*b, 1, -1, 1, 1);
  ASSERT_EQ(p->AddElement(a), 1);
  ASSERT_EQ(p->AddElement(b), 1);
  std::vector<const CPieceElement*> near;
  p->GetShapesNear({1, 0}, near);
  EXPECT_EQ(near, (std::vector<const CPieceElement*>{a, b}));
  // The instance is taken out while it still exists. Destroying it first would leave the piece
  // with a pointer to nothing.
  ASSERT_EQ(p->RemoveElement(b), 1);
  in.items.pop_back();  // b destroyed once out of the piece
  // The list still holds a and b from the first question, so the single entry expected shows that
  // GetShapesNear replaces its contents.
  p->GetShapesNear({1, 0}, near);
  EXPECT_EQ(near, (std::vector<const CPieceElement*>{a}));
  // The instance was indexed by this piece and lives on. Changing it afterwards must not reach for
  // the destroyed piece.
  p.reset();
  MakeLine(*a, 5, 5, 6, 6);  // no piece to tell
  a->UpdateBounds();
}
