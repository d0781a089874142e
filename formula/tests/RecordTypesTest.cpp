// The point, pick, text, element-list and two-point records: what capture keeps, what
// evaluation rebuilds in another size, and their stream forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/SegmentFrame.h"
#include "base/UnitSetting.h"
#include "formula/ConstructionRecords.h"
#include "formula/ElementGeometry.h"
#include "pattern/PatternData.h"
#include "formula/tests/KeywordFixture.h"

namespace {

// Takes the construction records through capture, evaluation and the stream. Capture turns a chain
// of picks, tagged points or texts into texts, numbers or fractions, and Evaluate builds a chain
// from them again, often after UseSize has changed the size in between. The expected coordinates
// then follow the elements: E5's end moves from x = 10 to 12 and E8 from x = 5 to 6. RoundTrip
// passes a record through its stream form and hands back the copy, so a test can evaluate what was
// read. Some records are filled by SetTexts or from hand-written bytes, to test evaluation or
// reading without a capture.
class RecordTypesTest : public KeywordFixture {
 protected:
  RecordTypesTest() {
    // Capture and Evaluate are handed only the context, so this is how the formula reaches them.
    context.SetFormula(&formula);
    // Centre (20, 20), radius 5, so angle 0 lies at (25, 20) and the half turn at (15, 20). It is
    // the same in both sizes, and its points stay put when the size changes.
    const float circle[5] = {20, 20, 5, 0, 360};  // E12: a full circle
    Put(a, 12, kGeomArc, circle, 1);
    Put(b, 12, kGeomArc, circle, 1);
    // Gives E10 an instance in size b, which the element-list test looks up after switching.
    Line(b, 10, 0, 4, 12, 4);
  }

  // The coordinates are not worked out from the tag. The caller must pass the point the tag stands
  // for, such as (10, 0) with "END(E5,2,0)", or capture starts from a pair that disagrees.
  CGeoRef Tagged(float x, float y, const char* tag) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, GetPatternHandle(&data), 0, tag);
  }
  static CGeoRef Chain(const std::vector<CGeoRef>& refs) {
    return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
  }
  // Components count from 1, while the records' own texts and points are indexed from 0.
  static FPoint PointAt(CGeoRef r, int i) {
    FPoint p{};
    PointOfRef(g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &p);
    return p;
  }
  static std::string TagAt(CGeoRef r, int i) {
    char buffer[256] = {};
    g_geometry.GetTagText(g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), buffer);
    return buffer;
  }
  // Keeps an absent text apart from an empty one; a plain conversion to "" would make the two
  // compare equal.
  static std::string Text(const CRecordText& t) { return t ? *t : std::string("<absent>"); }

  // Writes the record as a step entry, reads it back and writes it again.
  static std::unique_ptr<CConstructionRecord> RoundTrip(const CConstructionRecord& r) {
    // Compares written bytes instead of fields, so one helper serves every record type: a value
    // that is written but lost in reading changes the second output.
    CByteWriter first;
    EXPECT_EQ(WriteConstructionRecord(first, r), 0);
    CByteReader reader(first.Bytes());
    std::unique_ptr<CConstructionRecord> back = ReadConstructionRecord(reader, 220);
    EXPECT_NE(back, nullptr) << reader.Error().Describe();
    // A plain return, since an ASSERT cannot be used in a function with a result. Callers have to
    // check for null before using the record.
    if (back == nullptr) return nullptr;
    // The read must use up exactly what was written; bytes left over would be taken for the start
    // of the next entry in a longer stream.
    EXPECT_TRUE(reader.AtEnd());
    CByteWriter second;
    WriteConstructionRecord(second, *back);
    // Passing both ends of both ranges makes a difference in length count as unequal too.
    EXPECT_TRUE(std::equal(first.Bytes().begin(), first.Bytes().end(), second.Bytes().begin(), second.Bytes().end()));
    return back;
  }
};

