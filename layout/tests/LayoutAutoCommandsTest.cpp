// The automatic layouts of the sheet: the fit test, Auto Mark by size and by size and
// page, Auto Big Mark falling back to the next size, Auto Ref Mark copying a size laid
// by hand, each undone and redone through the document's history; pieces that do not
// fit, and a layout that would leave the sheet empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "layout/LayoutAutoCommands.h"
#include "layout/LayoutSettings.h"
#include "layout/tests/LayoutDialogTest.h"
#include "layout/tests/LayoutSheetKit.h"
#include "shell/DocCommand.h"

namespace {

constexpr const char* kSizeNames[] = {"S", "M", "L"};

// Three parts on layers 2, 3 and 4 in sizes S, M and L (each size a little wider).
struct Sheet : LayoutSheetKit {
  Sheet() {
    for (int s = 0; s < kSizes; ++s) pattern.GetPieceTable().SetPieceName(ids[s], kSizeNames[s]);
    for (int layer = 2; layer <= 4; ++layer) pattern.Layer(layer);
    Rectangle(200, 2, 0, 0, 20, 30);
    Rectangle(300, 3, 40, 0, 10, 10);
    Rectangle(400, 4, 80, 0, 15, 25);
    browse.LoadCurrentStyle();
  }
  ~Sheet() {
    std::error_code ec;
    std::filesystem::remove(LayoutSettingsPath(), ec);
  }
  static void Settings(uint8_t rotation, int32_t bySize, int32_t byPage, float gap = 0) {
    LayoutSettings s;
    s.rotation = rotation;
    s.bySize = bySize;
    s.byPage = byPage;
    s.horizontalGap = s.verticalGap = gap;
    ASSERT_TRUE(WriteLayoutSettings(LayoutSettingsPath().c_str(), s));
  }
  // A copy of a browse piece put on the sheet, turned and moved as a user would.
  CLayoutPiece* Place(int column, int position, float turn, FPoint to, int mirror = 0) {
    CLayoutPiece* source = browse.GetPiece(column, position);
    source->m_available = 0;
    auto* piece = new CLayoutPiece;
    piece->CopyFrom(*source);
    piece->m_sourceColumn = column;
    piece->m_sourcePosition = position;
    if (mirror != 0) {
      piece->m_flip2 = 1;
      const FPoint a = piece->m_refLine.First(), b = piece->m_refLine.Second();
      piece->Mirror(3, &a, b);
    }
    piece->Rotate(turn, piece->GetRefLineCenter());
    piece->Move(piece->GetRefLineCenter(), to);
    view.AppendPlaced(piece);
    return piece;
  }
  static CBoundBox Box(CLayoutPiece* piece) {
    CBoundBox box;
    piece->GetBoundingBox(box);
    return box;
  }
  // The union of the boxes of each size's pieces on the sheet.
  std::map<std::string, CBoundBox> SizeBoxes() const {
    std::map<std::string, CBoundBox> boxes;
    for (int i = 0; i < view.GetPlacedCount(); ++i) {
      CLayoutPiece* piece = view.GetPlacedAt(i);
      boxes[piece->m_name.GetString()].Union(Box(piece));
    }
    return boxes;
  }
  struct Placed {
    int32_t column, position;
    uint8_t flip1, flip2;
    LayoutRefLine line;
  };
  std::vector<Placed> Snapshot() const {
    std::vector<Placed> all;
    for (int i = 0; i < view.GetPlacedCount(); ++i) {
      const CLayoutPiece* p = view.GetPlacedAt(i);
      all.push_back({p->m_sourceColumn, p->m_sourcePosition, p->m_flip1, p->m_flip2, p->m_refLine});
    }
    return all;
  }
  int Available() const {
    int n = 0;
    for (int c = 0; c < browse.GetListCount(); ++c)
      for (int p = 0; p < browse.GetList(c)->GetCount(); ++p) n += browse.GetPiece(c, p)->m_available;
    return n;
  }
  void ExpectNoOverlap() const {
    for (int i = 0; i < view.GetPlacedCount(); ++i)
      for (int j = i + 1; j < view.GetPlacedCount(); ++j) {
        const CBoundBox a = Box(view.GetPlacedAt(i)), b = Box(view.GetPlacedAt(j));
        const bool apart = a.xmax <= b.xmin + 1e-3f || b.xmax <= a.xmin + 1e-3f || a.ymax <= b.ymin + 1e-3f ||
                           b.ymax <= a.ymin + 1e-3f;
        EXPECT_TRUE(apart) << i << " " << a << " meets " << j << " " << b;
      }
  }

