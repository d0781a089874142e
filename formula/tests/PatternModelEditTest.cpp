// Insertion across sizes, part-wise update and the deleting cascade of the pattern
// editing model, over a pattern container.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "formula/PatternModel.h"
#include "testkit/GeomSamples.h"
#include "testkit/PatternSamples.h"
#include "testkit/RecordingPainter.h"

namespace {

int32_t Id(int32_t number, int32_t piece) { return PackElementId(number, piece, 0); }

constexpr int32_t kMaster = 1;
constexpr int32_t kLayer = 2;

// Four pieces (ids 1 to 4); piece 1 is the master; pieces 1, 2 and 4 are checked.
class PatternModelEditTest : public ::testing::Test {
 protected:
  PatternModelEditTest() {
    for (const char* name : {"S", "M", "L", "XL"}) data.GetPieceTable().AddPiece(name);
    for (int32_t piece : {1, 2, 3, 4}) data.GetPieceTable().SetPieceChecked(piece, piece != 3);
    data.SetMasterPiece(kMaster);
    data.GetPieceTable().SetCurrentPiece(kMaster);
    model.SetPatternData(&data);
  }
  static void MakeLine(CShape& shape, float x1, float y1, float x2, float y2) {
    const float points[4] = {x1, y1, x2, y2};
    const int16_t count = 2;
    ASSERT_EQ(shape.SetGeometry(kGeomLine, points, &count), 0);
  }
  int32_t Number(int32_t id) const { return GetElementIdNumber(id); }
  bool Has(int32_t number, int32_t piece) const { return model.FindElement(Id(number, piece)) != nullptr; }
  // The start point of the stored line.
  FPoint StoredStart(int32_t number, int32_t piece) {
    float points[4] = {};
    model.FindElement(Id(number, piece))->GetPoints(points);
    return {points[0], points[1]};
  }
  // A line in the master piece whose kind-38 link names a partner at byte 10, so
  // that its layer piece's second list counts as its dependents.
  void PlaceAttachedLine(int32_t number) {
    Block link = MakeLink38();
    RecSetI32(link.data(), LinkRec::kId2, 1);
    data.Place(number, kMaster, kLayer, *MakeCounted(kGeomLine, {0, 0, 10, 0}, 2, kLinkAttach, &link));
  }
  void PlaceMark37(int32_t number, int32_t host) {
    Block record = MakeMark37Record();
    RecSetI32(record.data(), Mark37Rec::kId1, Id(host, kMaster));
    data.Place(number, kMaster, kLayer, *MakeGeom(kGeomTwoArmMark, {5, 0}, record.data()));
  }
  void PlaceSymbol(int32_t number) {
    Block record = MakeSymbolRecord(1);
    data.Place(number, kMaster, kLayer, *MakeGeom(kGeomSymbol, {5, 0}, record.data()));
  }
  void SetOutline(std::initializer_list<int32_t> numbers) {
    CIntArray list;
    for (int32_t n : numbers) list.Add(n);
    ASSERT_EQ(data.SetLayerPieceList(kMaster, kLayer, 2, list), 0);
  }

  TestPattern data;
  CPatternModel model;
};

TEST_F(PatternModelEditTest, MasterInsertEntersTheNumberInEveryCheckedPiece) {
  data.Place(57, kMaster, 1, *LineGeom(0, 0, 1, 1));
  CShape shape;
  MakeLine(shape, 0, 0, 5, 5);
  const int32_t id = model.InsertElement(0, 0, Id(kLayer, kMaster), shape);
  EXPECT_EQ(id, Id(58, kMaster));
  EXPECT_EQ(data.GetMaxElementNumber(), 58);
  for (int32_t piece : {1, 2, 3, 4}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(model.GetElementLayer(Id(58, piece)), piece != 3 ? kLayer : 0);
  }
  EXPECT_EQ(model.FindElement(Id(58, 2))->GetType(), kGeomEmpty);
  // The new element's number is waiting for its copies in the other sizes.
  const CRenumberMap& map = data.GetRenumberMap();
  ASSERT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetAt(0).oldNumber, 0);
  EXPECT_EQ(map.GetAt(0).newNumber, 58);
  EXPECT_EQ(map.GetAt(0).used, 0);
}