void ExpectNear(const FPoint& got, const FPoint& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

// ---- type 1

TEST_F(RecordTypesTest, FreePointBetweenTwoSnapsFollowsTheirElements) {
  // From the end of E5 to the upper end of E8, with a free point between.
  const CGeoRef input = Chain({Tagged(10, 0, "END(E5,2,0)"), Tagged(8, 3, "FIX(8.0000,3.0000)"),
                               Tagged(5, 5, "END(E8,2,0)")});
  // The outer two points are tied to elements and keep their texts. The free point between them is
  // rewritten as a CRV text, its place in the frame of the segment from the point before to the
  // point after.
  CPointRecord r;
  ASSERT_EQ(r.Capture(&context, input, 1), 0);
  EXPECT_EQ(r.GetTypeCode(), kRecordPoint);
  EXPECT_EQ(r.GetArgumentIndex(), 1);
  ASSERT_EQ(r.GetCount(), 3);
  EXPECT_EQ(Text(r.GetText(0)), "END(E5,2,0)");
  EXPECT_EQ(Text(r.GetText(2)), "END(E8,2,0)");
  float u = 0, v = 0;
  // The expected fractions come from the segment between the anchors in the first size, (10, 0) to
  // (5, 5).
  ToSegmentFrame({8, 3}, {10, 0}, {5, 5}, &u, &v);
  char crv[80];
  // Eight decimals here, against the four of a FIX text, and the comparison is by characters, so
  // the format must match exactly.
  std::snprintf(crv, sizeof crv, "CRV(%.8f,%.8f)", static_cast<double>(u), static_cast<double>(v));
  EXPECT_EQ(Text(r.GetText(1)), crv);

  // In size a the points come back where they were.
  CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 3);
  ExpectNear(PointAt(out, 1), {10, 0});
  ExpectNear(PointAt(out, 2), {8, 3});
  ExpectNear(PointAt(out, 3), {5, 5});
  // Evaluated points carry their tags again, so the result can itself serve as tagged input.
  EXPECT_EQ(TagAt(out, 1), "END(E5,2,0)");
  // In size b E5 ends at (12, 0) and E8 stands at x = 6: the free point keeps its
  // fractions of the segment between them.
  UseSize(b);
  out = r.Evaluate(&context);
  FPoint want;
  // The same two fractions laid over the segment as it runs in size b, (12, 0) to (6, 5).
  FromSegmentFrame(&want, {12, 0}, {6, 5}, u, v);
  ExpectNear(PointAt(out, 1), {12, 0});
  ExpectNear(PointAt(out, 2), want);
  ExpectNear(PointAt(out, 3), {6, 5});
}

// The point after the free one is an offset from it and so gives no second anchor to span a
// segment. The free point is therefore kept as its distance from the anchor before it: (13, 4) -
// (10, 0) = (3, 4), recorded as an LST text.
TEST_F(RecordTypesTest, FreePointBeforeAnOffsetIsKeptRelativeToTheLastAnchor) {
  const CGeoRef input = Chain({Tagged(10, 0, "END(E5,2,0)"), Tagged(13, 4, "FIX(13.0000,4.0000)"),
                               Tagged(14, 4, "DXY(0,1,0)")});
  CPointRecord r;
  r.Capture(&context, input, 0);
  ASSERT_EQ(r.GetCount(), 3);
  EXPECT_EQ(Text(r.GetText(1)), "LST(3.0000,4.0000)");
  EXPECT_EQ(Text(r.GetText(2)), "DXY(0,1,0)");
  UseSize(b);
  const CGeoRef out = r.Evaluate(&context);
  ExpectNear(PointAt(out, 2), {15, 4});  // (12, 0) + (3, 4)
  ExpectNear(PointAt(out, 3), {16, 4});  // one further along x from it
}

TEST_F(RecordTypesTest, SinglePointGoesTextByTextAndPreBecomesFixInACopy) {
  // A lone point has no neighbours to be placed between, so its tag is recorded unchanged and
  // simply evaluated in the current size.
  CPointRecord single;
  single.Capture(&context, Tagged(10, 0, "END(E5,2,0)"), 0);
  ASSERT_EQ(single.GetCount(), 1);
  EXPECT_EQ(Text(single.GetText(0)), "END(E5,2,0)");
  UseSize(b);
  CGeoRef out = single.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 1);
  ExpectNear(PointAt(out, 1), {12, 0});

  // A "PRE" text is evaluated in its "FIX" form; the record keeps "PRE".
  CPointRecord pre;
  // SetTexts fills the record without a capture, which allows an absent text between two present
  // ones. It leaves no gap in the result: the FIX text becomes component 2.
  pre.SetTexts({std::string("PRE(1.0000,2.0000)"), std::nullopt, std::string("FIX(3.0000,4.0000)")});
  out = pre.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 2);  // the absent text is passed over
  ExpectNear(PointAt(out, 1), {1, 2});
  EXPECT_EQ(TagAt(out, 1), "FIX(1.0000,2.0000)");
  // The two-point record differs here: its evaluation changes its own stored text.
  EXPECT_EQ(Text(pre.GetText(0)), "PRE(1.0000,2.0000)");
}

