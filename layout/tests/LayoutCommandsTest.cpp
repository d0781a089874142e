// The undoable sheet commands: add, move, delete and delete all, undone and redone
// through the document's history from their records alone.
#include <gtest/gtest.h>

#include <vector>

#include "layout/LayoutCommands.h"
#include "layout/tests/LayoutSheetKit.h"

namespace {

// Three parts on layers 2, 3 and 4, three sizes each.
struct Sheet : LayoutSheetKit {
  Sheet() {
    for (int layer = 2; layer <= 4; ++layer) pattern.Layer(layer);
    Rectangle(200, 2, 0, 0, 20, 30);
    Rectangle(300, 3, 40, 0, 10, 10);
    Rectangle(400, 4, 80, 0, 15, 25);
    // The strip is loaded last, once all three parts are drawn. It then offers nine pieces: one
    // column for each part and three positions, one for each size.
    browse.LoadCurrentStyle();
  }

  // The add operation's work: copies of (column, position) sources turned a quarter
  // and put at x positions along the sheet, and their records.
  CAddPiecesCommand* AddThree() {
    // The list and its pieces live on the heap and are handed over with the command; nothing in
    // these tests frees them. The list is still empty when the command is built, so the command
    // must look at it only when it runs.
    auto* held = new CLayoutPieceList;
    auto* command = new CAddPiecesCommand(kLayoutAdd, "Add", &view, held);
    const int picks[][2] = {{0, 0}, {1, 2}, {2, 1}};
    float x = 10;
    for (const auto& pick : picks) {
      CLayoutPiece* source = browse.GetPiece(pick[0], pick[1]);
      auto* piece = new CLayoutPiece;
      piece->CopyFrom(*source);
      // Turning about its own centre leaves the centre where it was, so the move that follows puts
      // it exactly on the target. The three centres land at x = 10, 50 and 90, with y = 60.
      piece->Rotate(90, piece->GetRefLineCenter());
      piece->Move(piece->GetRefLineCenter(), {x, 60});
      x += 40;
      held->Add(piece);
      PlacedPieceRecord record;
      record.sourceColumn = pick[0];
      record.sourcePosition = pick[1];
      // This is the line of the source on the strip, before the turn and the move. The final
      // position is not entered in the record here and has to come from the held piece.
      record.line1 = source->m_refLine;
      command->AddRecord(record);
    }
    return command;
  }

  // Lines are returned by value in sheet order, so a saved result stays usable after an undo has
  // taken the pieces off the sheet.
  std::vector<LayoutRefLine> PlacedLines() const {
    std::vector<LayoutRefLine> lines;
    for (int i = 0; i < view.GetPlacedCount(); ++i) lines.push_back(view.GetPlacedAt(i)->m_refLine);
    return lines;
  }

  // Sums the flags of the strip's pieces, which these tests set to 0 or 1, so the sum is the
  // number of sources still free to be placed. Pieces on the sheet are not counted.
  int Available() const {
    int n = 0;
    for (int c = 0; c < browse.GetListCount(); ++c)
      for (int p = 0; p < browse.GetList(c)->GetCount(); ++p) n += browse.GetPiece(c, p)->m_available;
    return n;
  }

  // As a member of the derived struct, the history is destroyed before the kit's view and strip,
  // which its commands refer to. Moving it into an earlier base would reverse that order.
  CDocCommandHistory history{CDocCommandHistory::kDocumentDepth};
};

// Compares end by end, so a line with its two ends swapped fails even though it covers the same
// ground. The size check returns from this helper only; the calling test carries on.
void ExpectLines(const std::vector<LayoutRefLine>& got, const std::vector<LayoutRefLine>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-5);
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-5);
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-5);
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-5);
  }
}

TEST(LayoutCommandsTest, AddThreeUndoRedo) {
  Sheet sheet;
  ASSERT_EQ(sheet.Available(), 9);
  // The operation takes its sources off the strip as it picks them up.
  for (const auto& pick : {std::pair{0, 0}, {1, 2}, {2, 1}}) sheet.browse.GetPiece(pick.first, pick.second)->m_available = 0;
  ASSERT_EQ(sheet.history.Execute(sheet.AddThree(), 1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 3);
  const std::vector<LayoutRefLine> placed = sheet.PlacedLines();
  EXPECT_NEAR(placed[0].Center().x, 10, 1e-5);
  EXPECT_NEAR(placed[0].y1, placed[0].y2, 1e-4);  // turned a quarter: across the sheet
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.view.GetPlacedAt(i)->m_available, 0);
  EXPECT_EQ(sheet.Available(), 6);

  // The first undo removes the pieces of the original run, the second those that redo rebuilt, so
  // the second round shows that rebuilt pieces can be found and removed too.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(sheet.history.Undo(1), 1);
    EXPECT_EQ(sheet.view.GetPlacedCount(), 0);
    EXPECT_EQ(sheet.Available(), 9);
    sheet.history.Redo(1);
    ExpectLines(sheet.PlacedLines(), placed);
    EXPECT_EQ(sheet.Available(), 6);
    EXPECT_EQ(sheet.browse.GetPiece(1, 2)->m_available, 0);
    // Rebuilt pieces lie where the first run put them, shapes and all.
    CBoundBox box;
    sheet.view.GetPlacedAt(1)->GetBoundingBox(box);
    EXPECT_NEAR(box.GetWidth(), 10, 1e-4);  // the 10 x 12 piece (size 3) turned a quarter
    EXPECT_NEAR(box.GetHeight(), 12, 1e-4);
  }
}

