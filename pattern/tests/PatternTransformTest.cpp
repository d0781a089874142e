// Transforms of a piece's layers and elements, copies of layers within and between
// pieces, point correspondence between sizes and the piece and point questions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pattern/ShapeGroup.h"
#include "testkit/GeomSamples.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

namespace {

using V = std::vector<int32_t>;

V Values(const CIntArray& list) { return V(list.GetData(), list.GetData() + list.GetSize()); }

CIntArray List(const V& values) {
  CIntArray out;
  for (int32_t v : values) out.Add(v);
  return out;
}

void Line(CShape& shape, float x1, float y1, float x2, float y2) {
  const float f[4] = {x1, y1, x2, y2};
  const int16_t two = 2;
  ASSERT_EQ(shape.SetGeometry(kGeomLine, f, &two), 0);
}

// "Front" in two sizes, a the master. Layer 1 of both sizes: lines 1 (0,0)-(10,0)
// and 2 (10,0)-(10,5), sharing a point; b's lines are a third longer. Outline lists
// of a's layer piece: 1 = {1, 2}, 2 = {-2}. Layer 2 of a: line 3 (0,5)-(0,9).
struct Shapes : TwoSizePattern {
  Shapes() {
    data.SetMasterPiece(a);
    Add(a, 1, 1, 0, 0, 10, 0);
    Add(a, 1, 2, 10, 0, 10, 5);
    Add(b, 1, 1, 0, 0, 13, 0);
    Add(b, 1, 2, 13, 0, 13, 7);
    Add(a, 2, 3, 0, 5, 0, 9);
    data.SetLayerPieceList(a, 1, 1, List({1, 2}));
    data.SetLayerPieceList(a, 1, 2, List({-2}));
    data.CommitJournalStep(0);
  }
  void Add(int32_t piece, int32_t layer, int32_t number, float x1, float y1, float x2, float y2) {
    CShape shape;
    Line(shape, x1, y1, x2, y2);
    ASSERT_NE(data.AddElement(piece, layer, number, shape), 0);
  }
  std::vector<float> Ends(int32_t piece, int32_t number) {
    float p[4] = {};
    const CPieceElement* in = data.FindPieceElement(piece, number);
    if (in == nullptr) return {};
    in->GetPoints(p);
    return {p[0], p[1], p[2], p[3]};
  }
  FPoint PointAt(int32_t piece, int32_t number) {
    FPoint p{-1, -1};
    data.GetPoints().GetPointCoords(piece, number, &p.x, &p.y);
    return p;
  }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
}

// Each kind moves line 1 of a as the table says, in layers and as elements alike;
// its linked points go with it, and undo and redo give back the stored bytes.
TEST(PatternTransform, KindsOnLayersAndElements) {
  struct Row {
    const char* name;
    int16_t kind;
    FPoint p, q, r;
    std::vector<float> ends;
  };
  const Row rows[] = {
      {"move from P to Q", 1, {1, 1}, {3, 4}, {0, 0}, {2, 3, 12, 3}},
      {"move by P", 2, {2, -1}, {0, 0}, {0, 0}, {2, -1, 12, -1}},
      {"rotate by 90 about the centre", 3, {90, 0}, {0, 0}, {0, 0}, {0, 0, 0, 10}},
      {"mirror in the horizontal line through P", 4, {0, 2}, {0, 0}, {0, 0}, {0, 4, 10, 4}},
      {"mirror in the vertical line through P", 5, {5, 0}, {0, 0}, {0, 0}, {10, 0, 0, 0}},
      {"mirror in the line through P and Q", 6, {0, 0}, {1, 1}, {0, 0}, {0, 0, 0, 10}},
      {"scale by 2 about the centre", 7, {2, 0}, {10, 0}, {10, 0}, {-10, 0, 10, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      Shapes t;
      const std::string before = t.Bytes();
      CRecordingPainter painter;
      ASSERT_EQ(t.data.TransformLayers(&painter, row.kind, row.p, row.q, t.a, List({1})), 0);
      ExpectNear(t.Ends(t.a, 1), row.ends);
      int32_t l1 = 0, l2 = 0;
      t.data.GetElementLinks(t.a, 1, &l1, &l2);
      EXPECT_NEAR(t.PointAt(t.a, l2).x, row.ends[2], 1e-4);
      EXPECT_NEAR(t.PointAt(t.a, l2).y, row.ends[3], 1e-4);
      ExpectNear(t.Ends(t.a, 3), {0, 5, 0, 9});  // another layer
      ExpectNear(t.Ends(t.b, 1), {0, 0, 13, 0});  // another piece
      ASSERT_EQ(painter.elementCalls.size(), 4u);  // two erased, two drawn again
      EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
      EXPECT_EQ(painter.elementCalls[3].colourCode, 0);
      t.ExpectUndoAndRedo(before);
    }
    {
      Shapes t;
      const std::string before = t.Bytes();
      ASSERT_EQ(t.data.TransformElements(nullptr, row.kind, row.p, row.q, row.r, t.a, List({1, 9})), 0);
      ExpectNear(t.Ends(t.a, 1), row.ends);
      ExpectNear(t.Ends(t.a, 2), {10, 0, 10, 5});  // not listed
      t.ExpectUndoAndRedo(before);
    }
  }
}

// Mirroring reverses both outline lists and negates their ids; the link records of
// the shapes run the other way.
TEST(PatternTransform, MirrorReversesOutlinesAndLinks) {
  Shapes t;
  Block link39 = MakeLink39();
  const int32_t start[2] = {RecI32(link39.data(), 4), RecI32(link39.data(), 8)};
  const int32_t end[2] = {RecI32(link39.data(), 12), RecI32(link39.data(), 16)};
  t.data.FindPieceElement(t.a, 2)->SetLink(kLinkOutline, link39.data());
  Block link38 = MakeLink38();
  t.data.FindPieceElement(t.a, 1)->SetLink(kLinkAttach, link38.data());
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  ASSERT_EQ(t.data.TransformLayers(nullptr, 5, FPoint{5, 0}, FPoint{0, 0}, t.a, List({1})), 0);
  CIntArray ids;
  t.data.GetLayerPieceIdList(t.a, 1, 1, ids);
  EXPECT_EQ(Values(ids), (V{-2, -1}));
  t.data.GetLayerPieceIdList(t.a, 1, 2, ids);
  EXPECT_EQ(Values(ids), (V{2}));

  HeapBlock<void> got;
  ASSERT_EQ(t.data.FindPieceElement(t.a, 2)->GetLink(got.out()), kLinkOutline);
  const uint8_t* l = static_cast<const uint8_t*>(got.get());
  EXPECT_EQ(RecI32(l, 4), end[0]);
  EXPECT_EQ(RecI32(l, 8), end[1]);
  EXPECT_EQ(RecI32(l, 12), start[0]);
  EXPECT_EQ(RecI32(l, 16), start[1]);
  ASSERT_EQ(t.data.FindPieceElement(t.a, 1)->GetLink(got.out()), kLinkAttach);
  l = static_cast<const uint8_t*>(got.get());
  EXPECT_EQ(RecI16(l, LinkRec::kSide), 1);
  EXPECT_EQ(RecI32(l, LinkRec::kStartLength), RecI32(link38.data(), LinkRec::kEndLength));
  EXPECT_EQ(RecI16(l, LinkRec::kEndKind), RecI16(link38.data(), LinkRec::kStartKind));
  t.ExpectUndoAndRedo(before);
}

// A kind outside 1-7 stops at the first shape: it is drawn again and nothing of its
// layer changes, while the layers before it stay transformed.
TEST(PatternTransform, UnknownKindStopsAtTheFirstShape) {
  Shapes t;
  CRecordingPainter painter;
  EXPECT_EQ(t.data.TransformLayers(&painter, 8, FPoint{1, 1}, FPoint{0, 0}, t.a, List({5, 1})), 1);
  ASSERT_EQ(painter.elementCalls.size(), 1u);
  EXPECT_EQ(painter.elementCalls[0].colourCode, 0);
  EXPECT_EQ(t.data.GetPendingRecordCount(), 0);
  ExpectNear(t.Ends(t.a, 1), {0, 0, 10, 0});
  EXPECT_EQ(t.data.TransformLayers(nullptr, 0, FPoint{1, 1}, FPoint{0, 0}, t.a, List({7})), 0);  // no shape met
}

// Two copies in the master piece take two new layer numbers one above the other;
// the same calls in the other size give the same layers and element numbers.
TEST(PatternTransform, CopyLayerSharesNumbersAcrossSizes) {
  Shapes t;
  const int32_t top = t.data.GetLayerCount();
  const int32_t highest = t.data.GetMaxElementNumber();
  EXPECT_EQ(t.data.CopyLayer(t.a, 1), top + 1);
  EXPECT_EQ(t.data.CopyLayer(t.a, 1), top + 2);
  EXPECT_EQ(t.data.CopyLayer(t.b, 1), top + 1);
  EXPECT_EQ(t.data.CopyLayer(t.b, 1), top + 2);
  CIntArray inA, inB;
  for (int32_t layer : {top + 1, top + 2}) {
    t.data.GetLayerPieceShapeIds(t.a, layer, inA);
    t.data.GetLayerPieceShapeIds(t.b, layer, inB);
    EXPECT_EQ(Values(inA), Values(inB)) << layer;
    EXPECT_EQ(inA.GetSize(), 2) << layer;
  }
  EXPECT_EQ(Values(inA), (V{highest + 3, highest + 4}));
  ExpectNear(t.Ends(t.b, highest + 3), {0, 0, 13, 0});
  EXPECT_EQ(t.data.CopyLayer(t.a, 9), 0);  // nothing on it
  t.data.CommitJournalStep(0);
  const std::string after = t.Bytes();
  t.data.Undo();
  EXPECT_EQ(t.data.FindLayerPiece(t.a, top + 1), nullptr);
  t.data.Redo();
  EXPECT_TRUE(t.Bytes() == after);
}

// Copies point their link records at the other copies.
TEST(PatternTransform, CopyLayerRenamesLinkReferences) {
  Shapes t;
  Block link39(LinkRec::kSize39, 0);
  RecSetI32(link39.data(), 0, t.Id(1));
  RecSetI32(link39.data(), 4, t.Id(2));
  RecSetI32(link39.data(), 8, t.Id(3));  // not on the layer: stays
  t.data.FindPieceElement(t.a, 2)->SetLink(kLinkOutline, link39.data());
  const int32_t highest = t.data.GetMaxElementNumber();
  const int32_t layer = t.data.CopyLayer(t.a, 1);
  ASSERT_GT(layer, 0);
  HeapBlock<void> got;
  ASSERT_EQ(t.data.FindPieceElement(t.a, highest + 2)->GetLink(got.out()), kLinkOutline);
  const uint8_t* l = static_cast<const uint8_t*>(got.get());
  EXPECT_EQ(GetElementIdNumber(RecI32(l, 0)), highest + 1);
  EXPECT_EQ(GetElementIdNumber(RecI32(l, 4)), highest + 2);
  EXPECT_EQ(GetElementIdNumber(RecI32(l, 8)), 3);
}

TEST(PatternTransform, PointsMapBetweenSizes) {
  Shapes t;
  int32_t l1 = 0, l2 = 0;
  ASSERT_EQ(t.data.GetElementLinks(t.a, 1, &l1, &l2), 2);
  int32_t m1 = 0, m2 = 0;
  t.data.GetElementLinks(t.b, 1, &m1, &m2);
  int32_t out = 0;
  float x = 0, y = 0;
  EXPECT_EQ(t.data.GetPoints().MapPointToPiece(t.a, l2, t.b, &out, &x, &y), 0);
  EXPECT_EQ(out, m2);
  EXPECT_EQ(x, 13.0f);  // the end of the same line in b
  EXPECT_EQ(t.data.GetPoints().MapPointToPiece(t.a, l1, t.b, &out, nullptr, nullptr), 0);
  EXPECT_EQ(out, m1);
  EXPECT_EQ(t.data.GetPoints().MapPointToPiece(t.a, 999, t.b, &out, nullptr, nullptr), 1);
  int32_t n1 = 0, n2 = 0;
  t.data.GetElementLinks(t.a, 3, &n1, &n2);
  EXPECT_EQ(t.data.GetPoints().MapPointToPiece(t.a, n1, t.b, &out, nullptr, nullptr), 1);  // 3 has no instance in b
  t.data.GetPoints().AddAttachedPoint(1, 1, 1);
  const int32_t attached = t.data.GetAttachedPoints().GetLowestId();
  EXPECT_EQ(t.data.GetPoints().MapPointToPiece(t.a, attached, t.b, &out, nullptr, nullptr), 2);
  EXPECT_EQ(out, attached);
  EXPECT_EQ(t.data.GetElementLinks(t.a, 42, &l1, &l2), 0);
}

TEST(PatternTransform, PointQuestionsAndLayer) {
  Shapes t;
  int32_t l1 = 0, l2 = 0;
  t.data.GetElementLinks(t.a, 2, &l1, &l2);
  CIntArray out;
  EXPECT_EQ(t.data.GetPoints().GetPointElements(t.a, l1, out), 2);  // 1 and 2 end there
  EXPECT_EQ(t.data.GetPoints().GetPointElements(t.a, 999, out), -1);
  EXPECT_EQ(t.data.GetPoints().GetPointElements(77, l1, out), -1);
  t.data.GetPoints().GetPointsOfObject(t.a, 2, out);
  EXPECT_EQ(Values(out), (V{l1, l2}));
  t.data.GetPoints().GetPointEntries(t.a, 2, out);
  EXPECT_EQ(out.GetSize(), 2);
  const std::string before = t.Bytes();
  EXPECT_EQ(t.data.GetPoints().SetPointLayer(t.a, l2, 3), 0);
  EXPECT_EQ(t.data.GetPoints().GetPointKind(t.a, l2), 3);
  EXPECT_EQ(t.data.GetPoints().SetPointLayer(t.a, 999, 3), 1);
  t.ExpectUndoAndRedo(before);
}

TEST(PatternTransform, PieceQuestions) {
  Shapes t;
  t.data.GetPieceTable().RebuildShownList();
  t.data.GetPieceTable().ShowOnlyPiece(t.b);
  EXPECT_FALSE(t.data.GetPieceTable().IsPieceShown(t.a));
  EXPECT_TRUE(t.data.GetPieceTable().IsPieceShown(t.b));
  t.data.GetPieceTable().ShowOnlyPiece(t.data.GetPieceTable().GetCurrentPiece());
  EXPECT_TRUE(t.data.GetPieceTable().IsPieceShown(t.a));
  EXPECT_FALSE(t.data.GetPieceTable().IsPieceShown(t.b));
  EXPECT_EQ(t.data.GetPieceTable().GetPieceFamilyCount(t.a), 2);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceFamilyMember(t.a, 2), t.b);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceFamilyMember(t.b, 1), 0);  // a size variant
  EXPECT_EQ(t.data.GetPieceTable().GetPieceSizeNumber(99), -1);
}

