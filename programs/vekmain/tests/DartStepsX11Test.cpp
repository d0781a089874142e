// The dart smoothing, the dart moves, the darts, the pivot dart, the dart fold line and
// the pleats in the studio shown on a private Xvfb, driven as a person would: the lines
// drawn from the Draw menu beside the sample bodice, the command chosen from its menu
// with the mouse, a dialog answered, the elements picked in the view and the values
// typed in the status bar. Their steps go through the pattern tool's step port the
// program registers.
// Pictures of the screen at each stage (pictures/studio_dartsteps_*.png).
#include <gtest/gtest.h>

#include "base/SysAttr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolGeometry.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "testkit/HistoryBytes.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kDrawMenu = 1, kHorizontalLine = 10203, kVerticalLine = 10204, kSmoothDarts = 11214, kMoveDartByRatio = 11211;
constexpr UINT kDart = 11250, kPivotDart = 11249, kPointFree = 13111, kPointFoot = 13116;
constexpr UINT kDartFoldLine = 11210;

float Dist(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DartStepsX11Test : public ViewCommandsX11 {
 protected:
  using ViewCommandsX11::Click;
  bool Click(FPoint p, int button = 1) { return ViewCommandsX11::Click(p.x, p.y, button); }
  // A picture of the screen; the view drawn again first unless the step's feedback,
  // which a repaint wipes, is to show.
  bool Shot(const std::string& name, bool repaint = true) {
    if (repaint) View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_dartsteps_" + name + ".png");
  }
  // The popup of the menu bar that holds the command.
  bool FromItsMenu(UINT command) {
    const int menu = MenuOf(command);
    return menu >= 0 && FromMenu(static_cast<UINT>(menu), command);
  }
  // A point mode chosen while a command waits for a point, as its tool bar button
  // sends it.
  void PointMode(UINT command) {
    ::SendMessage(Frame()->m_hWnd, WM_COMMAND, command, 0);
    uitest::PumpFor(600);
  }
  // The courses of the master piece's lines and curves drawn after element `after`.
  std::vector<std::pair<int32_t, std::vector<FPoint>>> Drawn(int32_t after) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    std::vector<std::pair<int32_t, std::vector<FPoint>>> out;
    for (int32_t n = after + 1; n <= style->GetMaxElementNumber(); ++n) {
      CShape shape;
      if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) == 0 ||
          (shape.GetType() != kGeomLine && shape.GetType() != kGeomSmoothCurve))
        continue;
      out.push_back({n, ShapeVertices(shape)});
    }
    return out;
  }
  // A line drawn from the Draw menu (level or upright, from a to the level of b), then
  // set exactly onto a and b (a click lands on a whole pixel, beside them); its
  // number, 0 when none was drawn.
  int32_t DrawLine(FPoint a, FPoint b) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    const int32_t before = style->GetMaxElementNumber();
    const UINT command = std::fabs(b.x - a.x) > std::fabs(b.y - a.y) ? kHorizontalLine : kVerticalLine;
    if (!FromMenu(kDrawMenu, command) || !Click(a) || !Click(b)) return 0;
    const int32_t made = style->GetMaxElementNumber();
    if (made <= before) return 0;
    const int32_t piece = style->GetMasterPiece();
    CPieceElement* drawn = style->FindPieceElement(piece, PackElementId(made, piece, 0));
    const float exact[4] = {a.x, a.y, b.x, b.y};
    if (drawn == nullptr || drawn->SetGeometry(kGeomLine, exact, nullptr) != 0) return 0;
    return made;
  }
  // The free band left of the bodice after one zoom out: its lower left corner and a
  // unit that fits 30 units across it.
  void Band() {
    ASSERT_TRUE(Typed("ZO"));
    CRect client;
    View()->GetClientRect(&client);
    float left = 0, top = 0, right = 0, bottom = 0;
    View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
    View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
    m_unit = (right - left) / 4 / 30;
    m_origin = {left + 2 * m_unit, (top + bottom) / 2 - 10 * m_unit};
  }
  FPoint P(float x, float y) const { return {m_origin.x + x * m_unit, m_origin.y + y * m_unit}; }
  // The bytes the pattern's own stream writer gives.
  std::string Bytes() {
    CStyleFile* style = ActiveDoc()->GetStyle();
    return WrittenToMemory([&](CFileStream& out) { return style->CPatternData::Write(out); });
  }

  FPoint m_origin;
  float m_unit = 1;
};

