// Carrying pieces with the mouse: following the pointer, the XOR feedback, the turn
// and flip refusals, mirrored groups, the right button and the arrow-key slide.
#include <cmath>
#include <memory>

#include "base/ParFile.h"
#include "marker/PieceValues.h"
#include "markertools/CmdDragPiece.h"
#include "markertools/tests/ToolKit.h"
#include "markerviews/MarkerText.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/ui/App.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/WinDefs.h"
#include "platform/ui/tests/DialogKit.h"

using markertools::CCmdPartDrag;

namespace {

// Drives a CCmdPartDrag with mouse and key events and checks three things: where the carried
// pieces stand, what is pending in the layer, and the pixels of the view. A test places boxes,
// builds the tool through Drag and sends a move first, because flips have nothing to act on before
// it. The moves stay pending until something commits them, as the arrow-key slide does. Cases that
// share one test drop the pending moves between them, so that the next one starts from unmoved
// pieces.
class CmdDragPieceTest : public tooltest::ToolTest {
 protected:
  // The grab point is the centre of the box around the given pieces: for a single box (10,
  // 10)-(30, 20) it is (20, 15). The box is emptied first so that the unions cover these pieces
  // and nothing else.
  std::unique_ptr<CCmdPartDrag> Drag(std::initializer_list<CPlacedPiece*> pieces) {
    CPlacedPieceList list;
    for (CPlacedPiece* p : pieces) list.Add(p);
    CBoundBox box;
    box.SetEmpty();
    for (CPlacedPiece* p : pieces) box.Union(p->GetBoundingBox());
    return std::make_unique<CCmdPartDrag>(list, FPoint{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2});
  }
  // The angle travels as the bit pattern of the float in a 32-bit integer, hence the memcpy
  // instead of a cast, which would round it. The function number goes in the 16-bit array. Write
  // the file before building the drag that should use it.
  static void WriteButton(int16_t function, float angle) {
    int32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    ReadWriteParFile(2, wstest::ParPath(CCmdPartDrag::kButtonFile).c_str(), &bits, 1, nullptr, 0, 0, &function, 1);
  }
};

// After the first move the piece trails by one event: with the pointer at x = 100, 150 and 200 its
// centre stands at 100, 100 and 150.
TEST_F(CmdDragPieceTest, PiecesFollowThePointerOneEventBehindAndLeaveNoTrace) {
  CPlacedPiece* piece = AddBox(10, 10, 30, 20);
  // Taken before the tool exists, so an equal picture later means the feedback was removed
  // completely, not merely redrawn elsewhere.
  const std::vector<COLORREF> before = Pixels();
  auto drag = Drag({piece});
  // The first move brings the grain-line centre onto the pointer.
  Send(drag.get(), EV_MOVE, 100, 50);
  EXPECT_NEAR(Centre(piece).x, 100, 0.6);
  EXPECT_NEAR(Centre(piece).y, 50, 0.6);
  EXPECT_TRUE(drag->IsFeedbackShown());
  EXPECT_NE(Pixels(), before);
  Send(drag.get(), EV_MOVE, 150, 60);
  EXPECT_NEAR(Centre(piece).x, 100, 0.6);
  Send(drag.get(), EV_MOVE, 200, 70);
  EXPECT_NEAR(Centre(piece).x, 150, 0.6);
  EXPECT_NEAR(Centre(piece).y, 60, 0.6);
  // Out of the view the feedback goes; back in it comes again.
  Send(drag.get(), EV_LEAVE, 200, 70);
  EXPECT_EQ(Pixels(), before);
  Send(drag.get(), EV_ENTER, 200, 70);
  EXPECT_TRUE(drag->IsFeedbackShown());
  // A click ends the drag: the feedback is gone, the moves are pending.
  Send(drag.get(), EV_LDOWN, 200, 70);
  EXPECT_TRUE(drag->IsDone());
  EXPECT_EQ(Pixels(), before);
  EXPECT_GT(Layer()->GetPending().GetSize(), 0);
  // The click left the moves uncommitted, so cancelling them returns the box to its first centre,
  // (20, 15).
  g_markerFile.CancelPending();
  EXPECT_NEAR(Centre(piece).x, 20, 1e-4);
  EXPECT_NEAR(Centre(piece).y, 15, 1e-4);
}

TEST_F(CmdDragPieceTest, TurnAndFlipRefusals) {
  // F5 and F6 turn by the second angle: 90 degrees here.
  g_markerWorkspace.SetMoveParameters(1.0f, 90.0f, 0.1f);
  struct Row {
    const char* name;
    int pieces;
    int16_t noTurn, noFlip;
    float tilt, angle;  // the tilt limit and the angle the piece already has
    int lock;           // display option locking, or -1
    UINT key;
    int text;           // 0: no message
    bool turned;
  };
  // The tilt is measured from the nearest half or full turn, even past 360 degrees. 355 + 1 = 356
  // is 4 from 360 and 538 - 1 = 537 is 3 from 540, both within 5; 0 + 90 is 90 from either and is
  // refused. A single piece and a group get different messages, and under a lock the same key does
  // nothing and says nothing.
  const Row rows[] = {
      {"half turn of a piece that may not turn", 1, 1, 0, -1, 0, -1, VK_F1 + 6, 40904, false},
      {"half turn of a group with one", 2, 1, 0, -1, 0, -1, VK_F1 + 6, 40905, false},
      {"a quarter turn beyond the tilt limit", 1, 0, 0, 5, 0, -1, VK_F1 + 5, 40908, false},
      {"a half turn is within any tilt limit", 1, 0, 0, 5, 0, -1, VK_F1 + 6, 0, true},
      {"355 degrees and one more are 4 short of a full turn", 1, 0, 0, 5, 355, -1, VK_F1 + 3, 0, true},
      {"538 degrees and one back are near a half turn", 1, 0, 0, 5, 538, -1, VK_F1 + 2, 0, true},
      {"the rotation lock silences the turns", 1, 1, 0, 5, 0, CMarkerWorkspace::kRotationLock, VK_F1 + 6, 0, false},
      {"flip of a piece that may not flip", 1, 0, 1, -1, 0, -1, VK_F1, 40906, false},
      {"flip of a group with one", 2, 0, 1, -1, 0, -1, VK_F1 + 1, 40907, false},
      {"the flip lock silences the flips", 1, 0, 1, -1, 0, CMarkerWorkspace::kFlipLock, VK_F1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // New layers for each row keep the limits and the angle set on one row's pieces out of the
    // next.
    g_markerFile.CreateLayers(1, kWidth, kLength);
    MessageBoxHook::Reset();
    CPlacedPiece* a = AddBox(10, 10, 30, 20);
    CPlacedPiece* b = AddBox(40, 10, 60, 20);
    a->SetNoTurn(row.noTurn);
    a->SetNoFlip(row.noFlip);
    a->SetTiltLimit(row.tilt);
    a->SetTransform(CPieceTransform(row.angle));
    if (row.lock >= 0) g_markerWorkspace.SetDisplayOption(row.lock, 1);
    auto drag = row.pieces == 1 ? Drag({a}) : Drag({a, b});
    Send(drag.get(), EV_MOVE, 20, 15);
    // Counted after the move, which may itself add pending entries, so that a later rise can come
    // from the key alone.
    const int pending = Layer()->GetPending().GetSize();
    const CPieceTransform before = a->GetTransform();
    Key(drag.get(), static_cast<int>(row.key), 20, 15);
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.text ? 1 : 0);
    if (row.text) EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(row.text));
    EXPECT_EQ(Layer()->GetPending().GetSize() > pending, row.turned);
    EXPECT_EQ(!(a->GetTransform() == before), row.turned);
    // The option sits in the global workspace; left on, it would silence the rows that follow.
    if (row.lock >= 0) g_markerWorkspace.SetDisplayOption(row.lock, 0);
    drag->Cancel(Ctx());
    g_markerFile.CancelPending();
  }
}

