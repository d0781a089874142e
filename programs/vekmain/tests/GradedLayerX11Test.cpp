// The graded-layer command in the running studio's grading window on a private Xvfb:
// a copy of the bodice's outline on a layer of its own in the base size, a vertical
// cut line through it, and 14202 chosen from the grading menu with the mouse. Pictures
// of the screen with the menu open and after (pictures/studio_grading_layer_*.png).
// Then the move-amount command taken from the checks menu, a click at the outline's
// lower right corner and the right button (pictures/studio_grading_move_amounts*.png),
// and the alignment of every size on that corner taken from the same menu through its
// dialog and a click there (pictures/studio_grading_align_*.png: the nest before and
// after). Last the grade-point information from the menu: a window round that corner,
// the move-point dialog and the size table editor it leads to
// (pictures/studio_grading_point_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/GradedLayerList.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/tool/MovePointInfoDlg.h"
#include "formula/CommandScript.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "studio/StudioController.h"
#include "testkit/PatternSamples.h"
#include "tools/grading/GradingInputs.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kGradeLayers = 14202;
constexpr UINT kGradingModule = 16087;
constexpr UINT kMoveAmounts = 14815;
constexpr UINT kShowMoveAmounts = 14818;
constexpr UINT kAlignSizes = 14301;
constexpr UINT kGradePointInformation = 14302;
constexpr int16_t kWordAllSizes = 61;  // the general option page's "all sizes" box

// The end point of an element of the layer in the piece that lies lowest and farthest
// right (-1 for none), and where it lies.
int32_t LowerRightCorner(CPatternData& data, int32_t piece, int32_t layer, FPoint* at) {
  int32_t corner = -1;
  CShapeRefList shapes;
  data.GetLayerPieceElements(piece, layer, shapes);
  for (int i = 0; i < shapes.GetSize(); ++i) {
    int32_t ends[2] = {};
    const int n = data.GetElementLinks(piece, GetElementIdNumber(shapes.GetAt(i)->m_id), &ends[0], &ends[1]);
    for (int k = 0; k < n && k < 2; ++k) {
      FPoint p;
      if (data.GetPoints().GetPointCoords(piece, ends[k], &p.x, &p.y) != 0) continue;
      if (corner < 0 || p.x - p.y > at->x - at->y) {
        corner = ends[k];
        *at = p;
      }
    }
  }
  return corner;
}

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

// The grade-point information's dialogs as the command opens them: the move-point
// information over its window, pictured, the point and its places read, then the
// button under test; the dialog that button leads to, pictured, what it was given
// read, then cancelled: the size table editor's first measure column past the
// table's own, or the rule table's point places.
struct InfoDialogs {
  std::string server, pictures;
  UINT button = 0;
  int infoOpened = 0, editorOpened = 0, ruleTableOpened = 0;
  int32_t point = 0;
  std::vector<FPoint> places;      // the move-point dialog's place of the point per size
  std::vector<float> shownColumn;  // the editor's column of x movements, per size
  std::vector<FPoint> rulePlaces;  // the rule table's places in point mode, per size
} g_info;