// A waist seam of three parts across two darts of equal legs, smoothed with 9 points:
// the closed darts shown after the seam is picked, the smooth seam after the count is
// typed, then the right button builds it: three smooth pieces from the seam's start to
// its end and new legs whose feet are the pieces' ends, equally long in each dart.
TEST_F(DartStepsX11Test, DartSmoothingFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  // The lines are drawn and the dart picked in the size shown alone: with the
  // all-sizes option the program folder now ships, the drawn lines go into every
  // checked size of the bodice and this command's picks do not follow them (not
  // mended yet).
  g_sysAttr.m_words[61] = 0;
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint seam[3][2] = {{P(0, 20), P(7, 20)}, {P(9, 20), P(15, 20)}, {P(17, 20), P(24, 20)}};
  const FPoint apex[2] = {P(8, 10), P(16, 10)};
  for (const auto& part : seam) ASSERT_GT(DrawLine(part[0], part[1]), 0);
  for (int f = 0; f < 2; ++f) {
    ASSERT_GT(DrawLine(seam[f][1], apex[f]), 0);
    ASSERT_GT(DrawLine(apex[f], seam[f + 1][0]), 0);
  }
  ASSERT_TRUE(Shot("0_seam"));

  ASSERT_TRUE(FromItsMenu(kSmoothDarts)) << "dart smoothing is on no menu";
  for (const auto& part : seam) ASSERT_TRUE(Click({(part[0].x + part[1].x) / 2, part[0].y}));
  ASSERT_TRUE(Click(P(12, 0), 3));
  ASSERT_TRUE(Shot("1_closed", false));
  ASSERT_TRUE(Typed("9"));
  ASSERT_TRUE(Shot("2_smooth_seam", false));
  ASSERT_TRUE(Click(P(12, 0), 3));
  ASSERT_TRUE(Shot("3_built"));

  std::vector<std::vector<FPoint>> pieces, legs;
  for (const auto& [n, v] : Drawn(after)) (v.size() > 2 ? pieces : legs).push_back(v);
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_EQ(legs.size(), 4u);
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    std::vector<FPoint> feet;
    for (const std::vector<FPoint>& leg : legs)
      if (Dist(leg.front(), apex[f]) < 1e-3f) feet.push_back(leg.back());
      else if (Dist(leg.back(), apex[f]) < 1e-3f) feet.push_back(leg.front());
    ASSERT_EQ(feet.size(), 2u);
    EXPECT_NEAR(Dist(apex[f], feet[0]), Dist(apex[f], feet[1]), 0.01f);
    for (const FPoint& foot : feet) {
      bool onPiece = false;
      for (const std::vector<FPoint>& piece : pieces)
        onPiece = onPiece || std::min(Dist(piece.front(), foot), Dist(piece.back(), foot)) < 0.01f;
      EXPECT_TRUE(onPiece);
    }
  }
  EndStudio();
  ShutDownDisplay();
}

// A piece with a dart 2 wide in its top edge and a slash line beside it: the ratio
// dart move from its menu with the outline picked, the dart at ratio 1 and the slash
// line at ratio 1. The dart's first leg goes and the slash line opens.
TEST_F(DartStepsX11Test, RatioDartMoveFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint outline[5][2] = {{P(0, 0), P(20, 0)}, {P(20, 0), P(20, 20)}, {P(20, 20), P(11, 20)},
                                {P(9, 20), P(0, 20)}, {P(0, 20), P(0, 0)}};
  int32_t numbers[8] = {};
  for (int k = 0; k < 5; ++k) numbers[k] = DrawLine(outline[k][0], outline[k][1]);
  numbers[5] = DrawLine(P(9, 20), P(10, 10));
  numbers[6] = DrawLine(P(10, 10), P(11, 20));
  numbers[7] = DrawLine(P(16, 20), P(16, 12));
  for (int32_t n : numbers) ASSERT_GT(n, 0);
  ASSERT_TRUE(Shot("4_dart_and_slash"));

  ASSERT_TRUE(FromItsMenu(kMoveDartByRatio)) << "the ratio dart move is on no menu";
  for (const FPoint p : {P(5, 0), P(20, 10), P(13, 20), P(5, 20), P(0, 10), P(9.5f, 15), P(10.5f, 15), P(16, 16)})
    ASSERT_TRUE(Click(p));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(9.5f, 15)));
  ASSERT_TRUE(Click(P(10.5f, 15)));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Typed("1"));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(16, 16)));
  ASSERT_TRUE(Typed("1"));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Shot("5_moved"));

  bool firstLeg = false, secondLeg = false;
  for (const auto& [n, v] : Drawn(after)) {
    firstLeg = firstLeg || n == numbers[5];
    secondLeg = secondLeg || n == numbers[6];
  }
  EXPECT_FALSE(firstLeg) << "the closed dart's first leg stays";
  EXPECT_TRUE(secondLeg);
  EndStudio();
  ShutDownDisplay();
}

}  // namespace

