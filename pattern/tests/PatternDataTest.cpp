#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "pattern/Element.h"
#include "pattern/IdBuffer.h"
#include "pattern/JournalRecord.h"
#include "pattern/PatternData.h"
#include "pattern/PatternDataPickIndex.h"
#include "pattern/PatternHandle.h"
#include "pattern/RefList.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "testkit/PatternSamples.h"
#include "testkit/RecordingPainter.h"

namespace {

// A record that counts its deletions, so a test sees which records the journal
// dropped.
struct CountedRecord : CJournalRecord {
  CountedRecord(int32_t code, int* deleted) : CJournalRecord(code), m_deleted(deleted) {}
  ~CountedRecord() override { ++*m_deleted; }
  int* m_deleted;
};

std::unique_ptr<CJournalRecord> Counted(int* deleted, int32_t code = 999) {
  return std::make_unique<CountedRecord>(code, deleted);
}

}  // namespace

TEST(PatternData, NewContainerIsEmptyWithItsInitialSwitches) {
  CPatternData data;
  EXPECT_EQ(data.GetMaxElementNumber(), 0);
  EXPECT_EQ(data.GetLayerCount(), 0);
  EXPECT_EQ(data.GetPoints().FindPointAt(1, 0.0f, 0.0f), -1);
  EXPECT_EQ(data.GetDesignInfo().m_season, -1);
  EXPECT_EQ(data.GetAutoAttach(), 1);
  EXPECT_EQ(data.GetUserFlag(), 1);
  EXPECT_EQ(data.GetChangeFlag(), 0);
  EXPECT_EQ(data.GetHistorySkip(), 0);
  EXPECT_TRUE(data.IsRecording());
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 0);
  EXPECT_STREQ(data.GetDesignInfo().m_styleName, "");
  EXPECT_FALSE(data.IsGradingRun());
}

TEST(PatternData, HighestNumbersOnlyRiseUnlessForced) {
  CPatternData data;
  data.SetMaxElementNumber(9, 0);
  data.SetMaxElementNumber(5, 0);
  EXPECT_EQ(data.GetMaxElementNumber(), 9);
  data.SetMaxElementNumber(5, 1);
  EXPECT_EQ(data.GetMaxElementNumber(), 5);
  data.SetLayerCount(4, 0);
  data.SetLayerCount(2, 0);
  EXPECT_EQ(data.GetLayerCount(), 4);
  data.SetLayerCount(2, 1);
  EXPECT_EQ(data.GetLayerCount(), 2);
}

TEST(PatternData, PointLookupsShareWithinTheTolerance) {
  CPatternData data;
  data.GetPointTable().AddPoint(1, 3, 7, 10.0f, 20.0f);
  data.GetPointTable().RaiseHighestNumber(1, 7);
  EXPECT_EQ(data.GetPoints().FindPointAt(1, 10.004f, 20.004f), 7);
  EXPECT_EQ(data.GetPoints().FindPointAt(1, 10.006f, 20.0f), -1);
  EXPECT_EQ(data.GetPoints().FindPointAt(2, 10.0f, 20.0f), -1) << "points belong to their piece";
  float x = 0, y = 0;
  EXPECT_EQ(data.GetPoints().GetPointCoords(1, 7, &x, &y), 0);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_EQ(data.GetPoints().GetPointCoords(1, 8, &x, &y), 1);
  EXPECT_EQ(data.GetPoints().GetPointKind(1, 7), 3);
  EXPECT_EQ(data.GetPoints().GetPointKind(1, 8), -1);
}

TEST(PatternData, MovePointJournalsTheOldPosition) {
  CPatternData data;
  data.GetPointTable().AddPoint(2, 1, 1, 4.0f, 5.0f);
  data.GetPointTable().RaiseHighestNumber(2, 1);
  EXPECT_EQ(data.GetPoints().MovePoint(2, 1, 7.0f, 8.0f), 0);
  EXPECT_EQ(data.GetPoints().FindPointAt(2, 7.0f, 8.0f), 1);
  EXPECT_EQ(data.GetPendingRecordCount(), 1);
  data.RollbackPending(0, 0);
  EXPECT_EQ(data.GetPoints().FindPointAt(2, 4.0f, 5.0f), 1) << "the record takes the move back";
  EXPECT_EQ(data.GetPoints().MovePoint(2, 9, 0, 0), 1);
  EXPECT_EQ(data.GetPendingRecordCount(), 0) << "no record for a missing point";
}

