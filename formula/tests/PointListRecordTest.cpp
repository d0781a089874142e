// The point-list and point-index records: the texts a new record gives the vertices
// of an edited shape, their encoding between anchors, and the vertices rebuilt in
// another size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/SegmentFrame.h"
#include "formula/CommandScript.h"
#include "formula/ElementGeometry.h"
#include "formula/PointListRecord.h"
#include "formula/tests/KeywordFixture.h"

namespace {

// Captures the vertices of an edited polyline as texts and rebuilds them in the same or another
// size. Editing pushes a script holding the shape onto the context, Capture turns its vertices
// into texts, Rebuild encodes free vertices relative to their anchors, and Evaluate yields the
// points for the size chosen with UseSize. A script therefore has to be pushed before Capture, and
// tests that edit a second shape pop the first one. The last tests cover storing, copying and the
// record of a single vertex index.
class PointListRecordTest : public KeywordFixture {
 protected:
  PointListRecordTest() {
    context.SetFormula(&formula);
    // Numbered points 1 and 2 at the ends of E5, in both sizes.
    for (int32_t piece : {a, b}) {
      // Point 1 is at the origin in both sizes, while point 2 moves from x 10 in a to x 12 in b.
      // That shift shows whether a vertex follows its pattern point.
      data.Point(piece, 1, 0, 0, 1, 5);
      data.Point(piece, 2, piece == a ? 10.0f : 12.0f, 0, 1, 5);
      const int32_t links[2] = {1, 2};
      data.SetElementPointLinks(piece, 5, 2, links);
    }
    // E20 a polyline, E21 a line across its middle vertex.
    const float polyA[6] = {0, 20, 5, 20, 10, 25};
    // The middle vertex moves from (5,20) in a to (6,20) in b, so a vertex tied to E20 can be told
    // from one that kept its coordinates.
    const float polyB[6] = {0, 20, 6, 20, 12, 26};
    Put(a, 20, kGeomPolyline, polyA, 3);
    Put(b, 20, kGeomPolyline, polyB, 3);
    Line(a, 21, 5, 15, 5, 25);
  }

  // The command being recorded edits a shape of these vertices.
  CCommandScript& Editing(const std::vector<FPoint>& vertices) {
    auto script = std::make_unique<CCommandScript>();
    // Step 2 is made current below, so three steps must exist. The records are later expected to
    // report 2 as their argument index.
    script->GetCommand().steps.resize(3);
    script->m_currentStep = 2;
    script->SetShape(kGeomPolyline, static_cast<int16_t>(vertices.size()), vertices.data());
    // Taken before the move, which leaves the unique_ptr empty. The reference stays good only as
    // long as the context keeps the script.
    CCommandScript& s = *script;
    context.PushScript(std::move(script));
    return s;
  }
  CGeoRef Tagged(float x, float y, const char* tag) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, GetPatternHandle(&data), 0, tag);
  }
  // Components count from 1, so i is 1 for the first vertex, whereas GetText and GetPoint of the
  // record count from 0.
  static FPoint PointAt(CGeoRef r, int i) {
    FPoint p{};
    PointOfRef(g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &p);
    return p;
  }
  // Keeps an absent text distinct from an empty one in the comparisons.
  static std::string Text(const CRecordText& t) { return t ? *t : std::string("<absent>"); }
};

// The default tolerance lies well above the rounding of coordinates printed with four decimals, at
// most 0.00005. A caller that needs exact values passes 0.
void ExpectNear(const FPoint& got, const FPoint& want, float tolerance = 2e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(PointListRecordTest, NewRecordEncodesFreeVerticesBetweenItsEndsAndFollowsThem) {
  Editing({{10, 0}, {10, 5}, {10, 10}});
  CPointListRecord r;
  CGeoRef flagged;
  flagged.SetFlags(0x20);
  // Vertex number -1 captures the whole shape. The flags of the reference passed in are kept and
  // come out again on the evaluated result.
  ASSERT_EQ(r.Capture(&context, -1, 1, flagged), 0);
  EXPECT_EQ(r.GetArgumentIndex(), 2);
  EXPECT_EQ(r.GetResultFlags(), 0x20);
  ASSERT_EQ(r.GetCount(), 3);
  EXPECT_EQ(Text(r.GetText(0)), "FST(10.0000,0.0000)");
  EXPECT_EQ(Text(r.GetText(1)), "FIX(10.0000,5.0000)");
  EXPECT_EQ(Text(r.GetText(2)), "LST(10.0000,10.0000)");

  CGeoRef out{};
  ASSERT_EQ(r.Rebuild(&context, &out), 0);
  // The free middle vertex lies halfway along the segment from (10,0) to (10,10) and not beside
  // it, hence 0.5 and 0. Until Rebuild it was held as plain coordinates.
  EXPECT_EQ(Text(r.GetText(1)), "CRV(0.50000000,0.00000000)");
  ExpectNear(PointAt(out, 2), {10, 5});
  // In size b the first vertex's pattern point (point 2) lies at (12, 0); the last
  // vertex has no pattern point and stays. The middle keeps its fraction.
  UseSize(b);
  out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 3);
  EXPECT_EQ(out.GetFlags(), 0x20);
  ExpectNear(PointAt(out, 1), {12, 0});
  // Half of the way from (12,0) to (10,10): x is 12 - 0.5 * 2 = 11 and y is 0.5 * 10 = 5.
  ExpectNear(PointAt(out, 2), {11, 5});
  ExpectNear(PointAt(out, 3), {10, 10});
}

