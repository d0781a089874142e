// The piece strip: its cells and mark boxes, pages of ten largest first, and presses
// on a piece, an empty cell and a mark box.
#include "markersetup/PieceStrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

// Closes itself on destruction, so a test that stops early leaves no window behind. CreateEx shows
// it at once, since the pixel test reads what is drawn on it.
class Window : public CWnd {
 public:
  bool Open(int w, int h) { return CreateEx(0, nullptr, "strip", WS_POPUP | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0); }
  ~Window() override {
    if (m_hWnd) DestroyWindow();
  }
};

// Pieces numbered 1..n, piece k a box k wide, so that the largest is the last.
std::vector<std::unique_ptr<CStylePiece>> Pieces(int n) {
  std::vector<std::unique_ptr<CStylePiece>> out;
  for (int k = 1; k <= n; ++k) {
    auto p = std::make_unique<CStylePiece>();
    CPieceKey key;
    key.Set(1, k, 1, 1);
    p->SetKey(key);
    // Only the width grows, by 10 a piece at a constant height of 20: piece 1 is 10 by 20 and
    // piece 11 is 110 by 20, so size order is number order.
    const float w = 10.0f * float(k), h = 20.0f;
    const FPoint box[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    p->SetOutline(5, box);
    CGridPoint main;
    const int16_t groups[2] = {0, -1};
    main.SetAll(w / 2, h / 2, FPoint{0, 0}, groups);
    main.SetFlags(1, 0);
    p->SetLayerMainGridPoint(1, main);
    out.push_back(std::move(p));
  }
  return out;
}

class PieceStripTest : public FabricDialogTest {
 protected:
  // The default 805 gives ten cells of 80 pixels and leaves 5 over. An ASSERT failing in here
  // returns from Open only, not from the test that called it.
  void Open(int pieces, int width = 805) {
    ASSERT_TRUE(parent.Open(width + 10, 120));
    ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 100), &parent, 1005));
    // The list takes plain pointers, so the pieces are stored in the fixture before they are
    // listed.
    owned = Pieces(pieces);
    CStylePieceList list;
    for (auto& p : owned) list.Add(p.get());
    strip.SetPieces(list);
  }
  Window parent;
  CPieceStrip strip;
  std::vector<std::unique_ptr<CStylePiece>> owned;
};

TEST_F(PieceStripTest, CellsAndMarkBoxesDivideTheWidth) {
  const CRect client(0, 0, 805, 100);
  for (int i = 0; i < CPieceStrip::kCells; ++i) {
    EXPECT_EQ(CPieceStrip::CellRect(client, i), CRect(80 * i, 0, 80 * i + 80, 100)) << i;
    EXPECT_EQ(CPieceStrip::MarkBox(client, i), CRect(80 * i + 70, 0, 80 * i + 80, 10)) << i;
  }
  Open(3);
  // Starts at -1, a value HitTest does not give, so the 0 checked below must have been written by
  // the call.
  int box = -1;
  EXPECT_EQ(strip.HitTest(CPoint(802, 50), &box), nullptr);  // the last 5 pixels are no cell's
  EXPECT_EQ(box, 0);
}

TEST_F(PieceStripTest, PagesShowTenPiecesLargestFirst) {
  // Eleven is the smallest count that needs a second page: pieces 11 to 2 fill the first and piece
  // 1 stands alone on the next.
  Open(11);
  EXPECT_EQ(strip.PieceInCell(0)->GetPieceNumber(), 11);
  EXPECT_EQ(strip.PieceInCell(9)->GetPieceNumber(), 2);
  strip.SetPage(1);
  EXPECT_EQ(strip.PieceInCell(0)->GetPieceNumber(), 1);
  for (int i = 1; i < CPieceStrip::kCells; ++i) EXPECT_EQ(strip.PieceInCell(i), nullptr) << i;
  // The strip's pieces are its own copies.
  CStylePieceList mine;
  EXPECT_EQ(strip.GetPieces(mine), 11);
  for (int i = 0; i < mine.GetCount(); ++i)
    for (auto& p : owned) EXPECT_NE(mine.GetAt(i), p.get());
  // Called while page 1 is shown, so the check for page 0 proves that freeing also resets the
  // page.
  strip.FreePieces();
  EXPECT_EQ(strip.GetPage(), 0);
  EXPECT_EQ(strip.GetPieces(mine), 0);
}

TEST_F(PieceStripTest, APressGivesThePieceAndAMarkBoxPressFlipsItsMark) {
  Open(11);
  // Page 1 holds one piece, in cell 0, which leaves cell 1 (x from 80 to 160) as the empty cell
  // for the last two cases.
  strip.SetPage(1);
  struct Case {
    const char* what;
    CPoint at;
    int16_t markBefore;
    bool piece;
    int box;
    int16_t markAfter;
  } cases[] = {
      {"the piece", {40, 50}, 0, true, 0, 0},
      {"its mark box, mark 0", {75, 5}, 0, true, 1, 1},
      {"its mark box, mark 1", {75, 5}, 1, true, 1, 0},
      {"an empty cell's mark box", {155, 5}, 0, false, 0, 0},
      {"an empty cell", {120, 50}, 0, false, 0, 0},
  };
  strip.SetLayerNumber(3);
  for (const Case& c : cases) {
    CStylePiece* shown = strip.PieceInCell(0);
    // Set anew for each case, because HitTest itself flips the mark and would carry it into the
    // next one.
    shown->SetMatchMark(3, c.markBefore);
    int box = -1;
    CStylePiece* hit = strip.HitTest(c.at, &box);
    EXPECT_EQ(hit != nullptr, c.piece) << c.what;
    if (c.piece) EXPECT_EQ(hit, shown) << c.what;
    EXPECT_EQ(box, c.box) << c.what;
    EXPECT_EQ(shown->GetMatchMark(3), c.markAfter) << c.what;
    EXPECT_EQ(shown->GetMatchMark(1), 0) << c.what;  // only the strip's fabric
  }
}

// A marked piece's box is red, an unmarked one's is not.
TEST_F(PieceStripTest, AMarkedPieceShowsItsRedBox) {
  Open(4);
  // Cell 1 holds piece 3 of the four; its mark box spans x 150 to 160, so its middle is sampled at
  // 155.
  strip.PieceInCell(1)->SetMatchMark(1, 1);
  strip.Invalidate(TRUE);
  // The repaint must have run before the pixels are read. The strip sits at the parent's origin,
  // so strip and parent coordinates agree.
  uitest::PumpDialogs();
  EXPECT_EQ(GetWindowPixel(parent.m_hWnd, 80 + 75, 5), RGB(255, 0, 0));
  EXPECT_NE(GetWindowPixel(parent.m_hWnd, 75, 5), RGB(255, 0, 0));
}

}  // namespace