  CDocCommandHistory history{CDocCommandHistory::kDocumentDepth};
};

void ExpectSame(const std::vector<Sheet::Placed>& got, const std::vector<Sheet::Placed>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].column, want[i].column);
    EXPECT_EQ(got[i].position, want[i].position);
    EXPECT_EQ(got[i].flip1, want[i].flip1);
    EXPECT_EQ(got[i].flip2, want[i].flip2);
    EXPECT_NEAR(got[i].line.x1, want[i].line.x1, 1e-3);
    EXPECT_NEAR(got[i].line.y1, want[i].line.y1, 1e-3);
    EXPECT_NEAR(got[i].line.x2, want[i].line.x2, 1e-3);
    EXPECT_NEAR(got[i].line.y2, want[i].line.y2, 1e-3);
  }
}

TEST(LayoutAutoCommandsTest, FitTest) {
  struct Case {
    uint8_t rotation;
    int32_t byPage;
    float w, h;
    bool fits;
  };
  // Sheet width 160, page width 120.
  const Case cases[] = {
      {1, 0, 200, 150, true},  {1, 0, 170, 165, false}, {0, 0, 200, 100, true}, {0, 0, 100, 200, false},
      {1, 1, 130, 110, true},  {0, 1, 130, 110, true},  {1, 1, 110, 130, true}, {0, 1, 110, 130, false},
      {0, 0, 10, 160, true},
  };
  for (const Case& c : cases) {
    LayoutSettings s;
    s.rotation = c.rotation;
    s.byPage = c.byPage;
    EXPECT_EQ(PieceFitsLayout(CBoundBox(5, 5, 5 + c.w, 5 + c.h), s, 160, 120), c.fits)
        << int(c.rotation) << " " << c.byPage << " " << c.w << " x " << c.h;
  }
}

