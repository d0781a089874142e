// The fold line dialog: the fitted window and zoom out, the pick that unfolds every
// size or stores a free choice, the sizes that already have an element, Clear, and
// what OK and Cancel write into the caller's style pieces.
#include "markerdialogs/FoldLineDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "pattern/Shape.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

constexpr int32_t kFold = 8;

std::unique_ptr<CShape> LineShape(int32_t id, FPoint a, FPoint b, int16_t type = kGeomLine) {
  auto shape = std::make_unique<CShape>();
  shape->m_id = id;
  const float p[] = {a.x, a.y, b.x, b.y};
  const int16_t n = 2;
  EXPECT_EQ(shape->SetGeometry(type, p, &n), 0);
  return shape;
}

// The right half of a square `side` wide folded at x = 0: bottom 5, right 6, top 7 and
// the fold line 8 on the left, all four in id list 2.
std::unique_ptr<CStylePiece> HalfSquare(int32_t size, float side) {
  auto piece = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, 3, size, 1);
  piece->SetKey(key);
  auto bottom = LineShape(5, {0, 0}, {side / 2, 0});
  uint8_t link[LinkRec::kSize39] = {};
  RecSetI32(link, 0, 6);
  RecSetI32(link, 4, kFold);
  bottom->SetLink(kLinkOutline, link);
  piece->AddShape(std::move(bottom));
  piece->AddShape(LineShape(6, {side / 2, 0}, {side / 2, side}));
  piece->AddShape(LineShape(7, {side / 2, side}, {0, side}, kGeomPolyline));
  auto fold = LineShape(kFold, {0, side}, {0, 0});
  fold->SetLink(kLinkOutline, link);
  piece->AddShape(std::move(fold));
  CIntArray ids;
  for (int32_t id : {5, 6, 7, 8}) ids.Add(id);
  piece->SetIdList(2, ids);
  return piece;
}

// A size whose fold line and lone edge make no closed outline when mirrored.
std::unique_ptr<CStylePiece> OpenPiece(int32_t size) {
  auto piece = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, 3, size, 1);
  piece->SetKey(key);
  piece->AddShape(LineShape(1, {0, 0}, {5, 3}));
  piece->AddShape(LineShape(kFold, {0, -2}, {0, 8}));
  CIntArray ids;
  ids.Add(kFold);
  piece->SetIdList(1, ids);
  return piece;
}

class FoldLineDlgTest : public MarkerDialogTest {
 protected:
  void Keep(std::unique_ptr<CStylePiece> p) {
    list.Add(p.get());
    owned.push_back(std::move(p));
  }
  std::vector<int32_t> Elements(const CFoldLineDlg& dlg) const {
    std::vector<int32_t> out;
    for (int i = 0; i < dlg.GetCopyCount(); ++i) out.push_back(dlg.GetCopy(i)->GetOutlineSetting());
    return out;
  }
  std::vector<int32_t> OriginalElements() const {
    std::vector<int32_t> out;
    for (const auto& p : owned) out.push_back(p->GetOutlineSetting());
    return out;
  }
  CStylePieceList list;
  std::vector<std::unique_ptr<CStylePiece>> owned;
};

