// Random sequences of element edits, each step committed or rolled back, checked
// against the point table's rules after every step, then undone, redone and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "pattern/Element.h"
#include "pattern/JournalStep.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/tests/PatternSnapshot.h"
#include "testkit/TwoSizePattern.h"

namespace {

// The number of end points to expect links for: a negative answer counts as none, and more than
// two as two, since an instance has at most two links.
int PointCount(const CShape& shape, float out[4]) {
  const int n = shape.GetPoints(out);
  return n < 0 ? 0 : (n > 2 ? 2 : n);
}

// Looks just at the slots GetLinks reports as filled, so the zeros in unused slots cannot match a
// point.
bool Links(const CPieceElement& instance, int32_t point) {
  int32_t links[2] = {0, 0};
  const int n = instance.GetLinks(&links[0], &links[1]);
  for (int k = 0; k < n; ++k)
    if (links[k] == point) return true;
  return false;
}

// What the editing operations keep for one piece while elements are attached as
// they are placed: every instance sits in its layer's layer piece and links points
// of that layer with its element attached (-1 only for an end a change added);
// every point has elements attached, all of them instances of the piece on the
// point's layer, and one of them links it (a point no element links is released).
void ExpectConsistent(CPatternData& data, int32_t piece) {
  const CPointTable& points = data.GetPointTable();
  for (int i = 0; i < data.GetElementCount(); ++i) {
    const CPieceElement* in = data.GetElementAt(i)->FindInstance(piece);
    if (!in) continue;
    const int32_t e = in->m_elementNumber;
    const CLayerPiece* lp = data.FindLayerPiece(piece, in->m_layerNumber);
    bool listed = false;
    // Compares addresses, because the layer piece must hold this very instance and not an equal
    // one. Without a layer piece the loop does not run and the check below fails.
    for (int k = 0; lp && k < lp->GetShapeCount(); ++k) listed = listed || lp->GetShapeAt(k) == in;
    EXPECT_TRUE(listed) << "e" << e << " not in its layer piece " << in->m_layerNumber;
    float at[4];
    int32_t links[2] = {0, 0};
    const int n = in->GetLinks(&links[0], &links[1]);
    // A line has two end points and so two links. The count must agree even where a link is -1,
    // which is why this comes before the loop that passes over such links.
    EXPECT_EQ(n, PointCount(*in, at)) << "e" << e;
    for (int k = 0; k < n; ++k) {
      if (links[k] == -1) continue;
      EXPECT_EQ(points.GetPointLayer(piece, links[k]), in->m_layerNumber) << "e" << e << " link " << links[k];
      CIntArray attached;
      points.GetPointObjects(piece, links[k], attached);
      // Checks the way back from the point to the element; the link alone would not show that the
      // point knows its element.
      EXPECT_GE(attached.Find(e), 0) << "e" << e << " not attached to its point " << links[k];
    }
  }
  // Now from the layer side: a shape left in a layer piece after its element was deleted or moved
  // would pass the loop above, which starts from the elements. The upper bound is included, so
  // layer 0 and the last layer are both visited.
  for (int layer = 0; layer <= data.GetLayerCount(); ++layer)
    if (const CLayerPiece* lp = data.FindLayerPiece(piece, layer))
      for (int k = 0; k < lp->GetShapeCount(); ++k) {
        const CPieceElement* shape = lp->GetShapeAt(k);
        // Ends this helper alone, not the test; the caller finds the failure through HasFailure.
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(data.FindPieceElement(piece, shape->m_elementNumber), shape) << "layer " << layer;
      }
  // Point numbers are 1-based, and numbers that hold no point answer with a negative layer and are
  // passed over.
  for (int32_t p = 1; p <= points.GetPointCount(piece); ++p) {
    const int32_t layer = points.GetPointLayer(piece, p);
    if (layer < 0) continue;
    CIntArray attached;
    points.GetPointObjects(piece, p, attached);
    bool linked = false;
    for (int k = 0; k < attached.GetSize(); ++k) {
      const CPieceElement* in = data.FindPieceElement(piece, attached.GetAt(k));
      EXPECT_TRUE(in && in->m_layerNumber == layer) << "point " << p << " e" << attached.GetAt(k);
      linked = linked || (in && Links(*in, p));
    }
    // A point with an empty list of elements fails here too, as nothing has set the flag.
    EXPECT_TRUE(linked) << "point " << p << " in piece " << piece << " is linked by no element attached to it";
  }
}

// The lookups that go through indexes (points by number, an element's points,
// elements by number) answer as a scan of the lists in their order does.
void ExpectIndexesAgree(const CPatternData& data, int32_t piece) {
  // Null when the piece has no points; both loops over the points test for that, and the scan then
  // expects an empty list.
  const CPiecePoints* points = data.GetPointTable().FindPiece(piece);
  for (int i = 0; points && i < points->GetCount(); ++i)
    EXPECT_EQ(points->Find(points->GetAt(i)->m_number), points->GetAt(i)) << "point " << points->GetAt(i)->m_number;
  for (int i = 0; i < data.GetElementCount(); ++i) {
    const int32_t e = data.GetElementAt(i)->GetNumber();
    EXPECT_EQ(data.FindElement(e), data.GetElementAt(i)) << "e" << e;
    CIntArray indexed;
    data.GetPointTable().GetObjectPoints(piece, e, indexed);
    // Filled in the order of the point list, and compared as a sequence, so the index must give
    // the same numbers in the same order.
    std::vector<int32_t> scanned;
    for (int k = 0; points && k < points->GetCount(); ++k)
      if (points->GetAt(k)->m_elements.Find(e) >= 0) scanned.push_back(points->GetAt(k)->m_number);
    EXPECT_EQ(std::vector<int32_t>(indexed.GetData(), indexed.GetData() + indexed.GetSize()), scanned) << "e" << e;
  }
}

// A snapshot without the layer pieces that hold no shape: the file leaves them out.
std::string Stored(const std::string& snapshot) {
  // Goes line by line and needs a newline at the end of each, since the search goes on just after
  // the one it found.
  std::string out;
  for (size_t at = 0, end; at < snapshot.size(); at = end + 1) {
    end = snapshot.find('\n', at);
    const std::string line = snapshot.substr(at, end - at);
    // A line such as "layer 2 ...:" that ends in its colon lists no shape and is dropped. The test
    // of the prefix comes first, so back() is not called on an empty line.
    if (line.rfind("layer ", 0) != 0 || line.back() != ':') out += line + "\n";
  }
  return out;
}

// Makes random edits on a pattern with two pieces, a and b, and keeps the text of each committed
// state for the undo and redo comparison. The tests create it directly with a seed, so one test
// can run several sequences.
class EditSequence : public TwoSizePattern {
 public:
  explicit EditSequence(unsigned seed) : m_rng(seed) { data.SetMasterPiece(a); }

