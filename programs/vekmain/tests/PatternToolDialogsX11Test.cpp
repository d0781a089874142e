// The tool dialogs in the studio shown on a private Xvfb with the sample bodice open.
// The parts paste, chosen from its menu with the mouse, opens its dialog at its first
// step; the element notches, the measure marks, the sleeve conversion and the collar
// open theirs after their picks, clicked on the bodice as a person clicks them. The
// screen is pictured with each dialog up (the sleeve's and the collar's after their
// preview was asked for), then the dialog is cancelled (pictures/studio_*.png). The
// sleeve cap is a triangle drawn from the Draw menu first. The margin frame's command
// is not on the pattern design menu, which leaves it out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "studio/StudioController.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kTriangle = 10229;

struct Shot {
  std::string server, path;
  int opened = 0;
  bool written = false;
  UINT templateId = 0;
  int press = 0;  // a button pressed before the picture (the preview's); 0 for none
  HWND view = nullptr;  // painted afresh under the dialog: the studio here has no idle time
  std::function<void(HWND)> fill{};  // what is typed before the picture
  bool ok = false;  // closed with OK rather than Cancel
};

void TakeAndClose(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  if (CDialog* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dlg))) shot->templateId = d->m_nIDHelp;
  if (shot->view != nullptr) ::InvalidateRect(shot->view, nullptr, TRUE);
  if (shot->fill) shot->fill(dlg);
  if (shot->press != 0)
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(shot->press, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, shot->press)));
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, shot->ok ? IDOK : IDCANCEL, 0);
}

class ToolDialogsStudioX11Test : public ViewCommandsX11 {
 public:
  void End() { EndStudio(); }

 protected:
  // The ends of the master piece's element, when it is a line or a polyline.
  bool Ends(int32_t number, FPoint* a, FPoint* b) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    CShape shape;
    if (style->GetElementShape(PackElementId(number, style->GetMasterPiece(), 0), shape) == 0) return false;
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if ((shape.GetType() != kGeomLine && shape.GetType() != kGeomPolyline) ||
        shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points)
      return false;
    const int count = type == kGeomLine ? 2 : second ? *static_cast<const int16_t*>(second.get()) : 0;
    if (count < 2) return false;
    const float* q = points.get();
    *a = {q[0], q[1]};
    *b = {q[2 * count - 2], q[2 * count - 1]};
    return true;
  }
  // The highest line of the master piece: its shoulder.
  bool Shoulder(FPoint* middle) {
    CStyleFile* style = ActiveDoc()->GetStyle();
    float best = -1e9f;
    for (int32_t n = 1; n <= style->GetMaxElementNumber(); ++n) {
      FPoint a{}, b{};
      CShape shape;
      if (style->GetElementShape(PackElementId(n, style->GetMasterPiece(), 0), shape) == 0 || shape.GetType() != kGeomLine ||
          !Ends(n, &a, &b) || a.y + b.y <= best)
        continue;
      best = a.y + b.y;
      *middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    return best > -1e9f;
  }
  // The command chosen from its menu with the dialog pictured when it opens after the
  // clicks; whether it opened as the dialog of that template and the picture was written.
  void Opens(UINT command, UINT templateId, const char* picture, const std::function<bool()>& picks, int press = 0) {
    SCOPED_TRACE(command);
    const int menu = MenuOf(command);
    ASSERT_GE(menu, 0) << "the command is on a menu";
    Shot shot{m_server, m_pictures + "/" + picture};
    shot.press = press;
    shot.view = View()->m_hWnd;
    SetModalDialogHook(&TakeAndClose, &shot);
    EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    EXPECT_TRUE(picks());
    uitest::PumpFor(1500, [&] { return shot.opened > 0; });
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(shot.opened, 1);
    EXPECT_EQ(shot.templateId, templateId);
    EXPECT_TRUE(shot.written);
    uitest::PumpFor(500);
    EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "Cancel ends the command";
  }
};