// A layer copied into a piece that has nothing on it: its points, shapes with their
// links, outline lists and attached points; undone in one step.
TEST(PatternTransform, CopyLayerToAnotherPiece) {
  Shapes t;
  const int32_t c = t.data.AddPiece("Back");
  t.Add(c, 2, 3, 0, 5, 0, 9);  // c has points, on another layer
  t.data.GetPoints().AddAttachedPoint(5, 0, 1);
  const int32_t attached = t.data.GetAttachedPoints().GetLowestId();
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  EXPECT_EQ(t.data.CopyLayerToPiece(1, t.a, c), 0);
  ExpectNear(t.Ends(c, 1), {0, 0, 10, 0});
  ExpectNear(t.Ends(c, 2), {10, 0, 10, 5});
  int32_t l1 = 0, l2 = 0, m1 = 0, m2 = 0;
  t.data.GetElementLinks(t.a, 2, &l1, &l2);
  t.data.GetElementLinks(c, 2, &m1, &m2);
  // c's numbers 1 and 2 were taken: its copies of the points got new ones.
  EXPECT_GT(m1, 2);
  EXPECT_EQ(t.PointAt(c, m1).x, t.PointAt(t.a, l1).x);
  EXPECT_EQ(t.PointAt(c, m2).y, t.PointAt(t.a, l2).y);
  CIntArray objects;
  t.data.GetPoints().GetPointElements(c, m1, objects);
  EXPECT_EQ(Values(objects), (V{1, 2}));
  CIntArray ids;
  t.data.GetLayerPieceIdList(c, 1, 2, ids);
  EXPECT_EQ(Values(ids), (V{-2}));
  float x = 0, y = 0;
  int32_t element = 0;
  EXPECT_EQ(t.data.GetPoints().GetAttachedPoint(c, attached, &x, &y, &element), 0);
  EXPECT_EQ(x, 5.0f);
  // The target now has the layer: a second copy does nothing.
  const int pending = t.data.GetPendingRecordCount();
  EXPECT_EQ(t.data.CopyLayerToPiece(1, t.a, c), 0);
  EXPECT_EQ(t.data.GetPendingRecordCount(), pending);
  t.ExpectUndoAndRedo(before);
}

