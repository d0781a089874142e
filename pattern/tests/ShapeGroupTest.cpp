// Shape groups: the group record in both forms, malformed records, the box rules,
// transforms about the box middle, copies; reference lists and group lists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"
#include "pattern/tests/RecordStream.h"

namespace {

// The 16-bit count passed with the coordinates is the number of points, so two points need four
// floats. A refused geometry is recorded as a test failure, but the shape is still returned.
std::unique_ptr<CShape> NewLine(float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[] = {x1, y1, x2, y2};
  const int16_t n = 2;
  EXPECT_EQ(s->SetGeometry(kGeomLine, p, &n), 0);
  return s;
}

// The record starts zeroed and strlen leaves out the terminator, so the zeros after the copied
// text end it. The text must therefore be shorter than the record's text field.
std::unique_ptr<CShape> NewText(const char* text) {
  std::vector<uint8_t> rec(TextRec::kSize, 0);
  RecSetF32(rec.data(), TextRec::kHeight, 1.0f);
  std::memcpy(rec.data() + TextRec::kText, text, std::strlen(text));
  auto s = std::make_unique<CShape>();
  const float anchor[] = {10, 10};
  EXPECT_EQ(s->SetGeometry(kGeomText, anchor, rec.data()), 0);
  return s;
}

std::unique_ptr<CShape> NewSymbol(float x, float y) {
  std::vector<uint8_t> rec(SymbolRec::kSize, 0);
  rec[SymbolRec::kStyle] = 1;
  auto s = std::make_unique<CShape>();
  const float anchor[] = {x, y};
  EXPECT_EQ(s->SetGeometry(kGeomSymbol, anchor, rec.data()), 0);
  return s;
}

// A fill of the given style carrying `items` hatch lines.
std::unique_ptr<CShape> NewFill(int16_t style, int items) {
  std::vector<uint8_t> rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kStyle, style);
  RecSetI16(rec.data(), FillRec::kItemCount, int16_t(items));
  // Each hatch line takes four floats, 16 bytes, numbered in steps of 0.5: five lines fill 20
  // floats, from 0.0 to 9.5.
  for (int i = 0; i < items * 4; ++i) RecSetF32(rec.data(), FillRec::kItems + size_t(i) * 4, 0.5f * float(i));
  auto s = std::make_unique<CShape>();
  const float anchor[] = {2, 3};
  EXPECT_EQ(s->SetGeometry(kGeomFill, anchor, rec.data()), 0);
  return s;
}

// Reads the count straight from the shape's own fill record, so the shape must be a fill; on
// another type the offset would mean something else.
int FillItemCount(const CShape* s) {
  return RecI16(static_cast<const uint8_t*>(s->GetGeomDataPtr()), FillRec::kItemCount);
}

CIntArray Ids(std::vector<int32_t> v) {
  CIntArray a;
  a.SetData(int(v.size()), v.data());
  return a;
}

std::vector<int32_t> Values(const CIntArray& a) {
  return std::vector<int32_t>(a.GetData(), a.GetData() + a.GetSize());
}

// The tolerance absorbs the float rounding that rotating and scaling leave behind. The arguments
// run in the same order as the CBoundBox constructor: both minima, then both maxima.
void ExpectBox(const CBoundBox& b, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(b.xmin, x0, 1e-4);
  EXPECT_NEAR(b.ymin, y0, 1e-4);
  EXPECT_NEAR(b.xmax, x1, 1e-4);
  EXPECT_NEAR(b.ymax, y1, 1e-4);
}

// Write and Read choose the record form by the same flag, and a test must pass the same value to
// both, since the form with fill items has extra words after each fill. A read answers 0 on
// success and 1 on failure.
class ShapeGroupRecord : public ::testing::Test {
 protected:
  void SetUp() override {
  }
  std::string Write(const CShapeGroup& g, bool fillItems) {
    return WriteRecord(dir, [&](CFileStream& f) {
      return fillItems ? g.WriteWithFillItems(f) : g.Write(f);
    });
  }
  int Read(const std::string& bytes, CShapeGroup& g, bool fillItems, long* left = nullptr) {
    return ReadRecord(
        dir, bytes, [&](CFileStream& f) { return fillItems ? g.ReadWithFillItems(f) : g.Read(f); },
        left);
  }
  // A piece drawing: an outline line, a text, a hatch fill of 5 lines.
  void MakePiece(CShapeGroup& g) {
    // The box is set by hand before the shapes are added, and the round trip expects exactly these
    // numbers back. Adding a shape may widen a box, so any shape put in here should lie inside it.
    g.m_box = CBoundBox(-1, -2, 30, 40);
    g.m_name = "Front";
    g.m_secondName = "\xc7\xb0 M";
    // The negative id checks that the sign survives the record.
    g.SetIdList(1, Ids({1, -2, 3}));
    g.SetIdList(2, Ids({4}));
    g.AddShape(NewLine(0, 0, 20, 0));
    g.AddShape(NewText("Front"));
    g.AddShape(NewFill(0, 5));
  }
  TempFolder dir;
};

