// The sleeve relations shown in the running studio on a private Xvfb: beside the
// bodice, a relation of two curves (the armhole) and a third (the sleeve cap) kept
// with the style, the show switch turned on and off from the Curve menu with the
// mouse; and a relation made from the Curve menu, its dialog answered, with the switch
// on. The pattern view draws the related curves highlighted with "(1)" at their
// middles only while the switch is on (pictures/studio_sleeve_relation_*.png).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "formula/ParametricPattern.h"
#include "pattern/Shape.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kCurveMenu = 4;
constexpr UINT kShowRelations = 10828;

// The screen's pixels, read back from the PNG the shot wrote.
std::vector<uint32_t> Pixels(const std::string& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  std::vector<uint32_t> out;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(s);
  return out;
}

// Pixels that differ inside the box (screen coordinates) of a screen `width` wide.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const CRect& box, int width) {
  if (a.size() != b.size()) return SIZE_MAX;
  size_t n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      n += i < a.size() && a[i] != b[i] ? 1 : 0;
    }
  return n;
}

class SleeveRelationX11Test : public ViewCommandsX11 {
 protected:
  // The Curve menu opened with the mouse and the switch's item clicked once it shows
  // (its check mark as the menu showed it in g_menuPick.checked).
  bool FlipFromMenu() { return FromMenu(kCurveMenu, kShowRelations); }
  // Zoomed out once: the bodice fills the middle half; an armhole of two curves
  // (back and front, meeting at the underarm) and a sleeve cap go into the free band
  // on its left. The first curve's number (0 when they could not be placed); each
  // curve's second control point, on the view, in m_onCurve.
  int32_t PlaceCurves() {
    if (!Typed("ZO")) return 0;
    CRect client;
    View()->GetClientRect(&client);
    float left = 0, top = 0, right = 0, bottom = 0;
    View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
    View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
    const float u = (right - left) / 4 / 24;  // the band is 24 units wide
    const float x0 = left + 3 * u, y0 = (top + bottom) / 2 - 4 * u;
    CStyleFile* style = ActiveDoc()->GetStyle();
    const int32_t piece = style->GetPieceTable().GetCurrentPiece();
    const int32_t first = style->GetMaxElementNumber() + 1;
    const std::vector<std::vector<FPoint>> curves = {
        {{4, 0}, {1, 1}, {-0.5f, 4}, {-0.5f, 9}},        // back armhole
        {{4, 0}, {7, 1}, {8.2f, 4}, {8, 8}},             // front armhole
        {{11, 0}, {13, 5}, {16, 8}, {19, 5}, {21, 0}},   // sleeve cap
    };
    m_onCurve.clear();
    for (size_t i = 0; i < curves.size(); ++i) {
      std::vector<FPoint> p;
      for (const FPoint& q : curves[i]) p.push_back({x0 + q.x * u, y0 + q.y * u});
      // A smooth curve passes through its control points: a click there picks it.
      m_onCurve.push_back(p[2]);
      const int16_t count = static_cast<int16_t>(p.size());
      p.push_back({0, 0});  // the trim cell: untrimmed
      CShape shape;
      if (shape.SetGeometry(kGeomSmoothCurve, &p[0].x, &count) != 0 ||
          style->AddElement(piece, 1, first + static_cast<int32_t>(i), shape) == 0)
        return 0;
    }
    return first;
  }
  std::vector<FPoint> m_onCurve;
  // The view painted afresh (the studio in this process has no idle time) and the
  // screen written; its pixels.
  std::vector<uint32_t> Shot(const std::string& name, bool repaint = true) {
    if (repaint) View()->Invalidate();
    uitest::PumpFor(500);
    const std::string path = m_pictures + "/studio_sleeve_relation_" + name + ".png";
    return uitest::WriteScreenPng(m_server, path) ? Pixels(path) : std::vector<uint32_t>{};
  }
};