TEST_F(CmdDragPieceTest, FlippingSeveralMirrorsTheirArrangement) {
  CPlacedPiece* a = AddBox(10, 10, 30, 20);  // centre (20, 15)
  CPlacedPiece* b = AddBox(40, 30, 60, 50);  // centre (50, 40)
  auto drag = Drag({a, b});
  // The pointer goes to the centre of a, so neither piece shifts and the mirrored centres can be
  // computed from the placed boxes.
  Send(drag.get(), EV_MOVE, 20, 15);
  // The selection box is (10, 10)-(60, 50): centre lines x = 35, y = 30.
  Key(drag.get(), static_cast<int>(VK_F1), 20, 15);
  // A mirrored centre is twice the centre line minus the old value: 60 - 15 = 45 and 60 - 40 = 20.
  // The flipped pair fills the same selection box, so the second key again mirrors about x = 35,
  // taking 20 to 50 and 50 to 20.
  EXPECT_NEAR(Centre(a).y, 45, 1e-3);
  EXPECT_NEAR(Centre(b).y, 20, 1e-3);
  EXPECT_NEAR(Centre(a).x, 20, 1e-3);
  EXPECT_EQ(a->GetTransform().GetFlip(), CPieceTransform::kFlipTopBottom);
  Key(drag.get(), static_cast<int>(VK_F1 + 1), 20, 15);
  EXPECT_NEAR(Centre(a).x, 50, 1e-3);
  EXPECT_NEAR(Centre(b).x, 20, 1e-3);
}