TEST_F(ShapeGroupRecord, BothFormsRoundTrip) {
  CShapeGroup group;
  MakePiece(group);
  for (bool fillItems : {false, true}) {
    SCOPED_TRACE(fillItems ? "with fill items" : "plain");
    const std::string bytes = Write(group, fillItems);
    CShapeGroup back;
    // Starts at -1 so that the check for 0 below can only pass if the read reports that the whole
    // record was consumed.
    long left = -1;
    ASSERT_EQ(Read(bytes, back, fillItems, &left), 0);
    EXPECT_EQ(left, 0);
    ExpectBox(back.m_box, -1, -2, 30, 40);  // the box as stored, not recomputed
    EXPECT_EQ(back.m_name, CString("Front"));
    EXPECT_EQ(back.m_secondName, CString("\xc7\xb0 M"));
    EXPECT_EQ(Values(back.m_ids1), std::vector<int32_t>({1, -2, 3}));
    EXPECT_EQ(Values(back.m_ids2), std::vector<int32_t>({4}));
    ASSERT_EQ(back.GetShapeCount(), 3);
    EXPECT_EQ(back.GetShape(0)->GetType(), kGeomLine);
    EXPECT_EQ(back.GetShape(1)->GetType(), kGeomText);
    // Only the form with fill items carries a hatch fill's lines.
    EXPECT_EQ(FillItemCount(back.GetShape(2)), fillItems ? 5 : 0);
    if (fillItems) {
      // Writing the group again must give identical bytes, which also catches a field that the
      // checks above do not look at.
      EXPECT_EQ(Write(back, true), bytes);
    }
  }
  // A fill of another style writes the word 0 and nothing after it.
  CShapeGroup solid;
  // Style 3 is not a hatch, so its two items are not written even in the longer form: the two
  // outputs differ by a single 16-bit 0. A hatch fill has the word 1 there, then its count and 16
  // bytes for each line.
  solid.AddShape(NewFill(3, 2));
  const std::string plain = Write(solid, false);
  EXPECT_EQ(Write(solid, true), plain + I16(0));
}

TEST_F(ShapeGroupRecord, EmptyShapesAreDroppedOnReading) {
  CShapeGroup group;
  group.AddShape(NewLine(0, 0, 1, 0));
  group.AddShape(std::make_unique<CShape>());  // no primitive: written as the word 0
  group.AddShape(NewLine(0, 0, 0, 1));
  CShapeGroup back;
  // The empty shape does not fail the read, but the shapes after it move up: the third one written
  // becomes the second one read. Indexes into a group need not survive a round trip.
  ASSERT_EQ(Read(Write(group, false), back, false), 0);
  EXPECT_EQ(back.GetShapeCount(), 2);
}