void ShootAndGoOn(HWND dlg, void*) {
  uitest::PumpFor(500);
  const std::string shot = g_info.pictures + "/studio_grading_point_";
  CWnd* wnd = CWnd::FromHandle(dlg);
  if (auto* info = dynamic_cast<CMovePointInfoDlg*>(wnd)) {
    ++g_info.infoOpened;
    uitest::WriteScreenPng(g_info.server, shot + "info.png");
    g_info.point = info->m_info.pointId;
    g_info.places = info->m_info.coords;
    ::SendMessage(dlg, WM_COMMAND, g_info.button, 0);
    return;
  }
  if (auto* editor = dynamic_cast<CSizeTableDlg*>(wnd)) {
    ++g_info.editorOpened;
    uitest::WriteScreenPng(g_info.server, shot + "size_table.png");
    CSizeTableModel& model = editor->m_model;
    int rows = 0;
    model.data.table.GetSize(&rows, nullptr);
    for (int r = 1; r <= rows; ++r) g_info.shownColumn.push_back(model.data.table.GetCell(r, model.initialMeasureCount + 1));
  } else if (auto* rules = dynamic_cast<CRuleTableDlg*>(wnd)) {
    ++g_info.ruleTableOpened;
    uitest::WriteScreenPng(g_info.server, shot + "rule_table.png");
    for (size_t k = 0; rules->m_points != nullptr && k < g_info.places.size(); ++k)
      g_info.rulePlaces.push_back(FPoint{rules->m_points[2 * k], rules->m_points[2 * k + 1]});
  }
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

// The movement typed for the size at position p from the base's position.
FPoint Movement(int p, int base) { return {0.5f * static_cast<float>(p - base), -0.25f * static_cast<float>(p - base)}; }

// The move-point dialog as it opens: every row that takes movements gets its own,
// pictured, then OK.
struct RuleDialog {
  std::string server, picture;
  int opened = 0, base = 0;
  bool step = false;
  std::vector<int> typed;  // the positions given movements
} g_rule;

void TypeMovementsAndConfirm(HWND dlg, void*) {
  auto* info = dynamic_cast<CMovePointInfoDlg*>(CWnd::FromHandle(dlg));
  if (info == nullptr) {
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  ++g_rule.opened;
  g_rule.base = info->m_info.base;
  g_rule.step = info->m_info.step;
  uitest::PumpFor(400);
  for (int k = 0; k < CMovePointInfoDlg::kRows && k < info->m_info.SizeCount(); ++k) {
    const int p = k + 1;
    if (!info->m_info.HasOffsets(p)) continue;
    const FPoint m = Movement(p, g_rule.base);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", m.x);
    ::SetDlgItemText(dlg, CMovePointInfoDlg::kFirstCell + 5 * k + 2, text);
    std::snprintf(text, sizeof text, "%.2f", m.y);
    ::SetDlgItemText(dlg, CMovePointInfoDlg::kFirstCell + 5 * k + 3, text);
    g_rule.typed.push_back(p);
  }
  ::SendMessage(dlg, WM_COMMAND, CMovePointInfoDlg::kCalculate, 0);
  uitest::PumpFor(400);
  uitest::WriteScreenPng(g_rule.server, g_rule.picture);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class GradedLayerX11Test : public ViewCommandsX11 {
 public:
  // The studio on the bodice in its grading window; its pattern, null when it failed.
  CPatternData* OpenBodiceInGrading() {
    if (!StartStudio({m_folder / "Data/Bodice.pac"})) return nullptr;
    uitest::PumpFor(1000);
    m_pictures = fs::current_path().string() + "/pictures";
    fs::create_directories(m_pictures);
    Frame()->SendMessage(WM_COMMAND, kGradingModule, 0);
    uitest::PumpFor(800);
    return g_designController.GetPatternData();
  }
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
  const int16_t saved[4] = {g_sysAttr.m_words[65], g_sysAttr.m_words[66], g_sysAttr.m_words[67],
                            g_sysAttr.m_words[kWordAllSizes]};
  struct Closing {
    GradedLayerX11Test* test;
    const int16_t* saved;
    ~Closing() {
      for (int k = 0; k < 3; ++k) g_sysAttr.m_words[65 + k] = saved[k];
      g_sysAttr.m_words[kWordAllSizes] = saved[3];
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

  // The outline's lower right corner in the base, a point of the bodice's own sizes.
  FPoint outlineAt{};
  const int32_t outlineCorner = LowerRightCorner(*data, current, 1, &outlineAt);
  ASSERT_GT(outlineCorner, 0) << "the outline's elements end at points";
  const auto placeIn = [&](int32_t point, int32_t piece) {
    FPoint p{-999, -999};
    int32_t mapped = 0;
    if (data->GetPoints().MapPointToPiece(current, point, piece, &mapped, &p.x, &p.y) != 0) return FPoint{-999, -999};
    return p;
  };

  // The Back's nest alone in the view (the piece filter on its base): a label stands
  // where its point lies in the last size shown, which must be one of the Back's.
  CPieceTable& pieces = data->GetPieceTable();
  pieces.SetPieceFilter(current);
  pieces.RebuildShownList();
  View()->Invalidate();
  uitest::PumpFor(600);

  // The move amounts taken from the checks menu: a click on the corner labels it with
  // its movement to the next size, and the right button ends the command.
  data->GetWorkingLayers().Add(1);
  Frame()->SendMessage(WM_COMMAND, kShowMoveAmounts, 0);  // the labels drawn
  const size_t labelsBefore = data->GetGrading().GetGradingLabelRecords().size();
  const int checks = MenuOf(kMoveAmounts);
  ASSERT_GE(checks, 0) << "the grading menu holds the move amounts";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(checks), kMoveAmounts, m_pictures + "/studio_grading_move_amounts_menu.png"));
  uitest::PumpFor(600);
  ASSERT_NE(g_designController.GetCurrentScript(), nullptr) << "the command runs";
  Click(outlineAt.x, outlineAt.y);
  Click(outlineAt.x, outlineAt.y, 3);
  uitest::PumpFor(1000);
  Shot("studio_grading_move_amounts.png");
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "the right button ends it";
  EXPECT_GT(data->GetGrading().GetGradingLabelRecords().size(), labelsBefore) << "the corner is labelled";

  // The copy's corner: 14202 moved it in a graded piece.
  FPoint at{};
  const int32_t corner = LowerRightCorner(*data, current, copy, &at);
  ASSERT_GT(corner, 0) << "the copy's elements end at points";
  bool spread = false;
  for (int32_t piece : graded)
    if (piece != current && std::fabs(placeIn(corner, piece).x - at.x) > 0.5f) spread = true;
  EXPECT_TRUE(spread) << "the cut line moved the copy's corner in some size";

  // The alignment from the grading menu on every checked size (the all-sizes option
  // on, as its box on the general option page sets it): its dialog opens (a picture
  // of the screen with it), OK on its first choices (by a point, on the size's own
  // point) leads the script to the pick of that point; a click on the outline's corner
  // picks the outline there, and the command runs and puts the corner of every size
  // that has it on the base's.
  g_sysAttr.m_words[kWordAllSizes] = 1;
  CIntArray sizes;
  g_designController.GetApplySizes(sizes);
  std::vector<int32_t> withCorner;
  bool apart = false;
  for (int k = 0; k < sizes.GetSize(); ++k) {
    const int32_t piece = sizes.GetAt(k);
    const FPoint p = placeIn(outlineCorner, piece);
    if (piece == current || p.x == -999) continue;
    withCorner.push_back(piece);
    if (std::hypot(p.x - outlineAt.x, p.y - outlineAt.y) > 0.5f) apart = true;
  }
  ASSERT_FALSE(withCorner.empty()) << "the bodice's sizes have the corner";
  ASSERT_TRUE(apart) << "the sizes' corners lie apart before the alignment";
  Shot("studio_grading_align_before.png");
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
  Click(outlineAt.x, outlineAt.y);
  uitest::PumpFor(1000);
  Shot("studio_grading_align_after.png");
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "the pick ended the command";
  if (g_designController.GetCurrentScript() != nullptr) Click(outlineAt.x, outlineAt.y, 3);
  for (int32_t piece : withCorner) {
    const FPoint p = placeIn(outlineCorner, piece);
    EXPECT_NEAR(p.x, outlineAt.x, 1e-3) << "size " << piece;
    EXPECT_NEAR(p.y, outlineAt.y, 1e-3) << "size " << piece;
  }
  const FPoint base = placeIn(outlineCorner, current);
  EXPECT_NEAR(base.x, outlineAt.x, 1e-6) << "the base stays";
  EXPECT_NEAR(base.y, outlineAt.y, 1e-6) << "the base stays";
  uitest::PumpFor(600);
}

// The grade-point information from the grading menu: a window of two clicks round
// the outline's lower right corner opens the move-point information dialog with that
// point and its place in every size. Its size table button opens the size table
// editor over the grading view, showing the corner's x movement from the base in every
// size after the measures; its rule table button opens the rule table in point mode
// with the corner's places. Cancel there leaves the pattern as it was.
TEST_F(GradedLayerX11Test, AGradePointsMovementsOpenInTheSizeTableAndTheRuleTableFromTheMenu) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  struct Closing {
    GradedLayerX11Test* test;
    ~Closing() {
      SetModalDialogHook(nullptr, nullptr);
      test->Close();
    }
  } closing{this};
  CPatternData* data = OpenBodiceInGrading();
  ASSERT_NE(data, nullptr);
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  FPoint at{};
  const int32_t corner = LowerRightCorner(*data, current, 1, &at);
  ASSERT_GT(corner, 0);
  // The corner's place in every size (the base's where a size has none), and what
  // the editor should show: its x movement from the base, 0 for a size not checked.
  const CPieceTable& pieces = data->GetPieceTable();
  std::vector<FPoint> places;
  std::vector<bool> found;  // the base and every checked size that has the corner
  std::vector<float> expected;
  for (int k = 1; k <= pieces.GetPieceCount(); ++k) {
    const int32_t id = pieces.GetPieceIdAt(k);
    FPoint p = at;
    int32_t mapped = 0;
    bool has = id == current;
    if (id != current) has = data->GetPoints().MapPointToPiece(current, corner, id, &mapped, &p.x, &p.y) == 0;
    if (!has) p = at;
    places.push_back(p);
    found.push_back(has && (id == current || pieces.IsPieceChecked(id)));
    expected.push_back(pieces.IsPieceChecked(id) ? p.x - at.x : 0.0f);
  }
  // The outline's layer among the working layers, as the grading window's layer
  // choice makes it: only their elements and points can be picked there.
  if (data->GetWorkingLayers().Find(1) < 0) data->GetWorkingLayers().Add(1);
  View()->Invalidate();
  uitest::PumpFor(600);
  data->CommitJournalStep(0);
  const std::string before = PatternStreamBytes(*data);
  const int menu = MenuOf(kGradePointInformation);
  ASSERT_GE(menu, 0) << "the grading menu holds the grade-point information";
  // Four pixels each way round the corner.
  const float d = 4 * View()->GetPainter().GetViewScale();

  for (const UINT button : {CMovePointInfoDlg::kToSizeTable, CMovePointInfoDlg::kToRuleTable}) {
    SCOPED_TRACE(button);
    for (const char* name : {"$$14302", "$$14302_1", "$$14302_2"}) std::remove(GradingParPath(name).c_str());
    g_info = InfoDialogs{};
    g_info.server = m_server;
    g_info.pictures = m_pictures;
    g_info.button = button;
    SetModalDialogHook(&ShootAndGoOn, nullptr);
    ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kGradePointInformation,
                         m_pictures + "/studio_grading_point_info_menu.png"));
    uitest::PumpFor(600);
    ASSERT_NE(g_designController.GetCurrentScript(), nullptr) << "the command waits for its window";
    // The band follows the pointer from the first corner to the second.
    ASSERT_TRUE(Click(at.x - d, at.y - d));
    uitest::PumpFor(400);
    ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(at.x + d, at.y + d)));
    Shot("studio_grading_point_window.png");
    EXPECT_EQ(g_info.infoOpened, 0) << "one corner is not a window";
    ASSERT_TRUE(Click(at.x + d, at.y + d));
    uitest::PumpFor(1500, [] { return g_info.editorOpened + g_info.ruleTableOpened > 0; });
    uitest::PumpFor(600);
    SetModalDialogHook(nullptr, nullptr);
    if (g_designController.GetCurrentScript() != nullptr) Click(at.x, at.y, 3);

    EXPECT_EQ(g_info.infoOpened, 1) << "the move-point information dialog";
    EXPECT_EQ(g_info.point, corner) << "the dialog shows the point in the window";
    ASSERT_EQ(g_info.places.size(), places.size());
    for (size_t k = 0; k < places.size(); ++k) {
      if (!found[k]) continue;
      EXPECT_NEAR(g_info.places[k].x, places[k].x, 1e-4) << "size at " << k + 1;
      EXPECT_NEAR(g_info.places[k].y, places[k].y, 1e-4) << "size at " << k + 1;
    }
    if (button == CMovePointInfoDlg::kToSizeTable) {
      EXPECT_EQ(g_info.editorOpened, 1) << "the size table editor";
      EXPECT_EQ(g_info.ruleTableOpened, 0);
      // One row a size of the size table, in piece-table order (the sample's table
      // has a row for each of the Back's sizes, the first pieces).
      ASSERT_FALSE(g_info.shownColumn.empty());
      ASSERT_LE(g_info.shownColumn.size(), expected.size());
      bool moves = false;
      for (size_t k = 0; k < g_info.shownColumn.size(); ++k) {
        EXPECT_NEAR(g_info.shownColumn[k], expected[k], 1e-4) << "size at " << k + 1;
        moves = moves || std::fabs(expected[k]) > 0.001f;
      }
      EXPECT_TRUE(moves) << "the corner moves in some size";
    } else {
      EXPECT_EQ(g_info.ruleTableOpened, 1) << "the rule table";
      EXPECT_EQ(g_info.editorOpened, 0);
      ASSERT_EQ(g_info.rulePlaces.size(), places.size()) << "the rule table in point mode";
      for (size_t k = 0; k < places.size(); ++k) {
        if (!found[k]) continue;
        EXPECT_NEAR(g_info.rulePlaces[k].x, places[k].x, 1e-4) << "size at " << k + 1;
        EXPECT_NEAR(g_info.rulePlaces[k].y, places[k].y, 1e-4) << "size at " << k + 1;
      }
    }
    EXPECT_EQ(g_designController.GetCurrentScript(), nullptr) << "the command ended with the dialog";
    EXPECT_TRUE(PatternStreamBytes(*data) == before) << "Cancel there changes nothing";
  }
}