// The block without a settings file has to come first, because the later blocks write one and it
// stays for the rest of the test.
TEST_F(CmdDragPieceTest, RightButtonFunctions) {
  CPlacedPiece* piece = AddBox(10, 10, 30, 20);
  {
    SCOPED_TRACE("no settings file: the right button ends the drag");
    auto drag = Drag({piece});
    Send(drag.get(), EV_MOVE, 50, 50);
    Send(drag.get(), EV_RDOWN, 50, 50);
    EXPECT_TRUE(drag->IsDone());
    g_markerFile.CancelPending();
  }
  {
    SCOPED_TRACE("a flip before the first move does nothing");
    WriteButton(CCmdPartDrag::kButtonFlipV, 1.0f);
    auto drag = Drag({piece});
    Send(drag.get(), EV_RDOWN, 50, 50);
    EXPECT_FALSE(drag->IsDone());
    EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
    // The same drag accepts the flip once a move has come, and unlike the default function it does
    // not end.
    Send(drag.get(), EV_MOVE, 50, 50);
    Send(drag.get(), EV_RDOWN, 50, 50);
    EXPECT_FALSE(drag->IsDone());
    EXPECT_EQ(piece->GetTransform().GetFlip(), CPieceTransform::kFlipTopBottom);
    drag->Cancel(Ctx());
    g_markerFile.CancelPending();
  }
  {
    SCOPED_TRACE("function 4 turns by the stored angle");
    WriteButton(CCmdPartDrag::kButtonRotate, 30.0f);
    auto drag = Drag({piece});
    Send(drag.get(), EV_MOVE, 50, 50);
    Send(drag.get(), EV_RDOWN, 50, 50);
    // The flip of the block before was cancelled, so the turn starts from 0 and the result is the
    // stored angle itself.
    EXPECT_NEAR(piece->GetTransform().GetAngle(), 30.0f, 1e-4);
    drag->Cancel(Ctx());
    g_markerFile.CancelPending();
  }
}

TEST_F(CmdDragPieceTest, ArrowKeySlideCommitsAndEndsTheDrag) {
  AddBox(0, 0, 40, 40);
  CPlacedPiece* piece = AddBox(100, 10, 120, 20);
  auto drag = Drag({piece});
  // This is the piece's own centre, so the move does not displace it and the undo below can expect
  // xmin at exactly 100 again.
  Send(drag.get(), EV_MOVE, 110, 15);
  Key(drag.get(), static_cast<int>(VK_LEFT), 110, 15);
  EXPECT_TRUE(drag->IsDone());
  EXPECT_EQ(drag->Selection().GetCount(), 0);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  // It slid up to the neighbour's right side, and one undo takes the slide back.
  EXPECT_NEAR(piece->GetBoundingBox().xmin, 40, 0.05);
  EXPECT_EQ(piece->GetRegionKind(), -1);
  EXPECT_EQ(g_markerFile.Undo(), 0);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, 100, 1e-4);
}


// The key of function 1 opens the rotation and flip pad over the carried pieces: its
// half-turn button turns them as F7 does, and the pad's key closes it again.
TEST_F(CmdDragPieceTest, TheFunctionOneKeyOpensThePadWhoseButtonsAreTheKeys) {
  const CString resources = AfxGetResourceFolder();
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  int padKey = 0;
  // The pad's key is looked up in the workspace's key table rather than fixed, so the test follows
  // whatever key is assigned to that function.
  for (int k = 1; k < 256 && padKey == 0; ++k) {
    int code = 0;
    float amount = 0;
    g_markerWorkspace.TranslateKey(static_cast<uint32_t>(k), &code, &amount);
    if (code == CMarkerWorkspace::kKeyShift) padKey = k;
  }
  ASSERT_NE(padKey, 0);
  CPlacedPiece* piece = AddBox(10, 10, 30, 20);
  auto drag = Drag({piece});
  Send(drag.get(), EV_MOVE, 20, 15);
  const CPieceTransform before = piece->GetTransform();
  bool opened = false;
  uitest::DialogScript script;
  // The script is queued before the key is sent, because the pad opens and closes within that one
  // Key call.
  script.Then([&](HWND pad) {
    opened = true;
    uitest::Click(GetDlgItem(pad, 1021));  // the half turn
    ::EndDialog(pad, IDOK);
  });
  Key(drag.get(), padKey, 20, 15);
  AfxSetResourceFolder(resources.GetString());
  EXPECT_TRUE(opened);
  EXPECT_FALSE(piece->GetTransform() == before);
  // Half a turn may be reported as 180 or -180, so the sign is dropped.
  EXPECT_NEAR(std::fabs(piece->GetTransform().GetAngle()), 180.0, 1e-3);
  EXPECT_FALSE(drag->IsDone());  // still carried
  drag->Cancel(Ctx());
  g_markerFile.CancelPending();
}

}  // namespace