TEST_F(ShapeGroupRecord, MalformedRecordsAreRefused) {
  const std::string box = F32(0) + F32(0) + F32(1) + F32(1);
  const std::string noNames = I32(0) + I32(0);
  const std::string noIds = I32(0) + I32(0);
  const std::string line = I16(1) + I32(1) + I16(2) + I32(0) + I32(0) + I16(0) + I16(0) + I16(0) +
                           F32(0) + I16(0) + I16(1) + F32(0) + F32(0) + F32(1) + F32(0) + I16(-1);
  CShapeGroup solidFill;
  solidFill.AddShape(NewFill(0, 0));
  // The box takes 16 bytes, the two empty names 8, the two empty id lists 8 and the shape count 2.
  // Cutting these 34 bytes leaves the bare fill record, ready to follow a hand-made head.
  const std::string fill = Write(solidFill, false).substr(box.size() + noNames.size() + noIds.size() + 2);
  struct Row {
    const char* name;
    std::string bytes;
    bool fillItems;
  };
  // Each row breaks one rule. The 256-character name and the 4097 fill items are supplied in full,
  // so it is the limit that refuses them and not the end of the stream. Other rows run short:
  // three ids counted and two present, or three fill items needing 48 bytes with only 40 there.
  // The id count 0x7FFFFFFF, at four bytes an id, would overflow a 32-bit byte size, so it has to
  // be refused before any such product is used.
  const Row kRows[] = {
      {"nothing", "", false},
      {"name beyond the stream", box + I32(50) + "Fro", false},
      {"name above 255", box + I32(256) + std::string(256, 'n') + I32(0) + noIds + I16(0), false},
      {"huge id count", box + noNames + I32(0x7FFFFFFF) + I32(0) + I16(0), false},
      {"ids beyond the stream", box + noNames + I32(3) + I32(1) + I32(2), false},
      {"negative shape count", box + noNames + noIds + I16(-1), false},
      {"fewer shapes than counted", box + noNames + noIds + I16(2) + line, false},
      {"unusable shape", box + noNames + noIds + I16(1) + I16(2), false},
      {"fill items missing", box + noNames + noIds + I16(1) + fill, true},
      {"too many fill items", box + noNames + noIds + I16(1) + fill + I16(1) + I16(4097) +
                                  std::string(4097 * 16, '\0'), true},
      {"fill items beyond the stream", box + noNames + noIds + I16(1) + fill + I16(1) + I16(3) +
                                           std::string(40, '\0'), true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CShapeGroup back;
    EXPECT_EQ(Read(row.bytes, back, row.fillItems), 1);
  }
  // Lengths and counts of 0 or less leave the members as they were.
  CShapeGroup kept;
  kept.m_name = "kept";
  kept.m_secondName = "second";
  kept.SetIdList(2, Ids({9}));
  // The name lengths are 0 and -5 and the list counts 0 and -1, so both kinds are tried on names
  // and on lists. A group that is read into again therefore keeps its earlier names and ids
  // wherever the new record has none.
  ASSERT_EQ(Read(box + I32(0) + I32(-5) + I32(0) + I32(-1) + I16(0), kept, false), 0);
  EXPECT_EQ(kept.m_name, CString("kept"));
  EXPECT_EQ(kept.m_secondName, CString("second"));
  EXPECT_EQ(Values(kept.m_ids2), std::vector<int32_t>({9}));
}

// The shapes read before a record that fails stay in the group, and a group that
// updates its box has theirs; one that does not keeps the box of the record.
TEST_F(ShapeGroupRecord, ShapesReadBeforeAFailingRecordStayWithTheirBox) {
  CShapeGroup group;
  // Much larger than the shapes, so that the box from the record and a box worked out from the
  // shapes cannot be confused below.
  group.m_box = CBoundBox(-50, -50, 50, 50);
  group.AddShape(NewLine(0, 0, 4, 0));
  group.AddShape(NewLine(0, 0, 0, 3));
  group.AddShape(NewLine(0, 0, 9, 9));
  std::string bytes = Write(group, false);
  bytes.resize(bytes.size() - 4);  // the last line loses its end
  for (const uint8_t update : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(int(update));
    CShapeGroup back;
    // Has to be set before the read, because the read itself decides whether to update the box
    // when it fails.
    back.m_autoUpdate = update;
    EXPECT_EQ(Read(bytes, back, false), 1);
    EXPECT_EQ(back.GetShapeCount(), 2);
    if (update != 0) {
      // The union of the lines to (4, 0) and (0, 3). Had the incomplete third line counted, the
      // box would reach (9, 9).
      ExpectBox(back.m_box, 0, 0, 4, 3);
    } else {
      ExpectBox(back.m_box, -50, -50, 50, 50);
    }
  }
}

TEST_F(ShapeGroupRecord, TruncatedRecordsFail) {
  CShapeGroup group;
  MakePiece(group);
  const std::string bytes = Write(group, true);
  // Tries every proper prefix, from the empty stream to one byte short. The hatch fill comes last
  // in the piece and its lines end the record, so even the loss of the final byte must be noticed.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    CShapeGroup back;
    EXPECT_EQ(Read(bytes.substr(0, n), back, true), 1);
  }
}