TEST(PatternData, LookupsFollowElementsAndLayersByPiece) {
  TestPattern data;
  data.Place(3, 1, 2, *LineGeom(0, 0, 4, 2));
  data.Place(3, 2, 5, *LineGeom(1, 1, 2, 2));
  data.Place(4, 1, 2, *LineGeom(0, 0, 0, 6));
  data.Place(9, 1, 7, *EmptyGeom());

  EXPECT_EQ(data.GetElementLayer(2, 3), 5);
  EXPECT_EQ(data.GetElementLayer(3, 3), -1);
  CShape shape;
  shape.m_colour = 77;
  EXPECT_EQ(data.GetElementShape(PackElementId(4, 2, 0), shape), 0) << "no instance in piece 2";
  EXPECT_EQ(shape.m_colour, 77) << "the shape is left as it was";
  const int32_t id = PackElementId(3, 2, 0);
  EXPECT_EQ(data.GetElementShape(id, shape), id);
  EXPECT_EQ(shape.GetType(), kGeomLine);

  CIntArray numbers;
  EXPECT_EQ(data.GetUsedLayerNumbers(numbers), 2) << "layer 7 holds only an empty shape";
  EXPECT_EQ(numbers.GetAt(0), 2);
  EXPECT_EQ(numbers.GetAt(1), 5);
  EXPECT_EQ(data.GetPieceLayerNumbers(1, numbers), 2);
  EXPECT_EQ(data.CountPieceLayers(1), 2);
  EXPECT_EQ(data.CountPieceElements(1), 3);
  EXPECT_EQ(data.GetLayerPieceTotal(), 3);
  EXPECT_EQ(data.GetLayerPieceShapeIds(1, 2, numbers), 2);
  EXPECT_EQ(numbers.GetAt(1), 4);
  EXPECT_EQ(data.GetLayerPieceShapeIds(1, 5, numbers), 0);
  CRefList layerPieces;
  EXPECT_EQ(data.GetPieceLayerRecords(1, layerPieces), 2);
  CShapeRefList shapes;
  EXPECT_EQ(data.GetPieceElements(2, shapes), 1);
  EXPECT_EQ(data.GetLayerPieceElements(1, 2, shapes), 2);

  CBoundBox box;
  EXPECT_EQ(data.GetLayerPieceBounds(1, 2, box), 0);
  EXPECT_FLOAT_EQ(box.xmax, 4.0f);
  EXPECT_FLOAT_EQ(box.ymax, 6.0f);
  EXPECT_EQ(data.GetLayerPieceBounds(2, 2, box), 1);
  uint8_t attributes[CLayerPiece::kPieceInfoSize];
  std::memset(attributes, 0xAB, sizeof attributes);
  EXPECT_EQ(data.GetPieceAttributes(3, 2, attributes), 1);
  EXPECT_EQ(attributes[100], 0) << "zeroed even when the layer piece is missing";
  EXPECT_EQ(data.GetLayerPieceIdList(1, 9, 1, numbers), 1);

  data.GetPieceTable().AddPiece("Yoke");
  CShapeGroup group;
  EXPECT_EQ(data.GetPieceGroup(1, 2, group), 0);
  EXPECT_STREQ(group.m_name, "Yoke");
  EXPECT_EQ(group.GetShapeCount(), 2);
  EXPECT_EQ(data.GetPieceGroup(1, 5, group), 1);
}