TEST(LayoutCommandsTest, MoveWithFlipUndoRedo) {
  Sheet sheet;
  ASSERT_EQ(sheet.history.Execute(sheet.AddThree(), 1), 1);
  // This pointer is used through every undo and redo below, so the move must change the piece in
  // place and never replace it.
  CLayoutPiece* placed = sheet.view.GetPlacedAt(0);
  const LayoutRefLine before = placed->m_refLine;
  CBoundBox boxBefore;
  placed->GetBoundingBox(boxBefore);

  // The edit tool's selection: the piece mirrored upside down and moved 100 along.
  CLayoutPieceList selection;
  auto* moved = new CLayoutPiece;
  moved->CopyFrom(*placed);
  const FPoint centre = moved->GetRefLineCenter();
  moved->Mirror(1, &centre, centre);
  // Only the difference between the two points counts: the centre goes from (10, 60) to (110, 65),
  // as the mirror about the centre does not shift it.
  moved->Move({0, 0}, {100, 5});
  selection.Add(moved);
  auto* command = new CMovePiecesCommand(kLayoutMove, "Move", &sheet.view, &selection, selection.GetBoundingBox());
  PlacedPieceRecord record;
  // The record names the piece by its source on the strip, not by its index on the sheet.
  record.sourceColumn = placed->m_sourceColumn;
  record.sourcePosition = placed->m_sourcePosition;
  record.flip1 = 1;
  record.line1 = before;
  command->AddRecord(record);
  ASSERT_EQ(sheet.history.Execute(command, 1), 1);
  const LayoutRefLine after = placed->m_refLine;
  CBoundBox boxAfter;
  placed->GetBoundingBox(boxAfter);
  EXPECT_EQ(placed->m_flip1, 1);
  EXPECT_NEAR(after.Center().x, before.Center().x + 100, 1e-4);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(sheet.history.Undo(1), 1);
    EXPECT_EQ(placed->m_flip1, 0);
    ExpectLines({placed->m_refLine}, {before});
    CBoundBox box;
    placed->GetBoundingBox(box);
    // The box is checked as well as the line, because the line says nothing about where the
    // outline ended up.
    EXPECT_NEAR(box.xmin, boxBefore.xmin, 1e-4);
    EXPECT_NEAR(box.ymin, boxBefore.ymin, 1e-4);
    EXPECT_NEAR(box.ymax, boxBefore.ymax, 1e-4);
    sheet.history.Redo(1);
    EXPECT_EQ(placed->m_flip1, 1);
    ExpectLines({placed->m_refLine}, {after});
    placed->GetBoundingBox(box);
    EXPECT_NEAR(box.xmin, boxAfter.xmin, 1e-4);
    EXPECT_NEAR(box.ymin, boxAfter.ymin, 1e-4);
  }
}