TEST_F(RecordTypesTest, FrameTextUsesTheRecordsContext) {
  CPointRecord r;
  r.SetTexts({std::string("FIX(0.0000,0.0000)"), std::string("FRM(0.5000,0.5000)")});
  const float context6[6] = {0, 0, 10, 20, 30, 40};
  // The frame belongs to the record, not to the fixture's formula, and must be set before
  // Evaluate. Half way from (10, 20) to (30, 40) is (20, 30).
  r.SetFormulaContext(context6);
  const CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 2);
  ExpectNear(PointAt(out, 2), {20, 30});
}

// ---- type 2

TEST_F(RecordTypesTest, PickedElementsComeBackAtTheSideThatWasPicked) {
  // A pick is reduced to the element number and the nearer side: (9, 0.2) is nearer E5's end and
  // gives "5,2", (1, 0) gives "5,1". The exact place of the click is not kept, so evaluation
  // returns the end itself.
  CElementPickRecord r;
  const CGeoRef input = Chain({Picked(5, 9, 0.2f), Picked(5, 1, 0), Picked(12, 24, 21), Picked(12, 15.2f, 20.5f)});
  r.Capture(&context, input, 0);
  ASSERT_EQ(r.GetCount(), 4);
  EXPECT_EQ(Text(r.GetText(0)), "5,2");
  EXPECT_EQ(Text(r.GetText(1)), "5,1");
  // A full circle starts and ends at the same point, so its two sides are told apart by angle 0
  // and the half turn instead.
  EXPECT_EQ(Text(r.GetText(2)), "12,1");  // nearer the circle's point at angle 0
  EXPECT_EQ(Text(r.GetText(3)), "12,2");  // nearer the half turn
  UseSize(b);
  const CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(out.GetKind(), kRefComposite);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 4);
  ExpectNear(PointAt(out, 1), {12, 0});
  ExpectNear(PointAt(out, 2), {0, 0});
  ExpectNear(PointAt(out, 3), {25, 20});
  // 3.14159256 radians, not pi: the point sits a hair off the axis.
  ExpectNear(PointAt(out, 4), {20 + 5 * std::cos(3.14159256f), 20 + 5 * std::sin(3.14159256f)}, 1e-6f);
  EXPECT_EQ(TagAt(out, 1), "ELE5");
  const CGeoRef first = g_geometry.GetComponents(out, 1, 1);
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  // The id names size b, so an evaluated pick refers to the element's instance in the current
  // size, not to the one that was clicked.
  EXPECT_EQ(g_geometry.GetTagPoint(first, &pattern, &id), PackElementId(5, b, 0));
  EXPECT_EQ(pattern, &data);
}

TEST_F(RecordTypesTest, PickTextsOfMissingOrUnnumberedElementsGiveNothing) {
  // Element 99 does not exist; 0 and -4 name none. Only E5 is found.
  CElementPickRecord r;
  CByteWriter w;
  // Written by hand because these texts do not stem from real picks. The type code comes twice, at
  // the head of the entry and again in the record's own part, and is followed by the count and the
  // texts.
  w.WriteI16(kRecordElementPick);
  w.WriteU16(0);
  w.WriteI16(0);
  w.WriteI16(kRecordElementPick);
  w.WriteI16(4);
  for (const char* t : {"99,1", "0,1", "-4,2", "5,1"}) WriteRecordText(w, std::string(t));
  CByteReader reader(w.Bytes());
  std::unique_ptr<CConstructionRecord> read = ReadConstructionRecord(reader, 220);
  ASSERT_NE(read, nullptr);
  const CGeoRef out = read->Evaluate(&context);
  // Texts that find no element leave no empty place: E5 is component 1 although its text is the
  // fourth.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 1);
  EXPECT_EQ(TagAt(out, 1), "ELE5");
}

