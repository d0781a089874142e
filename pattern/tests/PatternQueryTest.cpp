#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

namespace {

using V = std::vector<int32_t>;

V Values(const CIntArray& list) { return V(list.GetData(), list.GetData() + list.GetSize()); }

// A two-arm mark at (x, y) naming an element, and a fill at (x, y) bounded by ids.
std::unique_ptr<CShapeGeom> MarkGeom(float x, float y, int32_t id) {
  Block rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
  RecSetF32(rec.data(), Mark37Rec::kV1, 1);
  RecSetF32(rec.data(), Mark37Rec::kLength1, 1);
  RecSetI32(rec.data(), Mark37Rec::kId1, id);
  return MakeGeom(kGeomTwoArmMark, {x, y}, rec.data());
}

std::unique_ptr<CShapeGeom> FillGeom(float x, float y, const V& ids) {
  Block rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kIdCount, static_cast<int16_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) RecSetI32(rec.data(), FillRec::kIds + i * 4, ids[i]);
  return MakeGeom(kGeomFill, {x, y}, rec.data());
}

// Piece a of "Front" (b its other size), the master piece. Layer 1: 1 a line
// along y = 0 from 0 to 10 (also in b); 2 a line along x = 5 from -5 to 5 with a
// kind-38 link that names no outline; 3 a curve whose kind-38 link names the
// outline; 4 a mark on 1; 5 a fill bounded by 1 (reversed) and 2; 7 a text; 9 a
// mark on the text; 10 a line with a kind-39 link; 11 a fill without a usable
// boundary. Layer 2: 6 a mark on 3. Element 8 only in b. The outline's second
// list is -20, 21.
struct Fixture : TwoSizePattern {
  Fixture() {
    data.Place(1, a, 1, *LineGeom(0, 0, 10, 0));
    Block noOutline = MakeLink38();
    RecSetI32(noOutline.data(), LinkRec::kId2, 0);
    const int16_t two = 2;
    data.Place(2, a, 1, *MakeGeom(kGeomLine, {5, -5, 5, 5}, &two, kLinkAttach, &noOutline));
    data.Place(3, a, 1, *AllSamples()[7].Make());
    data.Place(4, a, 1, *MarkGeom(50, 50, Id(1)));
    data.Place(5, a, 1, *FillGeom(60, 60, {-Id(1), Id(2)}));
    data.Place(6, a, 2, *MarkGeom(70, 70, Id(3)));
    data.Place(7, a, 1, *AllSamples()[9].Make());
    data.Place(8, b, 1, *LineGeom(0, 0, 10, 0));
    data.Place(9, a, 1, *MarkGeom(80, 80, Id(7)));
    data.Place(10, a, 1, *AllSamples()[3].Make());
    Block unusable(FillRec::kSize, 0);
    RecSetI16(unusable.data(), FillRec::kIdCount, -1);
    data.Place(11, a, 1, *MakeGeom(kGeomFill, {90, 90}, unusable.data()));
    data.Place(1, b, 1, *LineGeom(0, 0, 10, 0));
    data.SetMasterPiece(a);
    CIntArray outline;
    const int32_t ids[] = {-20, 21};
    outline.SetData(2, ids);
    data.FindLayerPiece(a, 1)->SetIdList(2, outline);
  }
};

// Every point must hit the instance; no point at all lists every instance of the
// piece.
TEST(PatternQuery, ElementsThroughPoints) {
  struct Row {
    const char* name;
    std::vector<FPoint> points;
    float tolerance;
    V expected;
  };
  static const Row rows[] = {
      {"no point", {}, 0.01f, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}},
      {"the crossing", {{5, 0}}, 0.01f, {1, 2}},
      {"the crossing and an end of 1", {{5, 0}, {0, 0}}, 0.01f, {1}},
      {"an end of 1 and the crossing", {{0, 0}, {5, 0}}, 0.01f, {1}},
      {"the crossing and an end of 2", {{5, 0}, {5, 5}}, 0.01f, {2}},
      {"near 1 within the tolerance", {{5, 1}}, 0.5f, {1, 2}},
      {"near 1 beyond the tolerance", {{5, 1}}, 0.1f, {2}},
      {"nothing there", {{100, 100}}, 0.01f, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CIntArray out;
    out.Add(99);  // the list is emptied first
    const int n = static_cast<int>(row.points.size());
    EXPECT_EQ(t.data.FindElementsThroughPoints(t.a, n, row.points.data(), out, row.tolerance),
              static_cast<int>(row.expected.size()));
    EXPECT_EQ(Values(out), row.expected);
  }
}