namespace {

// The dart dialog's spreading box ticked and its legs box unticked, then OK, as a
// person answers it.
int g_dartDialogs = 0;
void SpreadAndConfirm(HWND dlg, void*) {
  ++g_dartDialogs;
  uitest::PumpFor(300);
  ::SendMessage(::GetDlgItem(dlg, 2029), BM_CLICK, 0, 0);
  ::SendMessage(::GetDlgItem(dlg, 2032), BM_CLICK, 0, 0);
  uitest::PumpFor(300);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

// A panel beside the bodice, its top edge 20 long between two uprights, and a dart
// centre line up to the edge at 8: the dart command from its menu with the dialog's
// spreading ticked and the legs not kept (one-way, level, width 2; the dialog turns truing on,
// and the equal legs give the seam across the dart its smooth course), the centre
// line picked, then a point near the left upright for the side that stays. The left
// end of the edge stays, the edge's two parts get back about their lengths of 8 and
// 12, and the right upright's top moves level out by about the width; the left
// upright and the right one's foot are untouched.
TEST_F(DartStepsX11Test, DartWithSpreadingFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  struct Hook {
    ~Hook() { SetModalDialogHook(nullptr, nullptr); }
  } hook;
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const int32_t left = DrawLine(P(0, 5), P(0, 20)), edge = DrawLine(P(0, 20), P(20, 20));
  const int32_t right = DrawLine(P(20, 20), P(20, 5)), centre = DrawLine(P(8, 12), P(8, 20));
  for (int32_t n : {left, edge, right, centre}) ASSERT_GT(n, 0);
  ASSERT_TRUE(Shot("6_panel_and_centre_line"));

  g_dartDialogs = 0;
  SetModalDialogHook(&SpreadAndConfirm, nullptr);
  const int32_t built = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(FromItsMenu(kDart)) << "the dart is on no menu";
  EXPECT_EQ(g_dartDialogs, 1);
  ASSERT_TRUE(Click(P(8, 15)));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(1, 15)));
  ASSERT_TRUE(Shot("7_spread"));