TEST(PatternData, StoreElementDrawingKeepsACurrentDrawingOnly) {
  TestPattern data;
  data.Place(3, 1, 2, *LineGeom(0, 0, 4, 2));
  const int32_t id = PackElementId(3, 1, 0);
  const float line[] = {0, 0, 4, 2};

  CShape drawn;
  ASSERT_EQ(drawn.GetCache().GetCount(), 0);
  CShapeItemList items;
  ASSERT_EQ(items.Add(2, line, nullptr), 0);
  CShape stale;
  EXPECT_EQ(data.StoreElementDrawing(1, id, stale), 0);
  EXPECT_EQ(data.FindPieceElement(1, id)->GetCache().GetCount(), 0) << "a drawing not current is not kept";

  CRecordingPainter painter;
  painter.recorded.CopyFrom(items);
  drawn.TakeCache(painter);
  drawn.m_cacheCurrent = 1;
  EXPECT_EQ(data.StoreElementDrawing(1, id, drawn), 0);
  const CPieceElement* instance = data.FindPieceElement(1, id);
  EXPECT_EQ(instance->GetCache().GetCount(), 1);
  EXPECT_EQ(instance->GetCache().GetItemCode(0), 2);
  EXPECT_EQ(instance->m_cacheCurrent, 1);

  EXPECT_EQ(data.StoreElementDrawing(2, id, drawn), 1) << "no instance in piece 2";
}

TEST(PatternData, GradingRunFollowsTheFirstSizeValue) {
  CPatternData data;
  data.GetDesignInfo().m_sizeValues[0] = -0.0001f;
  EXPECT_TRUE(data.IsGradingRun());
  data.GetDesignInfo().m_sizeValues[0] = 0.00009f;
  EXPECT_FALSE(data.IsGradingRun());
}

TEST(PatternData, ClearKeepsTheDesignInformationAndLabels) {
  CPatternData data;
  std::strcpy(data.GetDesignInfo().m_styleName, "Coat");
  std::strcpy(data.GetDesignInfo().m_author, "Lin");
  std::strcpy(data.GetDesignInfo().m_sizeNames[2], "M");
  const uint8_t label[kGradingLabelSize] = {7};
  data.GetGradingLabels().Add(label);
  const int piece = data.GetPieceTable().AddPiece("Front");
  data.GetPieceTable().SetCurrentPiece(piece);
  data.GetPointTable().AddPoint(piece, 1, 1, 0, 0);
  data.SetMaxElementNumber(12, 0);
  data.SetAutoAttach(0);
  data.GetChangedElements().Add(4);
  data.GetElementRules().Set(5, nullptr, 1, 1, 0, -1, -1);
  data.GetGradeRules().AddEntry(1);
  int deleted = 0;
  data.AddJournalRecord(Counted(&deleted));

  data.Clear();
  EXPECT_STREQ(data.GetDesignInfo().m_styleName, "Coat");
  EXPECT_STREQ(data.GetDesignInfo().m_author, "Lin");
  EXPECT_STREQ(data.GetDesignInfo().m_sizeNames[2], "M");
  EXPECT_EQ(data.GetGradingLabels().GetCount(), 1);
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 0);
  EXPECT_EQ(data.GetPoints().FindPointAt(piece, 0, 0), -1);
  EXPECT_EQ(data.GetMaxElementNumber(), 0);
  EXPECT_EQ(data.GetAutoAttach(), 1);
  EXPECT_EQ(data.GetChangedElements().GetSize(), 0);
  EXPECT_EQ(data.GetElementRules().GetCount(), 0);
  EXPECT_EQ(data.GetGradeRules().GetCount(), 0);
  EXPECT_EQ(deleted, 1) << "the journal goes with the contents";
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
}