// An element pick also carries the numbered points at the picked ends (tags that
// name no piece) and points typed on the step; each comes back as itself.
TEST_F(RecordTypesTest, NumberedAndTypedPointsOfAPickComeBackAsThemselves) {
  // The point at E5's end has a number of its own in each size. The record is captured with endA
  // and has to come back as endB.
  int32_t startA = 0, endA = 0, startB = 0, endB = 0;
  ASSERT_EQ(data.GetElementLinks(a, 5, &startA, &endA), 2);
  ASSERT_EQ(data.GetElementLinks(b, 5, &startB, &endB), 2);
  // The number serves both as the tag's id and as its text, as the checks on the evaluated point
  // below expect.
  const auto numbered = [](int32_t number, float x, float y) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, -1, number, std::to_string(number).c_str());
  };
  const CGeoRef input =
      Chain({Picked(5, 9, 0.2f), numbered(endA, 10, 0), numbered(kSpecialElementBase + 3, 1, 1),
             Tagged(3, 4, "FIX(3.0000,4.0000)"), Tagged(4, 4, "DXY(0,1,0)"), Picked(8, 5, 4),
             Tagged(6, 5, "DXY(0,1,1)")});
  // Seven inputs give six texts. "DXY(0,1,0)" can stay an offset, as its base, the typed (3, 4),
  // returns unchanged. The last offset started from the click at (5, 4), which is not kept, only
  // "8,2"; left as an offset it would start from E8's end, so it becomes its position, (5, 4) +
  // (1, 1) = (6, 5).
  CElementPickRecord r;
  r.Capture(&context, input, 0);
  std::vector<std::string> texts;
  for (int i = 0; i < r.GetTextCount(); ++i) texts.push_back(Text(r.GetText(i)));
  // The special element is not kept; the offset from E8's click keeps where it lay.
  EXPECT_EQ(texts, (std::vector<std::string>{"5,2", std::to_string(endA) + ",0", "FIX(3.0000,4.0000)",
                                             "DXY(0,1,0)", "8,2", "FIX(6.0000,5.0000)"}));

  UseSize(b);
  // The copy read back is evaluated, not the captured record, so the texts of numbered and typed
  // points are also tested through the stream.
  const CGeoRef out = RoundTrip(r)->Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 6);
  ExpectNear(PointAt(out, 1), {12, 0});
  // The numbered point is the one at E5's end in this size, named as a pick names it.
  const CGeoRef point = g_geometry.GetComponents(out, 2, 2);
  // Set to a real pattern beforehand, so that the null found below proves the call wrote it.
  CPatternData* owner = &data;
  int32_t id = 0;
  EXPECT_EQ(g_geometry.GetTagPoint(point, &owner, &id), endB);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(TagAt(out, 2), std::to_string(endB));
  ExpectNear(PointAt(out, 2), {12, 0});
  ExpectNear(PointAt(out, 3), {3, 4});
  ExpectNear(PointAt(out, 4), {4, 4});
  EXPECT_EQ(TagAt(out, 4), "DXY(0,1,0)");
  // Components 5 and 6 coincide by chance of the numbers: one is E8's upper end in size b, the
  // other the typed position (6, 5).
  ExpectNear(PointAt(out, 5), {6, 5});
  ExpectNear(PointAt(out, 6), {6, 5});
}

TEST_F(RecordTypesTest, SwitchedOffPickIsWrittenAndReadSwitchedOff) {
  CElementPickRecord r;
  r.Capture(&context, Chain({Picked(5, 9, 0), Picked(8, 5, 4)}), 2);
  // Toggling comes after the capture, so the record has its texts and is merely switched off: it
  // evaluates to nothing but loses nothing.
  r.Toggle();
  EXPECT_TRUE(r.IsSwitchedOff());
  EXPECT_TRUE(r.Evaluate(&context).IsEmpty());
  std::unique_ptr<CConstructionRecord> back = RoundTrip(r);
  ASSERT_NE(back, nullptr);
  auto* pick = dynamic_cast<CElementPickRecord*>(back.get());
  ASSERT_NE(pick, nullptr);
  // The sign of the count holds the switch: -2 means two texts, switched off. Both texts are still
  // written and can be read, which is why the second Toggle brings both elements back.
  EXPECT_EQ(pick->GetCount(), -2);
  EXPECT_EQ(Text(pick->GetText(1)), "8,2");
  EXPECT_TRUE(pick->Evaluate(&context).IsEmpty());
  pick->Toggle();
  EXPECT_EQ(CGeometryEngine::GetComponentCount(pick->Evaluate(&context)), 2);
}

// ---- type 3

