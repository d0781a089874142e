// The edit commands in the studio shown on a private Xvfb, driven as a person would:
// a line drawn from the Draw menu, then moved and flipped by commands chosen from the
// Edit menu with the mouse, the elements picked and the points given by clicks in the
// view. A picture of the screen after each (pictures/studio_edit_*.png). A square of
// lines made a piece with seam allowance from the Tools menu the same way, the
// trapezoid and the cut notch with their dialogs shown over the pattern, and a square
// filled by the area fill with its style dialog previewing the fill, and a square
// registered as a user symbol with its dialog showing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/UnitSetting.h"
#include "control/ToolGeometry.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Picture.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "tools/piece/SeamLinks.h"

namespace {

using namespace vk_studio_test;

// The Draw and Edit menus' places on the bar, and the commands taken from them.
constexpr UINT kDrawMenu = 1, kEditMenu = 2;
constexpr UINT kToolsMenu = 7;
constexpr UINT kNotchMenu = 6;
constexpr UINT kTrapezoid = 10226, kCutNotch = 11805, kDeleteNotches = 11610;
constexpr UINT kHorizontalLine = 10203, kVerticalLine = 10204, kMoveToPoint = 10407, kFlipHorizontal = 10412;
constexpr UINT kSeamPiece = 11802;
constexpr UINT kPieceCopy = 11246;
constexpr int kUnfoldOption = 2038;  // only the piece attribute dialog has it
constexpr UINT kAreaFill = 10218;
constexpr int kFillPreview = 6499;  // only the fill style dialog has it
constexpr UINT kRegisterSymbol = 11101;
constexpr int kSymbolPreview = 1065;  // only the symbol registration dialog has it

struct Segment {
  float x1, y1, x2, y2;
};

// A step dialog met while the studio runs a command: its picture taken once it is
// painted over the pattern, `fill` given what a user types, then OK.
struct DialogShot {
  std::string server, path;
  int control = 0;  // a control only the expected dialog has
  std::function<void(HWND)> fill;
  int opened = 0;
  bool expected = false, written = false;
  static void Take(HWND dlg, void* context) {
    auto* shot = static_cast<DialogShot*>(context);
    ++shot->opened;
    shot->expected = ::GetDlgItem(dlg, shot->control) != nullptr;
    if (shot->fill) shot->fill(dlg);
    uitest::PumpFor(500);
    shot->written = uitest::WriteScreenPng(shot->server, shot->path);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  }
};

class EditCommandsX11Test : public ViewCommandsX11 {
 protected:
  bool FromMenu(UINT menu, UINT command) {
    return ViewCommandsX11::FromMenu(menu, command, m_pictures + "/studio_edit_menu_" + std::to_string(command) + ".png");
  }
  // A level or upright line drawn as the user draws it, from the Draw menu (the
  // construction history keeps it): its start clicked, then a point level with its
  // end (or above it); its number.
  int32_t Line(const Segment& s) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    const int32_t before = style->GetMaxElementNumber();
    const bool level = s.y1 == s.y2;
    const float off = 0.2f * std::fabs(level ? s.x2 - s.x1 : s.y2 - s.y1);
    if (!FromMenu(kDrawMenu, level ? kHorizontalLine : kVerticalLine) || !Click(s.x1, s.y1) ||
        !Click(level ? s.x2 : s.x2 + off, level ? s.y2 + off : s.y2))
      return 0;
    for (int32_t n = style->GetMaxElementNumber(); n > before; --n) {
      const Segment made = Ends(n);
      if (std::fabs(made.x1 - s.x1) + std::fabs(made.y1 - s.y1) + std::fabs(made.x2 - s.x2) + std::fabs(made.y2 - s.y2) <
          4 * m_pixel)
        return n;
    }
    return 0;
  }
  Segment Ends(int32_t number) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    CShape shape;
    Segment s{0, 0, 0, 0};
    if (style->GetElementShape(PackElementId(number, style->GetMasterPiece(), 0), shape) != 0 &&
        shape.GetType() == kGeomLine) {
      float p[4] = {};
      shape.GetPoints(p);
      s = {p[0], p[1], p[2], p[3]};
    }
    return s;
  }
  bool Shot(const std::string& name) {
    // The studio in this process has no idle time: the view is painted afresh.
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_edit_" + name + ".png");
  }
  // The band left of the zoomed-out bodice where the figures go.
  bool FreeBand() {
    CRect client;
    View()->GetClientRect(&client);
    float left = 0, top = 0, right = 0, bottom = 0;
    View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
    View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
    const float w = (right - left) / 4;  // the band's width
    m_pixel = (right - left) / static_cast<float>(client.Width());
    m_x0 = left + w * 0.15f;
    m_ym = (top + bottom) / 2;
    m_unit = w * 0.7f;
    return w > 0;
  }
  float m_pixel = 0;  // a pixel of the view in centimetres
  float m_x0 = 0, m_ym = 0, m_unit = 0;
};