TEST(PatternData, FindElementSeesEveryWayElementsComeAndGo) {
  // Placed straight into the list (as a reader does), added by editing, emptied.
  TestPattern data;
  data.Place(3, 1, 2, *LineGeom(0, 0, 4, 2));
  EXPECT_EQ(data.FindElement(3), data.GetElementAt(0));
  EXPECT_EQ(data.FindElement(4), nullptr);
  data.Place(4, 1, 2, *LineGeom(0, 1, 4, 3));
  ASSERT_EQ(data.GetElementCount(), 2);
  EXPECT_EQ(data.FindElement(4), data.GetElementAt(1)) << "an element placed after a lookup";
  CShape shape;
  shape.SetGeometry(kGeomLine, std::vector<float>{0, 5, 1, 5}.data(), std::vector<int16_t>{2}.data());
  ASSERT_NE(data.AddElement(1, 2, 8, shape), 0);
  EXPECT_EQ(data.FindElement(8), data.GetElementAt(2));
  data.ClearContents();
  EXPECT_EQ(data.FindElement(3), nullptr);
  data.Place(8, 1, 2, *LineGeom(0, 0, 4, 2));
  EXPECT_EQ(data.FindElement(8), data.GetElementAt(0)) << "not the element emptied away";
  EXPECT_EQ(data.FindElement(4), nullptr);
}

TEST(PatternData, ClearContentsKeepsPiecesSizesAndNamedValues) {
  CPatternData data;
  const int piece = data.GetPieceTable().AddPiece("Back");
  CLabeledTable sizes;
  sizes.Reset(0, 0, 8, 8);
  sizes.AppendRow(4, "Back");
  sizes.AppendColumn(5, "chest");
  sizes.SetCell(1, 1, 42.0f);
  ASSERT_EQ(data.SetSizeTable(sizes), 0);
  data.GetNamedValues().Add({"red", 0xFF});
  data.GetPointTable().AddPoint(piece, 1, 1, 0, 0);

  data.ClearContents();
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 1);
  EXPECT_EQ(data.GetNamedValues().GetCount(), 1);
  char names[kTableNameSlot] = {};
  float value = 0;
  EXPECT_EQ(data.GetPieceSizeRow(piece, names, &value), 1);
  EXPECT_FLOAT_EQ(value, 42.0f);
  EXPECT_EQ(data.GetPoints().FindPointAt(piece, 0, 0), -1);
}

TEST(PatternData, SizeRowsGoByThePieceName) {
  CPatternData data;
  const int front = data.GetPieceTable().AddPiece("Front");
  const int back = data.GetPieceTable().AddPiece("Back");
  CLabeledTable sizes;
  sizes.Reset(0, 0, 8, 8);
  sizes.AppendRow(5, "Front");
  sizes.AppendRow(4, "Back");
  sizes.AppendColumn(5, "chest");
  sizes.AppendColumn(5, "waist");
  data.SetSizeTable(sizes);

  char names[2 * kTableNameSlot] = {};
  std::strcpy(names, "chest");
  std::strcpy(names + kTableNameSlot, "waist");
  const float set[2] = {90.0f, 70.0f};
  EXPECT_EQ(data.SetPieceSizeRow(back, names, set), 0);
  float got[2] = {};
  char out[2 * kTableNameSlot] = {};
  EXPECT_EQ(data.GetPieceSizeRow(back, out, got), 2);
  EXPECT_STREQ(out + kTableNameSlot, "waist");
  EXPECT_FLOAT_EQ(got[1], 70.0f);
  EXPECT_EQ(data.GetPieceSizeRow(front, out, got), 2);
  EXPECT_FLOAT_EQ(got[0], 0.0f);
  EXPECT_EQ(data.GetPieceSizeRow(99, out, got), 0);
  EXPECT_EQ(data.SetPieceSizeRow(99, names, set), 1);
}

TEST(PatternData, RecordingOffDeletesRecordsAndClearsTheJournal) {
  int deleted = 0;  // outlives the container, whose records count into it when destroyed
  CPatternData data;
  data.AddJournalRecord(Counted(&deleted));
  EXPECT_EQ(data.GetPendingRecordCount(), 1);
  EXPECT_EQ(data.EnableJournal(false), 0);
  EXPECT_EQ(deleted, 1);
  data.AddJournalRecord(Counted(&deleted));
  EXPECT_EQ(deleted, 2) << "a record made while recording is off is deleted at once";
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
  data.EnableJournal(true);
  data.AddJournalRecord(Counted(&deleted));
  EXPECT_EQ(data.GetPendingRecordCount(), 1);
}