TEST(LayoutAutoCommandsTest, AutoMarkBySizeLaysLargestFirstAndUndoGivesTheSheetBack) {
  Sheet sheet;
  Sheet::Settings(0, 1, 0, 1.0f);
  sheet.Place(0, 1, 90, {300, 80}, 1);
  sheet.Place(2, 0, 30, {400, 60});
  const auto before = sheet.Snapshot();
  ASSERT_EQ(sheet.Available(), 7);

  ASSERT_EQ(sheet.history.Execute(new CAutoMarkCommand(&sheet.view), 1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 9);
  EXPECT_EQ(sheet.Available(), 0);
  sheet.ExpectNoOverlap();
  auto boxes = sheet.SizeBoxes();
  // L from x = 0 (inside its half interval), then M from L's right edge, then S.
  EXPECT_NEAR(boxes["L"].xmin, 0.5f, 1e-3);
  EXPECT_NEAR(boxes["M"].xmin, boxes["L"].xmax + 0.5f, 1e-3);
  EXPECT_NEAR(boxes["S"].xmin, boxes["M"].xmax + 0.5f, 1e-3);
  for (const auto& [name, box] : boxes) {
    EXPECT_GE(box.ymin, 0.0f) << name;
    EXPECT_LE(box.ymax, sheet.view.GetSheetWidth()) << name;
  }
  const auto laid = sheet.Snapshot();

  ASSERT_EQ(sheet.history.Undo(1), 1);
  ExpectSame(sheet.Snapshot(), before);
  EXPECT_EQ(sheet.Available(), 7);
  sheet.history.Redo(1);
  ExpectSame(sheet.Snapshot(), laid);
  ASSERT_EQ(sheet.history.Undo(1), 1);
  ExpectSame(sheet.Snapshot(), before);
}

TEST(LayoutAutoCommandsTest, AutoMarkAllTogetherAndBySizeAndPage) {
  {
    Sheet sheet;
    Sheet::Settings(1, 0, 0);
    ASSERT_EQ(sheet.history.Execute(new CAutoMarkCommand(&sheet.view), 1), 1);
    ASSERT_EQ(sheet.view.GetPlacedCount(), 9);
    sheet.ExpectNoOverlap();
    // Turned long side along x: the 20 x 30 parts lie 30 along x, the widest first.
    CBoundBox first = Sheet::Box(sheet.view.GetPlacedAt(0));
    float leftmost = 1e9f;
    for (int i = 0; i < 9; ++i) leftmost = std::min(leftmost, Sheet::Box(sheet.view.GetPlacedAt(i)).xmin);
    EXPECT_NEAR(leftmost, 0.0f, 1e-3);
    EXPECT_GE(first.GetWidth(), first.GetHeight());
  }
  // By size and page, pages of 75: S, M, L from the left, each from a page boundary.
  Sheet sheet;
  Sheet::Settings(0, 1, 1);
  ASSERT_EQ(sheet.history.Execute(new CAutoMarkCommand(&sheet.view), 1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 9);
  sheet.ExpectNoOverlap();
  auto boxes = sheet.SizeBoxes();
  EXPECT_NEAR(boxes["S"].xmin, 0.0f, 1e-3);
  EXPECT_NEAR(boxes["M"].xmin, 75.0f, 1e-3);
  EXPECT_NEAR(boxes["L"].xmin, 150.0f, 1e-3);
  EXPECT_LE(boxes["S"].xmax, 75.0f);
  EXPECT_LE(boxes["M"].xmax, 150.0f);
  ASSERT_EQ(sheet.history.Undo(1), 1);
  EXPECT_EQ(sheet.view.GetPlacedCount(), 0);
  EXPECT_EQ(sheet.Available(), 9);
}

TEST(LayoutAutoCommandsTest, AutoBigMarkTakesTheLargestSizeThatReachesTheSheet) {
  Sheet sheet;
  Sheet::Settings(0, 0, 0);
  ASSERT_EQ(sheet.history.Execute(new CAutoBigMarkCommand(&sheet.view), 1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.view.GetPlacedAt(i)->m_name, "L");
  ASSERT_EQ(sheet.history.Undo(1), 1);
  EXPECT_EQ(sheet.view.GetPlacedCount(), 0);

  // No chosen piece of size L: the M pieces are laid.
  for (int i = 0; i < sheet.view.m_layerChoices.GetCount(); ++i) sheet.view.m_layerChoices.GetAt(i)->m_chosen.RemoveValue(3);
  ASSERT_EQ(sheet.history.Execute(new CAutoBigMarkCommand(&sheet.view), 1), 1);
  ASSERT_EQ(sheet.view.GetPlacedCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.view.GetPlacedAt(i)->m_name, "M");
  sheet.ExpectNoOverlap();
}

TEST(LayoutAutoCommandsTest, NothingToLayKeepsTheSheetAndPiecesThatDoNotFitStay) {
  Sheet sheet;
  Sheet::Settings(0, 0, 0);
  sheet.Place(1, 0, 0, {300, 50});
  const auto before = sheet.Snapshot();
  for (int i = 0; i < sheet.view.m_layerChoices.GetCount(); ++i) sheet.view.m_layerChoices.GetAt(i)->m_chosen.RemoveAll();
  const int undos = sheet.history.GetUndoCount();
  EXPECT_EQ(sheet.history.Execute(new CAutoMarkCommand(&sheet.view), 1), 0);
  EXPECT_EQ(sheet.history.Execute(new CAutoBigMarkCommand(&sheet.view), 1), 0);
  EXPECT_EQ(sheet.history.GetUndoCount(), undos);
  ExpectSame(sheet.Snapshot(), before);
  EXPECT_EQ(sheet.Available(), 8);

  // A sheet 25 wide: the 30 high parts do not fit, nor does a 15 x 25 part turned by
  // 30 degrees, whose source would. Both placed by hand stay where they are through
  // the layout and its undo, and neither is laid a second time.
  Sheet narrow;
  narrow.view.m_sheetWidth = 25;
  Sheet::Settings(0, 0, 0);
  const LayoutRefLine tall = narrow.Place(0, 2, 0, {500, 15})->m_refLine;
  const LayoutRefLine turned = narrow.Place(2, 0, 30, {560, 15})->m_refLine;
  ASSERT_EQ(narrow.history.Execute(new CAutoMarkCommand(&narrow.view), 1), 1);
  ASSERT_EQ(narrow.view.GetPlacedCount(), 7);
  EXPECT_EQ(narrow.view.GetPlacedAt(0)->m_refLine, tall);
  EXPECT_EQ(narrow.view.GetPlacedAt(1)->m_refLine, turned);
  for (int i = 2; i < 7; ++i) {
    const CLayoutPiece* p = narrow.view.GetPlacedAt(i);
    EXPECT_NE(p->m_sourceColumn, 0);
    EXPECT_FALSE(p->m_sourceColumn == 2 && p->m_sourcePosition == 0) << "laid twice";
  }
  ASSERT_EQ(narrow.history.Undo(1), 1);
  ASSERT_EQ(narrow.view.GetPlacedCount(), 2);
  EXPECT_EQ(narrow.view.GetPlacedAt(0)->m_refLine, tall);
  EXPECT_EQ(narrow.view.GetPlacedAt(1)->m_refLine, turned);
  EXPECT_EQ(narrow.browse.GetPiece(0, 2)->m_available, 0);
  EXPECT_EQ(narrow.browse.GetPiece(2, 0)->m_available, 0);
}

// The messages come from the program folder's text table.
class LayoutAutoMessagesTest : public layouttest::LayoutDialogTest {};

TEST_F(LayoutAutoMessagesTest, UnusableIntervalsKeepTheSheetAndAreSaid) {
  // A NaN or negative interval in the file is refused when read; 1e30 is read but
  // leaves nothing that fits. The sheet, the sources and the undo list stay as they were.
  struct Row {
    const char* name;
    float gap;
    const char* said;  // the start of the message
  };
  const Row rows[] = {
      {"NaN", std::nanf(""), "$$14502.par is damaged (its horizontal interval is nan)"},
      {"negative", -2.0f, "$$14502.par is damaged (its horizontal interval is -2)"},
      {"huge", 1e30f, "No piece fits on the sheet"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sheet sheet;
    Sheet::Settings(0, 0, 0, row.gap);
    sheet.Place(1, 0, 0, {300, 50});
    const auto before = sheet.Snapshot();
    const int available = sheet.Available();
    const int undos = sheet.history.GetUndoCount();
    MessageBoxHook::Reset();
    EXPECT_EQ(sheet.history.Execute(new CAutoMarkCommand(&sheet.view), 1), 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()).rfind(row.said, 0), 0u)
        << MessageBoxHook::LastText().GetString();
    EXPECT_EQ(sheet.history.Execute(new CAutoBigMarkCommand(&sheet.view), 1), 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
    EXPECT_EQ(sheet.history.GetUndoCount(), undos);
    ExpectSame(sheet.Snapshot(), before);
    EXPECT_EQ(sheet.Available(), available);
  }
}

TEST(LayoutAutoCommandsTest, AutoRefMarkCopiesTheSizeLaidByHand) {
  Sheet sheet;
  Sheet::Settings(0, 0, 0);
  // Refused on an empty sheet and on a sheet of two sizes.
  EXPECT_EQ(sheet.history.Execute(new CAutoRefMarkCommand(&sheet.view), 1), 0);
  sheet.Place(0, 1, 0, {20, 20});
  sheet.Place(1, 0, 0, {60, 20});
  const auto mixed = sheet.Snapshot();
  EXPECT_EQ(sheet.history.Execute(new CAutoRefMarkCommand(&sheet.view), 1), 0);
  ExpectSame(sheet.Snapshot(), mixed);

  Sheet hand;
  Sheet::Settings(0, 0, 0);
  CLayoutPiece* m0 = hand.Place(0, 1, 90, {20, 40});  // turned a quarter
  CLayoutPiece* m1 = hand.Place(1, 1, 0, {50, 20});
  CLayoutPiece* m2 = hand.Place(2, 1, 0, {80, 30});
  const CBoundBox b0 = Sheet::Box(m0), b1 = Sheet::Box(m1), b2 = Sheet::Box(m2);
  const float a = std::max({b0.xmax, b1.xmax, b2.xmax});
  const auto before = hand.Snapshot();
  ASSERT_EQ(hand.history.Execute(new CAutoRefMarkCommand(&hand.view), 1), 1);
  ASSERT_EQ(hand.view.GetPlacedCount(), 9);
  std::map<std::pair<std::string, int>, CBoundBox> at;
  for (int i = 0; i < 9; ++i) {
    CLayoutPiece* p = hand.view.GetPlacedAt(i);
    at[{p->m_name.GetString(), p->m_sourceColumn}] = Sheet::Box(p);
  }
  auto of = [&at](const char* size, int column) { return at[{size, column}]; };
  const CBoundBox refs[] = {b0, b1, b2};
  float lRight = -1e9f;
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    const CBoundBox l = of("L", column);
    EXPECT_NEAR(l.xmin, refs[column].xmin + a, 1e-3);
    EXPECT_NEAR(l.ymin, refs[column].ymin, 1e-3);
    lRight = std::max(lRight, l.xmax);
  }
  // The turned reference turns its column's copies: 30 high parts lie 30 along x.
  EXPECT_GT(of("L", 0).GetWidth(), of("L", 0).GetHeight());
  for (int column = 0; column < 3; ++column) {
    EXPECT_NEAR(of("S", column).xmin, refs[column].xmin + lRight, 1e-3) << column;
    EXPECT_NEAR(of("S", column).ymin, refs[column].ymin, 1e-3) << column;
  }
  ASSERT_EQ(hand.history.Undo(1), 1);
  ExpectSame(hand.Snapshot(), before);
  EXPECT_EQ(hand.Available(), 6);
  hand.history.Redo(1);
  EXPECT_EQ(hand.view.GetPlacedCount(), 9);
}

}  // namespace
