// The step player replaying a sample pattern, and the piece information table, size
// selection and order dialogs, as windows under a private Xvfb, each leaving its
// picture under the build folder (dialogs/pictures/<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/CommandTable.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "dialogs/player/PieceInfoDlg.h"
#include "dialogs/player/StepPlayerDlg.h"
#include "dialogs/player/tests/TwoMaterials.h"
#include "dialogs/tool/OrderDlg.h"
#include "dialogs/tool/SizeSelectDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/PatternModel.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "studio/StyleFile.h"
#include "pattern/Shape.h"
#include "testkit/CommandFileBytes.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// Each step draws the line from the origin to (12, step - 1) into the master piece.
class CFanGroup : public CCommandGroup {
 public:
  // The step number arrives as first, so step 1 draws to (12, 0) and step 12 to (12, 11). The
  // inputs are ignored, and the element number 100 + first keeps the lines of different steps
  // apart.
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t, CGeoRef*) override {
    CPatternData* data = c.GetModel() != nullptr ? c.GetModel()->GetPatternData() : nullptr;
    if (data == nullptr) return 0;
    CShape line;
    const float xy[4] = {0, 0, 12, static_cast<float>(first - 1)};
    const int16_t two = 2;
    line.SetGeometry(kGeomLine, xy, &two);
    data->AddElement(data->GetMasterPiece(), 1, 100 + first, line);
    return 0;
  }
};

// Pumping messages between showing and capturing lets the window paint before its picture is
// taken. A picture that cannot be written fails the test but does not stop the later ones.
void Picture(CDialog& d, const char* name) {
  d.ShowWindow(SW_SHOW);
  PumpFor(400);
  EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot(name).c_str()));
}

}  // namespace

TEST(PlayerX11Test, ThePlayerAndTheOtherDialogsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  // Without a server the test ends here without a failure, before any process-wide setting is
  // changed.
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&tooltest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);

  // A pattern of one size whose twelve recorded steps each draw one line of a fan,
  // replayed half way and to the end.
  constexpr int kSteps = 12;
  CommandFileBytes bytes(kSteps);
  for (int k = 0; k < kSteps; ++k) {
    // The second word matches the group the fan is registered under, and the third is what
    // RunGroup gets as first. For k = 4 command 8105 carries 5, and the line ends at (12, 4).
    const uint16_t words[9] = {0, 3, static_cast<uint16_t>(k + 1), 0, 1, 0, 0, 0, 0};
    bytes.Record(32403, static_cast<uint16_t>(8101 + k), words, "P");
  }
  g_commandTable.LoadBytes(&bytes.Bytes(), nullptr);
  CFanGroup fan;
  // The player is given no controller of its own below, so it replays through the global one, and
  // the fan has to be registered there.
  g_designController.SetCommandGroup(3, &fan);
  const std::string fanPath = folder.Path() + "/Data/fan.pac";
  {
    CStyleFile style;
    style.GetPieceTable().AddPiece("M");
    const int32_t size = style.GetPieceTable().GetPieceIdAt(1);
    style.GetPieceTable().SetPieceChecked(size, 1);
    style.GetPieceTable().RebuildShownList();
    style.GetPieceTable().SetCurrentPiece(size);
    style.SetMasterPiece(size);
    for (int k = 0; k < kSteps; ++k) {
      CHistoryStep step;
      // The same numbering as the command records above, so that each step finds its command on
      // replay.
      step.m_commandId = static_cast<int16_t>(8101 + k);
      step.m_masterPiece = static_cast<int16_t>(size);
      auto point = std::make_unique<CPointRecord>();
      // Step k + 1 states the end point its command draws, (12, k). The fan computes that point
      // itself, so these texts only serve the player's display of inputs.
      point->SetTexts({std::string("0,0"), "12," + std::to_string(k)});
      step.AddRecord(std::move(point));
      step.AddRecord(std::make_unique<CStepEndRecord>());
      style.GetStepList().AddCommittedCopy(step);
    }
    std::filesystem::create_directories(folder.Path() + "/Data");
    ASSERT_EQ(style.SaveFile(fanPath.c_str()), 0);
  }
  {
    CStepPlayerDlg player;
    ASSERT_TRUE(player.Create(CStepPlayerDlg::IDD));
    ASSERT_TRUE(player.OpenPattern(fanPath.c_str()));
    ASSERT_EQ(player.StepCount(), kSteps);
    // From the rewound position this runs steps 1 to 6 and leaves the player at step 7. The first
    // picture thus has six lines, and running to the end adds steps 7 to 12.
    player.GoTo(kSteps / 2);
    Picture(player, "player_half");
    player.RunCommand(CStepPlayerDlg::kForwardToEnd);
    Picture(player, "player_end");
    player.DestroyWindow();
  }
  // The controller outlives this test, so it must not keep a pointer to the local group.
  g_designController.SetCommandGroup(3, nullptr);
  g_commandTable.Free();

  std::string sample;
  // The directory is walked in no fixed order, so with several patterns any of them may become the
  // sample.
  for (const auto& e : std::filesystem::directory_iterator(std::string(VK_TEST_PROGRAM_DIR) + "/Data")) {
    if (e.path().extension() == ".pac") {
      sample = e.path().string();
      break;
    }
  }
  ASSERT_FALSE(sample.empty()) << "no sample pattern in the program folder";
  CStyleFile style;
  // Load answers 1 for success, unlike SaveFile above, where 0 means written.
  ASSERT_EQ(style.Load(g_designController, sample.c_str()), 1);
  g_designController.AttachPatternData(&style);
  {
    // Two pieces, one of two materials: three columns; then the material filter.
    TwoMaterials pieces;
    g_designController.AttachPatternData(&pieces.data);
    const int16_t size = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(pieces.piece));
    CPieceInfoDlg info;
    ASSERT_TRUE(info.Create(CPieceInfoDlg::IDD));
    Picture(info, "piece_info");
    ::SendMessage(::GetDlgItem(info.m_hWnd, CPieceInfoDlg::kMaterialFilter), CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends no change notification, so the handler is called by hand. Entry 2 is
    // "Lining", after "all" and "Wool".
    info.OnFilterChange(CPieceInfoDlg::kMaterialFilter);
    Picture(info, "piece_info_lining");
    info.DestroyWindow();
    g_drawState.SetCurrentSize(size);
    // The controller goes back to the sample before the two-piece pattern is destroyed at the end
    // of this block.
    g_designController.AttachPatternData(&style);
  }
  {
    CSizeSelectDlg sizes;
    // In mode 2 the dialog takes its sizes from m_pattern, not from the controller's pattern.
    sizes.m_mode = 2;
    sizes.m_pattern = &style;
    ASSERT_TRUE(sizes.Create(CSizeSelectDlg::IDD));
    Picture(sizes, "size_select");
    sizes.DestroyWindow();
  }
  {
    COrderDlg order;
    for (const char* n : {"Front", "Back", "Sleeve", "Collar"}) order.m_names.Add(n);
    ASSERT_TRUE(order.Create(COrderDlg::IDD));
    order.SetDlgItemText(COrderDlg::kNumberIds[0], "3");
    Picture(order, "order");
    order.DestroyWindow();
  }
  // Detached while the sample still exists, since it is destroyed when the test returns.
  g_designController.AttachPatternData(nullptr);
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
