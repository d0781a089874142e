// A dart command in the studio shown on a private Xvfb, driven as a person would: the
// dart chosen from the Notches menu with the mouse, its dialog confirmed, a centre
// line up to the sample bodice's shoulder picked. Pictures of the screen at each stage
// (pictures/studio_dart_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kDrawMenu = 1, kNotchesMenu = 6, kVerticalLine = 10204, kDart = 11250;

struct Segment {
  FPoint a, b;
};

float Dist(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DartCommandsX11Test : public ViewCommandsX11 {
 public:
  void End() { EndStudio(); }

 protected:
  using ViewCommandsX11::Click;
  bool Click(FPoint p, int button = 1) { return ViewCommandsX11::Click(p.x, p.y, button); }
  bool Shot(const std::string& name) {
    View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_dart_" + name + ".png");
  }
  // The path elements (lines, arcs, curves, polylines) of the master piece: their
  // numbers, types and stored ends.
  struct Path {
    int32_t number;
    int16_t type;
    Segment ends;
  };
  std::vector<Path> Paths() {
    CStyleFile* style = ActiveDoc()->GetStyle();
    std::vector<Path> out;
    for (int32_t n = 1; n <= style->GetMaxElementNumber(); ++n) {
      CShape shape;
      if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) == 0 ||
          !IsPathKind(shape.GetType()) || shape.GetType() == kGeomArc)
        continue;
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> second;
      if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) continue;
      const int count = type == kGeomLine ? 2 : second ? *static_cast<const int16_t*>(second.get()) : 0;
      if (count < 2) continue;
      const float* q = points.get();
      out.push_back({n, type, {{q[0], q[1]}, {q[2 * count - 2], q[2 * count - 1]}}});
    }
    return out;
  }
};

// The dialog's settings taken as they open (the dialog's own start values: straight
// legs built in place and kept, width 2), after a picture of the screen with the dialog up.
struct DialogShot {
  std::string server, path;
  int opened = 0;
} g_dialog;

void ShootAndConfirm(HWND dlg, void*) {
  ++g_dialog.opened;
  uitest::PumpFor(500);
  uitest::WriteScreenPng(g_dialog.server, g_dialog.path);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

// A centre line drawn up to the sample's shoulder, then the dart command chosen from
// the Notches menu, its dialog confirmed with its start values, the centre line picked
// and the picking ended with the right button: the shoulder opens 2 wide at it.
TEST_F(DartCommandsX11Test, DartFromTheMenuInTheRunningStudio) {
  VK_STUDIO_XVFB(server);
  // The studio ends before its X server goes, on every path.
  struct Ending {
    DartCommandsX11Test* test;
    ~Ending() {
      SetModalDialogHook(nullptr, nullptr);
      test->End();
      ShutDownDisplay();
      InitDisplay(DisplayKind::kHeadless);
    }
  } ending{this};
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1500);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(ActiveDoc(), nullptr);

  // The centre line of a shoulder dart: 10 long, upright from inside the piece to the
  // middle of the shoulder (the highest line of the piece).
  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t piece = style->GetMasterPiece();
  Segment shoulder{};
  for (const Path& path : Paths())
    if (path.type == kGeomLine && path.ends.a.y + path.ends.b.y > shoulder.a.y + shoulder.b.y) shoulder = path.ends;
  ASSERT_GT(Dist(shoulder.a, shoulder.b), 5) << "no shoulder in the sample";
  const FPoint foot{(shoulder.a.x + shoulder.b.x) / 2, (shoulder.a.y + shoulder.b.y) / 2};
  const FPoint top{foot.x, foot.y - 10};
  // Drawn from the Draw menu, upright from the top to the level of the foot; its foot
  // then set onto the shoulder itself (a click lands on a whole pixel, beside it).
  const int32_t drawnAfter = style->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kDrawMenu, kVerticalLine));
  ASSERT_TRUE(Click(top));
  ASSERT_TRUE(Click(foot));
  int32_t centre = 0;
  for (const Path& path : Paths())
    if (path.number > drawnAfter && path.type == kGeomLine) centre = path.number;
  ASSERT_GT(centre, 0) << "no centre line drawn";
  CPieceElement* drawn = style->FindPieceElement(piece, PackElementId(centre, piece, 0));
  ASSERT_NE(drawn, nullptr);
  float ends[4] = {};
  drawn->GetPoints(ends);
  const float onWaist[4] = {ends[0], ends[1], foot.x, foot.y};
  ASSERT_EQ(drawn->SetGeometry(kGeomLine, onWaist, nullptr), 0);
  ASSERT_TRUE(Shot("0_centre_line"));

  g_dialog = DialogShot{m_server, m_pictures + "/studio_dart_1_dialog.png", 0};
  SetModalDialogHook(&ShootAndConfirm, nullptr);
  const int32_t second = ActiveDoc()->GetStyle()->GetMaxElementNumber();
  ASSERT_TRUE(FromMenu(kNotchesMenu, kDart));
  EXPECT_EQ(g_dialog.opened, 1);
  ASSERT_TRUE(Click({foot.x, foot.y - 5}));
  ASSERT_TRUE(Click({foot.x, foot.y - 5}, 3));
  ASSERT_TRUE(Shot("2_dart"));

  // The dialog's start values keep the legs: the shoulder is open 2 wide at the
  // centre line, two parts ending a width's half on each side of the foot, and two
  // legs run from the apex (the centre line's inner end) to the opening's ends.
  const FPoint apex{ends[0], ends[1]};
  std::vector<Path> parts;
  int legs = 0;
  for (const Path& path : Paths()) {
    if (path.number <= second) continue;
    if (std::min(Dist(path.ends.a, apex), Dist(path.ends.b, apex)) < 0.01f) ++legs;
    else parts.push_back(path);
  }
  EXPECT_EQ(legs, 2) << "the legs are gone";
  ASSERT_EQ(parts.size(), 2u);
  float gap[2] = {};
  for (int k = 0; k < 2; ++k)
    gap[k] = std::min(Dist(parts[static_cast<size_t>(k)].ends.a, foot), Dist(parts[static_cast<size_t>(k)].ends.b, foot));
  EXPECT_NEAR(gap[0], 1, 0.01f);
  EXPECT_NEAR(gap[1], 1, 0.01f);
}

}  // namespace