TEST_F(PatternModelEditTest, OtherPiecesTakeTheNumbersTheMasterIssued) {
  data.GetPieceTable().SetPieceChecked(3, 0);
  data.GetPieceTable().SetPieceChecked(2, 0);  // so the master leaves piece 2 alone
  data.Place(57, kMaster, 1, *LineGeom(0, 0, 1, 1));
  CShape shape;
  MakeLine(shape, 0, 0, 5, 5);
  EXPECT_EQ(Number(model.InsertElement(0, 0, Id(kLayer, kMaster), shape)), 58);
  EXPECT_EQ(Number(model.InsertElement(0, 0, Id(kLayer, kMaster), shape)), 59);
  for (int32_t want : {58, 59, 60}) {
    SCOPED_TRACE(want);
    const int32_t id = model.InsertElement(0, 0, Id(kLayer, 2), shape);
    EXPECT_EQ(id, Id(want, 2));
    EXPECT_TRUE(Has(want, 2));
  }
  EXPECT_FALSE(Has(60, kMaster));  // a non-master insertion touches no other piece
}

TEST_F(PatternModelEditTest, CopiesOfOneElementShareANumberInEverySize) {
  data.Place(30, kMaster, 1, *LineGeom(0, 0, 1, 1));
  CShape shape;
  MakeLine(shape, 0, 0, 5, 5);
  EXPECT_EQ(model.InsertCopiedElement(7, Id(kLayer, kMaster), shape), Id(31, kMaster));
  EXPECT_EQ(model.InsertCopiedElement(8, Id(kLayer, kMaster), shape), Id(32, kMaster));
  // The copy of element 8 made in another size takes its master copy's number.
  EXPECT_EQ(model.InsertCopiedElement(8, Id(kLayer, 3), shape), Id(32, 3));
  EXPECT_EQ(model.InsertCopiedElement(7, Id(kLayer, 3), shape), Id(31, 3));
  EXPECT_EQ(data.GetMaxElementNumber(), 32);
}

TEST_F(PatternModelEditTest, UpdateAppliesTheSelectedPartsInOrder) {
  data.Place(5, kMaster, kLayer, *LineGeom(0, 0, 10, 0));
  data.SetChangeFlag(1);
  CShape shape;
  MakeLine(shape, 1, 2, 10, 0);
  shape.m_colour = 12;
  shape.SetFlags(0x8000);

  // Geometry and link: the shape has no link record, so the geometry is stored and
  // the call still fails.
  EXPECT_EQ(model.UpdateElement(kUpdateGeometry | kUpdateLink, Id(5, kMaster), shape), 0);
  EXPECT_EQ(StoredStart(5, kMaster), (FPoint{1, 2}));
  EXPECT_NE(model.FindElement(Id(5, kMaster))->GetFlags(), 0x8000u);

  shape.m_colour = 12;  // the read-back gave the shape the stored attributes
  shape.SetFlags(0x8000);
  EXPECT_EQ(model.UpdateElement(kUpdateLineStyle | kUpdateFlags, Id(5, kMaster), shape), Id(5, kMaster));
  EXPECT_EQ(model.FindElement(Id(5, kMaster))->m_colour, 12);
  EXPECT_EQ(model.FindElement(Id(5, kMaster))->GetFlags(), 0x8000u);

  // Only geometry, type data and link changes are noted for the grading pass, once.
  EXPECT_EQ(data.GetChangedElements().GetSize(), 1);
  EXPECT_EQ(data.GetChangedElements().GetAt(0), 5);
  EXPECT_EQ(model.UpdateElement(kUpdateGeometry, Id(5, kMaster), shape), Id(5, kMaster));
  EXPECT_EQ(data.GetChangedElements().GetSize(), 1);
  EXPECT_EQ(model.UpdateElement(kUpdateGeometry, Id(9, kMaster), shape), 0);  // no such element
}

TEST_F(PatternModelEditTest, NewGeometryMarksBothEndsOfAnAttachLinkForRebuilding) {
  for (bool holder : {false, true}) {
    SCOPED_TRACE(holder ? "complete shape" : "geometry");
    PlaceAttachedLine(5);
    CShape shape;
    MakeLine(shape, holder ? 3 : 2, 0, 10, 0);
    EXPECT_EQ(holder ? model.UpdateElementFromHolder(kUpdateGeometry, Id(5, kMaster), shape)
                     : model.UpdateElement(kUpdateGeometry, Id(5, kMaster), shape),
              Id(5, kMaster));
    HeapBlock<void> record;
    ASSERT_EQ(model.FindElement(Id(5, kMaster))->GetLink(record.out()), kLinkAttach);
    int16_t start = 0, end = 0;
    std::memcpy(&start, static_cast<uint8_t*>(record.get()) + LinkRec::kStartValue, 2);
    std::memcpy(&end, static_cast<uint8_t*>(record.get()) + LinkRec::kEndValue, 2);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(StoredStart(5, kMaster), (FPoint{holder ? 3.0f : 2.0f, 0}));
    ASSERT_EQ(data.DeleteElement(kMaster, 5), 0);
  }
}