TEST(PatternData, JournalKeepsTenStepsAndUndoesThemInTurn) {
  int deleted[12] = {};  // outlives the container's records
  CPatternData data;
  for (int step = 1; step <= 11; ++step) {
    data.AddJournalRecord(Counted(&deleted[step]));
    data.CommitJournalStep(0);
  }
  EXPECT_EQ(data.GetStepCount(), 10);
  EXPECT_EQ(data.GetCurrentStep(), 10);
  EXPECT_EQ(data.GetCommittedRecordCount(), 10);
  EXPECT_EQ(deleted[1], 1) << "the eleventh commit drops the first step";
  EXPECT_EQ(deleted[2], 0);
  EXPECT_TRUE(data.CanUndo());

  for (int n = 0; n < 10; ++n) data.Undo();
  EXPECT_EQ(data.GetCurrentStep(), 0);
  EXPECT_FALSE(data.CanUndo());
  EXPECT_TRUE(data.CanRedo());
  data.Redo();
  EXPECT_EQ(data.GetCurrentStep(), 1);

  // A new step after an undo discards the steps that could have been redone.
  data.AddJournalRecord(Counted(&deleted[0]));
  data.CommitJournalStep(0);
  EXPECT_FALSE(data.CanRedo());
  EXPECT_EQ(data.GetStepCount(), 2);
  EXPECT_EQ(data.GetCommittedRecordCount(), 2);
  for (int step = 3; step <= 11; ++step) EXPECT_EQ(deleted[step], 1) << step;
}

TEST(PatternData, CommitWithTheFlagSetOnlyResetsTheRenumberMap) {
  int deleted = 0;  // outlives the container's records
  CPatternData data;
  data.SetMaxElementNumber(40, 1);
  data.AddJournalRecord(Counted(&deleted));
  data.GetRenumberMap().Reset(30);
  data.GetRenumberMap().AddPair(1, 31);
  EXPECT_EQ(data.CommitJournalStep(1), 0);
  EXPECT_EQ(data.GetPendingRecordCount(), 1);
  EXPECT_EQ(data.GetStepCount(), 0);
  EXPECT_EQ(data.GetRenumberMap().GetCount(), 0);
  // A fresh number after the commit never names an existing element.
  EXPECT_EQ(data.GetRenumberMap().GetHighest(), 40);
  EXPECT_EQ(data.GetRenumberMap().Map(0), 41);
  EXPECT_EQ(data.RollbackPending(0, 0), 0);
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
  EXPECT_EQ(deleted, 1);
}

TEST(IdBuffer, GrowsByAnEighthWithinBoundsOrByItsStep) {
  CIdBuffer buffer(kGradingLabelSize);
  uint8_t record[kGradingLabelSize] = {};
  for (int i = 0; i < 80; ++i) {
    record[0] = static_cast<uint8_t>(i);
    record[kGradingLabelSize - 1] = static_cast<uint8_t>(100 + i);
    EXPECT_EQ(buffer.Add(record), i);
  }
  // 4 records at a time until the count reaches 40, then an eighth of it:
  // 40, 45, 50, 56, 63, 70, 78, 87.
  EXPECT_EQ(buffer.GetCapacity(), 87);
  for (int i = 0; i < 80; ++i) {
    ASSERT_NE(buffer.GetAt(i), nullptr);
    EXPECT_EQ(buffer.GetAt(i)[0], i);
    EXPECT_EQ(buffer.GetAt(i)[kGradingLabelSize - 1], 100 + i);
  }
  EXPECT_EQ(buffer.GetAt(80), nullptr);
  EXPECT_EQ(buffer.GetAt(-1), nullptr);

  CIdBuffer stepped(8, 100);
  stepped.Add(record);
  EXPECT_EQ(stepped.GetCapacity(), 100);
  buffer.RemoveAll();
  EXPECT_EQ(buffer.GetCount(), 0);
  EXPECT_EQ(buffer.GetAt(0), nullptr);
}