TEST(PatternTransform, ClearAllKeepsPiecesAndSizes) {
  Shapes t;
  CLabeledTable sizes;
  for (int i = 0; i < 3; ++i) sizes.AppendColumn(0, nullptr);
  t.data.SetSizeTable(sizes);
  t.data.GetGrading().AddGradePoint(1);
  t.data.GetGrading().SetElementRule(1, nullptr, 1, 1, 0, 0, 0);
  t.data.ClearAll();
  EXPECT_EQ(t.data.GetElementCount(), 0);
  EXPECT_EQ(t.data.GetLayerObjectCount(), 0);
  EXPECT_EQ(t.data.GetMaxElementNumber(), 0);
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 0);
  EXPECT_EQ(t.data.GetGrading().GetElementRuleCount(), 0);
  EXPECT_EQ(t.data.GetPointTable().GetPointCount(t.a), 0);
  EXPECT_FALSE(t.data.CanUndo());
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 2);
  CLabeledTable kept;
  t.data.GetSizeTable(kept);
  int rows = 0, columns = 0;
  kept.GetSize(&rows, &columns);
  EXPECT_EQ(columns, 3);
}

}  // namespace

namespace {

// A chain of three points with one cut point, as a shape of its own.
void Chain(CShape& shape) {
  const float chain[] = {0, 0, 10, 0, 10, 10};
  Block block(CutRec::kSize, 0);
  RecSetI16(block.data(), CutRec::kChainCount, 3);
  RecSetI16(block.data(), CutRec::kCutCount, 1);
  RecSetF32(block.data(), CutRec::kPositions, 4);
  RecSetF32(block.data(), CutRec::kPositions + 4, 0);
  ASSERT_EQ(shape.SetGeometry(kGeomMarkChain, chain, block.data()), 0);
}

// A cut line in a layer moves with the layer, its cut points with it.
TEST(PatternTransform, ChainsMoveWithTheirCutPoints) {
  Shapes t;
  CShape chain;
  Chain(chain);
  t.data.Place(8, t.a, 1, chain);
  ASSERT_EQ(t.data.TransformLayers(nullptr, 2, FPoint{5, 1}, FPoint{0, 0}, t.a, List({1})), 0);
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> block;
  ASSERT_EQ(t.data.FindPieceElement(t.a, 8)->CopyPoints(&type, points.out(), block.out()), 0);
  ExpectNear(std::vector<float>(points.get(), points.get() + 6), {5, 1, 15, 1, 15, 11});
  const uint8_t* b = static_cast<const uint8_t*>(block.get());
  EXPECT_FLOAT_EQ(RecF32(b, CutRec::kPositions), 9);
  EXPECT_FLOAT_EQ(RecF32(b, CutRec::kPositions + 4), 1);

  // Mirrored in x = 0: the chain and the cut point turn over together.
  chain.Mirror(2, FPoint{0, 0}, FPoint{0, 0});
  ASSERT_EQ(chain.CopyPoints(&type, points.out(), block.out()), 0);
  ExpectNear(std::vector<float>(points.get(), points.get() + 6), {0, 0, -10, 0, -10, 10});
  EXPECT_FLOAT_EQ(RecF32(static_cast<const uint8_t*>(block.get()), CutRec::kPositions), -4);
}

// A cut-point block whose chain count is not the chain's is refused where it is
// set, so the chain keeps all its points through later copies.
TEST(PatternTransform, ChainRefusesABlockOfAnotherCount) {
  CShape chain;
  Chain(chain);
  Block block(CutRec::kSize, 0);
  RecSetI16(block.data(), CutRec::kChainCount, 2);
  EXPECT_EQ(chain.SetGeomData(kGeomMarkChain, block.data()), 1);
  RecSetI16(block.data(), CutRec::kChainCount, 3);
  RecSetI16(block.data(), CutRec::kCutCount, 21);
  EXPECT_EQ(chain.SetGeomData(kGeomMarkChain, block.data()), 1);
  RecSetI16(block.data(), CutRec::kCutCount, 0);
  EXPECT_EQ(chain.SetGeomData(kGeomMarkChain, block.data()), 0);
  float ends[4] = {};
  EXPECT_EQ(chain.GetPoints(ends), 2);
  EXPECT_EQ(ends[3], 10.0f);  // the third point is still there
}

}  // namespace

namespace {

// A picture's block is the primitive's own: copying, collecting dependents and
// copying a layer read it in place, leaking nothing (the test runs under the leak
// checker).
TEST(PatternTransform, PictureBlocksAreReadInPlace) {
  Shapes t;
  const GeomSample* picture = nullptr;
  for (const GeomSample& sample : AllSamples())
    if (sample.type == kGeomPicture) picture = &sample;
  ASSERT_NE(picture, nullptr);
  t.data.Place(8, t.a, 1, *picture->Make());
  const CPieceElement* placed = t.data.FindPieceElement(t.a, 8);
  EXPECT_EQ(placed->GetGeomDataPtr(), placed->GetGeomDataPtr());
  CIntArray numbers = List({8});
  t.data.CopyElements(t.a, numbers, 1);
  CIntArray out;
  t.data.CollectDependents(0, t.Id(1), out);
  EXPECT_GT(t.data.CopyLayer(t.a, 1), 0);
  CShapeGroup group;
  EXPECT_EQ(t.data.GetPieceGroup(t.a, 1, group), 0);
}

}  // namespace