  const float width = 2;         // the dialog's start width
  const float kSmoothed = 0.1f;  // the smoothed parts' courses are a little longer than their chords
  std::vector<std::vector<FPoint>> parts;
  bool centreLeft = false;
  for (const auto& [n, v] : Drawn(after)) {
    SCOPED_TRACE(n);
    if (n == centre) centreLeft = true;
    if (n == left) {
      EXPECT_LT(Dist(v.front(), P(0, 5)), 1e-3f);
      EXPECT_LT(Dist(v.back(), P(0, 20)), 1e-3f);
    }
    if (n == right) {
      const FPoint top = v.front().y > v.back().y ? v.front() : v.back();
      const FPoint foot = v.front().y > v.back().y ? v.back() : v.front();
      EXPECT_NEAR(top.x, P(20, 20).x + width, kSmoothed) << "the right upright's top";
      EXPECT_NEAR(top.y, P(20, 20).y, 1e-3f) << "moved level";
      EXPECT_LT(Dist(foot, P(20, 5)), 1e-3f);
    }
    if (n > built) parts.push_back(v);
  }
  EXPECT_FALSE(centreLeft) << "the legs and the centre line are removed";
  ASSERT_EQ(parts.size(), 2u);
  std::vector<float> lengths;
  for (const std::vector<FPoint>& v : parts) {
    float length = 0;
    for (size_t k = 1; k < v.size(); ++k) length += Dist(v[k - 1], v[k]);
    lengths.push_back(length);
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_NEAR(lengths[0], 8 * m_unit, kSmoothed);
  EXPECT_NEAR(lengths[1], 12 * m_unit, kSmoothed);
  bool leftEndStays = false;
  for (const std::vector<FPoint>& v : parts)
    leftEndStays = leftEndStays || std::min(Dist(v.front(), P(0, 20)), Dist(v.back(), P(0, 20))) < 1e-3f;
  EXPECT_TRUE(leftEndStays);
  EndStudio();
  ShutDownDisplay();
}

// A straight edge 20 long beside the bodice: the pivot dart from its menu, its
// position taken with the foot point mode on the edge near the middle, the apex
// clicked freely 10 below, the width 2 typed. The edge is cut at the position; its
// two halves keep their far ends, their ends at the position move apart by the width
// along the edge, and two legs of one length run from the apex to them.
TEST_F(DartStepsX11Test, PivotDartFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  // The lines are drawn and the dart picked in the size shown alone: with the
  // all-sizes option the program folder now ships, the drawn lines go into every
  // checked size of the bodice and this command's picks do not follow them (not
  // mended yet).
  g_sysAttr.m_words[61] = 0;
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint a = P(0, 20), b = P(20, 20);
  const int32_t edge = DrawLine(a, b);
  ASSERT_GT(edge, 0);
  ASSERT_TRUE(Shot("8_edge"));

  ASSERT_TRUE(FromItsMenu(kPivotDart)) << "the pivot dart is on no menu";
  PointMode(kPointFoot);
  ASSERT_TRUE(Click(P(10, 20)));
  PointMode(kPointFree);
  ASSERT_TRUE(Click(P(10, 10)));
  ASSERT_TRUE(Typed("2"));
  ASSERT_TRUE(Shot("9_pivot_dart"));

  std::vector<std::vector<FPoint>> lines;
  for (const auto& [n, v] : Drawn(after))
    if (v.size() == 2) lines.push_back(v);
  // The halves: one end at a far end of the edge; the legs: the others.
  std::vector<std::pair<FPoint, FPoint>> halves;  // far end, moved end
  std::vector<std::pair<FPoint, FPoint>> legs;
  for (const std::vector<FPoint>& v : lines) {
    if (Dist(v.front(), a) < 1e-3f || Dist(v.front(), b) < 1e-3f) halves.push_back({v.front(), v.back()});
    else if (Dist(v.back(), a) < 1e-3f || Dist(v.back(), b) < 1e-3f) halves.push_back({v.back(), v.front()});
    else legs.push_back({v.front(), v.back()});
  }
  ASSERT_EQ(halves.size(), 2u) << "the edge is not cut in two";
  ASSERT_EQ(legs.size(), 2u);
  for (const auto& half : halves) EXPECT_NEAR(half.second.y, a.y, 0.01f) << "the dart opens on the edge";
  EXPECT_NEAR(std::fabs(halves[0].second.x - halves[1].second.x), 2, 0.01f) << "the opening";
  const FPoint apex = Dist(legs[0].first, P(10, 10)) < Dist(legs[0].second, P(10, 10)) ? legs[0].first : legs[0].second;
  EXPECT_LT(Dist(apex, P(10, 10)), 0.5f * m_unit);
  EXPECT_NEAR(Dist(legs[0].first, legs[0].second), Dist(legs[1].first, legs[1].second), 0.01f) << "the legs differ";
  for (const auto& [p, q] : legs) {
    const FPoint foot = Dist(p, apex) < 1e-3f ? q : p;
    EXPECT_LT(std::min(Dist(p, apex), Dist(q, apex)), 1e-3f) << "a leg from the apex";
    EXPECT_LT(std::min(Dist(foot, halves[0].second), Dist(foot, halves[1].second)), 1e-3f) << "a leg to a moved end";
  }
  EndStudio();
  ShutDownDisplay();
}

}  // namespace

namespace {

// A dart 2 wide in an edge beside the bodice, its legs from the apex 10 below: the
// dart fold line from its menu with both legs picked. The fold comes on the side of
// the edge away from the apex, between the legs' feet, with its centre line down to
// the apex; the legs are trued to the fold, so they still meet there.
TEST_F(DartStepsX11Test, DartFoldLineFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint apex = P(10, 10);
  for (const auto& [a, b] : {std::pair{P(0, 20), P(9, 20)}, std::pair{P(11, 20), P(20, 20)}, std::pair{apex, P(9, 20)},
                             std::pair{apex, P(11, 20)}})
    ASSERT_GT(DrawLine(a, b), 0);
  const int32_t drawn = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(Shot("10_dart"));

  ASSERT_TRUE(FromItsMenu(kDartFoldLine)) << "the dart fold line is on no menu";
  ASSERT_TRUE(Click(P(9.5f, 15)));
  ASSERT_TRUE(Click(P(10.5f, 15)));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Shot("11_fold_line"));