TEST(FoldLineWindow, FitGrowsTheUnionByATenthAndZoomOutFitsAWindowAlreadyLarge) {
  WorldRect w;
  float ew = 0, eh = 0;
  FoldLineFitWindow(nullptr, &w, &ew, &eh);  // no pieces: x -50..50, y -40..40 grown
  EXPECT_FLOAT_EQ(w.x0, -60);
  EXPECT_FLOAT_EQ(w.y0, -48);
  EXPECT_FLOAT_EQ(w.x1, 60);
  EXPECT_FLOAT_EQ(w.y1, 48);
  EXPECT_FLOAT_EQ(ew, 110);
  EXPECT_FLOAT_EQ(eh, 88);
  const CBoundBox box(0, 0, 10, 20);
  FoldLineFitWindow(&box, &w, &ew, &eh);
  EXPECT_FLOAT_EQ(w.x0, -1);
  EXPECT_FLOAT_EQ(w.y0, -2);
  EXPECT_FLOAT_EQ(w.x1, 11);
  EXPECT_FLOAT_EQ(w.y1, 22);

  const struct {
    WorldRect window;
    bool fits;
    WorldRect grown;
  } rows[] = {
      {{0, 0, 6, 12}, true, {}},               // wider than 5.5 and higher than 11: fit
      {{0, 0, 5, 12}, false, {-2.5f, -6, 7.5f, 18}},  // not wide enough: twice as large
      {{0, 0, 6, 11}, false, {-3, -5.5f, 9, 16.5f}},  // exactly half the height is not higher
  };
  for (const auto& row : rows) {
    WorldRect at = row.window;
    EXPECT_EQ(FoldLineZoomOut(&at, 11, 22), row.fits) << row.window;
    if (row.fits) continue;
    EXPECT_FLOAT_EQ(at.x0, row.grown.x0) << row.window;
    EXPECT_FLOAT_EQ(at.y0, row.grown.y0) << row.window;
    EXPECT_FLOAT_EQ(at.x1, row.grown.x1) << row.window;
    EXPECT_FLOAT_EQ(at.y1, row.grown.y1) << row.window;
  }
}

TEST_F(FoldLineDlgTest, APickUnfoldsEverySizeAndOkStoresMinusTheElement) {
  Keep(HalfSquare(1, 10));
  Keep(HalfSquare(2, 12));
  Keep(OpenPiece(1));  // another piece number: not the dialog's
  owned.back()->SetPieceNumber(4);
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  ASSERT_EQ(dlg.GetCopyCount(), 2);
  DialogScript script;
  script.Then([&](HWND h) {
    CFoldLineView& view = dlg.View();
    // A press near the fold line on the screen; the nearest line counts, however far.
    const CPoint at = view.ToDevice(FPoint{0.4f, 5});
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{-kFold, -kFold}));
    EXPECT_EQ(dlg.GetCopy(0)->GetShapeCount(), 7) << "the preview shows the whole piece";
    // Fitted to the whole square of the larger size: x -6..6 grown by a tenth.
    EXPECT_NEAR(view.GetWindow().x0, -6 - 1.2f, 1e-4);
    EXPECT_NEAR(view.GetWindow().x1, 6 + 1.2f, 1e-4);
    uitest::Click(GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(OriginalElements(), (std::vector<int32_t>{-kFold, -kFold, 0}));
  EXPECT_EQ(owned[0]->GetShapeCount(), 4) << "the originals keep their shapes";
  EXPECT_EQ(dlg.GetCopyCount(), 0);
}

TEST_F(FoldLineDlgTest, SizesThatAllHaveAnElementIgnoreClicksUntilClear) {
  Keep(HalfSquare(1, 10));
  Keep(HalfSquare(2, 10));
  for (const auto& p : owned) p->SetOutlineSetting(6);  // a free choice made before
  CFoldLineDlg dlg;
  dlg.SetPieces(list, *owned[1]);  // as the grid hands over its column's piece
  ASSERT_EQ(dlg.GetCopyCount(), 2);
  dlg.Pick(FPoint{0, 5});
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{6, 6}));
  dlg.Clear();
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{0, 0}));
  dlg.Pick(FPoint{0, 5});
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{-kFold, -kFold}));
}