TEST_F(RecordTypesTest, NumericTextsAreWorkedOutAgainUnlessTheyHoldStarSlashOrBracket) {
  CTextInputRecord r;
  r.Capture(&context, Chain({g_geometry.MakeText("2+3", 3), g_geometry.MakeText("2*3", 3),
                             g_geometry.MakeText("S[1]", 4)}),
            0);
  // The flag asks for sums to be worked out. "2+3" becomes 5, while "2*3" and "S[1]" are passed on
  // as typed because of the star and the bracket.
  r.SetNumeric(1);
  CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 3);
  char five[kLengthTextSize] = {};
  const float v = 5;
  // The expected text goes through the same unit setting as lengths do, so no number format is
  // fixed in the test.
  g_unitSetting.FormatLengthAsIs(&v, five);
  char buffer[256];
  int16_t length = 0;
  g_geometry.GetText(g_geometry.GetComponents(out, 1, 1), buffer, &length);
  EXPECT_STREQ(buffer, five);
  g_geometry.GetText(g_geometry.GetComponents(out, 2, 2), buffer, &length);
  EXPECT_STREQ(buffer, "2*3");
  g_geometry.GetText(g_geometry.GetComponents(out, 3, 3), buffer, &length);
  EXPECT_STREQ(buffer, "S[1]");
  // Without the flag every text is kept.
  r.SetNumeric(0);
  out = r.Evaluate(&context);
  g_geometry.GetText(g_geometry.GetComponents(out, 1, 1), buffer, &length);
  EXPECT_STREQ(buffer, "2+3");
  std::unique_ptr<CConstructionRecord> back = RoundTrip(r);
  ASSERT_NE(back, nullptr);
}