// A tagged point may outlive the pattern it names: the handle must then lead nowhere,
// and a later container must not inherit it.
TEST(PatternData, DestroyedContainerForgetsItsHandle) {
  auto first = std::make_unique<CPatternData>();
  const int32_t handle = GetPatternHandle(first.get());
  ASSERT_GT(handle, 0);
  EXPECT_EQ(PatternFromHandle(handle), first.get());
  first.reset();
  EXPECT_EQ(PatternFromHandle(handle), nullptr);
  CPatternData second;
  EXPECT_NE(GetPatternHandle(&second), handle);
}

// The one walk over the elements lists the same instances in the same order as asking
// piece by piece: pieces whose elements were made in mixed order, one with none, one
// that does not exist, a piece asked for twice, and more pieces than are searched.
TEST(PatternData, InstancesOfSeveralPiecesInOneWalk) {
  TestPattern data;
  for (int p = 0; p < 12; ++p) data.GetPieceTable().AddPiece("P");
  std::vector<int32_t> ids;
  for (int p = 1; p <= 12; ++p) ids.push_back(data.GetPieceTable().GetPieceIdAt(p));
  // Element n has an instance in the pieces whose position divides it, added last
  // piece first, so that an element's own list is not in piece order.
  for (int32_t n = 1; n <= 30; ++n)
    for (int p = 11; p >= 0; --p)
      if (p != 6 && n % (p + 1) == 0) {
        ASSERT_NE(data.Place(n, ids[static_cast<size_t>(p)], 1, *LineGeom(float(n), float(p), float(n) + 1, float(p))),
                  nullptr);
      }
  auto oneByOne = [&](const std::vector<int32_t>& pieces) {
    std::vector<CShape*> all;
    std::vector<int32_t> done;
    for (const int32_t piece : pieces) {
      if (std::find(done.begin(), done.end(), piece) != done.end()) continue;
      done.push_back(piece);
      CShapeRefList list;
      data.GetPieceElements(piece, list);
      for (int i = 0; i < list.GetSize(); ++i) all.push_back(list.GetAt(i));
    }
    return all;
  };
  const std::vector<std::vector<int32_t>> cases = {
      {},
      {ids[0]},
      {ids[6]},                                      // no instances
      {9999},                                        // no such piece
      {ids[2], ids[0], ids[1]},                      // master first, then the others
      {ids[3], ids[3], ids[1]},                      // named twice
      {ids[11], ids[10], ids[9], ids[8], ids[7], ids[6], ids[5], ids[4], ids[3], ids[2], ids[1], ids[0], 9999},
  };
  for (const auto& pieces : cases) {
    std::vector<CPieceElement*> got;
    const int n = data.GetPiecesElements(pieces, got);
    const std::vector<CShape*> expected = oneByOne(pieces);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<CShape*>(got.begin(), got.end()), expected) << pieces.size() << " pieces";
  }
}