  // A number from 0 to n - 1; n must be at least 1, as the distribution's bounds would be reversed
  // otherwise. The standard fixes the engine's numbers but not how the distribution maps them, so
  // a seed can give other sequences with another standard library.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  std::string State() { return PatternSnapshot(data, {a, b}); }

  // Often an existing point of the piece (or 0.003 beside it, still shared), else
  // a spot on a half-unit grid, where lines cross points and each other.
  FPoint Spot(int32_t piece) {
    const int32_t highest = data.GetPointTable().GetPointCount(piece);
    // Each coordinate is a half unit from 0 to 12, coarse enough that shapes often meet.
    FPoint grid{0.5f * static_cast<float>(Pick(25)), 0.5f * static_cast<float>(Pick(25))};
    FPoint p;
    // Numbers up to the highest may belong to no point any more; the lookup then answers non-zero
    // and the grid spot is used. The test for 0 comes first, so that Pick is not asked for a
    // number out of none.
    if (highest == 0 || Pick(2) == 0 || data.GetPoints().GetPointCoords(piece, 1 + Pick(highest), &p.x, &p.y) != 0) return grid;
    if (Pick(4) == 0) p.x += 0.003f;
    return p;
  }

  void RandomShape(CShape& shape, int32_t piece) {
    const FPoint p = Spot(piece);
    FPoint q = Spot(piece);
    // Spots closer than 0.01 in both directions would give a line without length, which happens
    // often because spots reuse points. Moving q by one unit keeps the shape usable, and so the
    // asserts below can demand success.
    if (std::abs(q.x - p.x) < 0.01f && std::abs(q.y - p.y) < 0.01f) q.x += 1;
    // SetGeometry takes the point count by address, so the counts need variables.
    const int16_t two = 2, three = 3;
    switch (Pick(4)) {
      case 0: {
        const float f[4] = {p.x, p.y, q.x, q.y};
        ASSERT_EQ(shape.SetGeometry(kGeomLine, f, &two), 0);
        break;
      }
      case 1: {
        // The two angles are 0 to 135 and 180 to 315 in steps of 45, so the second is always the
        // larger and they never coincide.
        const float f[5] = {p.x, p.y, 1.0f + static_cast<float>(Pick(4)), 45.0f * static_cast<float>(Pick(4)),
                            180.0f + 45.0f * static_cast<float>(Pick(4))};
        ASSERT_EQ(shape.SetGeometry(kGeomArc, f, nullptr), 0);
        break;
      }
      case 2: {
        // The middle point is the midpoint moved by (1, -1): for p = (0, 0) and q = (4, 2) it is
        // (3, 0). Three points are passed, and the fourth pair stays zero.
        const float f[8] = {p.x, p.y, (p.x + q.x) / 2 + 1, (p.y + q.y) / 2 - 1, q.x, q.y, 0, 0};
        ASSERT_EQ(shape.SetGeometry(kGeomSmoothCurve, f, &three), 0);
        break;
      }
      default: {
        // A point shape uses p alone; q was drawn all the same.
        const float f[2] = {p.x, p.y};
        ASSERT_EQ(shape.SetGeometry(kGeomPoint, f, nullptr), 0);
      }
    }
  }