// A point typed where a step takes a point or a length is handed back as typed: worked
// out, it would read as its first value. A sum beside it still is.
TEST_F(RecordTypesTest, APointTypedIntoANumericStepIsKeptAsTyped) {
  // The kept rows have a comma or an x or y in them; "2+3" has neither and is the counter-example
  // that must still be worked out.
  const struct {
    const char* text;
    bool kept;
  } rows[] = {{"25,0", true}, {"x25y0", true}, {"ax30,ay9", true}, {"y-1.5", true}, {"2+3", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    CTextInputRecord r;
    r.Capture(&context, g_geometry.MakeText(row.text, static_cast<int16_t>(std::strlen(row.text))), 0);
    r.SetNumeric(1);
    const CGeoRef out = r.Evaluate(&context);
    char buffer[256] = {};
    int16_t length = 0;
    g_geometry.GetText(g_geometry.GetComponents(out, 1, 1), buffer, &length);
    // One comparison serves both cases: the output must equal the typed text exactly when kept is
    // set, so "2+3" has to come out changed.
    EXPECT_EQ(std::string(buffer) == row.text, row.kept) << buffer;
  }
}

// A typed text is recorded whole, up to the 255 characters a text element holds,
// and reads back so.
TEST_F(RecordTypesTest, TypedTextsAreRecordedWhole) {
  std::string longest;
  while (longest.size() < 255) longest += "W/2+";
  // The loop ends at 64 repeats, 256 characters. Cutting one removes the last "+", so the text has
  // the full 255 and still ends in a complete operand.
  longest.resize(255);
  // The lengths are 80, 106 and 255, the last being the most a text element holds.
  for (const std::string& typed : {std::string(80, '7'), std::string("[Back length]*2+") + std::string(90, '1'), longest}) {
    SCOPED_TRACE(typed.size());
    CTextInputRecord r;
    r.Capture(&context, Chain({g_geometry.MakeText(typed.c_str(), static_cast<int16_t>(typed.size()))}), 0);
    ASSERT_EQ(r.GetCount(), 1);
    EXPECT_EQ(Text(r.GetText(0)), typed);  // was cut to 79 characters
    std::unique_ptr<CConstructionRecord> back = RoundTrip(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Text(static_cast<CTextInputRecord*>(back.get())->GetText(0)), typed);
  }
}

// ---- type 7

TEST_F(RecordTypesTest, ElementListKeepsEachNumberOnceAndRebuildsItsPair) {
  // The first two components form the pair, here a plain point and a pick on E8; the elements
  // after them go into the list. E5 is picked twice and kept once, at its first place, so the list
  // is 5, 10.
  const CGeoRef input = Chain({At(1, 2), Picked(8, 5, 1), Picked(5, 3, 0), Picked(10, 3, 3), Picked(5, 7, 0)});
  CElementListRecord r;
  r.Capture(&context, input, 3);
  EXPECT_EQ(r.GetResultFlags(), 0);
  ASSERT_EQ(r.GetElements().GetSize(), 2);
  EXPECT_EQ(r.GetElements().GetAt(0), 5);
  EXPECT_EQ(r.GetElements().GetAt(1), 10);
  std::unique_ptr<CConstructionRecord> back = RoundTrip(r);
  ASSERT_NE(back, nullptr);
  UseSize(b);
  const CGeoRef out = back->Evaluate(&context);
  // Two components for the pair and two for the list, in that order, so E10 is the fourth.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 4);
  // The plain point returns as a plain point, while the pick beside it is found again in size b.
  EXPECT_EQ(g_geometry.GetComponents(out, 1, 1).GetKind(), kGeomPoint);
  ExpectNear(PointAt(out, 1), {1, 2});
  const CGeoRef second = g_geometry.GetComponents(out, 2, 2);
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  EXPECT_EQ(g_geometry.GetTagPoint(second, &pattern, &id), PackElementId(8, b, 0));
  EXPECT_EQ(g_geometry.GetTagPoint(g_geometry.GetComponents(out, 4, 4), &pattern, &id), PackElementId(10, b, 0));
}

TEST_F(RecordTypesTest, ElementListOfAnEarlierFileReadsWithEmptyPairAndRepeatsOnce) {
  // Flags 0: the pair's 24 bytes are pool references of the session that wrote it.
  CByteWriter w;
  w.WriteI16(kRecordElementList);
  w.WriteU16(0);
  w.WriteI16(1);
  w.WriteI16(kRecordElementList);
  // The bytes run from 0x40 to 0x57 and none is zero, so a reader that took them for a pair would
  // not end up with an empty one.
  for (int i = 0; i < 24; ++i) w.WriteU8(static_cast<uint8_t>(0x40 + i));
  // The count covers the repeated 5 as well: three numbers are written and two remain after
  // reading.
  w.WriteI32(3);
  w.WriteI32(5);
  w.WriteI32(8);
  w.WriteI32(5);
  CByteReader reader(w.Bytes());
  std::unique_ptr<CConstructionRecord> r = ReadConstructionRecord(reader, 220);
  ASSERT_NE(r, nullptr) << reader.Error().Describe();
  auto* list = dynamic_cast<CElementListRecord*>(r.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetElements().GetSize(), 2);
  // An element of -1 marks an entry of the pair that holds nothing.
  EXPECT_EQ(list->GetEntry(0).element, -1);
  const CGeoRef out = r->Evaluate(&context);
  // The empty pair still takes up components 1 and 2, so the elements start at 3 just as they do
  // with a filled pair.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 4);
  EXPECT_TRUE(g_geometry.GetComponents(out, 1, 1).IsEmpty());
  EXPECT_EQ(out.GetFlags(), 0);
}

// ---- type 8

TEST_F(RecordTypesTest, TwoPointsOverAFlatBoxAreKeptAsFiniteFractions) {
  // E8 alone is a vertical line: its box has no width.
  const CGeoRef input = Chain({Picked(8, 5, 0), Tagged(4, -5, "FIX(4.0000,-5.0000)"), Tagged(7, 5, "FIX(7.0000,5.0000)")});
  // The two points are stored as fractions of the box around the picked elements, so that they
  // follow the elements. A box without width would mean dividing by zero, which the widening
  // prevents.
  CTwoPointRecord r;
  ASSERT_EQ(r.Capture(&context, input, 0), 0);
  ASSERT_EQ(r.GetElements().size(), 1u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(std::isfinite(r.GetPoint(i).x));
    EXPECT_TRUE(std::isfinite(r.GetPoint(i).y));
  }
  // The box is widened by a tenth of its height each side: x from 4 to 6.
  ExpectNear(r.GetPoint(0), {(7.0f - 4) / 2, 1});
  // The last input point is stored first: (7, 5) gives (7 - 4) / 2 = 1.5 across and (5 + 5) / 10 =
  // 1 up, and (4, -5) gives (0, 0). Fractions above 1 are allowed, as a point may lie outside the
  // box.
  ExpectNear(r.GetPoint(1), {0, 0});
  std::unique_ptr<CConstructionRecord> back = RoundTrip(r);
  ASSERT_NE(back, nullptr);
  // In size b E8 stands at x = 6: the points move with it; the last input point first.
  UseSize(b);
  const CGeoRef out = back->Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 3);
  // The box now runs from 5 to 7, so 5 + 1.5 * 2 = 8. Component 1 is the element, followed by the
  // two points.
  ExpectNear(PointAt(out, 2), {8, 5});
  ExpectNear(PointAt(out, 3), {5, -5});
}