// The studio on a private X server with the bodice open, zoomed out once: the free
// band on the bodice's left kept (its left x, middle height and a figure's unit). The
// test is skipped without the tools and fails without the studio.
#define VK_STUDIO_ON_XVFB(server)   \
  VK_BODICE_STUDIO_ON_XVFB(server); \
  ASSERT_TRUE(Typed("ZO"));          \
  ASSERT_TRUE(FreeBand())

TEST_F(EditCommandsX11Test, MoveAndFlipFromTheEditMenuInTheRunningStudio) {
  // Zoomed out once: the bodice fills the middle half, and the line goes into the
  // free band on its left, where a click meets nothing of the bodice.
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, ym = m_ym, u = m_unit;
  // C, to move and flip.
  const int32_t c = Line({x0, ym + 0.4f * u, x0 + 0.4f * u, ym + 0.4f * u});
  ASSERT_GT(c, 0);
  ASSERT_TRUE(Shot("0_figure"));

  // Move to a point: C picked, the picking ended, its centre clicked onto T.
  ASSERT_TRUE(FromMenu(kEditMenu, kMoveToPoint));
  Segment s = Ends(c);
  const float tx = x0 + 0.5f * u, ty = ym + 0.7f * u;
  ASSERT_TRUE(Click((s.x1 + s.x2) / 2, s.y1));
  ASSERT_TRUE(Click(tx, ty + 0.2f * u, 3));
  ASSERT_TRUE(Click(tx, ty));
  ASSERT_TRUE(Shot("1_moved"));
  const Segment moved = Ends(c);
  // A click lands on a whole pixel: the point is where that pixel is.
  const float pixel = m_pixel;
  EXPECT_NEAR((moved.x1 + moved.x2) / 2, tx, 2 * pixel);
  EXPECT_NEAR(moved.y1, ty, 2 * pixel);
  EXPECT_NEAR(moved.x2 - moved.x1, s.x2 - s.x1, 1e-4f) << "moved, not stretched";

  // Flip about the level line through a point below it.
  ASSERT_TRUE(FromMenu(kEditMenu, kFlipHorizontal));
  const float axis = ym + 0.55f * u;
  ASSERT_TRUE(Click((moved.x1 + moved.x2) / 2, moved.y1));
  ASSERT_TRUE(Click(tx, ty + 0.2f * u, 3));
  ASSERT_TRUE(Click(x0 + 0.9f * u, axis));
  ASSERT_TRUE(Shot("2_flipped"));
  const Segment flipped = Ends(c);
  EXPECT_NEAR(flipped.y1, 2 * axis - moved.y1, 2 * pixel) << "mirrored about the level line";
  EXPECT_NEAR(std::min(flipped.x1, flipped.x2), std::min(moved.x1, moved.x2), 1e-3f);

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// A square of four lines drawn in the free band, then "Piece with seam allowance"
// from the Tools menu: the four lines clicked, the right button. The lines go onto a
// layer of their own in the shown size with a seam link on each, and the piece gets
// its attribute element (the grain line drawn across it).
TEST_F(EditCommandsX11Test, APieceWithSeamAllowanceFromTheToolsMenu) {
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, y0 = m_ym, a = 0.8f * m_unit;
  const Segment sides[4] = {
      {x0, y0, x0 + a, y0}, {x0 + a, y0, x0 + a, y0 + a}, {x0, y0 + a, x0 + a, y0 + a}, {x0, y0, x0, y0 + a}};
  int32_t lines[4] = {};
  for (int i = 0; i < 4; ++i) {
    lines[i] = Line(sides[i]);
    ASSERT_GT(lines[i], 0) << "side " << i;
  }
  ASSERT_TRUE(Shot("3_square"));
  ASSERT_TRUE(FromMenu(kToolsMenu, kSeamPiece));
  for (const Segment& side : sides) ASSERT_TRUE(Click((side.x1 + side.x2) / 2, (side.y1 + side.y2) / 2));
  ASSERT_TRUE(Click(x0 + a / 2, y0 + a / 2, 3));
  ASSERT_TRUE(Shot("4_seam_piece"));

  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t size = style->GetMasterPiece();
  const int32_t layer = style->GetElementLayer(size, lines[0]);
  EXPECT_GT(layer, 1) << "the square is a piece of its own";
  int infos = 0;
  CLayerPiece* piece = style->FindLayerPiece(size, layer);
  ASSERT_NE(piece, nullptr);
  for (int i = 0; i < piece->GetShapeCount(); ++i) infos += piece->GetShapeAt(i)->GetType() == kGeomPieceInfo;
  EXPECT_EQ(infos, 1);
  for (int32_t line : lines) {
    CShape shape;
    ASSERT_NE(style->GetElementShape(PackElementId(line, size, 0), shape), 0);
    EXPECT_EQ(style->GetElementLayer(size, line), layer);
    EXPECT_EQ(shape.GetLinkKind(), kLinkAttach) << "line " << line << " has its seam definition";
    // Its seam line is on the view at once, not only after a later command.
    HeapBlock<void> record;
    CSeamEdgeLink link;
    if (shape.GetLink(record.out()) == kLinkAttach && record)
      link.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
    CShape seam;
    EXPECT_NE(link.seamLine, 0) << "line " << line << " width " << link.width[0] << " states " << link.buildState[0] << link.buildState[1];
    EXPECT_TRUE(link.seamLine != 0 && style->GetElementShape(PackElementId(link.seamLine, size, 0), seam) != 0 &&
                seam.GetType() > 0)
        << "line " << line << ": seam line " << link.seamLine;
  }

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The piece copy from the Tools menu with its dialog asking for a new piece unfolded
// at a fold line, grain across: the square's sides picked, the right button twice
// (no further outline), the copy placed to the right, the square's right side picked
// as the fold line and the right button. The copy is a piece twice as wide as the
// square, lying where it was placed; as a construction step ends, its seam lines are
// built around it, as for a piece made.
TEST_F(EditCommandsX11Test, APieceCopyUnfoldedAtAFoldLineFromTheToolsMenu) {
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, y0 = m_ym, a = 0.3f * m_unit;
  const Segment sides[4] = {
      {x0, y0, x0 + a, y0}, {x0 + a, y0, x0 + a, y0 + a}, {x0, y0 + a, x0 + a, y0 + a}, {x0, y0, x0, y0 + a}};
  for (const Segment& side : sides) ASSERT_GT(Line(side), 0);
  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t size = style->GetMasterPiece();
  const int32_t drawn = style->GetMaxElementNumber();

  DialogShot dialog{m_server, m_pictures + "/studio_dialog_piece_copy.png", kUnfoldOption, [](HWND dlg) {
                      for (int id : {2037, 2038}) ::SendMessage(::GetDlgItem(dlg, id), BM_SETCHECK, BST_CHECKED, 0);
                      for (int id = 2371; id <= 2377; ++id)  // the grain line across: nothing asked for it
                        ::SendMessage(::GetDlgItem(dlg, id), BM_SETCHECK, id == 2372 ? BST_CHECKED : BST_UNCHECKED, 0);
                    }};
  SetModalDialogHook(&DialogShot::Take, &dialog);
  bool ran = FromMenu(kToolsMenu, kPieceCopy);
  for (const Segment& side : sides) ran = ran && Click((side.x1 + side.x2) / 2, (side.y1 + side.y2) / 2);
  ran = ran && Click(x0 + a / 2, y0 + a / 2, 3) && Click(x0 + a / 2, y0 + a / 2, 3);
  const FPoint at{x0 + 2.2f * a, y0 + a / 2};
  ran = ran && Click(at.x, at.y) && Click(x0 + a, y0 + a / 2) && Click(at.x, at.y, 3);
  SetModalDialogHook(nullptr, nullptr);
  ASSERT_TRUE(ran);
  EXPECT_EQ(dialog.opened, 1);
  EXPECT_TRUE(dialog.expected) << "the piece attribute dialog";
  EXPECT_TRUE(dialog.written);
  ASSERT_TRUE(Shot("9_piece_copy_unfolded"));

  float xmin = 1e9f, xmax = -1e9f;
  int32_t layer = 0, seamLines = 0;
  for (int32_t n = drawn + 1; n <= style->GetMaxElementNumber(); ++n) {
    const Segment s = Ends(n);
    if (s.x1 == 0 && s.x2 == 0 && s.y1 == 0 && s.y2 == 0) continue;
    CShape shape;
    HeapBlock<void> link;
    if (style->GetElementShape(PackElementId(n, size, 0), shape) != 0 && shape.GetLink(link.out()) == kLinkOutline) {
      ++seamLines;
      continue;
    }
    xmin = std::min({xmin, s.x1, s.x2});
    xmax = std::max({xmax, s.x1, s.x2});
    layer = style->GetElementLayer(size, n);
  }
  EXPECT_GT(layer, 1) << "the copy is a piece of its own";
  EXPECT_GT(seamLines, 0) << "the copy's seam lines";
  EXPECT_NEAR(xmax - xmin, 2 * a, 4 * m_pixel) << "unfolded: twice the square";
  EXPECT_NEAR(xmin, at.x - a / 2, 4 * m_pixel) << "where it was placed";

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The trapezoid from the Draw menu: its dialog shows first, over the pattern, takes
// the widths and the height, and the click that follows places the figure (four lines,
// the near edge as wide as typed). The cut notch from the notch menu: line C picked
// as the one crossing the outline B, B picked, its dialog shows over the lines and OK
// puts the notch where C crosses B.
TEST_F(EditCommandsX11Test, TrapezoidAndCutNotchDialogsFromTheirMenus) {
  VK_STUDIO_ON_XVFB(server);
  const int16_t unit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitCM);
  const float x0 = m_x0, ym = m_ym, u = m_unit;
  char t[32], b[32], h[32];
  std::snprintf(t, sizeof t, "%.2f", 0.3 * u);
  std::snprintf(b, sizeof b, "%.2f", 0.6 * u);
  std::snprintf(h, sizeof h, "%.2f", 0.4 * u);
  CStyleFile* style = ActiveDoc()->GetStyle();

  DialogShot trapezoid{m_server, m_pictures + "/studio_dialog_trapezoid.png", 1010, [&](HWND dlg) {
                         ::SetWindowText(::GetDlgItem(dlg, 1008), t);
                         ::SetWindowText(::GetDlgItem(dlg, 1009), b);
                         ::SetWindowText(::GetDlgItem(dlg, 1010), h);
                       }};
  const int32_t first = style->GetMaxElementNumber() + 1;
  SetModalDialogHook(&DialogShot::Take, &trapezoid);
  const bool chosen = FromMenu(kDrawMenu, kTrapezoid);
  SetModalDialogHook(nullptr, nullptr);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(trapezoid.opened, 1);
  EXPECT_TRUE(trapezoid.expected) << "the trapezoid's own dialog";
  EXPECT_TRUE(trapezoid.written);
  const FPoint at{x0 + 0.5f * u, ym - 0.6f * u};
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(Shot("5_trapezoid"));
  std::vector<Segment> made;
  for (int32_t n = first; n <= style->GetMaxElementNumber(); ++n) made.push_back(Ends(n));
  ASSERT_EQ(made.size(), 4u) << "four lines";
  const float wide = std::strtof(b, nullptr);
  const bool nearEdge = std::any_of(made.begin(), made.end(), [&](const Segment& s) {
    return std::fabs(s.y1 - at.y) < 2 * m_pixel && std::fabs(s.y2 - at.y) < 2 * m_pixel &&
           std::fabs(std::fabs(s.x2 - s.x1) - wide) < 1e-3f;
  });
  EXPECT_TRUE(nearEdge) << "the near edge through the clicked point, " << b << " wide";

  // B, the outline, and C crossing it.
  const float by = ym + 0.9f * u, cx = x0 + 0.4f * u;
  ASSERT_GT(Line({x0, by, x0 + 0.8f * u, by}), 0);
  ASSERT_GT(Line({cx, ym + 0.6f * u, cx, ym + 1.2f * u}), 0);
  const int32_t last = style->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kNotchMenu, kCutNotch));
  ASSERT_TRUE(Click(cx, ym + 1.1f * u));
  ASSERT_TRUE(Click(x0 + 0.9f * u, ym + 1.4f * u, 3));
  DialogShot notch{m_server, m_pictures + "/studio_dialog_notch.png", 1227, {}};
  SetModalDialogHook(&DialogShot::Take, &notch);
  const bool picked = Click(x0 + 0.1f * u, by);
  SetModalDialogHook(nullptr, nullptr);
  ASSERT_TRUE(picked);
  EXPECT_EQ(notch.opened, 1);
  EXPECT_TRUE(notch.expected) << "the notch dialog";
  EXPECT_TRUE(notch.written);
  ASSERT_TRUE(Shot("6_cut_notch"));
  // The notch stands where C crosses B.
  bool atCrossing = false;
  for (int32_t n = last + 1; n <= style->GetMaxElementNumber(); ++n) {
    CShape shape;
    MarkShape mark;
    if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) != 0 && mark.Read(shape))
      atCrossing = atCrossing || std::hypot(mark.Anchor().x - cx, mark.Anchor().y - by) < 2 * m_pixel;
  }
  EXPECT_TRUE(atCrossing) << "a notch where C crosses B";

  g_unitSetting.SetUnit(unit);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// Trim between boundaries, started by its short name in the key-in edit (no menu