TEST(ShapeGroup, BoxLeavesSymbolsOut) {
  CShapeGroup group;
  group.AddShape(NewSymbol(50, 50));
  CBoundBox box;
  group.GetBoundingBox(box);
  EXPECT_TRUE(box.IsEmpty());

  std::unique_ptr<CShape> owned = NewText("Back");
  // Keeps a plain pointer, because ownership moves into the group below while the shape is still
  // needed for the second add.
  CShape* text = owned.get();
  // An inside-out box, minima above maxima: the call widens what it is given, so the first point
  // replaces all four values.
  float expected[4] = {10000, 10000, -10000, -10000};
  ASSERT_TRUE(text->GetBoundingBox(expected));
  group.AddShape(std::move(owned));
  group.AddShape(std::unique_ptr<CShape>(text));  // already there: not added twice, nor deleted twice
  EXPECT_EQ(group.GetShapeCount(), 2);
  group.GetBoundingBox(box);
  // The symbol at (50, 50) is in the group, yet the box is that of the text alone.
  ExpectBox(box, expected[0], expected[1], expected[2], expected[3]);
}

TEST(ShapeGroup, AShapeThatAddsNoPointLeavesTheBoxAlone) {
  auto mark = std::make_unique<CShape>();
  std::vector<uint8_t> rec(Mark37Rec::kSize, 0);  // a two-arm mark without arms
  const float at[2] = {3, 4};
  ASSERT_EQ(mark->SetGeometry(kGeomTwoArmMark, at, rec.data()), 0);
  CShapeGroup group;
  group.AddShape(std::move(mark));
  CBoundBox box;
  group.GetBoundingBox(box);
  // The anchor at (3, 4) is not an extent by itself. The box must stay empty and not take in the
  // anchor or a start value.
  EXPECT_TRUE(box.IsEmpty()) << box;
}

TEST(ShapeGroup, TransformsTurnAboutTheBoxMiddle) {
  for (bool autoUpdate : {true, false}) {
    SCOPED_TRACE(autoUpdate ? "automatic box" : "box on request");
    CShapeGroup group;
    group.AddShape(NewLine(0, 0, 4, 2));
    // A turn without a given centre uses the stored box, so the box has to be right before
    // automatic updating may be switched off.
    group.RecalcBoundingBox();
    group.m_autoUpdate = autoUpdate;
    group.Rotate(90, nullptr);  // about (2, 1)
    if (autoUpdate) {
      ExpectBox(group.m_box, 1, -1, 3, 3);
    } else {
      ExpectBox(group.m_box, 0, 0, 4, 2);  // stale until asked for
    }
    FPoint centre;
    // Asking for the centre also brings the stored box up to date, which is why both modes agree
    // from here until the next transform.
    group.GetCenter(&centre);
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 1, 1e-4);
    ExpectBox(group.m_box, 1, -1, 3, 3);

    const FPoint origin{0, 0};
    // Scaling by 2 turns the box (1, -1, 3, 3) into (2, -2, 6, 6), and the move by (1, 0) into (3,
    // -2, 7, 6).
    group.Scale(2, &origin);
    group.Move(FPoint{0, 0}, FPoint{1, 0});
    // The horizontal axis through the middle of the box as it stands: (3, -2, 7, 6)
    // when kept up to date, else still the one GetCenter made.
    group.Mirror(1, nullptr, FPoint{0, 0});
    CBoundBox box;
    group.GetBoundingBox(box);
    if (autoUpdate) {
      ExpectBox(box, 3, -2, 7, 6);
    } else {
      // The stored box is still (1, -1, 3, 3), so the axis is y = 1 and y becomes 2 - y: -2 goes
      // to 4 and 6 to -4. With the box up to date the axis is y = 2, which maps the box onto
      // itself.
      ExpectBox(box, 3, -4, 7, 4);
    }
  }
}