// Marks and fills on the same layer depend on what they name, filtered by the
// mode; an element of the piece outline brings the outline's second list (modes
// 0 and 4); only lines, arcs and curves have dependents.
TEST(PatternQuery, Dependents) {
  struct Row {
    const char* name;
    int16_t mode;
    int32_t number;
    V expected;
  };
  static const Row rows[] = {
      {"line, all", 0, 1, {4, 5}},
      {"line, marks", 1, 1, {4}},
      {"line, fills", 3, 1, {5}},
      {"line, outline list only", 4, 1, {}},
      {"line, other mode", 2, 1, {}},
      {"line with a link naming no outline", 0, 2, {5}},
      {"curve of the outline, all", 0, 3, {20, 21}},
      {"curve of the outline, outline list only", 4, 3, {20, 21}},
      {"curve of the outline, marks", 1, 3, {}},
      {"text", 0, 7, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CIntArray out;
    out.Add(99);
    EXPECT_EQ(t.data.CollectDependents(row.mode, t.Id(row.number), out), static_cast<int>(row.expected.size()));
    EXPECT_EQ(Values(out), row.expected);
  }
  CIntArray out;
  EXPECT_EQ(t.data.CollectDependents(0, PackElementId(2, t.b, 0), out), 0);  // no instance in b
}

// The instance is drawn in the colour code given; dots in the contrast colour mark
// its end points (modes 1 and 2) and a curve's control points (modes 2 and 3).
TEST(PatternQuery, HighlightMarksPoints) {
  struct Row {
    const char* name;
    int32_t number;
    int16_t mode;
    std::vector<float> dots;  // x, y of each dot in order
  };
  static const Row rows[] = {
      {"line, ends", 1, 1, {0, 0, 10, 0}},
      {"line, ends and control points", 1, 2, {0, 0, 10, 0}},
      {"line, control points", 1, 3, {}},
      {"line, no marks", 1, 0, {}},
      {"curve, ends", 3, 1, {0, 0, 5, 3}},
      {"curve, ends and control points", 3, 2, {0, 0, 5, 3, 0, 0, 2, 3, 5, 3}},
      {"curve, control points", 3, 3, {0, 0, 2, 3, 5, 3}},
      {"curve, unknown mode", 3, 4, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.HighlightElement(&painter, t.a, row.number, row.mode, -4), 0);
    ASSERT_EQ(painter.elementCalls.size(), 1u);
    EXPECT_EQ(painter.elementCalls[0].shape, t.data.FindPieceElement(t.a, row.number));
    EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
    EXPECT_EQ(painter.elementCalls[0].pattern, &t.data);
    std::vector<float> dots;
    for (const CRecordingPainter::Dot& dot : painter.dots) {
      EXPECT_EQ(dot.colourCode, kContrastColourCode);
      dots.push_back(dot.x);
      dots.push_back(dot.y);
    }
    ASSERT_EQ(dots.size(), row.dots.size());
    for (size_t i = 0; i < dots.size(); ++i) EXPECT_NEAR(dots[i], row.dots[i], 1e-4f) << i;
  }
  CRecordingPainter painter;
  EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 99, 1, 0), 1);  // no such element
  EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 8, 1, 0), 1);   // no instance in a
  EXPECT_TRUE(painter.elementCalls.empty());
  EXPECT_TRUE(painter.dots.empty());
}

// A curve read from a file with too few control points: they cannot be read, and
// the answer says so once the instance and its ends are drawn.
TEST(PatternQuery, HighlightAnswersOneForUnreadableControlPoints) {
  Fixture t;
  CElement* element = t.data.FindElement(3);
  std::unique_ptr<CPieceElement> curve = element->DetachInstance(t.a);
  TempFolder dir;
  std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return curve->Write(f); });
  const std::string three = I16(3) + F32(0) + F32(0) + F32(2) + F32(3) + F32(5) + F32(3) + F32(0) + F32(0);
  const size_t at = bytes.find(three);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, three.size(), I16(2) + F32(0) + F32(0) + F32(2) + F32(3) + F32(0) + F32(0));
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return curve->Read(f); }), 0);
  ASSERT_EQ(curve->GetType(), kGeomSmoothCurve);
  ASSERT_EQ(element->AttachInstance(curve), 0);
  for (int16_t mode : {2, 3}) {
    SCOPED_TRACE(mode);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 3, mode, 0), 1);
    EXPECT_EQ(painter.elementCalls.size(), 1u);
  }
  CRecordingPainter painter;
  EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 3, 1, 0), 0);
}

// The ids a mark or fill names, with their signs.
V NamedIds(const CPieceElement& instance) {
  const auto* rec = static_cast<const uint8_t*>(instance.GetGeomDataPtr());
  if (instance.GetType() == kGeomTwoArmMark) return {RecI32(rec, Mark37Rec::kId1)};
  V ids;
  if (instance.GetType() == kGeomFill)
    for (int k = 0; k < RecI16(rec, FillRec::kIdCount); ++k) ids.push_back(RecI32(rec, FillRec::kIds + 4 * size_t(k)));
  return ids;
}

