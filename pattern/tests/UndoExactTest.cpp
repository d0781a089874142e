// Undoing an edit gives back the pattern's stream byte for byte: what an insertion
// made (the element, the layer) leaves with it, and a data record comes back with
// the same set marker whichever change put it there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "pattern/PrimRecords.h"
#include "platform/tests/TempFolder.h"
#include "testkit/GeomSamples.h"
#include "testkit/PatternSamples.h"

namespace {

constexpr int32_t kMaster = 1;
constexpr int32_t kLayer = 2;

void MakeLine(CShape& shape, float x1, float y1, float x2, float y2) {
  const float points[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  ASSERT_EQ(shape.SetGeometry(kGeomLine, points, &count), 0);
}

// Three sizes (piece ids 1 to 3); the first is the master and, with the second,
// checked. Element 1 is a line on layer 2 of every size, element 2 one of the master
// alone; both made by the editing operations and committed.
struct ThreeSizes {
  ThreeSizes() {
    data.GetPieceTable().SetSizeRange(3, 1);
    data.GetPieceTable().AddPiece("Front");
    for (int32_t piece : {1, 2, 3}) data.GetPieceTable().SetPieceChecked(piece, piece != 3);
    data.SetMasterPiece(kMaster);
    data.GetPieceTable().SetCurrentPiece(kMaster);
    CShape line;
    MakeLine(line, 0, 0, 10, 0);
    for (int32_t piece : {1, 2, 3}) EXPECT_NE(data.AddElement(piece, kLayer, 1, line), 0);
    MakeLine(line, 0, 5, 10, 5);
    EXPECT_NE(data.AddElement(kMaster, kLayer, 2, line), 0);
    data.CommitJournalStep(0);
  }

  // What the editing model does to insert: the instance in its piece and, for the
  // master piece, an empty instance in every other checked piece.
  void Insert(int32_t piece, int32_t layer, int32_t number) {
    CShape line;
    MakeLine(line, 1, 1, 4, 7);
    ASSERT_NE(data.AddElement(piece, layer, number, line), 0);
    if (piece != data.GetMasterPiece()) return;
    data.SetMaxElementNumber(number, 0);
    for (int position = 1; position <= data.GetPieceTable().GetPieceCount(); ++position) {
      const int32_t other = data.GetPieceTable().GetPieceIdAt(position);
      if (other != piece && data.GetPieceTable().IsPieceChecked(other)) {
        ASSERT_NE(data.AddEmptyInstance(other, layer, number), 0);
      }
    }
  }

  std::string Bytes() { return PatternStreamBytes(data); }

  TempFolder dir;
  TestPattern data;
};

struct Edit {
  const char* name;
  std::function<void(ThreeSizes&)> before;  // committed as a step of its own
  std::function<void(ThreeSizes&)> edit;
};

TEST(UndoExactTest, EditsUndoToTheSameStreamAndRedoToTheirOwn) {
  const auto none = [](ThreeSizes&) {};
  const std::vector<Edit> edits = {
      {"an insertion in the master piece, entered in every checked piece", none,
       [](ThreeSizes& t) { t.Insert(kMaster, kLayer, 5); }},
      {"an insertion in another piece", none, [](ThreeSizes& t) { t.Insert(2, kLayer, 6); }},
      {"an insertion in the master piece on a new layer", none, [](ThreeSizes& t) { t.Insert(kMaster, 7, 5); }},
      {"an insertion in an unchecked piece on a new layer", none, [](ThreeSizes& t) { t.Insert(3, 4, 6); }},
      // The element outlives its last instance; taking the new one back keeps it.
      {"an insertion under the number of an element left without instances",
       [](ThreeSizes& t) { ASSERT_EQ(t.data.DeleteElement(kMaster, 2), 0); },
       [](ThreeSizes& t) { t.Insert(2, kLayer, 2); }},
      {"a deletion of an element in one piece", none,
       [](ThreeSizes& t) { ASSERT_EQ(t.data.DeleteElement(2, 1), 0); }},
      {"a deletion of an element's only instance", none,
       [](ThreeSizes& t) { ASSERT_EQ(t.data.DeleteElement(kMaster, 2), 0); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    ThreeSizes t;
    e.before(t);
    t.data.CommitJournalStep(0);
    const std::string before = t.Bytes();
    const int elements = t.data.GetElementCount(), layers = t.data.GetLayerObjectCount();
    e.edit(t);
    t.data.CommitJournalStep(0);
    const std::string after = t.Bytes();
    ASSERT_NE(before, "<failed>");
    ASSERT_NE(after, "<failed>");
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
      t.data.Undo();
      EXPECT_EQ(t.data.GetElementCount(), elements);
      EXPECT_EQ(t.data.GetLayerObjectCount(), layers);
      EXPECT_TRUE(t.Bytes() == before) << "undo gave " << t.Bytes().size() << " bytes, not " << before.size();
      t.data.Redo();
      EXPECT_TRUE(t.Bytes() == after) << "redo gave " << t.Bytes().size() << " bytes, not " << after.size();
    }
  }
}

// An insertion rolled back before it is committed leaves nothing behind either.
TEST(UndoExactTest, RolledBackInsertionLeavesNoElementOrLayer) {
  ThreeSizes t;
  const std::string before = t.Bytes();
  t.Insert(kMaster, 9, 5);
  t.Insert(2, 9, 6);
  t.data.RollbackPending(0, 0);
  EXPECT_EQ(t.data.FindElement(5), nullptr);
  EXPECT_EQ(t.data.FindElement(6), nullptr);
  EXPECT_EQ(t.data.FindLayer(9), nullptr);
  EXPECT_TRUE(t.Bytes() == before);
}

// ---- set markers of data records

struct RecordCase {
  const char* name;
  int16_t type;
  Block record;
  Block other;    // another record of the type, which the file stores differently
  size_t marker;  // offset of the set marker in the record
  int16_t set;    // its value when set
};

Block WithByte(Block record, size_t at, uint8_t value) {
  record[at] = value;
  return record;
}

Block FillOfColour(int32_t colour) {
  Block record = MakeFillRecord(3);
  RecSetI32(record.data(), FillRec::kColour, colour);
  return record;
}

std::vector<RecordCase> RecordCases() {
  return {
      {"text", kGeomText, MakeTextRecord("Front"), MakeTextRecord("Back"), TextRec::kSetMarker, 1},
      {"two-arm mark", kGeomTwoArmMark, MakeMark37Record(), WithByte(MakeMark37Record(), 10, 0xEE),
       Mark37Rec::kSetMarker, 1},
      {"fill", kGeomFill, FillOfColour(0x102030), FillOfColour(0x405060), FillRec::kSetMarker, 1},
  };
}

// A record given without its set marker is stored with it, as new geometry stores
// it: the stored state is then the same whether the record came in alone or came
// back with an undone geometry change.
TEST(UndoExactTest, DataRecordKeepsItsSetMarkerThroughEditAndUndo) {
  for (const RecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.name);
    ThreeSizes t;
    const float anchor[2] = {2, 3};
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(c.type, anchor, c.record.data()), 0);
    ASSERT_NE(t.data.AddElement(kMaster, kLayer, 8, shape), 0);
    t.data.CommitJournalStep(0);
    const int32_t id = PackElementId(8, kMaster, 0);

    Block unmarked = c.other;
    RecSetI16(unmarked.data(), c.marker, 0);
    const std::string marked = t.Bytes();
    ASSERT_EQ(t.data.SetElementGeomData(kMaster, id, unmarked.data(), c.type), 0);
    int16_t type = 0;
    HeapBlock<void> stored;
    ASSERT_EQ(t.data.FindPieceElement(kMaster, id)->GetGeomData(&type, stored.out()), 0);
    EXPECT_EQ(RecI16(static_cast<const uint8_t*>(stored.get()), c.marker), c.set);
    t.data.CommitJournalStep(0);
    const std::string edited = t.Bytes();
    ASSERT_NE(edited, marked);

    // A geometry change and its undo give the edited record back as it was stored.
    CShape moved;
    const float elsewhere[2] = {6, 2};
    ASSERT_EQ(moved.SetGeometry(c.type, elsewhere, stored.get()), 0);
    ASSERT_EQ(t.data.ModifyElement(kMaster, id, moved), 0);
    t.data.CommitJournalStep(0);
    ASSERT_NE(t.Bytes(), edited);
    t.data.Undo();
    EXPECT_TRUE(t.Bytes() == edited);
    // And undoing the data edit gives the first record back.
    t.data.Undo();
    EXPECT_TRUE(t.Bytes() == marked);
    t.data.Redo();
    EXPECT_TRUE(t.Bytes() == edited);
  }
}

}  // namespace