  // An element with an instance in the piece; 0 when there is none.
  int32_t AnyInstance(int32_t piece) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < data.GetElementCount(); ++i)
      if (data.GetElementAt(i)->FindInstance(piece)) numbers.push_back(data.GetElementAt(i)->GetNumber());
    // Picks just from a list that is not empty; 0 tells RandomOperation that it can do nothing but
    // add.
    return numbers.empty() ? 0 : numbers[static_cast<size_t>(Pick(static_cast<int>(numbers.size())))];
  }

  // Makes one random edit. The results of the calls are ignored on purpose: a refused edit is a
  // valid outcome, and the checks after the step must hold for it too.
  void RandomOperation() {
    const int32_t piece = Pick(4) == 0 ? b : a;
    // Layer 1 comes up in 7 of 9 draws and layers 2 and 3 in one each, so most elements share a
    // layer and can share points.
    const int32_t layer = Pick(3) == 0 ? 1 + Pick(3) : 1;
    // Weights out of 25: 8 add, 4 modify, 2 delete, 2 move, 1 each for adding a piece to a layer,
    // for flags and for replacing the geometry, 4 transform or copy, and the remaining 2, 18 and
    // 19, set attributes.
    const int op = Pick(25);
    const int32_t e = AnyInstance(piece);
    // Packed even when e is 0, but read just in the branches that need an existing instance.
    const int32_t id = PackElementId(e, piece, 0);
    CShape shape;
    if (op < 8 || e == 0) {
      // Mostly a new element; sometimes one of the other piece or of this one.
      int32_t number = data.GetMaxElementNumber() + 1;
      // Reusing a number asks for a second instance of an element, or for one that the piece has
      // already.
      if (op == 0 && data.GetElementCount() > 0) number = data.GetElementAt(Pick(data.GetElementCount()))->GetNumber();
      RandomShape(shape, piece);
      data.AddElement(piece, layer, number, shape);
    } else if (op < 12) {
      RandomShape(shape, piece);
      data.ModifyElement(piece, id, shape);
    } else if (op < 14) {
      data.DeleteElement(piece, e);
    } else if (op < 16) {
      // In half the cases the piece is put on the target layer first; in the others the move may
      // meet a layer where the piece is missing.
      if (Pick(2) == 0) data.AddPieceToLayer(piece, layer);
      data.MoveElementToLayer(piece, e, layer);
    } else if (op == 16) {
      // Asks for layers -1 to 3, so values below the usual ones are tried too.
      data.AddPieceToLayer(piece, Pick(5) - 1);
    } else if (op == 17) {
      data.SetElementFlags(piece, id, static_cast<uint32_t>(Pick(256)));
    } else if (op == 24) {
      RandomShape(shape, piece);
      data.ReplaceElementGeometry(piece, id, shape);
    } else if (op >= 20) {
      // Transforms of a layer or an element, copies of a layer or an element.
      const int16_t kind = static_cast<int16_t>(1 + Pick(7));
      // The meaning of p depends on the kind: kind 3 gets 90, 180 or 270 in x, kind 7 gets 0.5 or
      // 2, and the others get a spot on the drawing.
      const FPoint p = kind == 3 ? FPoint{90.0f * static_cast<float>(1 + Pick(3)), 0}
                       : kind == 7 ? FPoint{Pick(2) ? 0.5f : 2.0f, 0}
                                   : Spot(piece);
      const FPoint q = Spot(piece);
      CIntArray list;
      if (op == 20) {
        list.Add(layer);
        data.TransformLayers(nullptr, kind, p, q, piece, list);
      } else if (op == 21) {
        list.Add(e);
        data.TransformElements(nullptr, kind, p, q, q, piece, list);
      } else if (op == 22) {
        data.CopyLayer(piece, layer);
      } else {
        list.Add(e);
        data.CopyElements(piece, list, layer);
      }
    } else {
      ShapeStyle style;
      style.colour = Pick(16);
      // Half the draws are codes 0 to 3, the other half 99.
      style.lineStyle = static_cast<int16_t>(Pick(2) ? Pick(4) : 99);
      style.penWidth = static_cast<int16_t>(Pick(5));
      // A dash table the file can hold; other codes store no style data.
      uint8_t styleData[CShape::kStyleDataSize] = {};
      if (style.lineStyle == kLineStyleDashTable) {
        const int dashes = Pick(3);
        RecSetI16(styleData, StyleData::kDashCount, static_cast<int16_t>(dashes));
        // Fills just the bytes of the 0 to 2 dashes that the count announces; the rest stay zero,
        // so the table agrees with its count.
        for (size_t i = 0; i < static_cast<size_t>(dashes) * StyleData::kDashSize; ++i)
          styleData[StyleData::kDashes + i] = static_cast<uint8_t>(Pick(256));
      }
      const std::string name = "n" + std::to_string(Pick(100));
      data.SetElementAttributes(piece, id, style, styleData, name.c_str());
    }
  }

  void Run(int steps) {
    // Entry 0 is the starting state and entry i the state after the i-th commit; rolled-back steps
    // add nothing.
    std::vector<std::string> before;  // the state before each committed step, then after the last
    before.push_back(State());
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      bool committed = false;
      {
        // The inner block matters: the step ends when this object is destroyed, and without a
        // Commit that is when the edits are taken back. The state must be read after the closing
        // brace.
        CJournalStep journalStep(data);
        // One step in five groups 2 or 3 edits, which must then be undone and redone as one.
        const int ops = Pick(5) == 0 ? 2 + Pick(2) : 1;
        for (int i = 0; i < ops; ++i) RandomOperation();
        // About one step in seven is rolled back.
        committed = Pick(7) != 0;
        if (committed) journalStep.Commit();
      }
      if (!committed) {
        // The text must be equal to the last committed state, which shows that a rollback leaves
        // no trace in what the snapshot covers.
        ASSERT_EQ(State(), before.back()) << "rollback";
        continue;
      }
      ExpectConsistent(data, a);
      ExpectConsistent(data, b);
      ExpectIndexesAgree(data, a);
      ExpectIndexesAgree(data, b);
      // The checks above mostly use EXPECT, which goes on after a failure; stopping here keeps the
      // trace at the first bad step.
      if (::testing::Test::HasFailure()) return;
      // Stored even when the edits of the step changed nothing, as each commit has to count as one
      // undo step for the indexes below to fit.
      before.push_back(State());
    }
    // The journal keeps a limited number of steps, so older states cannot be reached. The -1
    // leaves out the starting state, which no commit made.
    const int undoable = std::min(kJournalSteps, static_cast<int>(before.size()) - 1);
    const size_t last = before.size() - 1;
    for (int k = 1; k <= undoable; ++k) {
      data.Undo();
      // With 170 commits there are 171 entries and last is 170; the first undo must give entry
      // 169, the second 168.
      ASSERT_EQ(State(), before[last - static_cast<size_t>(k)]) << "undo " << k;
      // The indexes are checked again here, since undo changes the lists by another path than the
      // edits do.
      ExpectIndexesAgree(data, a);
      ExpectIndexesAgree(data, b);
    }
    // Starts at undoable - 1 because the first redo leaves the oldest state reached; k = 0 is the
    // newest state again, and that is the one saved below.
    for (int k = undoable - 1; k >= 0; --k) {
      data.Redo();
      ASSERT_EQ(State(), before[last - static_cast<size_t>(k)]) << "redo to " << k << " from the end";
      ExpectIndexesAgree(data, a);
      ExpectIndexesAgree(data, b);
    }

    const std::string path = dir / "sequence.pat";
    ASSERT_EQ(data.SaveFile(path.c_str()), 0);
    TestPattern read;
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), 0));
    ASSERT_EQ(read.Read(in), 0);
    // The pattern that was read is asked for pieces 1 and 2, which matches a and b just because
    // the test asserts those numbers. Both texts pass through Stored, so empty layer pieces in
    // memory make no difference.
    EXPECT_EQ(Stored(PatternSnapshot(read, {1, 2})), Stored(PatternSnapshot(data, {a, b})));
    ExpectIndexesAgree(read, 1);
    ExpectIndexesAgree(read, 2);
  }

 private:
  // Every draw comes from this one engine, so an added or removed draw changes all the random
  // choices after it.
  std::mt19937 m_rng;
};

}  // namespace

