// Point tags: each builder's point and tag text, and the tag evaluated again giving
// the same point; the inputs a builder refuses; tag texts set on tagged points.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formula/tests/KeywordFixture.h"

namespace {

// Checks that the text a builder puts on a point is enough to find that point again. A builder
// returns a tagged reference; Tag and PointOf read its text and its coordinates, and Reevaluate
// runs the text through a separate formula object, so no state of the fixture's formula can help
// it. The tests share the fixture's formula and context. UseSize switches the size they work in,
// so a tag built in one size can be evaluated in another. A refused build shows as an empty
// reference, with the error and its position left on the formula that was asked.
class PointTagTest : public KeywordFixture {
 protected:
  // The buffer is zeroed first, so the result is an empty string if the call writes nothing.
  std::string Tag(CGeoRef r) {
    char text[256] = {};
    g_geometry.GetTagText(r, text);
    return text;
  }
  // Takes the first point of the expansion only, so the tests split a chain with At before asking
  // for a later point.
  FPoint PointOf(CGeoRef r) {
    CExpansion x;
    g_geometry.Expand(r, x);
    return x.First();
  }
  using KeywordFixture::At;
  // Components count from 1, and the same number as first and last picks out a single one. This
  // overload alone would hide the fixture's At(x, y), which is why the using line above is needed.
  CGeoRef At(CGeoRef r, int i) {
    return g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  }
  // The coordinates are written with four decimals: Fixed(2, 3) carries "FIX(2.0000,3.0000)".
  CGeoRef Fixed(float x, float y) { return formula.BuildFixTag(&context, FPoint{x, y}); }
  CGeoRef Chain(const std::vector<CGeoRef>& list) {
    return g_geometry.MakeComposite(CGeoRef{}, list.data(), static_cast<int16_t>(list.size()));
  }
  // The point the tag gives when evaluated with the construction record's context.
  FPoint Reevaluate(const std::string& tag, const float context6[6]) {
    // The context has to be in place before the text is evaluated, since some tags hold only part
    // of their point: "DXY(0,1,2)" gives (3, 5) only with the base point (2, 3) in the first two
    // cells.
    CFormula fresh;
    fresh.SetContext(context6);
    fresh.EvaluateText(&context, tag.c_str(), static_cast<int>(tag.size()));
    // An EXPECT and not an ASSERT, because an ASSERT can only be used in a function that returns
    // void.
    EXPECT_EQ(fresh.GetLastError(), FormulaError::kNone) << tag;
    return fresh.GetResultPoint();
  }
};

TEST_F(PointTagTest, TagsEvaluateAgainToTheBuiltPoint) {
  struct Row {
    const char* name;
    std::function<CGeoRef()> build;
    std::string tag;
    FPoint point;
    // The first two cells are the base point for DXY, the other four the two corners of the frame
    // for FRM. Rows with {} get zeros, as their tags need neither.
    float context[6];
  };
  // Corners (10, 20) and (30, 60). The far corner is (30 - 10) / 20 and (60 - 20) / 40 of the way
  // across, hence FRM(1.0000,1.0000).
  const float frame[4] = {10, 20, 30, 60};
  // Distances run inward from the chosen end. E5 goes from (0, 0) to (10, 0), so 2 from end 2 is
  // (8, 0) and LEN(E5)/4 = 2.5 gives (7.5, 0). On E7, 5 from the last point uses 4 to reach the
  // bend and 1 beyond it, giving (3, 10). MID distances run from the middle away from the picked
  // end: 5 + 1 = 6. The lambdas capture by reference and must run while this test's locals exist.
  const Row rows[] = {
      {"END near the line's end", [&] { return formula.BuildEndTag(&context, Picked(5, 9.5f, 0.1f), At(9.5f, 0.1f), "2"); },
       "END(E5,2,2)", {8, 0}, {}},
      {"END without a text is the end itself",
       [&] { return formula.BuildEndTag(&context, Picked(5, 9.5f, 0.1f), At(9.5f, 0.1f), ""); }, "END(E5,2,0.000)",
       {10, 0}, {}},
      {"a pick near neither end takes the nearer, the start",
       [&] { return formula.BuildEndTag(&context, Picked(5, 4, 0.3f), At(4, 0.3f), nullptr); }, "END(E5,1,0.000)",
       {0, 0}, {}},
      {"a distance typed as a formula is kept as typed",
       [&] { return formula.BuildEndTag(&context, Picked(5, 9, 0), At(9, 0), "LEN(E5)/4"); }, "END(E5,2,LEN(E5)/4)",
       {7.5f, 0}, {}},
      {"END along an arc", [&] { return formula.BuildEndTag(&context, Picked(6, -4.9f, 0.5f), At(-4.9f, 0.5f), "0"); },
       "END(E6,2,0)", {-5, 0}, {}},
      // E7, a polyline (0,10) (4,10) (4,14): walked along its points from the nearer end.
      {"END near a polyline's last point is that point",
       [&] { return formula.BuildEndTag(&context, Picked(7, 4.1f, 13.8f), At(4.1f, 13.8f), ""); }, "END(E7,2,0.000)",
       {4, 14}, {}},
      {"END along a polyline round its bend",
       [&] { return formula.BuildEndTag(&context, Picked(7, 4, 13), At(4, 13), "5"); }, "END(E7,2,5)", {3, 10}, {}},
      {"MID of a polyline", [&] { return formula.BuildMidTag(&context, Picked(7, 0.5f, 10), At(0.5f, 10), ""); },
       "MID(E7,1,0.000)", {4, 10}, {}},
      {"MID from the start", [&] { return formula.BuildMidTag(&context, Picked(5, 1, 0), At(1, 0), "1"); },
       "MID(E5,1,1)", {6, 0}, {}},
      {"INT of two lines",
       [&] { return formula.BuildIntTag(&context, Picked(5, 4, 0), Picked(8, 5, 1), At(5.1f, 0.1f)); },
       "INT(E5,E8,0.5000)", {5, 0}, {}},
      // The line crosses the arc twice: the fraction is taken along the arc, where
      // the evaluation looks (along the line, 0.25, it would find (5, 0)).
      {"INT of two crossings keeps the picked one",
       [&] { return formula.BuildIntTag(&context, Picked(11, -6, 0), Picked(6, -4, 3), At(-5.2f, 0.2f)); },
       "INT(E11,E6,1.0000)", {-5, 0}, {}},
      {"PRJ: the foot of the pick", [&] { return formula.WritePrjTag(&context, Picked(5, 3, 4), At(3, 4)); },
       "PRJ(E5,0.3000)", {3, 0}, {}},
      {"RAT from the end nearer the pick",
       [&] { return formula.BuildRatTag(&context, Picked(5, 9, 1), At(9, 1), 0.25f); }, "RAT(E5,2,0.2500)",
       {7.5f, 0}, {}},
      {"an offset from a base point",
       [&] { return formula.BuildOffsetTag(&context, Chain({Fixed(9, 9), Fixed(2, 3)}), "1", "2"); }, "DXY(0,1,2)",
       {3, 5}, {2, 3}},
      {"empty offsets give the base point",
       [&] { return formula.BuildOffsetTag(&context, Fixed(2, 3), "", nullptr); }, "DXY(0,0,0)", {2, 3}, {2, 3}},
      {"an offset without a base is fixed",
       [&] { return formula.BuildOffsetTag(&context, CGeoRef{}, "4", "S1+5"); }, "FIX(4,S1+5)", {4, 5}, {}},
      {"FIX", [&] { return Fixed(1.5f, -2); }, "FIX(1.5000,-2.0000)", {1.5f, -2}, {}},
      {"FRM of the frame's far corner", [&] { return formula.BuildFrameTag(&context, frame, FPoint{30, 60}); },
       "FRM(1.0000,1.0000)", {30, 60}, {0, 0, 10, 20, 30, 60}},
      {"VRF", [&] { return formula.BuildVariableTag(&context, 1, 0, Fixed(1, 2), {}, {}, "3", "4"); },
       "VRF(FIX(1.0000,2.0000),3,4)", {4, 6}, {}},
      {"VRD beyond the second point",
       [&] { return formula.BuildVariableTag(&context, 2, 0, Chain({Fixed(0, 0), Fixed(10, 0)}), {}, {}, "15", ""); },
       "VRD(FIX(0.0000,0.0000),FIX(10.0000,0.0000),15)", {15, 0}, {}},
      {"VRC",
       [&] { return formula.BuildVariableTag(&context, 2, 1, Chain({Fixed(0, 0), Fixed(10, 0)}), {}, {}, "1", ""); },
       "VRC(FIX(0.0000,0.0000),FIX(10.0000,0.0000),1)", {6, 0}, {}},
      {"VRR",
       [&] {
         // Half of the 10 between the points and the distance 1 add up to x = 6.
         return formula.BuildVariableTag(&context, 2, 2, Chain({Fixed(0, 0), Fixed(10, 0)}), {}, {}, "1", "0.5");
       },
       "VRR(FIX(0.0000,0.0000),FIX(10.0000,0.0000),1,0.5)", {6, 0}, {}},
      {"VRD between tagged points on elements",
       [&] {
         // The two points go into the new tag by their own texts, not as fixed coordinates, so the
         // result still depends on E8. From (5, -5), 2 towards (5, 5) is (5, -3).
         return formula.BuildVariableTag(
             &context, 2, 0,
             Chain({formula.BuildEndTag(&context, Picked(8, 5, -5), At(5, -5), ""),
                    formula.BuildEndTag(&context, Picked(8, 5, 5), At(5, 5), "")}),
             {}, {}, "2", "");
       },
       "VRD(END(E8,1,0.000),END(E8,2,0.000),2)", {5, -3}, {}},
      {"VRE along the picked element from its end",
       [&] { return formula.BuildVariableTag(&context, 3, 0, Fixed(3, 2), Picked(5, 9, 0.1f), At(9, 0.1f), "1", ""); },
       "VRE(FIX(3.0000,2.0000),E5,2,1)", {2, 0}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef built = row.build();
    // Points built on an element have this kind too; the link to E5 in "END(E5,2,2)" is in the
    // text. An ASSERT ends the test at a refused row, which would leave no tag or point to check.
    ASSERT_EQ(built.GetKind(), kRefTaggedNoElement);
    EXPECT_EQ(Tag(built), row.tag);
    const FPoint p = PointOf(built);
    EXPECT_NEAR(p.x, row.point.x, 1e-4f);
    EXPECT_NEAR(p.y, row.point.y, 1e-4f);
    const FPoint again = Reevaluate(Tag(built), row.context);
    EXPECT_NEAR(again.x, p.x, 1e-3f);
    EXPECT_NEAR(again.y, p.y, 1e-3f);
  }
}

// Both points are built before the switch, so only the evaluation of their texts runs in size b.
// The distance 2 is not scaled with the line but taken from the new end, 12 - 2 = 10, and the
// crossing is found anew from the two elements.
TEST_F(PointTagTest, TagsRebuildTheConstructionInAnotherSize) {
  const CGeoRef end = formula.BuildEndTag(&context, Picked(5, 9.5f, 0.1f), At(9.5f, 0.1f), "2");
  const CGeoRef crossing = formula.BuildIntTag(&context, Picked(5, 4, 0), Picked(8, 5, 1), At(5, 0));
  const float none[6] = {};
  UseSize(b);  // E5 runs to 12 there and E8 crosses it at 6
  EXPECT_EQ(Reevaluate(Tag(end), none), (FPoint{10, 0}));
  EXPECT_EQ(Reevaluate(Tag(crossing), none), (FPoint{6, 0}));
}

TEST_F(PointTagTest, BuildersRefuse) {
  // "END(E5,1," and the closing bracket add 10 characters, so the whole tag would have 80.
  const std::string long70 = "1" + std::string(34, ' ') + "+1" + std::string(33, ' ');  // valid, 70 characters
  const float flat[4] = {5, 0, 5, 10};
  struct Row {
    const char* name;
    std::function<CGeoRef()> build;
  };
  // A text is refused if it would change meaning once inside a tag: "2)+(3" would turn into
  // "END(E5,1,2)+(3)", a closed tag followed by a sum. The long coordinates print as 43 and 44
  // characters, too many together for one tag.
  const Row rows[] = {
      {"the pick is no tagged point", [&] { return formula.BuildEndTag(&context, At(1, 0), At(1, 0), "1"); }},
      {"the element is missing", [&] { return formula.BuildEndTag(&context, Picked(999, 1, 0), At(1, 0), "1"); }},
      {"the element has no instance in the pick's size",
       [&] { return formula.BuildMidTag(&context, Picked(6, 1, 0, b), At(1, 0), ""); }},
      {"element number 0", [&] { return formula.WritePrjTag(&context, Picked(0, 1, 0), At(1, 0)); }},
      {"the distance does not evaluate",
       [&] { return formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), "2*"); }},
      // Inside the tag these would read otherwise: the ";" would end it, "=" assign.
      {"a note after the distance",
       [&] { return formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), "1;note"); }},
      {"a point as a distance",
       [&] { return formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), "END(E5,1,0)"); }},
      {"a close the text did not open",
       [&] { return formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), "2)+(3"); }},
      {"an assignment as an offset", [&] { return formula.BuildOffsetTag(&context, CGeoRef{}, "P1=2", "0"); }},
      {"the tag would not fit", [&] { return formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), long70.c_str()); }},
      {"parallel lines", [&] { return formula.BuildIntTag(&context, Picked(5, 1, 0), Picked(10, 1, 3), At(1, 1)); }},
      {"a frame of no width, the point off its line",
       [&] { return formula.BuildFrameTag(&context, flat, FPoint{6, 5}); }},
      {"coordinates too long for a tag", [&] { return Fixed(1e38f, -1e38f); }},
      {"a point argument whose tag fails",
       [&] {
         // The point has proper coordinates; only its tag cannot be worked out, as there is no
         // element 999. The builder would nest that text in its own, so it refuses although both
         // offsets are good.
         const FPoint p{1, 1};
         const CGeoRef bad = g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, "LEN(E999)");
         return formula.BuildVariableTag(&context, 1, 0, bad, {}, {}, "1", "1");
       }},
      {"VRD with one point", [&] { return formula.BuildVariableTag(&context, 2, 0, Fixed(0, 0), {}, {}, "1", ""); }},
      {"no such kind", [&] { return formula.BuildVariableTag(&context, 4, 0, Fixed(0, 0), {}, {}, "1", ""); }},
      {"a chain of one point",
       [&] {
         // The offsets are writable buffers because the builder can fill them in, and one size is
         // passed for both, so they must be equally long. A single point has no earlier point to
         // be offset from.
         char dx[16] = "", dy[16] = "";
         return formula.BuildRelativeTag(&context, Fixed(1, 1), dx, dy, sizeof dx);
       }},
  };
  // Only the empty result is checked here; for refused texts, the reason is checked by the table
  // below.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(row.build().IsEmpty());
  }
  // The refused text's error and its place in the text as typed are there for the
  // key-in bar to show.
  struct Shown {
    const char* text;
    FormulaError error;
    int position;
  };
  // Positions count from 1 within the typed text, not within the tag. For "2*" the position is 3,
  // just past the end, where the missing operand should have stood.
  const Shown shown[] = {{"2*", FormulaError::kMissingOperand, 3},
                         {"1;note", FormulaError::kBadCharacter, 2},
                         {"2)+(3", FormulaError::kUnmatchedClose, 2},
                         {"1+#", FormulaError::kBadCharacter, 3}};
  for (const Shown& row : shown) {
    SCOPED_TRACE(row.text);
    EXPECT_TRUE(formula.BuildEndTag(&context, Picked(5, 1, 0), At(1, 0), row.text).IsEmpty());
    // Read straight after the refused build, as the next use of the formula may replace both
    // values.
    EXPECT_EQ(formula.GetLastError(), row.error);
    EXPECT_EQ(formula.GetErrorPosition(), row.position);
  }
  // On a flat frame a point on its line is fine.
  EXPECT_EQ(Tag(formula.BuildFrameTag(&context, flat, FPoint{5, 5})), "FRM(0.0000,0.5000)");
}