  int folds = 0, centres = 0;
  for (const auto& [n, v] : Drawn(after)) {
    if (n <= drawn) continue;
    bool above = true, between = true;
    for (const FPoint& p : v) {
      above = above && p.y >= P(0, 20).y - 1e-3f;
      between = between && p.x >= P(8, 0).x && p.x <= P(12, 0).x;  // the trued feet lie a little out
    }
    if (above && between) ++folds;
    if (v.size() == 2 && std::min(Dist(v.front(), apex), Dist(v.back(), apex)) < 1e-3f &&
        std::fabs(v.front().x - apex.x) < 0.01f && std::fabs(v.back().x - apex.x) < 0.01f)
      ++centres;
  }
  EXPECT_EQ(folds, 2) << "the folded outline between the legs";
  EXPECT_EQ(centres, 1) << "the centre line down to the apex";
  EndStudio();
  ShutDownDisplay();
}

}  // namespace

namespace {

constexpr UINT kMoveDartByDivision = 11212, kUndo = 10401;

// A square panel with a dart 4 wide in its top edge (legs from the apex (10, 10) to
// (12, 20) and (8, 20)) and a first line from the apex to the right edge: the dart
// moved there by equal division from its menu, over two lines, the part picked to
// move being the right edge, the top edge beside the first leg and that leg. The lines
// drawn leave numbered points at their ends, which the clicks bring along. The dart
// closes (the moved top edge and first leg meet the second leg's foot), the part left
// of the dart and the bottom stay as drawn, and nothing is left beside the dart.
TEST_F(DartStepsX11Test, DartMovedByEqualDivisionFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint apex = P(10, 10), foot = P(8, 20);
  const FPoint drawn[8][2] = {{P(0, 0), P(20, 0)},  {P(20, 0), P(20, 20)}, {P(20, 20), P(12, 20)}, {P(8, 20), P(0, 20)},
                              {P(0, 20), P(0, 0)},  {apex, P(12, 20)},     {apex, foot},            {apex, P(20, 10)}};
  int32_t numbers[8] = {};
  for (int k = 0; k < 8; ++k) ASSERT_GT(numbers[k] = DrawLine(drawn[k][0], drawn[k][1]), 0);
  ASSERT_TRUE(Shot("12_dart_and_first_line"));

  const std::string drawnBytes = Bytes();
  ASSERT_TRUE(FromItsMenu(kMoveDartByDivision)) << "the equal-division dart move is on no menu";
  for (const FPoint p : {P(20, 5), P(16, 20), P(10.5f, 12.5f)}) ASSERT_TRUE(Click(p));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(15, 10)));  // the first line
  ASSERT_TRUE(Click(P(11, 15)));  // the first leg
  ASSERT_TRUE(Click(P(9, 15)));   // the second leg
  ASSERT_TRUE(Click(P(20, 15)));  // the edge
  ASSERT_TRUE(Typed("2"));
  ASSERT_TRUE(Shot("13_divided"));

  const auto isDrawn = [&](int k, int32_t n) { return n == numbers[k]; };
  int atFoot = 0;
  for (const auto& [n, v] : Drawn(after)) {
    SCOPED_TRACE(n);
    for (int k : {0, 3, 4, 6})
      if (isDrawn(k, n)) {
        ASSERT_EQ(v.size(), 2u);
        EXPECT_LT(Dist(v.front(), drawn[k][0]), 1e-3f) << "a part that stays";
        EXPECT_LT(Dist(v.back(), drawn[k][1]), 1e-3f) << "a part that stays";
      }
    if (isDrawn(0, n) || isDrawn(3, n) || isDrawn(4, n) || isDrawn(6, n)) continue;
    bool leftOfDart = true;
    for (const FPoint& p : v) leftOfDart = leftOfDart && p.x < foot.x - 0.01f;
    EXPECT_FALSE(leftOfDart) << "a piece left beside the dart";
    // The moved top edge and the moved first leg's last piece end on the second
    // leg's foot.
    if (std::min(Dist(v.front(), foot), Dist(v.back(), foot)) < 0.05f) ++atFoot;
  }
  EXPECT_EQ(atFoot, 2) << "the dart is not closed";
  // The lines' numbered points and their links come back with one undo from its menu.
  ASSERT_TRUE(FromItsMenu(kUndo)) << "undo is on no menu";
  EXPECT_TRUE(Bytes() == drawnBytes) << "one undo does not give back the pattern";
  EndStudio();
  ShutDownDisplay();
}

}  // namespace