// A complete shape replaces the instance's attributes and flags too; its lone end
// point moves with it rather than a new one being made; undo gives all back.
TEST_F(PatternModelEditTest, HolderReplacesTheWholeShape) {
  TestPattern fresh;
  fresh.GetPieceTable().AddPiece("S");
  fresh.GetPieceTable().SetCurrentPiece(kMaster);
  model.SetPatternData(&fresh);
  CShape line;
  MakeLine(line, 0, 0, 10, 0);
  ASSERT_NE(fresh.AddElement(kMaster, kLayer, 5, line), 0);
  int32_t l1 = 0, l2 = 0;
  fresh.GetElementLinks(kMaster, 5, &l1, &l2);
  fresh.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(fresh);
  CShape holder;
  MakeLine(holder, 0, 0, 12, 3);
  holder.m_colour = 9;
  holder.m_name.Set("held");
  holder.SetFlags(0x40);
  EXPECT_EQ(model.UpdateElementFromHolder(kUpdateGeometry, Id(5, kMaster), holder), Id(5, kMaster));
  const CPieceElement* in = model.FindElement(Id(5, kMaster));
  EXPECT_EQ(in->m_colour, 9);
  EXPECT_STREQ(in->m_name.c_str(), "held");
  EXPECT_EQ(in->GetFlags(), 0x40u);
  int32_t m1 = 0, m2 = 0;
  fresh.GetElementLinks(kMaster, 5, &m1, &m2);
  EXPECT_EQ(m2, l2);  // the same point, moved
  float x = 0, y = 0;
  fresh.GetPoints().GetPointCoords(kMaster, m2, &x, &y);
  EXPECT_EQ(x, 12.0f);
  fresh.CommitJournalStep(0);
  fresh.Undo();
  EXPECT_TRUE(PatternStreamBytes(fresh) == before);
  model.SetPatternData(&data);
}

TEST_F(PatternModelEditTest, CascadeKeepsSymbolsAndDeletesMarks) {
  PlaceAttachedLine(1);
  data.Place(2, kMaster, kLayer, *LineGeom(0, 1, 10, 1));
  PlaceSymbol(3);
  PlaceMark37(4, 1);
  // The line lists itself too: it is deleted once.
  SetOutline({1, 2, 3});
  data.SetChangeFlag(1);
  data.GetChangedElements().Add(1);

  CRecordingPainter painter;
  EXPECT_EQ(model.DeleteElementCascade(&painter, Id(1, kMaster)), Id(1, kMaster));
  EXPECT_FALSE(Has(1, kMaster));
  EXPECT_FALSE(Has(2, kMaster));  // listed in the layer piece
  EXPECT_TRUE(Has(3, kMaster));   // a symbol stays
  EXPECT_FALSE(Has(4, kMaster));  // the mark on the line goes with it
  EXPECT_EQ(data.GetChangedElements().Find(1), -1);
  // Each deleted element was erased from the view, once.
  ASSERT_EQ(painter.elementCalls.size(), 3u);
  for (const auto& call : painter.elementCalls) EXPECT_EQ(call.colourCode, -4);

  EXPECT_EQ(model.DeleteElementCascade(nullptr, Id(1, kMaster)), 0);  // already gone
}

// Every outline element lists the whole outline: the cascade from any one of them
// takes each once, with the marks on them, and undo gives the pattern back as it was.
TEST_F(PatternModelEditTest, CascadeThroughAnOutlineOfAttachedLines) {
  for (int32_t from : {1, 2, 3}) {
    SCOPED_TRACE(from);
    TestPattern fresh;
    fresh.GetPieceTable().AddPiece("S");
    fresh.SetMasterPiece(kMaster);
    fresh.GetPieceTable().SetCurrentPiece(kMaster);
    model.SetPatternData(&fresh);
    Block link = MakeLink38();
    RecSetI32(link.data(), LinkRec::kId2, 1);
    for (int32_t n : {1, 2, 3})
      fresh.Place(n, kMaster, kLayer, *MakeCounted(kGeomLine, {0, float(n), 10, float(n)}, 2, kLinkAttach, &link));
    fresh.Place(6, kMaster, kLayer, *LineGeom(0, 9, 10, 9));  // not in the outline
    for (const auto& [mark, host] : {std::pair{4, 2}, std::pair{5, 3}, std::pair{7, 6}}) {
      Block record = MakeMark37Record();
      RecSetI32(record.data(), Mark37Rec::kId1, Id(host, kMaster));
      fresh.Place(mark, kMaster, kLayer, *MakeGeom(kGeomTwoArmMark, {5, float(host)}, record.data()));
    }
    CIntArray outline;
    for (int32_t n : {1, 2, 3}) outline.Add(n);
    ASSERT_EQ(fresh.SetLayerPieceList(kMaster, kLayer, 2, outline), 0);
    fresh.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(fresh);

    CRecordingPainter painter;
    EXPECT_EQ(model.DeleteElementCascade(&painter, Id(from, kMaster)), Id(from, kMaster));
    for (int32_t n : {1, 2, 3, 4, 5}) EXPECT_FALSE(Has(n, kMaster)) << n;
    EXPECT_TRUE(Has(6, kMaster));
    EXPECT_TRUE(Has(7, kMaster));
    EXPECT_EQ(painter.elementCalls.size(), 5u);  // each erased once
    fresh.CommitJournalStep(0);
    fresh.Undo();
    EXPECT_TRUE(PatternStreamBytes(fresh) == before);
  }
  model.SetPatternData(&data);
}