TEST_F(RecordTypesTest, TwoPointTextsAreEvaluatedInOrderAndPreIsRewrittenForGood) {
  CTwoPointRecord r;
  // One point is too few and gives a nonzero result; the same record can be captured again
  // afterwards.
  EXPECT_EQ(r.Capture(&context, Tagged(1, 1, "FIX(1,1)"), 0), 1);
  ASSERT_EQ(r.Capture(&context, Chain({Tagged(10, 0, "END(E5,2,0)"), Tagged(11, 1, "PRE(11.0000,1.0000)")}), 0), 0);
  // With no element in the input there is no box to measure in, so the points are kept as texts
  // and evaluated like those of a point record.
  EXPECT_TRUE(r.GetElements().empty());
  UseSize(b);
  const CGeoRef out = r.Evaluate(&context);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(out), 2);
  ExpectNear(PointAt(out, 1), {12, 0});
  ExpectNear(PointAt(out, 2), {11, 1});
  // Evaluate has changed the record itself, so from here on it holds the FIX form. A point record
  // keeps its PRE text.
  EXPECT_EQ(Text(r.GetText(1)), "FIX(11.0000,1.0000)");
}

// ---- every type through the stream

TEST_F(RecordTypesTest, EveryTypeWritesReadsAndWritesTheSameBytesAndClones) {
  // Each record is captured with a different argument index, 0 to 7, so an index lost or mixed up
  // in the stream shows in the comparison below.
  std::vector<std::unique_ptr<CConstructionRecord>> records;
  auto point = std::make_unique<CPointRecord>();
  point->Capture(&context, Chain({Tagged(10, 0, "END(E5,2,0)"), Tagged(8, 3, "FIX(8,3)"), Tagged(5, 5, "END(E8,2,0)")}), 0);
  records.push_back(std::move(point));
  auto aux = std::make_unique<CAuxPointRecord>();
  aux->Capture(&context, Tagged(1, 2, "FIX(1,2)"), 1);
  // Captured like a point record, so the type code is checked to tell the two apart.
  EXPECT_EQ(aux->GetTypeCode(), kRecordAuxPoint);
  records.push_back(std::move(aux));
  auto pick = std::make_unique<CElementPickRecord>();
  pick->Capture(&context, Picked(5, 9, 0), 2);
  records.push_back(std::move(pick));
  auto text = std::make_unique<CTextInputRecord>();
  text->Capture(&context, g_geometry.MakeText("12.5", 4), 3);
  text->SetNumeric(1);
  records.push_back(std::move(text));
  auto click = std::make_unique<CClickRecord>();
  // This record and the step end take an empty reference, as their capture needs no input.
  click->Capture(&context, CGeoRef{}, 4);
  records.push_back(std::move(click));
  auto list = std::make_unique<CElementListRecord>();
  list->Capture(&context, Chain({At(1, 2), At(3, 4), Picked(5, 1, 0)}), 5);
  records.push_back(std::move(list));
  auto two = std::make_unique<CTwoPointRecord>();
  two->Capture(&context, Chain({Picked(5, 1, 0), Tagged(0, 1, "FIX(0,1)"), Tagged(2, 3, "FIX(2,3)")}), 6);
  records.push_back(std::move(two));
  auto end = std::make_unique<CStepEndRecord>();
  end->Capture(&context, CGeoRef{}, 7);
  records.push_back(std::move(end));

  for (const auto& r : records) {
    SCOPED_TRACE(*r);
    std::unique_ptr<CConstructionRecord> back = RoundTrip(*r);
    ASSERT_NE(back, nullptr);
    // Equal bytes alone would not show that the reader chose the right class for the type code.
    EXPECT_EQ(back->GetRuntimeClass(), r->GetRuntimeClass());
    EXPECT_EQ(back->GetArgumentIndex(), r->GetArgumentIndex());
    // A clone writes what the original writes.
    std::unique_ptr<CConstructionRecord> clone = r->Clone();
    CByteWriter a1, a2;
    // Write is called directly here, whereas RoundTrip goes through WriteConstructionRecord, so
    // the clone is compared by the record's own output.
    r->Write(a1);
    clone->Write(a2);
    EXPECT_TRUE(std::equal(a1.Bytes().begin(), a1.Bytes().end(), a2.Bytes().begin(), a2.Bytes().end()));
  }
}