// Copies in the master piece take the numbers above the highest, in list order,
// on the layer given; a mark or fill is copied only with everything it names and
// then names the copies; an outline attachment is never copied.
TEST(PatternQuery, CopiedElementsNameTheirCopies) {
  struct Row {
    const char* name;
    V numbers;
    V copied;  // the list as it is left, each of them copied
  };
  static const Row rows[] = {
      {"lines, a mark and a fill with all they name", {5, 4, 2, 1}, {1, 2, 4, 5}},
      {"a fill without one it names", {5, 1}, {1}},
      {"a mark without its element", {4}, {}},
      {"a text and the mark on it", {9, 7}, {7, 9}},
      {"an outline attachment", {10, 2}, {2}},
      {"a fill without a usable boundary", {11, 1, 2}, {1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    const int before = t.data.GetElementCount();
    CIntArray numbers;
    numbers.SetData(static_cast<int>(row.numbers.size()), row.numbers.data());
    EXPECT_EQ(t.data.CopyElements(t.a, numbers, 3), 0);
    EXPECT_EQ(Values(numbers), row.copied);
    ASSERT_EQ(t.data.GetElementCount(), before + static_cast<int>(row.copied.size()));
    std::map<int32_t, int32_t> copyOf;
    for (size_t k = 0; k < row.copied.size(); ++k) copyOf[row.copied[k]] = 12 + static_cast<int32_t>(k);
    for (const auto& [old, number] : copyOf) {
      const CPieceElement* original = t.data.FindPieceElement(t.a, old);
      const CPieceElement* copy = t.data.FindPieceElement(t.a, number);
      ASSERT_NE(copy, nullptr) << number;
      EXPECT_EQ(copy->m_layerNumber, 3);
      EXPECT_EQ(copy->GetType(), original->GetType());
      V expected;
      for (int32_t id : NamedIds(*original)) {
        const int32_t renamed = PackElementId(copyOf.at(GetElementIdNumber(id < 0 ? -id : id)), t.a, 0);
        expected.push_back(id < 0 ? -renamed : renamed);
      }
      EXPECT_EQ(NamedIds(*copy), expected) << number;
    }
  }
}

// A replay makes its copies again under the numbers they had, the highest number
// set back below them: each copy goes over its own earlier copy, not all over the
// first, and the numbering goes on above the last.
TEST(PatternQuery, CopiesMadeAgainTakeTheirOwnNumbersOverTheEarlierOnes) {
  Fixture t;
  const int32_t list[] = {1, 2, 4};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    t.data.SetMaxElementNumber(11, 1);
    t.data.ResetRenumberMap();
    CIntArray numbers;
    numbers.SetData(3, list);
    ASSERT_EQ(t.data.CopyElements(t.a, numbers, 3), 0);
    EXPECT_EQ(t.data.GetMaxElementNumber(), 14);
    for (const auto& [old, number] : {std::pair{1, 12}, std::pair{2, 13}, std::pair{4, 14}}) {
      const CPieceElement* original = t.data.FindPieceElement(t.a, old);
      const CPieceElement* copy = t.data.FindPieceElement(t.a, number);
      ASSERT_NE(copy, nullptr) << number;
      ASSERT_EQ(copy->GetType(), original->GetType()) << number;
      float want[4] = {}, got[4] = {};
      ASSERT_EQ(copy->GetPoints(got), original->GetPoints(want)) << number;
      for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], want[k]) << number << " " << k;
    }
    EXPECT_EQ(NamedIds(*t.data.FindPieceElement(t.a, 14)), V{t.Id(12)}) << "the mark's copy names the line's";
    EXPECT_EQ(t.data.FindPieceElement(t.a, 15), nullptr);
  }
}

// Undo takes the copies away, redo brings them back with their renamed references
// as they were; the same copies in another size take the master's numbers. (The
// elements made for the copies stay, without instances, as adding leaves them.)
TEST(PatternQuery, CopiesUndoAndShareNumbersAcrossSizes) {
  Fixture t;
  // A fill's count of -1 lives in memory only: the file cannot store it.
  RecSetI16(static_cast<uint8_t*>(t.data.FindPieceElement(t.a, 11)->GetGeomDataPtr()), FillRec::kIdCount, 0);
  const int inA = t.data.CountPieceElements(t.a);
  const int inB = t.data.CountPieceElements(t.b);
  CIntArray numbers;
  const int32_t list[] = {1, 2, 4, 5};
  numbers.SetData(4, list);
  t.data.CopyElements(t.a, numbers, 3);
  CIntArray one;
  one.Add(1);
  t.data.CopyElements(t.b, one, 3);
  ASSERT_NE(t.data.FindPieceElement(t.b, 12), nullptr);
  EXPECT_EQ(t.data.FindPieceElement(t.b, 13), nullptr);
  EXPECT_EQ(t.data.FindPieceElement(t.b, 1)->GetType(), kGeomLine);  // the original stays
  t.data.CommitJournalStep(0);
  const std::string after = t.Bytes();
  ASSERT_NE(after, "<failed>");
  for (int round = 0; round < 2; ++round) {
    t.data.Undo();
    EXPECT_EQ(t.data.CountPieceElements(t.a), inA);
    EXPECT_EQ(t.data.CountPieceElements(t.b), inB);
    t.data.Redo();
    EXPECT_TRUE(t.Bytes() == after);
  }
}

}  // namespace