TEST_F(PointListRecordTest, VertexWhereElementsMeetOnTheShapesElementIsKeptAsItsVertex) {
  // The same vertices as E20 has in size a; E21 crosses it at the middle one, (5,20).
  Editing({{0, 20}, {5, 20}, {10, 25}});
  CPointListRecord r;
  r.Capture(&context, -1, 1, CGeoRef{});
  ASSERT_EQ(r.GetCount(), 3);
  // The text names the element and holds no coordinates, so Evaluate can find the vertex at (6,20)
  // in size b even though Rebuild was not called.
  EXPECT_EQ(Text(r.GetText(1)), "PNT(20)");
  UseSize(b);
  const CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 3);
  ExpectNear(PointAt(out, 2), {6, 20});
}

TEST_F(PointListRecordTest, ClosedChainHangsItsVerticesOnTheSegmentToTheMiddleOfItsCurve) {
  // First and last vertex coincide, so the segment between them has no length and cannot carry
  // fractions. The middle of the curve serves as the second anchor instead.
  const std::vector<FPoint> ring = {{20, 0}, {25, 5}, {30, 0}, {20, 0}};
  Editing(ring);
  CPointListRecord r;
  r.Capture(&context, -1, 1, CGeoRef{});
  CGeoRef out{};
  ASSERT_EQ(r.Rebuild(&context, &out), 0);
  // The last text is the offset of the curve's middle from the first vertex.
  std::vector<float> xy;
  for (const FPoint& p : ring) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  // The curve takes four points, but the array needs one more pair after them, the trim cell.
  xy.push_back(0);
  xy.push_back(0);
  FPoint middle{};
  PointOfRef(g_geometry.MidPoint(g_geometry.MakeCurve(xy.data(), 4)), &middle);
  char lst[80];
  // Only x has something subtracted because the first vertex is (20,0).
  std::snprintf(lst, sizeof lst, "LST(%.4f,%.4f)", static_cast<double>(middle.x - 20), static_cast<double>(middle.y));
  EXPECT_EQ(Text(r.GetText(3)), lst);
  // rfind with position 0 is a prefix test. The check for an absent text comes first, and the
  // assertion stops the test before the text is dereferenced below.
  ASSERT_TRUE(r.GetText(1) && r.GetText(1)->rfind("CRV(", 0) == 0);
  float u = 0, v = 0;
  ASSERT_EQ(std::sscanf(r.GetText(1)->c_str(), "CRV(%f,%f)", &u, &v), 2);
  FPoint back;
  // Decodes the fractions independently of the record: u and v on the segment from (20,0) to the
  // middle must lead back to the vertex (25,5).
  FromSegmentFrame(&back, {20, 0}, middle, u, v);
  ExpectNear(back, {25, 5});
  // Rebuilt in the same size, the ring comes back where it was.
  for (int i = 0; i < 4; ++i) ExpectNear(PointAt(out, i + 1), ring[static_cast<size_t>(i)]);
}

TEST_F(PointListRecordTest, CapturingAShapeOfOneMoreVertexKeepsTheTextsOfThoseThatStayed) {
  Editing({{10, 0}, {10, 5}, {10, 10}});
  CPointListRecord r;
  CGeoRef flagged;
  flagged.SetFlags(0x20);
  r.Capture(&context, -1, 1, flagged);
  context.PopScript();
  Editing({{10, 0}, {10, 5}, {12, 7}, {10, 10}});
  // The same record now meets a shape with (12,7) inserted before the end. The new vertex gets its
  // own text at index 2, and the LST text moves from index 2 to 3.
  r.Capture(&context, -1, 1, flagged);
  ASSERT_EQ(r.GetCount(), 4);
  EXPECT_EQ(Text(r.GetText(0)), "FST(10.0000,0.0000)");
  EXPECT_EQ(Text(r.GetText(1)), "FIX(10.0000,5.0000)");
  EXPECT_EQ(Text(r.GetText(2)), "FIX(12.0000,7.0000)");
  EXPECT_EQ(Text(r.GetText(3)), "LST(10.0000,10.0000)");
  // The flagged reference was passed again, yet its flags are not taken over when a filled record
  // is captured anew.
  EXPECT_EQ(r.GetResultFlags(), 0);  // cleared with the old arrays
  EXPECT_EQ(r.GetTypeCode(), kRecordPointList);
}