TEST_F(FoldLineDlgTest, ASizeThatCannotUnfoldLeavesEverySizeWithout) {
  Keep(HalfSquare(1, 10));
  Keep(OpenPiece(2));
  owned.back()->SetPieceNumber(3);
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  dlg.Pick(FPoint{0.2f, 5});
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(dlg.GetCopy(0)->GetShapeCount(), 4) << "no size is left unfolded halfway";
  // Cancel leaves the caller's pieces as they were.
  owned[0]->SetOutlineSetting(5);
  DialogScript script;
  script.Then([](HWND h) { uitest::Click(GetDlgItem(h, IDCANCEL)); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(OriginalElements(), (std::vector<int32_t>{5, 0}));
}

TEST_F(FoldLineDlgTest, AFreeChoiceStoresThePositiveNumberWithoutUnfolding) {
  Keep(HalfSquare(1, 10));
  Keep(HalfSquare(2, 10));
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  DialogScript script;
  script.Then([&](HWND h) {
    uitest::Click(GetDlgItem(h, CFoldLineDlg::kFreeChoice));
    ASSERT_TRUE(dlg.FreeChoice());
    dlg.Pick(FPoint{5.3f, 2});  // nearest the right edge
    EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(dlg.GetCopy(0)->GetShapeCount(), 4);
    uitest::Click(GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(OriginalElements(), (std::vector<int32_t>{6, 6}));
}

TEST_F(FoldLineDlgTest, WithoutFreeChoiceOnlyTheListedElementsCount) {
  // Only the fold line is listed: a press beside the right edge still picks it.
  auto piece = HalfSquare(1, 10);
  CIntArray ids;
  ids.Add(kFold);
  piece->SetIdList(2, ids);
  Keep(std::move(piece));
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  dlg.Pick(FPoint{5.1f, 5});
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{-kFold}));
  // Neither list: nothing happens.
  auto bare = HalfSquare(1, 10);
  bare->SetIdList(2, CIntArray());
  CStylePieceList one;
  one.Add(bare.get());
  CFoldLineDlg none;
  none.SetPieces(one, 3);
  none.Pick(FPoint{0, 5});
  EXPECT_EQ(none.GetCopy(0)->GetOutlineSetting(), 0);
}

TEST_F(FoldLineDlgTest, AStoredUnfoldingShowsTheWholePieceAndAFailedOneNone) {
  Keep(HalfSquare(1, 10));
  Keep(OpenPiece(2));
  owned.back()->SetPieceNumber(3);
  for (const auto& p : owned) p->SetOutlineSetting(-kFold);
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  EXPECT_EQ(Elements(dlg), (std::vector<int32_t>{-kFold, 0}));
  EXPECT_EQ(dlg.GetCopy(0)->GetShapeCount(), 7);
  bool any = false;
  const CBoundBox box = dlg.UnionBox(&any);
  ASSERT_TRUE(any);
  EXPECT_NEAR(box.xmin, -5, 1e-4);
}

TEST_F(FoldLineDlgTest, TheZoomBoxTakesTwoPressesAndZoomOutFitsAgain) {
  Keep(HalfSquare(1, 10));
  CFoldLineDlg dlg;
  dlg.SetPieces(list, 3);
  DialogScript script;
  script.Then([&](HWND h) {
    CFoldLineView& view = dlg.View();
    uitest::Click(GetDlgItem(h, CFoldLineDlg::kZoomBox));
    ASSERT_TRUE(view.InZoomBox());
    const CPoint a = view.ToDevice(FPoint{1, 1}), b = view.ToDevice(FPoint{3, 4});
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    EXPECT_EQ(view.GetZoomState(), 2);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    EXPECT_FALSE(view.InZoomBox());
    EXPECT_NEAR(view.GetWindow().x0, 1, 0.2f);
    EXPECT_NEAR(view.GetWindow().y1, 4, 0.2f);
    EXPECT_EQ(dlg.FirstCopy()->GetOutlineSetting(), 0) << "the presses of the box pick nothing";
    // Zoom out doubles the small window, and fits once it is larger than half the extent.
    uitest::Click(GetDlgItem(h, CFoldLineDlg::kZoomOut));
    const float grown = view.GetWindow().x1 - view.GetWindow().x0;
    EXPECT_GT(grown, 3.0f);
    for (int i = 0; i < 4; ++i) uitest::Click(GetDlgItem(h, CFoldLineDlg::kZoomOut));
    EXPECT_LE(view.GetWindow().x1 - view.GetWindow().x0, 2 * 5.5f + 0.01f) << "fitted, never past the extent";
    uitest::Click(GetDlgItem(h, CFoldLineDlg::kFit));
    EXPECT_NEAR(view.GetWindow().x0, -0.5f, 1e-4);
    EXPECT_NEAR(view.GetWindow().x1, 5.5f, 1e-4);
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
