// The graded-layer command in the running studio's grading window on a private Xvfb:
// a copy of the bodice's outline on a layer of its own in the base size, a vertical
// cut line through it, and 14202 chosen from the grading menu with the mouse. Pictures
// of the screen with the menu open and after (pictures/studio_grading_layer_*.png).
// Then the move-amount command taken from the checks menu, a click at the outline's
// lower right corner and the right button (pictures/studio_grading_move_amounts*.png),
// and the alignment taken from the same menu through its dialog and a click on the
// copy's corner (pictures/studio_grading_align_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/GradedLayerList.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kGradeLayers = 14202;
constexpr UINT kGradingModule = 16087;
constexpr UINT kMoveAmounts = 14815;
constexpr UINT kShowMoveAmounts = 14818;
constexpr UINT kAlignSizes = 14301;

// The alignment dialog as it opens: a picture of the screen, then OK on what it shows.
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

class GradedLayerX11Test : public ViewCommandsX11 {
 public:
  void Close() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }

 protected:
  // The popup of the menu bar that holds the command; -1 for none.
  void Shot(const char* name) {
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/" + name)) << name;
  }
};

TEST_F(GradedLayerX11Test, TheGradedLayerCommandSpreadsACopiedOutlineIntoTheSizes) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  const int16_t saved[3] = {g_sysAttr.m_words[65], g_sysAttr.m_words[66], g_sysAttr.m_words[67]};
  struct Closing {
    GradedLayerX11Test* test;
    const int16_t* saved;
    ~Closing() {
      for (int k = 0; k < 3; ++k) g_sysAttr.m_words[65 + k] = saved[k];
      SetModalDialogHook(nullptr, nullptr);
      test->Close();
    }
  } closing{this, saved};
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1000);
  m_pictures = fs::current_path().string() + "/pictures";
  fs::create_directories(m_pictures);
  Frame()->SendMessage(WM_COMMAND, kGradingModule, 0);
  uitest::PumpFor(800);

  // The outline copied onto a new layer of the base size only, the only layer shown,
  // and a vertical cut line through its middle whose amount grows by 1 a size.
  CPatternData* data = g_designController.GetPatternData();
  ASSERT_NE(data, nullptr);
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  const int32_t copy = data->CopyLayer(current, 1);
  ASSERT_GT(copy, 1);
  // Beside the outline, so that a click on one of its points finds that point.
  CIntArray moved;
  moved.Add(copy);
  const FPoint aside{40, 0};
  ASSERT_EQ(data->TransformLayers(nullptr, 2, aside, aside, current, moved), 0);
  CBoundBox box;
  ASSERT_EQ(data->GetLayerPieceBounds(current, copy, box), 0);
  data->GetWorkingLayers().RemoveAll();
  data->GetWorkingLayers().Add(copy);
  const float x = (box.xmin + box.xmax) / 2;
  const float chain[4] = {x, box.ymin - 5, x, box.ymax + 5};
  CSpecialElementEdit& edit = data->GetSpecialElementEdit();
  const int32_t line = edit.AddSpecialElement(0, chain, 2);
  std::vector<float> amounts;
  for (int k = 0; k < data->GetPieceTable().GetPieceCount(); ++k) amounts.push_back(static_cast<float>(k));
  char name[80] = {};
  ASSERT_EQ(edit.AddCutPoint(line, chain[0], chain[1], static_cast<int>(amounts.size()), amounts.data(), name), 0);
  ASSERT_EQ(edit.AddCutPoint(line, chain[2], chain[3], static_cast<int>(amounts.size()), amounts.data(), name), 0);
  data->CommitJournalStep(0);
  g_sysAttr.m_words[65] = 1;
  g_sysAttr.m_words[66] = 0;
  g_sysAttr.m_words[67] = 1;

  const int menu = MenuOf(kGradeLayers);
  ASSERT_GE(menu, 0) << "the grading menu holds the command";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kGradeLayers, m_pictures + "/studio_grading_layer_menu.png"));
  uitest::PumpFor(1000);
  Shot("studio_grading_layer_after.png");
  std::vector<int32_t> graded;
  ASSERT_TRUE(ReadGradedLayerList(graded));
  EXPECT_FALSE(graded.empty());
  for (int32_t piece : graded) {
    CBoundBox there;
    EXPECT_EQ(data->GetLayerPieceBounds(piece, copy, there), 0) << piece;
  }

  // The move amounts taken from the checks menu: the command waits for points and
  // ends at the right button.
  data->GetWorkingLayers().Add(1);
  CBoundBox outline;
  ASSERT_EQ(data->GetLayerPieceBounds(current, 1, outline), 0);
  Frame()->SendMessage(WM_COMMAND, kShowMoveAmounts, 0);  // the labels drawn
  const int checks = MenuOf(kMoveAmounts);
  ASSERT_GE(checks, 0) << "the grading menu holds the move amounts";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(checks), kMoveAmounts, m_pictures + "/studio_grading_move_amounts_menu.png"));
  uitest::PumpFor(600);
  ASSERT_NE(g_designController.GetCurrentScript(), nullptr) << "the command runs";
  Click(outline.xmax, outline.ymin);
  Click(outline.xmax, outline.ymin, 3);
  uitest::PumpFor(1000);
  Shot("studio_grading_move_amounts.png");
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "the right button ends it";

  // The alignment from the grading menu: its dialog opens (a picture of the screen
  // with it), OK on its first choices (by a point, on the size's own point) leads the
  // script to the pick of that point; a click on the copy's lower right corner in the
  // base picks the copy's element there and the command runs.
  // The corner: the end point of a copy's element lowest and farthest right.
  int32_t corner = -1;
  FPoint at{};
  {
    CShapeRefList shapes;
    data->GetLayerPieceElements(current, copy, shapes);
    for (int i = 0; i < shapes.GetSize(); ++i) {
      int32_t ends[2] = {};
      const int n = data->GetElementLinks(current, GetElementIdNumber(shapes.GetAt(i)->m_id), &ends[0], &ends[1]);
      for (int k = 0; k < n && k < 2; ++k) {
        FPoint p;
        if (data->GetPoints().GetPointCoords(current, ends[k], &p.x, &p.y) != 0) continue;
        if (corner < 0 || p.x - p.y > at.x - at.y) {
          corner = ends[k];
          at = p;
        }
      }
    }
  }
  ASSERT_GT(corner, 0) << "the copy's elements end at points";
  const auto cornerIn = [&](int32_t piece) {
    FPoint p{-999, -999};
    int32_t mapped = 0;
    data->GetPoints().MapPointToPiece(current, corner, piece, &mapped, &p.x, &p.y);
    return p;
  };
  bool spread = false;  // a size whose corner the grading moved off the base's
  for (int32_t piece : graded)
    if (piece != current && std::fabs(cornerIn(piece).x - at.x) > 0.5f) spread = true;
  ASSERT_TRUE(spread) << "the cut line moved the corner in some size";
  char alignPath[kPathBufferSize];
  BuildFilePath("$$14301", g_folders.Path(CDataFolders::kPar), ".par", alignPath);
  std::remove(alignPath);
  g_dialog = DialogShot{m_server, m_pictures + "/studio_grading_align_dialog.png", 0};
  SetModalDialogHook(&ShootAndConfirm, nullptr);
  const int align = MenuOf(kAlignSizes);
  ASSERT_GE(align, 0) << "the grading menu holds the alignment";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(align), kAlignSizes, m_pictures + "/studio_grading_align_menu.png"));
  uitest::PumpFor(800);
  EXPECT_EQ(g_dialog.opened, 1);
  const CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr) << "the command waits for the point";
  EXPECT_EQ(script->m_currentStep, 2) << "the self-point pick";
  Click(at.x, at.y);
  uitest::PumpFor(1000);
  Shot("studio_grading_align_after.png");
  // The click picked the copy's element there (its end point the step's point), so
  // the command ran to its end without the right button.
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "the pick ended the command";
  if (g_designController.GetCurrentScript() != nullptr) Click(at.x, at.y, 3);
  uitest::PumpFor(600);
}

}  // namespace