TEST(LayoutCommandsTest, DeleteAndDeleteAllRebuildOnUndo) {
  Sheet sheet;
  ASSERT_EQ(sheet.history.Execute(sheet.AddThree(), 1), 1);
  const std::vector<LayoutRefLine> placed = sheet.PlacedLines();

  // Delete the middle piece.
  CLayoutPieceList selection;
  // The selection holds a copy, so the command has to find the real piece on the sheet through the
  // record, here (1, 2), the second pick of AddThree.
  auto* held = new CLayoutPiece;
  held->CopyFrom(*sheet.view.GetPlacedAt(1));
  selection.Add(held);
  auto* remove = new CDeletePiecesCommand(kLayoutDelete, "Delete", &sheet.view, &selection, selection.GetBoundingBox());
  PlacedPieceRecord record;
  record.sourceColumn = 1;
  record.sourcePosition = 2;
  remove->AddRecord(record);
  ASSERT_EQ(sheet.history.Execute(remove, 1), 1);
  EXPECT_EQ(sheet.view.GetPlacedCount(), 2);
  EXPECT_EQ(sheet.browse.GetPiece(1, 2)->m_available, 1);
  ASSERT_EQ(sheet.history.Undo(1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 3);
  ExpectLines({sheet.view.GetPlacedAt(2)->m_refLine}, {placed[1]});  // rebuilt at the end
  EXPECT_EQ(sheet.browse.GetPiece(1, 2)->m_available, 0);
  // The piece now sits at index 2 instead of 1, so redo cannot rely on the index it had when first
  // deleted.
  sheet.history.Redo(1);
  EXPECT_EQ(sheet.view.GetPlacedCount(), 2);

  // Delete all, undone: every piece back in its place, only their sources unavailable.
  const std::vector<LayoutRefLine> two = sheet.PlacedLines();
  // No records are added here, unlike for the other commands: this one must note by itself what it
  // takes off, or the undo below would have nothing to rebuild.
  ASSERT_EQ(sheet.history.Execute(new CDeleteAllPiecesCommand(kLayoutDeleteAll, "Delete", &sheet.view), 1), 1);
  EXPECT_EQ(sheet.view.GetPlacedCount(), 0);
  EXPECT_EQ(sheet.Available(), 9);
  ASSERT_EQ(sheet.history.Undo(1), 1);
  ExpectLines(sheet.PlacedLines(), two);
  // Nine sources less the two pieces back on the sheet.
  EXPECT_EQ(sheet.Available(), 7);
  EXPECT_EQ(sheet.browse.GetPiece(0, 0)->m_available, 0);
  EXPECT_EQ(sheet.browse.GetPiece(1, 2)->m_available, 1);
}

TEST(LayoutCommandsTest, DeleteAllOnEmptySheetIsRecorded) {
  Sheet sheet;
  // A source marked as used with no piece on the sheet: delete all must free every source on the
  // strip, not just those of the pieces it removes, to bring the count from 8 back to 9.
  sheet.browse.GetPiece(2, 2)->m_available = 0;
  ASSERT_EQ(sheet.history.Execute(new CDeleteAllPiecesCommand(kLayoutDeleteAll, "Delete", &sheet.view), 1), 1);
  EXPECT_EQ(sheet.history.GetUndoCount(), 1);
  EXPECT_EQ(sheet.Available(), 9);
}

TEST(LayoutCommandsTest, RecordsNamingNoSourceAreSkipped) {
  Sheet sheet;
  ASSERT_EQ(sheet.history.Execute(sheet.AddThree(), 1), 1);
  ASSERT_EQ(sheet.history.Undo(1), 1);
  // The strip was rebuilt for a style of one part: two records name nothing now.
  sheet.browse.SetCurrentStyle(nullptr);
  LayoutSheetKit other;
  other.pattern.Layer(2);
  other.Rectangle(200, 2, 0, 0, 5, 5);
  other.view.SetBrowView(&sheet.browse);
  sheet.browse.SetLayoutView(&other.view);
  sheet.browse.SetCurrentStyle(&other.pattern);
  sheet.browse.LoadCurrentStyle();
  // The strip was tied to the other kit's view only while loading; it goes back to this sheet's
  // view before the redo, which lays pieces there.
  sheet.browse.SetLayoutView(&sheet.view);
  sheet.history.Redo(1);
  // With one part the strip has a single column, so the records for columns 1 and 2 must be passed
  // over without indexing beyond it.
  EXPECT_EQ(sheet.view.GetPlacedCount(), 1);  // only (0, 0) still names a piece
}

TEST(LayoutCommandsTest, RecordBytesRoundTrip) {
  PlacedPieceRecord record;
  record.sourceColumn = -2;
  record.sourcePosition = 7;
  record.flip1 = 1;
  record.flip2 = 0;
  // The fractions used here are exact in binary, so the values read back can be compared without a
  // tolerance.
  record.scale = 0.75f;
  record.line1 = {1, 2, 3, 4};
  record.line2 = {-5, 6.5f, 7, 8};
  uint8_t bytes[PlacedPieceRecord::kBytes];
  PackPlacedPieceRecord(record, bytes);
  // In two's complement -2 is FE FF FF FF, lowest byte first. The column fills bytes 0 to 3 and
  // the position 4 to 7, which puts flip1 at byte 8.
  EXPECT_EQ(bytes[0], 0xFE);  // little-endian -2
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(bytes[8], 1);
  PlacedPieceRecord back;
  ASSERT_TRUE(UnpackPlacedPieceRecord(bytes, sizeof bytes, &back));
  EXPECT_EQ(back.sourceColumn, -2);
  EXPECT_EQ(back.sourcePosition, 7);
  EXPECT_EQ(back.scale, 0.75f);
  EXPECT_EQ(back.line1, record.line1);
  EXPECT_EQ(back.line2, record.line2);
  // A buffer even one byte short of a whole record must be refused.
  EXPECT_FALSE(UnpackPlacedPieceRecord(bytes, PlacedPieceRecord::kBytes - 1, &back));
}

}  // namespace