TEST_F(RecordTypesTest, MalformedRecordsAreRefusedWithTheFailingField) {
  // Gives every row a correct head, so that what fails is the part the row writes itself.
  auto entry = [](int16_t code, const std::function<void(CByteWriter&)>& body) {
    CByteWriter w;
    w.WriteI16(code);
    w.WriteU16(0);
    w.WriteI16(0);
    w.WriteI16(code);
    body(w);
    return w.TakeBytes();
  };
  // Counts are checked before the texts are read: ten texts cannot fit into 4 bytes, nor three
  // into 8, so the failing field is the count and not a text. The count -32768 is refused because
  // its positive counterpart does not fit into 16 bits.
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadErrorKind kind;
    const char* field;
  } rows[] = {
      {"point texts beyond the limit", entry(kRecordPoint, [](CByteWriter& w) { w.WriteI16(CPointRecord::kMaxTexts + 1); }),
       ReadErrorKind::kOutOfRange, "text count"},
      {"more texts than bytes", entry(kRecordPoint, [](CByteWriter& w) { w.WriteI16(10); w.WriteI32(0); }),
       ReadErrorKind::kTruncated, "text count"},
      {"pick count of -32768", entry(kRecordElementPick, [](CByteWriter& w) { w.WriteI16(INT16_MIN); }),
       ReadErrorKind::kOutOfRange, "text count"},
      {"switched-off pick with fewer texts than its count",
       entry(kRecordElementPick, [](CByteWriter& w) { w.WriteI16(-3); w.WriteI32(0); w.WriteI32(0); }),
       ReadErrorKind::kTruncated, "text count"},
      {"text with a zero inside", entry(kRecordTextInput, [](CByteWriter& w) {
         // The length of 3 is true and all bytes are there, so only the zero in the middle is
         // wrong, hence kDamaged and not kTruncated.
         w.WriteI16(1);
         w.WriteI16(1);
         w.WriteI32(3);
         w.WriteBytes("a\0b", 3);
       }),
       ReadErrorKind::kDamaged, "record text"},
      {"typed text of 256 characters", entry(kRecordTextInput, [](CByteWriter& w) {
         // All 256 bytes are supplied, so the entry is not cut short; the length alone is refused,
         // before the zeros in it matter.
         w.WriteI16(0);
         w.WriteI16(1);
         w.WriteI32(256);
         w.WriteZeros(256);
       }),
       ReadErrorKind::kOutOfRange, "record text"},
      {"point text of 80 characters", entry(kRecordPoint, [](CByteWriter& w) {
         // The limit depends on the record: 80 characters are too many for a point text, while a
         // typed text may have 255.
         w.WriteI16(1);
         w.WriteI32(80);
         w.WriteZeros(80);
       }),
       ReadErrorKind::kOutOfRange, "record text"},
      {"negative element count", entry(kRecordElementList, [](CByteWriter& w) {
         w.WriteZeros(24);
         w.WriteI32(-1);
       }),
       ReadErrorKind::kOutOfRange, "element count"},
      {"element list cut short", entry(kRecordElementList, [](CByteWriter& w) {
         // Two numbers are announced and one follows, so the count is refused against the 4 bytes
         // left.
         w.WriteZeros(24);
         w.WriteI32(2);
         w.WriteI32(5);
       }),
       ReadErrorKind::kTruncated, "element count"},
      {"two-point record without its points", entry(kRecordTwoPoint, [](CByteWriter& w) {
         w.WriteI32(0);
         w.WriteI32(0);
         w.WriteI32(0);
         w.WriteZeros(12);
       }),
       ReadErrorKind::kTruncated, "points"},
      {"base part naming another class", [] {
         // Written out without the helper, which puts the same code in both places; this row needs
         // two that differ.
         CByteWriter w;
         w.WriteI16(kRecordPoint);
         w.WriteU16(0);
         w.WriteI16(0);
         w.WriteI16(kRecordTextInput);
         w.WriteI16(0);
         return w.TakeBytes();
       }(),
       ReadErrorKind::kDamaged, "record type code"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader reader(row.bytes);
    EXPECT_EQ(ReadConstructionRecord(reader, 220), nullptr);
    // Kind and field are both compared, so a row cannot pass by being refused for another reason.
    EXPECT_EQ(reader.Error().kind, row.kind) << reader.Error().Describe();
    EXPECT_STREQ(reader.Error().field, row.field) << reader.Error().Describe();
  }
}

}  // namespace