TEST_F(PatternModelEditTest, ClearLayerRelationsByMode) {
  struct Row {
    int16_t mode;
    bool seamLineKept;
    bool attachLinkKept;
  };
  static const Row rows[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    TestPattern fresh;
    fresh.GetPieceTable().AddPiece("S");
    model.SetPatternData(&fresh);
    const Block l38 = MakeLink38(), l39 = MakeLink39();
    fresh.Place(1, kMaster, kLayer, *MakeCounted(kGeomLine, {0, 0, 10, 0}, 2, kLinkAttach, &l38));
    fresh.Place(2, kMaster, kLayer, *MakeCounted(kGeomLine, {0, 1, 10, 1}, 2, kLinkOutline, &l39));
    fresh.Place(3, kMaster, kLayer, *MakeCounted(kGeomLine, {0, 2, 10, 2}, 2, kLinkOutline, &l39));
    EXPECT_EQ(model.ClearLayerRelations(nullptr, row.mode, kMaster, kLayer), 0);
    EXPECT_EQ(model.FindElement(Id(2, kMaster)) != nullptr, row.seamLineKept);
    EXPECT_EQ(model.FindElement(Id(3, kMaster)) != nullptr, row.seamLineKept);
    EXPECT_EQ(model.FindElement(Id(1, kMaster))->GetLinkKind() == kLinkAttach, row.attachLinkKept);
  }
  model.SetPatternData(&data);
  EXPECT_EQ(model.ClearLayerRelations(nullptr, 0, kMaster, 99), 0);  // no such layer piece
}

// A cleared attachment link comes back with undo.
TEST_F(PatternModelEditTest, ClearedLinksUndo) {
  TestPattern fresh;
  fresh.GetPieceTable().AddPiece("S");
  fresh.GetPieceTable().SetCurrentPiece(kMaster);
  model.SetPatternData(&fresh);
  const Block l38 = MakeLink38();
  fresh.Place(1, kMaster, kLayer, *MakeCounted(kGeomLine, {0, 0, 10, 0}, 2, kLinkAttach, &l38));
  fresh.CommitJournalStep(0);
  EXPECT_EQ(model.ClearLayerRelations(nullptr, 2, kMaster, kLayer), 0);
  EXPECT_EQ(model.FindElement(Id(1, kMaster))->GetLinkKind(), -1);
  fresh.CommitJournalStep(0);
  fresh.Undo();
  HeapBlock<void> link;
  ASSERT_EQ(model.FindElement(Id(1, kMaster))->GetLink(link.out()), kLinkAttach);
  EXPECT_EQ(std::memcmp(link.get(), l38.data(), LinkRec::kSize38), 0);
  fresh.Redo();
  EXPECT_EQ(model.FindElement(Id(1, kMaster))->GetLinkKind(), -1);
  model.SetPatternData(&data);
}

TEST(PatternModelNoData, EditsAnswerNothing) {
  CPatternModel model;
  CShape shape;
  CIntArray list;
  EXPECT_EQ(model.InsertElement(0, 0, Id(1, 1), shape), 0);
  EXPECT_EQ(model.InsertElementNumbered(Id(1, 1), shape, 3), 0);
  EXPECT_EQ(model.InsertCopiedElement(2, Id(1, 1), shape), 0);
  EXPECT_EQ(model.UpdateElement(kUpdateGeometry, Id(1, 1), shape), 0);
  EXPECT_EQ(model.UpdateElementFromHolder(kUpdateGeometry, Id(1, 1), shape), 0);
  EXPECT_EQ(model.DeleteElementCascade(nullptr, Id(1, 1)), 0);
  EXPECT_EQ(model.CopyElementsToLayer(1, list, 1), 1);
  EXPECT_EQ(model.FindElementsThroughPoints(1, 0, nullptr, list, 0), 0);
}

}  // namespace