TEST(ShapeGroup, IdListsAndCopies) {
  CShapeGroup group;
  group.m_id = 12;
  group.m_name = "Sleeve";
  group.SetIdList(1, Ids({2, 3}));
  group.SetIdList(3, Ids({7}));  // no such list: nothing changes
  // The 5 shows that asking for an unknown list answers 0 and leaves the caller's array untouched,
  // while a known list replaces its contents.
  CIntArray out = Ids({5});
  EXPECT_EQ(group.GetIdList(3, out), 0);
  EXPECT_EQ(Values(out), std::vector<int32_t>({5}));
  EXPECT_EQ(group.GetIdList(1, out), 2);
  EXPECT_EQ(Values(out), std::vector<int32_t>({2, 3}));
  group.AddShape(NewLine(0, 0, 5, 5));

  CShapeGroup copy;
  // This line must be gone after the copy: one shape remains, and the box ends at (5, 5) instead
  // of reaching (10, 10).
  copy.AddShape(NewLine(9, 9, 10, 10));
  copy.CopyFrom(group);
  EXPECT_EQ(copy.m_id, 12);
  EXPECT_EQ(copy.m_name, CString("Sleeve"));
  EXPECT_EQ(Values(copy.m_ids1), std::vector<int32_t>({2, 3}));
  EXPECT_EQ(copy.m_autoUpdate, 1);
  ExpectBox(copy.m_box, 0, 0, 5, 5);
  ASSERT_EQ(copy.GetShapeCount(), 1);
  EXPECT_NE(copy.GetShape(0), group.GetShape(0));

  CShape taken;
  EXPECT_EQ(copy.GetShapeCopy(0, taken), 0);
  EXPECT_EQ(taken.GetType(), kGeomLine);
  EXPECT_EQ(copy.GetShapeCopy(1, taken), 1);
  EXPECT_EQ(copy.GetShape(-1), nullptr);

  copy.Clear();  // shapes and id go; names, lists and box stay
  EXPECT_EQ(copy.GetShapeCount(), 0);
  EXPECT_EQ(copy.m_id, 0);
  EXPECT_EQ(copy.m_name, CString("Sleeve"));
}

TEST(ShapeRefList, RefersWithoutOwning) {
  std::unique_ptr<CShape> a = NewLine(0, 0, 1, 0), b = NewLine(0, 0, 0, 1), c = NewLine(1, 1, 2, 2);
  {
    CShapeRefList list;
    EXPECT_EQ(list.AddUnique(a.get()), 1);
    EXPECT_EQ(list.AddUnique(a.get()), 0);
    EXPECT_EQ(list.AddUnique(nullptr), 0);
    EXPECT_EQ(list.GetSize(), 1);

    CShapeRefList other;
    other.AddUnique(b.get());
    other.AddUnique(a.get());
    other.AddUnique(c.get());
    // Adds two, because the first line is already listed.
    EXPECT_EQ(list.AddAll(other), 2);
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.Remove(b.get()), 1);
    EXPECT_EQ(list.Remove(b.get()), 0);
    EXPECT_EQ(list.Remove(nullptr), 0);
    // The second line was removed just above, so only two of the three are found.
    EXPECT_EQ(list.RemoveAll(other), 2);
    EXPECT_EQ(list.GetSize(), 0);
    // Here the list being walked is the one that shrinks. The answer 3 shows that no entry is
    // skipped as the others close up.
    EXPECT_EQ(other.RemoveAll(other), 3);  // a list may empty itself
  }
  EXPECT_TRUE(a->IsValid());  // the shapes outlive the lists
}

TEST(ShapeGroupList, OwnsItsGroupsAndUnitesTheirBoxes) {
  CShapeGroupList list;
  auto first = std::make_unique<CShapeGroup>();
  first->AddShape(NewLine(0, 0, 2, 2));
  auto second = std::make_unique<CShapeGroup>();
  second->AddShape(NewLine(5, -1, 6, 0));
  list.Add(std::move(first));
  list.Add(std::move(second));
  list.Add(std::make_unique<CShapeGroup>());  // an empty group adds nothing to the box
  EXPECT_EQ(list.GetAt(3), nullptr);
  // The box passed in is overwritten and not extended: nothing of the 100 by 100 start remains in
  // the result.
  CBoundBox box(0, 0, 100, 100);
  list.UnionBoundingBox(box);
  ExpectBox(box, 0, -1, 6, 2);

  list.MoveAll(FPoint{0, 0}, FPoint{1, 1});
  const FPoint origin{0, 0};
  list.ScaleAll(2, &origin);
  // Moving by (1, 1) gives (1, 0, 7, 3), and doubling about the origin gives (2, 0, 14, 6).
  ExpectBox(list.GetBoundingBox(), 2, 0, 14, 6);
}

}  // namespace