// An x and a y movement typed for every size in the move-point dialog of the
// grade-point information, taken from the menu round the outline's lower right corner,
// and OK: the corner becomes a grade point whose rule moves it by two new value
// columns holding those movements, one for each size (pictures/studio_point_rule_dialog.png
// with the movements typed, pictures/studio_point_rule_after.png the nest after).
TEST_F(GradedLayerX11Test, MovementsTypedForEverySizeGradeAPoint) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  m_server = server.Name();
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  struct Closing {
    GradedLayerX11Test* test;
    ~Closing() {
      SetModalDialogHook(nullptr, nullptr);
      test->Close();
    }
  } closing{this};
  CPatternData* data = OpenBodiceInGrading();
  ASSERT_NE(data, nullptr);
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  FPoint at{};
  const int32_t corner = LowerRightCorner(*data, current, 1, &at);
  ASSERT_GT(corner, 0);
  if (data->GetWorkingLayers().Find(1) < 0) data->GetWorkingLayers().Add(1);
  View()->Invalidate();
  uitest::PumpFor(600);
  for (const char* name : {"$$14302", "$$14302_1", "$$14302_2"}) std::remove(GradingParPath(name).c_str());

  g_rule = RuleDialog{};
  g_rule.server = m_server;
  g_rule.picture = m_pictures + "/studio_point_rule_dialog.png";
  SetModalDialogHook(&TypeMovementsAndConfirm, nullptr);
  const int menu = MenuOf(kGradePointInformation);
  ASSERT_GE(menu, 0) << "the grading menu holds the grade-point information";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kGradePointInformation));
  uitest::PumpFor(600);
  // A window four pixels each way round the corner.
  const float d = 4 * View()->GetPainter().GetViewScale();
  ASSERT_TRUE(Click(at.x - d, at.y - d));
  uitest::PumpFor(400);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(at.x + d, at.y + d)));
  ASSERT_TRUE(Click(at.x + d, at.y + d));
  uitest::PumpFor(2000, [] { return g_rule.opened > 0; });
  uitest::PumpFor(1000);
  SetModalDialogHook(nullptr, nullptr);
  if (g_designController.GetCurrentScript() != nullptr) Click(at.x, at.y, 3);

  ASSERT_EQ(g_rule.opened, 1) << "the move-point dialog";
  ASSERT_FALSE(g_rule.step) << "offsets from the base are shown";
  ASSERT_FALSE(g_rule.typed.empty()) << "sizes to grade";
  // The corner is a grade point whose rule moves it by two value columns, which hold
  // the movements typed, one row a main piece.
  const int32_t g = data->GetGrading().FindGradePoint(corner);
  ASSERT_GE(g, 1) << "the corner became a grade point";
  int kind = -1;
  for (int k : {0, 1})
    if (data->GetGrading().GetGradeRuleCount(g, static_cast<int16_t>(k)) == 1) kind = k;
  ASSERT_GE(kind, 0) << "one rule for the point";
  int32_t rulePiece = 0, stamp = 0;
  int16_t type = 0;
  char text[kGradeRuleTextSize + 1] = {};
  data->GetGrading().GetGradeRule(g, static_cast<int16_t>(kind), 1, &rulePiece, &type, text, &stamp);
  int named = 0, again = 0, cx = 0, cy = 0;
  ASSERT_EQ(std::sscanf(text, "P%d=mov(P%d,D%d,D%d)", &named, &again, &cx, &cy), 4) << text;
  EXPECT_EQ(named, g);
  EXPECT_EQ(rulePiece, current);
  const CPieceTable& pieces = data->GetPieceTable();
  const CLabeledTable& values = data->GetGradeRules().GetValueTable(kind);
  // The sizes are pieces under the base here: kind 1 keeps them, a row a piece, each
  // of the base's sizes (the base and its pieces, in table order) holding the movement
  // typed for it.
  EXPECT_EQ(kind, 1);
  int sizes = 0, size = 0;
  for (int q = 1; q <= pieces.GetPieceCount(); ++q) {
    const int32_t id = pieces.GetPieceIdAt(q);
    if (id != current && pieces.GetPieceParent(id) != current) continue;
    ++size;
    if (std::find(g_rule.typed.begin(), g_rule.typed.end(), size) == g_rule.typed.end()) continue;
    SCOPED_TRACE(size);
    ++sizes;
    const FPoint m = Movement(size, g_rule.base);
    EXPECT_NEAR(values.GetCell(q, cx), m.x, 1e-4);
    EXPECT_NEAR(values.GetCell(q, cy), m.y, 1e-4);
  }
  EXPECT_GE(sizes, 2) << "sizes of the base got movements";
  View()->Invalidate();
  uitest::PumpFor(600);
  EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/studio_point_rule_after.png"));
}

}  // namespace