TEST_F(PointTagTest, RelativeTagReplacesTheChainsLastPoint) {
  const CGeoRef chain = Chain({Picked(5, 0, 0), Fixed(2, 3), Fixed(5, 7)});
  // The 9 is there to be overwritten: since dx is empty, both buffers receive (5, 7) - (2, 3) =
  // (3, 4).
  char dx[16] = "", dy[16] = "9";
  const CGeoRef made = formula.BuildRelativeTag(&context, chain, dx, dy, sizeof dx);
  // An empty text makes both the last point's offset.
  EXPECT_STREQ(dx, "3.0000");
  EXPECT_STREQ(dy, "4.0000");
  // Still three: the last point is replaced, not followed by a new one.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(made), 3);
  EXPECT_EQ(Tag(At(made, 1)), "5");  // the earlier points carry their element numbers
  EXPECT_EQ(Tag(At(made, 2)), "FIX(2.0000,3.0000)");
  EXPECT_EQ(Tag(At(made, 3)), "DXY(0,3.0000,4.0000)");
  EXPECT_EQ(PointOf(At(made, 3)), (FPoint{5, 7}));

  // With both texts given, the old last point (5, 7) no longer counts: the new one is (2, 3) + (1,
  // -1) = (3, 2), and the buffers stay as typed.
  char ex[16] = "1", ey[16] = "-1";
  const CGeoRef moved = formula.BuildRelativeTag(&context, Chain({Fixed(2, 3), Fixed(5, 7)}), ex, ey, sizeof ex);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(moved), 2);
  EXPECT_EQ(PointOf(At(moved, 2)), (FPoint{3, 2}));
  EXPECT_STREQ(ex, "1");
}