TEST_F(ToolDialogsStudioX11Test, PartsPasteOpensFromItsMenu) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  struct Row {
    UINT command;
    UINT templateId;
    const char* picture;
  };
  for (const Row& row : {Row{12703, 1639, "studio_parts_paste.png"}}) {
    SCOPED_TRACE(row.command);
    const int menu = MenuOf(row.command);
    ASSERT_GE(menu, 0) << "the command is on a menu";
    Shot shot{m_server, m_pictures + "/" + row.picture};
    SetModalDialogHook(&TakeAndClose, &shot);
    EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), row.command));
    uitest::PumpFor(1500, [&] { return shot.opened > 0; });
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(shot.opened, 1);
    EXPECT_EQ(shot.templateId, row.templateId);
    EXPECT_TRUE(shot.written);
    uitest::PumpFor(500);
  }
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

TEST_F(ToolDialogsStudioX11Test, PickStartedDialogsOpenOverTheirPicks) {
  VK_STUDIO_XVFB(server);
  // The studio ends before its X server goes, on every path.
  struct Ending {
    ToolDialogsStudioX11Test* test;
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
  FPoint shoulder{};
  ASSERT_TRUE(Shoulder(&shoulder)) << "no shoulder in the sample";
  // Notches along the back's shoulder, pointing into the piece.
  Opens(11601, 1625, "studio_element_notch.png", [&] {
    return Click(shoulder.x, shoulder.y) && Click(shoulder.x, shoulder.y, 3) && Click(shoulder.x, shoulder.y - 3);
  });
  // Measure marks on the shoulder.
  Opens(12401, 1626, "studio_measure_display.png",
        [&] { return Click(shoulder.x, shoulder.y) && Click(shoulder.x, shoulder.y, 3); });

  // Zoomed out once: a free band on the bodice's left for the sleeve cap.
  ASSERT_TRUE(Typed("ZO"));
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float band = (right - left) / 4, middle = (top + bottom) / 2;

  // A sleeve cap in the band: its two halves meet at the cap top, the +x half is
  // picked first, and the new sleeve's cap top goes beside it.
  const float w = band * 0.35f, cx = left + band / 2, cy = middle + w / 2;
  CStyleFile* style = ActiveDoc()->GetStyle();
  // A triangle from the Draw menu: base 2w, its two sides meeting above the base's
  // middle; the sides are the cap's halves.
  char base[32], side[32];
  std::snprintf(base, sizeof base, "%.2f", 2 * w);
  std::snprintf(side, sizeof side, "%.2f", std::hypot(w, 0.9f * w));
  Shot triangle{m_server, m_pictures + "/studio_sleeve_cap_triangle.png"};
  triangle.fill = [&](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, 1008), base);
    ::SetWindowText(::GetDlgItem(dlg, 1009), side);
    ::SetWindowText(::GetDlgItem(dlg, 1010), side);
  };
  triangle.ok = true;
  const int32_t before = style->GetMaxElementNumber();
  SetModalDialogHook(&TakeAndClose, &triangle);
  const bool chosen = FromMenu(1, kTriangle);
  SetModalDialogHook(nullptr, nullptr);
  ASSERT_TRUE(chosen);
  ASSERT_EQ(triangle.opened, 1);
  ASSERT_TRUE(Click(cx, cy - 0.9f * w));
  ASSERT_EQ(style->GetMaxElementNumber(), before + 3) << "the base and the two sides";
  Opens(11282, 216, "studio_sleeve_convert.png", [&] {
    return Click(cx + w / 2, cy - w * 0.45f) && Click(cx - w / 2, cy - w * 0.45f) && Click(cx + 1.5f * w, cy);
  }, 1225);

  // The collar on the front: the front made the current piece, its shoulder (drawn
  // from the side neck point), its centre front and the level point below the waist.
  const int32_t front = style->GetPieceTable().GetMainPieceId(2);
  style->GetPieceTable().SetCurrentPiece(front);
  style->SetMasterPiece(front);
  View()->Invalidate();
  uitest::PumpFor(500);
  FPoint frontShoulder{};
  ASSERT_TRUE(Shoulder(&frontShoulder));
  constexpr float kCentreFront = 61.0076f;  // the sample front's centre line
  Opens(11281, 205, "studio_collar.png", [&] {
    return Click(frontShoulder.x, frontShoulder.y) && Click(kCentreFront, 18) && Click(kCentreFront, -3.04f);
  }, 1225);
}

}  // namespace