namespace {

constexpr UINT kMoveDartToLines = 11213, kSleeveCapPleat = 11235, kPleat = 11201;

// The panel of the equal-division test with the two lines that division would draw
// (from the first leg at a third and two thirds of its length to the right edge)
// drawn beforehand: the dart moved to them from its menu, the given lines picked after
// the edge and ended with the right button. The dart closes within the given lines'
// tolerance of 0.5, the part left of the dart and the bottom stay as drawn, the first
// given line stays and the last, along which the dart closes, is gone; one undo gives
// back the pattern.
TEST_F(DartStepsX11Test, DartMovedToGivenLinesFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint apex = P(10, 10), foot = P(8, 20);
  const FPoint drawn[10][2] = {{P(0, 0), P(20, 0)},
                               {P(20, 0), P(20, 20)},
                               {P(20, 20), P(12, 20)},
                               {P(8, 20), P(0, 20)},
                               {P(0, 20), P(0, 0)},
                               {apex, P(12, 20)},
                               {apex, foot},
                               {apex, P(20, 10)},
                               {P(10 + 2.0f / 3, 10 + 10.0f / 3), P(20, 10 + 10.0f / 3)},
                               {P(10 + 4.0f / 3, 10 + 20.0f / 3), P(20, 10 + 20.0f / 3)}};
  int32_t numbers[10] = {};
  for (int k = 0; k < 10; ++k) ASSERT_GT(numbers[k] = DrawLine(drawn[k][0], drawn[k][1]), 0);
  ASSERT_TRUE(Shot("14_dart_and_given_lines"));

  const std::string drawnBytes = Bytes();
  ASSERT_TRUE(FromItsMenu(kMoveDartToLines)) << "the dart move to given lines is on no menu";
  for (const FPoint p : {P(20, 5), P(16, 20), P(10.5f, 12.5f)}) ASSERT_TRUE(Click(p));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(15, 10)));  // the first line
  ASSERT_TRUE(Click(P(11, 15)));  // the first leg
  ASSERT_TRUE(Click(P(9, 15)));   // the second leg
  ASSERT_TRUE(Click(P(20, 15)));  // the edge
  ASSERT_TRUE(Click(P(16, 10 + 10.0f / 3)));  // the given lines
  ASSERT_TRUE(Click(P(16, 10 + 20.0f / 3)));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Shot("15_moved_to_lines"));

  constexpr float kLoose = 0.5f;
  float closest = 1e9f;
  bool given[2] = {false, false};
  for (const auto& [n, v] : Drawn(after)) {
    SCOPED_TRACE(n);
    bool stays = false;
    for (int k : {0, 3, 4, 6})
      if (n == numbers[k]) {
        stays = true;
        ASSERT_EQ(v.size(), 2u);
        EXPECT_LT(Dist(v.front(), drawn[k][0]), 1e-3f) << "a part that stays";
        EXPECT_LT(Dist(v.back(), drawn[k][1]), 1e-3f) << "a part that stays";
      }
    if (n == numbers[8]) given[0] = true;
    if (n == numbers[9]) given[1] = true;
    if (stays) continue;
    bool leftOfDart = true;
    for (const FPoint& p : v) leftOfDart = leftOfDart && p.x < foot.x - 0.01f;
    EXPECT_FALSE(leftOfDart) << "a piece left beside the dart";
    closest = std::min({closest, Dist(v.front(), foot), Dist(v.back(), foot)});
  }
  EXPECT_LT(closest, kLoose) << "the dart stays open";
  EXPECT_TRUE(given[0]) << "the first given line is gone";
  EXPECT_FALSE(given[1]) << "the last given line stays";
  ASSERT_TRUE(FromItsMenu(kUndo));
  EXPECT_TRUE(Bytes() == drawnBytes) << "one undo does not give back the pattern";
  EndStudio();
  ShutDownDisplay();
}