TEST(EditSequence, RandomEditsKeepPointsLinksAndUndo) {
  static const unsigned seeds[] = {1, 7, 2024};
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EditSequence run(seed);
    // Run looks for pieces 1 and 2 in the saved file, so the numbers are made sure of first.
    ASSERT_EQ(run.a, 1);
    ASSERT_EQ(run.b, 2);
    run.Run(200);
    // The failure flag belongs to the whole test and stays set, so the next seed would stop at its
    // first step anyway.
    if (::testing::Test::HasFailure()) break;
  }
}

namespace {

// The grading and rule data of a pattern as text: grade points with their rules,
// element rules, special elements with their chains and cut points, the value
// tables and the piece table's size.
std::string TablesState(CPatternData& data) {
  // The counter must stay on the first line by itself: the comparison after a save cuts off the
  // text up to the first newline.
  std::string out = "counter " + std::to_string(data.GetGrading().GetGradeChangeCounter()) + "\n";
  char line[256];
  for (int g = 1; g <= data.GetGrading().GetGradePointCount(); ++g) {
    out += "grade " + std::to_string(data.GetGrading().GetGradePointKey(g)) + ":";
    // Each grade point has rules of two kinds, 0 and 1, counted from 1 within their kind.
    for (int16_t kind = 0; kind < 2; ++kind)
      for (int k = 1; k <= data.GetGrading().GetGradeRuleCount(g, kind); ++k) {
        int32_t piece = 0, stamp = 0;
        int16_t code = 0;
        char text[kGradeRuleTextSize] = {};
        float amount = 0;
        uint16_t mode = 0;
        // A rule is read with two calls, one for piece, code, text and stamp and one for amount
        // and mode, and both parts go into the text so that undo is checked on each.
        data.GetGrading().GetGradeRule(g, kind, k, &piece, &code, text, &stamp);
        data.GetGrading().GetGradeRuleAmount(g, kind, k, &amount, &mode);
        std::snprintf(line, sizeof line, " [%d p%d c%d '%s' s%d %g m%u]", kind, piece, code, text, stamp, amount, mode);
        out += line;
      }
    out += "\n";
  }
  for (int i = 0; i < data.GetGrading().GetElementRuleCount(); ++i) {
    const int32_t key = data.GetGrading().GetElementRuleKey(i);
    uint8_t bytes[kElementRuleDataSize];
    int16_t kind = 0, side = 0, value = 0;
    int32_t v1 = 0, v2 = 0;
    data.GetGrading().GetElementRule(key, bytes, &kind, &side, &value, &v1, &v2);
    // Of the rule's data bytes just the first is written out.
    std::snprintf(line, sizeof line, "rule e%d %d %d %d %d %d %u\n", key, kind, side, value, v1, v2, bytes[0]);
    out += line;
  }
  for (int i = 0; i < data.GetSpecialElementEdit().GetSpecialElementCount(); ++i) {
    const int32_t number = data.GetSpecialElementEdit().GetSpecialElementNumber(i);
    int16_t count = 0;
    // Room for 20 points of two floats, the longest chain a special element can have.
    float points[40] = {};
    data.GetSpecialElementEdit().GetSpecialElementPoints(number, &count, points);
    out += "special " + std::to_string(number) + " tag " + std::to_string(data.GetSpecialElementEdit().GetSpecialElementTag(number)) + ":";
    for (int k = 0; k < 2 * count; ++k) out += " " + std::to_string(points[k]);
    // Cut points are numbered from 1, while the special elements in the loop around them are
    // indexed from 0.
    for (int k = 1; k <= data.GetSpecialElementEdit().GetCutPointCount(number); ++k) {
      float x = 0, y = 0;
      int32_t value = 0;
      char name[CutRec::kNameRoom] = {};
      data.GetSpecialElementEdit().GetCutPoint(number, k, &x, &y, &value, name);
      std::snprintf(line, sizeof line, " (%g %g %d '%s')", x, y, value, name);
      out += line;
    }
    out += "\n";
  }
  for (int16_t kind : {1, 3}) {
    out += "table " + std::to_string(kind) + ":";
    for (int c = 1; c <= data.GetTableColumnCount(kind); ++c)
      for (int r = 1; r <= 3; ++r) out += " " + std::to_string(data.GetTableValue(kind, c, r));
    out += "\n";
  }
  for (int kind = 0; kind < 2; ++kind) {
    int rows = 0, columns = 0;
    // For these two tables the size alone is compared, not the values.
    data.GetGradeRules().GetValueTable(kind).GetSize(&rows, &columns);
    out += "grade values " + std::to_string(kind) + ": " + std::to_string(rows) + " x " + std::to_string(columns) + "\n";
  }
  out += "pieces " + std::to_string(data.GetPieceTable().GetPieceCount()) + "\n";
  return out;
}

// Works like EditSequence but changes the tables instead of the drawn elements: grade points and
// rules, attached points, element rules, special elements, the piece table and the value tables.
class TableSequence : public TwoSizePattern {
 public:
  explicit TableSequence(unsigned seed) : m_rng(seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  // Half units from 0 to 19.5.
  float Coord() { return 0.5f * static_cast<float>(Pick(40)); }
  // The snapshot of both pieces is included, so a table edit that wrongly reached the elements
  // would show up as well.
  std::string State() { return PatternSnapshot(data, {a, b}) + TablesState(data); }

  void RandomOperation() {
    const int grades = data.GetGrading().GetGradePointCount();
    // With no grade point yet, position 1 is still passed, and likewise 0 for a missing special
    // element or attached point. Such calls reach the handling of missing targets and have to
    // leave the state restorable.
    const int position = grades > 0 ? 1 + Pick(grades) : 1;
    const int16_t kind = static_cast<int16_t>(Pick(2));
    const int specials = data.GetSpecialElementEdit().GetSpecialElementCount();
    const int32_t special = specials > 0 ? data.GetSpecialElementEdit().GetSpecialElementNumber(Pick(specials)) : 0;
    const int32_t attached = data.GetAttachedPoints().GetCount() > 0 ? data.GetAttachedPoints().GetLowestId() : 0;
    const float values[3] = {Coord(), Coord(), Coord()};
    // Rules name pieces that are there: a save stores no rule of a removed piece.
    const int32_t other = data.GetPieceTable().GetPieceIndex(b) > 0 ? b : a;
    CIntArray pieces;
    // The list has one or two entries and can name the same piece twice, so setting rules meets
    // duplicates.
    pieces.Add(Pick(2) ? a : other);
    if (Pick(2)) pieces.Add(Pick(2) ? other : a);
    // Cases 0 to 17 are written out; 18 goes to the default.
    switch (Pick(19)) {
      case 0: data.GetGrading().AddGradePoint(1 + Pick(20)); break;
      case 1: {
        const std::string text = "r" + std::to_string(Pick(50));
        data.GetGrading().SetGradeRules(position, kind, pieces, static_cast<int16_t>(Pick(30)), text.c_str(),
                           static_cast<int16_t>(Pick(2)));
        break;
      }
      case 2: data.GetGrading().ApplyGradeRuleAmount(position, 0, Coord(), static_cast<uint16_t>(Pick(4))); break;
      case 3: data.GetGrading().ClearGradeRules(position, kind); break;
      // Operations that empty a whole table run in just a part of their draws, here one in four,
      // so that data can build up between them.
      case 4: if (Pick(4) == 0) data.GetGrading().RemoveAllGradeRules(kind); break;
      case 5: data.GetGrading().SetGradePointKey(position, 1 + Pick(20)); break;
      case 6: data.GetPoints().AddAttachedPoint(Coord(), Coord(), 1 + Pick(5)); break;
      case 7: data.GetPoints().SetAttachedPointPosition(Pick(2) ? a : other, attached, Coord(), Coord()); break;
      case 8: data.GetPoints().RemoveAttachedPoint(attached); break;
      case 9: data.GetGrading().SetElementRule(1 + Pick(6), nullptr, static_cast<int16_t>(1 + Pick(3)), 1, 0, Pick(9), 0); break;
      case 10: if (Pick(3) == 0) data.GetGrading().RemoveAllElementRules(); else data.GetGrading().RemoveElementRule(1 + Pick(6)); break;
      case 11: {
        const float chain[] = {Coord(), Coord(), Coord(), Coord(), Coord(), Coord()};
        data.GetSpecialElementEdit().AddSpecialElement(static_cast<int16_t>(Pick(5)), chain, 3);
        break;
      }
      // The count is 0, 1 or 2: with 0 the cut point stores the plain number, while 1 or 2 makes a
      // new column in the value table, so undo has to take back two changes.
      case 12: data.GetSpecialElementEdit().AddCutPoint(special, Coord(), Coord(), Pick(3), values, nullptr); break;
      // Positions 1 to 3 are often beyond the cut points there are.
      case 13: data.GetSpecialElementEdit().SetCutPointValues(special, 1 + Pick(3), Pick(3), values, nullptr); break;
      case 14: data.GetSpecialElementEdit().RemoveCutPoint(special, 1 + Pick(3)); break;
      case 15: {
        // Three points are enough for both calls: the new geometry takes 2 or 3 of them, and the
        // copy takes as many as the old chain has, which is never more than 3 in this run.
        const float chain[] = {Coord(), Coord(), Coord(), Coord(), Coord(), Coord()};
        if (Pick(2)) data.GetSpecialElementEdit().SetSpecialElementGeometry(special, static_cast<int16_t>(2 + Pick(2)), chain);
        else data.GetSpecialElementEdit().CopySpecialElementOnto(special, chain);
        break;
      }
      case 16: if (Pick(4) == 0) data.GetSpecialElementEdit().RemoveAllSpecialElements(); else data.GetSpecialElementEdit().RemoveSpecialElement(special); break;
      // Piece b goes in about one operation of 114 (19 times 6), and can come back through a
      // rollback or an undo.
      case 17: if (Pick(6) == 0) data.RemovePiece(b); break;
      default: {
        // Takes copies of the piece table and all six tables, adds a column to one of the copies
        // and sets everything in a single call, so one change has to restore the whole group.
        CPieceTable copy;
        data.GetPieceTable().CopyTo(copy);
        CLabeledTable t[6];
        data.GetTables(t[0], t[1], t[2], t[3], t[4], t[5]);
        const int which = Pick(6);
        t[which].AppendColumn(0, nullptr);
        data.SetTables(copy, t[0], t[1], t[2], t[3], t[4], t[5]);
      }
    }
  }

  // Follows the same plan as the run above: commit or roll back, then undo, redo and save. Here
  // the comparison of states is the only check after a step.
  void Run(int steps) {
    std::vector<std::string> before;
    before.push_back(State());
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      bool committed = false;
      {
        CJournalStep journalStep(data);
        // One step in four holds 2 or 3 operations.
        const int ops = Pick(4) == 0 ? 2 + Pick(2) : 1;
        for (int i = 0; i < ops; ++i) RandomOperation();
        committed = Pick(7) != 0;
        if (committed) journalStep.Commit();
      }
      if (!committed) {
        ASSERT_EQ(State(), before.back()) << "rollback";
        continue;
      }
      before.push_back(State());
    }
    const int undoable = std::min(kJournalSteps, static_cast<int>(before.size()) - 1);
    const size_t last = before.size() - 1;
    // before[last - k] is the state k commits before the end, so each undo must go back exactly
    // one commit.
    for (int k = 1; k <= undoable; ++k) {
      data.Undo();
      ASSERT_EQ(State(), before[last - static_cast<size_t>(k)]) << "undo " << k;
    }
    for (int k = undoable - 1; k >= 0; --k) {
      data.Redo();
      ASSERT_EQ(State(), before[last - static_cast<size_t>(k)]) << "redo to " << k << " from the end";
    }

    const std::string path = dir / "tables.pat";
    ASSERT_EQ(data.SaveFile(path.c_str()), 0);
    TestPattern read;
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), 0));
    ASSERT_EQ(read.Read(in), 0);
    // The file keeps no change counter: a read takes the highest rule stamp for it.
    const auto withoutCounter = [](const std::string& state) { return state.substr(state.find('\n') + 1); };
    // Just the tables are compared after the read; the elements' own round trip is covered by the
    // other sequence.
    EXPECT_EQ(withoutCounter(TablesState(read)), withoutCounter(TablesState(data)));
  }

 private:
  std::mt19937 m_rng;
};

}  // namespace

TEST(EditSequence, RandomTableEditsUndoAndSave) {
  static const unsigned seeds[] = {3, 11, 404};
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TableSequence run(seed);
    // Fewer steps than in the element test, with different seeds.
    run.Run(150);
    if (::testing::Test::HasFailure()) break;
  }
}