// lists it): B and D picked as the pair, the right button, C picked between them, the
// right button; C keeps its part between B and D. Then a cut notch where C2 crosses
// B2 (as above), and delete notches from the notch menu: a click on the notch, where
// both lines pass too, takes the notch alone, and the right button deletes it.
TEST_F(EditCommandsX11Test, TrimBetweenBoundariesAndDeleteNotchesInTheRunningStudio) {
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, ym = m_ym, u = m_unit;
  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t size = style->GetMasterPiece();
  const float by = ym - 0.6f * u, dy = ym - 0.2f * u, cx = x0 + 0.4f * u;
  ASSERT_GT(Line({x0, by, x0 + 0.8f * u, by}), 0);
  ASSERT_GT(Line({x0, dy, x0 + 0.8f * u, dy}), 0);
  const int32_t c = Line({cx, ym - 0.8f * u, cx, ym});
  ASSERT_GT(c, 0);
  ASSERT_TRUE(Shot("8_boundaries"));
  ASSERT_TRUE(Typed("TRB"));
  ASSERT_TRUE(Click(x0 + 0.1f * u, by));
  ASSERT_TRUE(Click(x0 + 0.1f * u, dy));
  ASSERT_TRUE(Click(x0 + 0.7f * u, ym - 0.4f * u, 3));
  ASSERT_TRUE(Click(cx, ym - 0.4f * u));
  ASSERT_TRUE(Click(x0 + 0.7f * u, ym - 0.4f * u, 3));
  ASSERT_TRUE(Shot("9_trimmed_between"));
  bool between = false, whole = false;
  for (int32_t n = 1; n <= style->GetMaxElementNumber(); ++n) {
    const Segment e = Ends(n);
    if (std::fabs(e.x1 - cx) > 2 * m_pixel || std::fabs(e.x2 - cx) > 2 * m_pixel) continue;
    const float lo = std::min(e.y1, e.y2), hi = std::max(e.y1, e.y2);
    between = between || (std::fabs(lo - by) < 2 * m_pixel && std::fabs(hi - dy) < 2 * m_pixel);
    whole = whole || (std::fabs(lo - (ym - 0.8f * u)) < 2 * m_pixel && std::fabs(hi - ym) < 2 * m_pixel);
  }
  EXPECT_TRUE(between) << "C keeps its part between B and D";
  EXPECT_FALSE(whole) << "C is trimmed";

  // B2, the outline, and C2 crossing it; the cut notch where they cross.
  const float b2 = ym + 0.9f * u;
  const int32_t outline = Line({x0, b2, x0 + 0.8f * u, b2});
  const int32_t across = Line({cx, ym + 0.6f * u, cx, ym + 1.2f * u});
  ASSERT_GT(outline, 0);
  ASSERT_GT(across, 0);
  const int32_t last = style->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kNotchMenu, kCutNotch));
  ASSERT_TRUE(Click(cx, ym + 1.1f * u));
  ASSERT_TRUE(Click(x0 + 0.9f * u, ym + 1.4f * u, 3));
  DialogShot notch{m_server, m_pictures + "/studio_dialog_notch_2.png", 1227, {}};
  SetModalDialogHook(&DialogShot::Take, &notch);
  const bool picked = Click(x0 + 0.1f * u, b2);
  SetModalDialogHook(nullptr, nullptr);
  ASSERT_TRUE(picked);
  ASSERT_EQ(notch.opened, 1);
  const auto notches = [&] {
    int count = 0;
    for (int32_t n = last + 1; n <= style->GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (style->GetElementShape(PackElementId(n, size, 0), shape) != 0 && mark.Read(shape) &&
          std::hypot(mark.Anchor().x - cx, mark.Anchor().y - b2) < 2 * m_pixel)
        ++count;
    }
    return count;
  };
  ASSERT_EQ(notches(), 1) << "a notch where C2 crosses B2";
  ASSERT_TRUE(Shot("10_notch"));
  ASSERT_TRUE(FromMenu(kNotchMenu, kDeleteNotches));
  ASSERT_TRUE(Click(cx, b2));
  ASSERT_TRUE(Click(x0 + 0.9f * u, ym + 1.4f * u, 3));
  ASSERT_TRUE(Shot("11_notch_deleted"));
  EXPECT_EQ(notches(), 0) << "the notch is deleted";
  for (const int32_t line : {outline, across}) {
    const Segment e = Ends(line);
    EXPECT_GT(std::hypot(e.x2 - e.x1, e.y2 - e.y1), 0.5f * u) << "line " << line << " stays";
  }
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The area fill from its menu: a square of four lines drawn in the free band, its
// sides clicked, the right button; the fill style dialog shows over the pattern with
// its preview of the hatch on the square (a preview that draws nothing is a fault),
// and OK puts the fill in.
TEST_F(EditCommandsX11Test, AnAreaFillShowsItsStyleDialogWithThePreview) {
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, y0 = m_ym, a = 0.8f * m_unit;
  const Segment sides[4] = {
      {x0, y0, x0 + a, y0}, {x0 + a, y0, x0 + a, y0 + a}, {x0, y0 + a, x0 + a, y0 + a}, {x0, y0, x0, y0 + a}};
  for (const Segment& side : sides) ASSERT_GT(Line(side), 0);
  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t last = style->GetMaxElementNumber();
  int lit = 0;
  DialogShot fill{m_server, m_pictures + "/studio_fill_style.png", kFillPreview, [&](HWND dlg) {
                    uitest::PumpFor(400);
                    int w = 0, h = 0;
                    std::vector<DWORD> px = GetWindowPixels(::GetDlgItem(dlg, kFillPreview), &w, &h);
                    for (DWORD c : px) lit += c != 0 ? 1 : 0;
                  }};
  SetModalDialogHook(&DialogShot::Take, &fill);
  const int menu = MenuOf(kAreaFill);
  ASSERT_GE(menu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kAreaFill));
  for (const Segment& side : sides) ASSERT_TRUE(Click((side.x1 + side.x2) / 2, (side.y1 + side.y2) / 2));
  ASSERT_TRUE(Click(x0 + a / 2, y0 + a / 2, 3));
  uitest::PumpFor(800);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(fill.opened, 1);
  EXPECT_TRUE(fill.expected) << "the fill style dialog";
  EXPECT_TRUE(fill.written);
  EXPECT_GT(lit, 0) << "the preview shows the square and its fill";
  ASSERT_TRUE(Shot("7_area_fill"));
  int fills = 0;
  for (int32_t n = last + 1; n <= style->GetMaxElementNumber(); ++n) {
    CShape shape;
    if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) != 0)
      fills += shape.GetType() == kGeomFill ? 1 : 0;
  }
  EXPECT_EQ(fills, 1) << "OK put the fill in";
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The symbol registration from its menu: the four sides of a square picked, the right
// button; the registration dialog shows the square as the symbol over the pattern, and
// its Cancel writes 8 and ends the command.
TEST_F(EditCommandsX11Test, ASquareRegisteredAsASymbolShowsInItsDialog) {
  VK_STUDIO_ON_XVFB(server);
  const float x0 = m_x0, y0 = m_ym, a = 0.6f * m_unit;
  const Segment sides[4] = {
      {x0, y0, x0 + a, y0}, {x0 + a, y0, x0 + a, y0 + a}, {x0, y0 + a, x0 + a, y0 + a}, {x0, y0, x0, y0 + a}};
  for (const Segment& side : sides) ASSERT_GT(Line(side), 0);
  DialogShot shot{m_server, m_pictures + "/studio_symbol_register.png", kSymbolPreview, nullptr};
  struct Cancelled {
    DialogShot* shot;
    static void Take(HWND dlg, void* context) {
      auto* c = static_cast<Cancelled*>(context);
      ++c->shot->opened;
      c->shot->expected = ::GetDlgItem(dlg, c->shot->control) != nullptr;
      uitest::PumpFor(500);
      c->shot->written = uitest::WriteScreenPng(c->shot->server, c->shot->path);
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    }
  } cancelled{&shot};
  SetModalDialogHook(&Cancelled::Take, &cancelled);
  const int menu = MenuOf(kRegisterSymbol);
  ASSERT_GE(menu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kRegisterSymbol));
  for (const Segment& side : sides) ASSERT_TRUE(Click((side.x1 + side.x2) / 2, (side.y1 + side.y2) / 2));
  ASSERT_TRUE(Click(x0 + a / 2, y0 + a / 2, 3));
  uitest::PumpFor(800);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);
  EXPECT_TRUE(shot.expected) << "the symbol registration dialog";
  EXPECT_TRUE(shot.written);
  std::ifstream in(ToolRecordPath("11101"), std::ios::binary);
  const std::vector<uint8_t> record((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(record.size(), 4u + 12u);
  EXPECT_EQ(record[4 + 10], 8);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