// The pick index lists what the walk lists, in its order, less the lines whose bounds
// miss the box: boxes of every size (one covering all), boxes touching a line's end,
// an empty box and one far away, over pieces asked for in either order and twice; the
// points (not indexed) and an empty instance come every time. It answers only once an
// ask finds nothing changed since the last one, and follows a change made on an
// instance itself and an element taken out of the middle of the list and put back.
TEST(PatternData, PickIndexListsTheWalkLessTheLinesOutsideTheBox) {
  TestPattern data;
  data.GetPieceTable().AddPiece("A");
  data.GetPieceTable().AddPiece("B");
  const int32_t a = data.GetPieceTable().GetPieceIdAt(1), b = data.GetPieceTable().GetPieceIdAt(2);
  // Element n: a line of 2 from (n mod 20, n / 20 * 3) in A, every third also in B
  // shifted by 100; every seventh a point in A instead; element 31 long across all.
  for (int32_t n = 1; n <= 120; ++n) {
    const float x = float(n % 20) * 4, y = float(n / 20) * 3;
    if (n % 7 == 0) {
      const float p[2] = {x, y};
      const int16_t count = 1;
      ASSERT_NE(data.Place(n, a, 1, kGeomPoint, p, &count), nullptr);
    } else {
      ASSERT_NE(data.Place(n, a, 1, *LineGeom(x, y, x + 2, y + (n == 31 ? 300 : 1))), nullptr);
    }
    if (n % 3 == 0) ASSERT_NE(data.Place(n, b, 1, *LineGeom(x + 100, y, x + 102, y + 1)), nullptr);
  }
  ASSERT_NE(data.AddEmptyInstance(b, 1, 1), 0);

  // What the walk gives, less the lines and curves whose bounds miss the box (edges
  // that only touch count as meeting).
  auto expected = [&](const std::vector<int32_t>& pieces, const float box[4]) {
    std::vector<CPieceElement*> all, out;
    data.GetPiecesElements(pieces, all);
    for (CPieceElement* instance : all) {
      float bounds[4];
      if (IsPickIndexed(*instance, 0, bounds) &&
          (bounds[0] > box[2] || bounds[2] < box[0] || bounds[1] > box[3] || bounds[3] < box[1]))
        continue;
      out.push_back(instance);
    }
    return out;
  };
  struct Row {
    const char* name;
    std::vector<int32_t> pieces;
    float box[4];
  };
  const std::vector<Row> rows = {
      {"a small box in A", {a}, {8.5f, 2.5f, 9.5f, 3.5f}},
      {"the box touches a line's end", {a}, {10, 4, 10.5f, 4.5f}},
      {"an empty box on a line", {a}, {13, 12.5f, 13, 12.5f}},
      {"the long element only", {a}, {44, 200, 45, 201}},
      {"far away", {a, b}, {5000, 5000, 5001, 5001}},
      {"both pieces, B first, A twice", {b, a, a}, {0, 0, 101, 2}},
      {"a row of B", {b}, {90, 5.9f, 200, 6.1f}},
      {"everything", {a, b}, {-1000, -1000, 1000, 1000}},
  };
  std::vector<CPieceElement*> got;
  EXPECT_FALSE(data.GetPiecesElementsNear({a}, rows[0].box, 0, got));  // the first ask
  EXPECT_TRUE(got.empty());
  auto check = [&](const char* when) {
    for (const Row& row : rows) {
      const bool answered = data.GetPiecesElementsNear(row.pieces, row.box, 0, got);
      const std::vector<CPieceElement*> want = expected(row.pieces, row.box);
      const bool whole = std::string(row.name) == "everything";
      if (answered)
        EXPECT_EQ(got, want) << when << ": " << row.name;
      else
        EXPECT_TRUE(whole) << when << ": " << row.name << ": only a box over the whole pattern may walk";
      if (!whole) EXPECT_LT(want.size(), 60u) << row.name;  // the box looks at a part of the pattern
    }
  };
  check("made");

  // A line moved on the instance itself into the small box of the first row.
  CPieceElement* moved = data.FindPieceElement(a, PackElementId(60, a, 0));
  ASSERT_NE(moved, nullptr);
  moved->Move(FPoint{0, 9}, FPoint{9, 3});
  EXPECT_FALSE(data.GetPiecesElementsNear({a}, rows[0].box, 0, got));
  check("after a move on the instance");
  data.GetPiecesElementsNear({a}, rows[0].box, 0, got);
  EXPECT_NE(std::find(got.begin(), got.end(), moved), got.end());

  // Element 40 out of the middle of the list, the later ones a place earlier, and back.
  int position = -1;
  std::unique_ptr<CElement> taken = data.DetachElement(40, &position);
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(data.GetPiecesElementsNear({a}, rows[0].box, 0, got));
  check("with an element taken out");
  data.AttachElement(std::move(taken), position);
  EXPECT_FALSE(data.GetPiecesElementsNear({a}, rows[0].box, 0, got));
  check("with it put back");

  data.EnablePickIndex(false);
  EXPECT_FALSE(data.GetPiecesElementsNear({a}, rows[0].box, 0, got));
}