TEST_F(PointTagTest, TagTextsOnTaggedPoints) {
  const CGeoRef onElement = Picked(8, 5, 1);
  const CGeoRef free = Fixed(1, 2);
  // Success returns the pool index of the same reference and refusal returns 0. The text is
  // changed in place, so no new reference has to be passed on.
  EXPECT_EQ(formula.SetTagText(onElement, "MID(E8,1,0)"), onElement.GetPoolIndex());
  EXPECT_EQ(Tag(onElement), "MID(E8,1,0)");
  EXPECT_EQ(formula.SetTagText(free, "FIX(1,2)"), free.GetPoolIndex());
  EXPECT_EQ(Tag(free), "FIX(1,2)");
  EXPECT_EQ(PointOf(free), (FPoint{1, 2}));  // the point's cells are untouched
  // One character over the limit is refused and leaves the old text standing; exactly the limit is
  // accepted, even though a row of 1s does not describe the point (1, 2).
  const std::string too = std::string(CFormula::kMaxTagLength + 1, '1');
  EXPECT_EQ(formula.SetTagText(free, too.c_str()), 0);
  EXPECT_EQ(Tag(free), "FIX(1,2)");
  EXPECT_EQ(formula.SetTagText(free, std::string(CFormula::kMaxTagLength, '1').c_str()), free.GetPoolIndex());
  EXPECT_EQ(formula.SetTagText(At(1, 1), "1"), 0);  // no tagged point

  CGeoRef list = Chain({Picked(5, 1, 0), Fixed(1, 2), Picked(8, 5, 1)});
  // Kept to show that the call puts a new composite into list instead of changing the old one. The
  // picks get their element numbers as tags, while the FIX point keeps its text.
  const CGeoRef before = list;
  EXPECT_EQ(formula.TagWithElementNumbers(&context, &list), 0);
  EXPECT_NE(list.GetPoolIndex(), before.GetPoolIndex());
  ASSERT_EQ(CGeometryEngine::GetComponentCount(list), 3);
  EXPECT_EQ(Tag(At(list, 1)), "5");
  EXPECT_EQ(Tag(At(list, 2)), "FIX(1.0000,2.0000)");
  EXPECT_EQ(Tag(At(list, 3)), "8");
  CGeoRef empty;
  // An empty list counts as success and stays empty.
  EXPECT_EQ(formula.TagWithElementNumbers(&context, &empty), 0);
  EXPECT_TRUE(empty.IsEmpty());

  char text[256] = {};
  int16_t length = 0;
  g_geometry.GetText(formula.MakeTextReference("W+2"), text, &length);
  EXPECT_STREQ(text, "W+2");
}

}  // namespace