// The dart dialog with "centre line drawn first" ticked (the rest as it starts: built
// in place, the legs kept, width 2, centre line length 5), then OK: the centre
// line's foot taken on the edge with the foot point mode and a point toward the apex
// clicked freely. The command draws the centre line 5 long from the foot and builds
// the dart on it: the edge cut open 2 wide about the foot, two legs from the apex 5
// below the edge to the opening's ends, the uprights untouched. A live command keeps
// no size list of its own: the drawn line must go into the sizes it applies to.
TEST_F(DartStepsX11Test, DartOnACentreLineDrawnFirstFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  // In the size shown alone: with the all-sizes option the program folder now ships,
  // the dart on the bodice's every checked size cuts no edge (not mended yet).
  g_sysAttr.m_words[61] = 0;
  struct Hook {
    ~Hook() { SetModalDialogHook(nullptr, nullptr); }
  } hook;
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const int32_t left = DrawLine(P(0, 5), P(0, 20)), edge = DrawLine(P(0, 20), P(20, 20));
  const int32_t right = DrawLine(P(20, 20), P(20, 5));
  for (int32_t n : {left, edge, right}) ASSERT_GT(n, 0);
  ASSERT_TRUE(Shot("16_panel"));

  g_dartDialogs = 0;
  SetModalDialogHook(
      [](HWND dlg, void*) {
        ++g_dartDialogs;
        uitest::PumpFor(300);
        ::SendMessage(::GetDlgItem(dlg, 2039), BM_CLICK, 0, 0);  // centre line drawn first
        uitest::PumpFor(300);
        ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
      },
      nullptr);
  ASSERT_TRUE(FromItsMenu(kDart));
  EXPECT_EQ(g_dartDialogs, 1);
  PointMode(kPointFoot);
  ASSERT_TRUE(Click(P(8, 20)));
  PointMode(kPointFree);
  ASSERT_TRUE(Click(P(8, 12)));
  ASSERT_TRUE(Shot("17_dart_on_drawn_line"));

  const float width = 2, length = 5;  // the dialog's start values
  const float edgeY = P(0, 20).y;
  std::vector<std::vector<FPoint>> parts, others;
  for (const auto& [n, v] : Drawn(after)) {
    SCOPED_TRACE(n);
    if (n == left || n == right) {
      const FPoint a = n == left ? P(0, 5) : P(20, 20), b = n == left ? P(0, 20) : P(20, 5);
      EXPECT_LT(Dist(v.front(), a), 1e-3f) << "an upright moved";
      EXPECT_LT(Dist(v.back(), b), 1e-3f) << "an upright moved";
    } else if (std::fabs(v.front().y - edgeY) < 1e-3f && std::fabs(v.back().y - edgeY) < 1e-3f) {
      parts.push_back(v);
    } else {
      others.push_back(v);
    }
  }
  ASSERT_EQ(parts.size(), 2u) << "the edge is not cut in two";
  std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.front().x < b.front().x; });
  const float gapFrom = std::max(parts[0].front().x, parts[0].back().x);
  const float gapTo = std::min(parts[1].front().x, parts[1].back().x);
  EXPECT_NEAR(gapTo - gapFrom, width, 0.01f) << "the dart's width";
  // The foot point mode puts the foot on the edge under the click, within a pixel.
  const FPoint foot{(gapFrom + gapTo) / 2, edgeY}, apex{foot.x, edgeY - length};
  EXPECT_NEAR(foot.x, P(8, 20).x, 0.25f);
  int legs = 0;
  for (const std::vector<FPoint>& v : others) {
    if (v.size() != 2 || std::min(Dist(v.front(), apex), Dist(v.back(), apex)) > 0.01f) continue;
    const FPoint end = Dist(v.front(), apex) < Dist(v.back(), apex) ? v.back() : v.front();
    const bool atFoot = std::min(Dist(end, {gapFrom, edgeY}), Dist(end, {gapTo, edgeY})) < 0.01f;
    EXPECT_TRUE(atFoot) << "a leg from the apex ends beside the opening";
    legs += atFoot ? 1 : 0;
  }
  EXPECT_EQ(legs, 2) << "the legs from the apex 5 below the edge";
  EndStudio();
  ShutDownDisplay();
}

}  // namespace