TEST_F(SleeveRelationX11Test, TheViewShowsRelationsWhileTheSwitchIsOn) {
  constexpr int kScreenWidth = 1280;
  VK_BODICE_STUDIO_ON_XVFB(server);

  const int32_t first = PlaceCurves();
  ASSERT_GT(first, 0);
  CStyleFile* style = ActiveDoc()->GetStyle();
  CSleeveRelation relation;
  ASSERT_TRUE(CSleeveRelation::Append(relation.armhole, first, 0));
  ASSERT_TRUE(CSleeveRelation::Append(relation.armhole, first + 1, 0));
  ASSERT_TRUE(CSleeveRelation::Append(relation.cap, first + 2, 1));
  ASSERT_TRUE(style->AddSleeveRelation(relation));
  // One step of the journal, as a command leaves its changes: the next command would
  // take back what is still pending.
  style->CommitJournalStep(0);

  // The view's window on the screen: the status line beside it says other things.
  CRect box;
  View()->GetWindowRect(&box);
  const std::vector<uint32_t> off = Shot("0_off");
  ASSERT_FALSE(off.empty());
  ASSERT_TRUE(FlipFromMenu());
  EXPECT_FALSE(g_menuPick.checked) << "the menu item shows the switch on before it is";
  const std::vector<uint32_t> on = Shot("1_on");
  // The highlighted curves and their labels: more than a few stray pixels.
  EXPECT_GT(Differing(off, on, box, kScreenWidth), 200u) << "the switch on shows nothing more";
  ASSERT_TRUE(FlipFromMenu());
  EXPECT_TRUE(g_menuPick.checked) << "the open menu does not show the switch on";
  const std::vector<uint32_t> offAgain = Shot("2_off_again");
  EXPECT_EQ(Differing(off, offAgain, box, kScreenWidth), 0u) << "the relations stay on the view with the switch off";

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The relation established from the Curve menu with the switch on: the armhole's
// two curves picked, then the cap, the relation dialog answered with the second
// choice of its first and its fourth group; the relation is kept with those
// choices and is on the view when the command ends, without the test painting it.
TEST_F(SleeveRelationX11Test, ARelationMadeFromTheMenuIsKeptWithItsChoicesAndShownAtOnce) {
  constexpr int kScreenWidth = 1280;
  constexpr UINT kRelate = 10823;
  VK_BODICE_STUDIO_ON_XVFB(server);
  const int32_t first = PlaceCurves();
  ASSERT_GT(first, 0);
  CStyleFile* style = ActiveDoc()->GetStyle();
  style->CommitJournalStep(0);
  ASSERT_TRUE(FlipFromMenu());
  CRect box;
  View()->GetWindowRect(&box);
  const std::vector<uint32_t> before = Shot("3_switch_on_no_relation");
  ASSERT_FALSE(before.empty());

  uitest::DialogScript answer;
  answer.Then([&](HWND dlg) {
    for (int id : {2351, 2354, 2357, 1032}) EXPECT_EQ(::IsDlgButtonChecked(dlg, id), BST_CHECKED) << id;
    ::CheckRadioButton(dlg, 2351, 2352, 2352);
    ::CheckRadioButton(dlg, 1032, 1033, 1033);
    // Shown and painted before the screen is taken.
    uitest::PumpFor(600);
    uitest::WriteScreenPng(m_server, m_pictures + "/studio_sleeve_relation_4_dialog.png");
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(FromMenu(static_cast<UINT>(MenuOf(kRelate)), kRelate));
  // The armhole: both curves, then the right button; the cap likewise.
  ASSERT_TRUE(Click(m_onCurve[0].x, m_onCurve[0].y));
  ASSERT_TRUE(Click(m_onCurve[1].x, m_onCurve[1].y));
  ASSERT_TRUE(Click(m_onCurve[1].x, m_onCurve[1].y, 3));
  ASSERT_TRUE(Click(m_onCurve[2].x, m_onCurve[2].y));
  ASSERT_TRUE(Click(m_onCurve[2].x, m_onCurve[2].y, 3));
  uitest::PumpFor(4000, [&] { return answer.Done(); });
  EXPECT_TRUE(answer.Done()) << "the relation dialog did not open";

  const CSleeveRelationList* list = GetSleeveRelations(style);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 1);
  const CSleeveRelation* made = list->GetAt(0);
  EXPECT_EQ(made->armhole.count, 2);
  EXPECT_EQ(made->armhole.elements[0], first);
  EXPECT_EQ(made->armhole.elements[1], first + 1);
  EXPECT_EQ(made->cap.count, 1);
  EXPECT_EQ(made->cap.elements[0], first + 2);
  // The first group's choice (2352) and the fourth's (1033), where the relation
  // keeps them; the other two as opened.
  EXPECT_EQ(made->armholeOption, 1);
  EXPECT_EQ(made->armholeGroup, 1);
  EXPECT_EQ(made->capOption, 0);
  EXPECT_EQ(made->capGroup, 0);
  const std::vector<uint32_t> after = Shot("5_made_with_switch_on", false);
  EXPECT_GT(Differing(before, after, box, kScreenWidth), 200u) << "the new relation is not shown";

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