TEST_F(PointListRecordTest, PickedVertexTakesItsSnapTagButNotAFrameTag) {
  struct Row {
    const char* name;
    const char* tag;
    std::string stored;
  } rows[] = {
      {"END snap", "END(E5,2,0)", "END(E5,2,0)"},
      {"FRM tag", "FRM(0.5000,0.5000)", "FIX(10.0000,0.0000)"},
      {"no tag", "", "FIX(10.0000,0.0000)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Editing({{0, 0}, {8, 1}, {10, 10}});
    CPointListRecord r;
    r.Capture(&context, -1, 1, CGeoRef{});
    // The vertex number counts from 1, so 2 replaces the text at index 1. The vertex moves from
    // (8,1) to the picked (10,0) whichever text is stored.
    r.Capture(&context, 2, 4, Tagged(10, 0, row.tag));
    ASSERT_EQ(r.GetCount(), 3);
    EXPECT_EQ(Text(r.GetText(1)), row.stored);
    ExpectNear(r.GetPoint(1), {10, 0});
    // A vertex number outside the shape changes nothing.
    r.Capture(&context, 4, 4, Tagged(1, 1, "END(E8,1,0)"));
    EXPECT_EQ(Text(r.GetText(1)), row.stored);
    context.PopScript();
  }
}

TEST_F(PointListRecordTest, ShortRecordIsNotRebuiltAndRecordsRoundTrip) {
  CPointListRecord r;
  r.SetPoints({{1, 2}}, {std::string("FST(1.0000,2.0000)")});
  // A recognisable reference, so the check after the refused Rebuild can tell that the output was
  // left alone.
  CGeoRef held = CGeometryEngine::MakeRef(1, 0, 1, 7);
  CGeoRef out = held;
  EXPECT_EQ(r.Rebuild(&context, &out), 1);
  EXPECT_TRUE(out.IsEqual(held));

  // The middle vertex has a position but no text, which has to survive writing and reading.
  r.SetPoints({{1, 2}, {3, 4}, {5, 6}}, {std::string("FST(1.0000,2.0000)"), std::nullopt, std::string("LST(5,6)")});
  CByteWriter w;
  WriteConstructionRecord(w, r);
  CByteReader reader(w.Bytes());
  std::unique_ptr<CConstructionRecord> back = ReadConstructionRecord(reader, 220);
  ASSERT_NE(back, nullptr) << reader.Error().Describe();
  auto* list = dynamic_cast<CPointListRecord*>(back.get());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->GetText(1).has_value());
  ExpectNear(list->GetPoint(2), {5, 6}, 0);
  // A copied null text becomes an empty one.
  std::unique_ptr<CConstructionRecord> copy = list->Clone();
  auto* copied = dynamic_cast<CPointListRecord*>(copy.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->GetText(1).has_value());
  EXPECT_EQ(*copied->GetText(1), "");
  CByteWriter w2;
  WriteConstructionRecord(w2, *copied);
  // The stored form does not tell an absent text from an empty one: both write the same bytes, and
  // reading them gives an absent text. This form of std::equal also compares the lengths.
  EXPECT_TRUE(std::equal(w.Bytes().begin(), w.Bytes().end(), w2.Bytes().begin(), w2.Bytes().end()));
}

TEST_F(PointListRecordTest, PointIndexTakesTheSelectedVertexAndStartsUnset) {
  CPointIndexRecord r;
  EXPECT_EQ(r.GetValue(), -1);
  CCommandScript& script = Editing({{0, 0}, {1, 1}, {2, 0}});
  // The value comes from the selected vertex of the shape and the argument index from the current
  // step of the script; both happen to be 2 here.
  script.GetShape(0)->selectedVertex = 2;
  r.Capture(&context, CGeoRef{});
  EXPECT_EQ(r.GetValue(), 2);
  EXPECT_EQ(r.GetArgumentIndex(), 2);
  std::unique_ptr<CConstructionRecord> copy = r.Clone();
  // The cast to a reference throws if Clone returns another type, so no null check is needed.
  EXPECT_EQ(dynamic_cast<CPointIndexRecord&>(*copy).GetValue(), 2);
  r.Clear();
  EXPECT_EQ(r.GetValue(), -1);
}

}  // namespace