namespace {

// A sleeve cap with a tuck: the cap line in two parts and two legs rising to a point
// 6 above, 2 apart at the cap. The sleeve cap pleat from its menu, stitched 4 with a
// mark every 1, each leg picked with the cap part beyond its outer end. The drawn
// legs give way to shortened ones, the cap between them is folded in two parts, four
// marks and the centre line come: eleven lines and curves where there were four.
TEST_F(DartStepsX11Test, SleeveCapPleatFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint top = P(9, 16);
  int32_t numbers[4] = {};
  const FPoint drawn[4][2] = {{P(0, 10), P(8, 10)}, {P(8, 10), top}, {P(10, 10), top}, {P(10, 10), P(20, 10)}};
  for (int k = 0; k < 4; ++k) ASSERT_GT(numbers[k] = DrawLine(drawn[k][0], drawn[k][1]), 0);
  ASSERT_TRUE(Shot("18_sleeve_cap_tuck"));

  ASSERT_TRUE(FromItsMenu(kSleeveCapPleat)) << "the sleeve cap pleat is on no menu";
  ASSERT_TRUE(Typed("4"));
  ASSERT_TRUE(Typed("1"));
  ASSERT_TRUE(Click(P(8.5f, 13)));
  ASSERT_TRUE(Click(P(4, 10)));
  ASSERT_TRUE(Click(P(9.5f, 13)));
  ASSERT_TRUE(Click(P(15, 10)));
  ASSERT_TRUE(Shot("19_sleeve_cap_pleat"));

  int count = 0;
  bool legsKept = false;
  for (const auto& [n, v] : Drawn(after)) {
    ++count;
    legsKept = legsKept || n == numbers[1] || n == numbers[2];
  }
  EXPECT_FALSE(legsKept) << "the drawn legs stay";
  EXPECT_EQ(count, 11);
  EndStudio();
  ShutDownDisplay();
}

// The pleat dialog answered as a person would: a knife pleat of two pieces (as it
// starts), every amount 2, no slanted marks, OK. A panel 20 by 20 with a pleat line
// upright at 10: its outline picked and ended with the right button, the pleat line
// likewise, the order point right of the line and the point of the side that stays
// left of it. Each piece opens the panel twice by its amount, so the right part moves
// 8 across; the left edge stays.
int g_pleatDialogs = 0;
void KnifePleatOfTwos(HWND dlg, void*) {
  ++g_pleatDialogs;
  uitest::PumpFor(300);
  for (int id = 595; id <= 600; ++id) ::SetDlgItemText(dlg, id, "2");
  ::SendMessage(::GetDlgItem(dlg, 271), BM_CLICK, 0, 0);  // no slanted marks
  uitest::PumpFor(300);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(DartStepsX11Test, PleatWithItsDialogFromItsMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  struct Hook {
    ~Hook() { SetModalDialogHook(nullptr, nullptr); }
  } hook;
  Band();
  const int32_t after = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  const FPoint drawn[5][2] = {{P(0, 0), P(20, 0)},   {P(20, 0), P(20, 20)}, {P(20, 20), P(0, 20)},
                              {P(0, 20), P(0, 0)},   {P(10, 0), P(10, 20)}};
  int32_t numbers[5] = {};
  for (int k = 0; k < 5; ++k) ASSERT_GT(numbers[k] = DrawLine(drawn[k][0], drawn[k][1]), 0);
  ASSERT_TRUE(Shot("20_panel_and_pleat_line"));

  g_pleatDialogs = 0;
  SetModalDialogHook(&KnifePleatOfTwos, nullptr);
  ASSERT_TRUE(FromItsMenu(kPleat)) << "the pleat is on no menu";
  EXPECT_EQ(g_pleatDialogs, 1);
  for (const FPoint p : {P(5, 0), P(20, 10), P(5, 20), P(0, 10)}) ASSERT_TRUE(Click(p));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(10, 2)));
  ASSERT_TRUE(Click(P(25, 25), 3));
  ASSERT_TRUE(Click(P(15, 10)));  // the order of the pleat pieces
  ASSERT_TRUE(Click(P(5, 10)));   // the side that stays
  ASSERT_TRUE(Shot("21_pleat"));

  bool rightSeen = false;
  int count = 0;
  for (const auto& [n, v] : Drawn(after)) {
    SCOPED_TRACE(n);
    ++count;
    if (n == numbers[1]) {
      rightSeen = true;
      EXPECT_NEAR(v.front().x, P(20, 0).x + 8, 1e-3f) << "the right edge moved across";
      EXPECT_NEAR(v.back().x, P(20, 0).x + 8, 1e-3f) << "the right edge moved across";
    }
    if (n == numbers[3]) {
      EXPECT_LT(Dist(v.front(), drawn[3][0]), 1e-3f) << "the left edge stays";
      EXPECT_LT(Dist(v.back(), drawn[3][1]), 1e-3f) << "the left edge stays";
    }
  }
  EXPECT_TRUE(rightSeen);
  EXPECT_GT(count, 5) << "no folds came";
  EndStudio();
  ShutDownDisplay();
}

}  // namespace
